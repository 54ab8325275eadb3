// The main window of the browser edition: its controls laid out as the
// desktop window's, and the game's view (Module.view), which the game in
// WebAssembly (web/main.cpp) tells what to show, play and ask. Every rule and
// step of the game runs there; this file draws, sounds and reports clicks
// and keys.
import createRanvel from './ranvel.js';
import { pictures } from './pictures.js';
import { sounds } from './sounds.js';
import { el, MessageBoxes, HelpWindow } from './dialogs.js';
import { WeightEditor } from './editor.js';
import { LAYOUT, ENUMS as Enums } from './layout.js';

// The picture controls under the board, by role; the game names the
// pictures it shows by these names.
const PIECES = ['green', 'white', 'black', 'wb', 'bw', 'h', 'w', 'b'];
const CELL = 25;
const KEEP_AWAY = 8;  // layout pixels between the windows of the page

// The window's layout (present/layout.h) and the game's enum values by name
// (present/enumnames.h) come from layout.js, which the build writes from
// the C++ (web/pagedata.cpp).
const Turn = Enums.TurnState;
const Colour = Enums.Colour;
const Pointer = Enums.Pointer;

const stats = { clicks: 0 };  // the clicks the page has scheduled, for whoever asks
let mod = null;
let ready = false;  // the game has been set up and takes the user's actions
let busy = false;
let hurry = false;
let turnState = Turn.Idle;
let scale = 1;
let cellPixels = CELL;  // the board canvas's pixels a cell

const stage = document.getElementById('stage');
const form1 = document.getElementById('Form1');
document.querySelector('link[rel=icon]').href = pictures.ranvel;

// --- the controls, by the names of the desktop window's layout ---

// The layout's rows, by name, and the page's element of each control.
const rows = new Map(LAYOUT.controls.map((c) => [c.name, c]));
const elements = new Map();
function row(name) {
  const r = rows.get(name);
  if (!r) throw new Error(`the layout has no control ${name}`);
  return r;
}
const geomOf = (name) => row(name).geometry;
const textOf = (name) => row(name).text;
// el() for a control of the layout, placed as the layout has it.
function control(tag, name, options = {}, parent = form1) {
  const e = el(tag, { id: name, geom: geomOf(name), ...options }, parent);
  elements.set(name, e);
  return e;
}

function label(id, look = {}, parent = form1) {
  const l = control('div', id, { cls: `label${look.wrap ? ' wrap' : ''}`, text: textOf(id) }, parent);
  Object.assign(l.style, {
    color: look.color || '#000',
    fontSize: `${look.px || 12}px`,
    fontWeight: look.bold ? 'bold' : 'normal',
    fontStyle: look.italic ? 'italic' : 'normal',
    textAlign: look.center ? 'center' : 'left',
    background: look.background || 'transparent',
  });
  return l;
}
function picture(id, name, parent = form1) {
  const p = control('div', id, { cls: 'picture' }, parent);
  const img = el('img', { cls: 'pixels' }, p);
  img.alt = '';
  if (name) img.src = pictures[name];
  else img.hidden = true;
  return p;
}
function setPicture(p, name) {
  const img = p.firstChild;
  img.hidden = !name;
  if (name) img.src = pictures[name];
}
function button(id, parent = form1) {
  return control('button', id, { text: textOf(id) }, parent);
}
function iconButton(id, name) {
  const b = control('button', id);
  el('img', { cls: 'pixels' }, b).src = pictures[name];
  return b;
}
function checkBox(id) {
  const wrap = control('label', id, { cls: 'check' });
  const box = el('input', {}, wrap);
  box.type = 'checkbox';
  el('span', { text: textOf(id) }, wrap);
  elements.set(id, box);
  return box;
}

label('Label9', { color: 'rgb(0,255,255)', bold: true, background: 'rgb(0,128,128)' });
const boardArea = el('div', { id: 'board', geom: geomOf('Image1') }, form1);
const Image1 = control('canvas', 'Image1', { cls: 'pixels', geom: [0, 0, 200, 200] }, boardArea);
const boardCells = el('div', { geom: [0, 0, 200, 200] }, boardArea);
boardCells.setAttribute('role', 'grid');
boardCells.setAttribute('aria-label', row('BoardFocus').accessibleName);
const cellElements = [];
for (let s = 0; s < 64; ++s) {
  const c = el('div', { geom: [(s % 8) * CELL, Math.floor(s / 8) * CELL, CELL, CELL] }, boardCells);
  c.setAttribute('role', 'gridcell');
  c.dataset.square = String(s);
  cellElements.push(c);
}
const focusFrame = el('div', { id: 'focusFrame', geom: [0, 0, CELL, CELL] }, boardArea);
const Shape2 = control('div', 'Shape2', { cls: 'shape', style: { background: 'rgb(255,0,0)', border: '1px solid #000', borderRadius: '50%' } });
control('div', 'Shape1', { cls: 'shape', style: { background: 'rgb(0,255,0)', border: '1px solid #000', borderRadius: '3.5px' } });
const Label1 = label('Label1', { color: 'rgb(0,0,255)', px: 15, bold: true, center: true });
const Label2 = label('Label2', { color: 'rgb(0,0,255)', px: 15, bold: true, center: true });
// The page spaces the column letters and row numbers a cell apart.
const Label3 = control('div', 'Label3', { cls: 'cells' });
for (const ch of 'ABCDEFGH') el('span', { text: ch, style: { width: `${CELL}px` } }, Label3);
const Label5 = control('div', 'Label5', { cls: 'cells vertical' });
for (const ch of '12345678') el('span', { text: ch, style: { height: `${CELL}px`, lineHeight: `${CELL}px` } }, Label5);
label('Label4', { color: 'rgb(255,0,0)', bold: true, italic: true, background: 'rgb(0,255,0)' });
label('Label6', { color: '#fff', bold: true, background: 'rgb(0,128,128)' });
label('Label7', { color: '#fff', px: 13, bold: true, center: true, wrap: true });
label('Label8', { color: '#fff', px: 13, bold: true, wrap: true });
for (const name of PIECES) {
  picture(name, name);
  picture(`${name}1`, `${name}1`);
}
const Image2 = picture('Image2', null);
const Image3 = picture('Image3', null);
const caption = { bold: true, center: true, background: 'rgb(255,255,0)' };
label('Label11', caption);
label('Label12', caption);
const SpeedButton2 = iconButton('SpeedButton2', 'logsave');
const SpeedButton1 = iconButton('SpeedButton1', 'logopen');
SpeedButton1.tabIndex = SpeedButton2.tabIndex = -1;

const ComboBox1 = control('select', 'ComboBox1');
const boardFocus = control('div', 'BoardFocus', { style: { pointerEvents: 'none' } });
boardFocus.id = 'boardFocus';
boardFocus.tabIndex = 0;
const LogBox = control('ul', 'LogBox');
LogBox.tabIndex = 0;
LogBox.setAttribute('aria-live', 'polite');
const BitBtn1 = iconButton('BitBtn1', 'help');
const CheckBox2 = checkBox('CheckBox2');
const CheckBox1 = checkBox('CheckBox1');
const Button5 = button('Button5');
const Button3 = button('Button3');
const Button1 = button('Button1');
const Button4 = button('Button4');
const Button2 = button('Button2');
const Button6 = button('Button6');

// The media player bar: Sok.wav with the usual buttons, the layout's rows
// inside the bar in their order.
const MediaPlayer1 = control('div', 'MediaPlayer1', { cls: 'bar' });
const player = new Audio(sounds.Sok);
player.preload = 'auto';
const MEDIA_BUTTONS = [
  ['▶', () => player.play()],
  ['❚❚', () => player.pause()],
  ['■', () => { player.pause(); player.currentTime = 0; }],
  ['⏭', () => { player.pause(); player.currentTime = player.duration || 0; }],
  ['⏮', () => { player.currentTime = 0; }],
  ['▸|', () => { player.currentTime = Math.min(player.duration || 0, player.currentTime + 0.1); }],
  ['|◂', () => { player.currentTime = Math.max(0, player.currentTime - 0.1); }],
  ['●', null],
  ['⏏', null],
];
const mediaButtons = LAYOUT.controls.filter((c) => c.parent === 'MediaPlayer1').map((c, i) => {
  const [glyph, action] = MEDIA_BUTTONS[i];
  // The bar lays its buttons out itself.
  const b = el('button', { text: glyph }, MediaPlayer1);
  elements.set(c.name, b);
  b.disabled = true;
  if (action) b.addEventListener('click', action);
  b.dataset.works = action ? '1' : '';
  return b;
});

const GroupBox1 = control('div', 'GroupBox1', { cls: 'group' });
GroupBox1.setAttribute('role', 'group');
el('div', { cls: 'frame', geom: [0, 6, 121, 107] }, GroupBox1);
el('div', { cls: 'label legend', geom: [8, 0, 84, 13], text: textOf('GroupBox1') }, GroupBox1);
const Image4 = picture('Image4', 'black', GroupBox1);
const StartB = button('StartB', GroupBox1);
control('div', 'Speed', { cls: 'label', text: textOf('Speed') }, GroupBox1);
const TrackBar1 = control('input', 'TrackBar1', {}, GroupBox1);
Object.assign(TrackBar1, { type: 'range', min: '50', max: '500', step: '1', value: '250' });
control('div', 'Label10', { cls: 'label', text: textOf('Label10'), style: { fontWeight: 'bold' } }, GroupBox1);

// What screen readers are told of each control and the tooltips, as the
// window has them: the layout's name (a text that changes, such as a disc
// count, stays its own name), description, tooltip and key.
for (const c of LAYOUT.controls) {
  const e = elements.get(c.name);
  if (!e || !c.onPage) continue;
  if (c.accessibleName !== null) e.setAttribute('aria-label', c.accessibleName);
  e.setAttribute('aria-description', c.description);
  if (c.tooltip) e.title = c.tooltip;
  if (c.key) e.setAttribute('aria-keyshortcuts', c.key.replace('Ctrl', 'Control'));
}

// The tab order of the window: the player bar comes last.
form1.appendChild(MediaPlayer1);

const boxes = new MessageBoxes(stage, () => [4, 252, 379], Enums);
const help = new HelpWindow(stage, layOut);
const game = {
  // A call into the game; resolves when it has returned, however long its
  // questions and animations take.
  call(name, ret = null, args = []) {
    return mod.ccall(name, ret, args.map(() => 'number'), args, { async: true });
  },
  // Runs action unless the game is busy with another: input arrives only
  // between moves, as in the window. A key or click during a log's replay
  // asks the replay to finish at once instead.
  async whenIdle(action) {
    if (!ready) return;  // the game is still loading
    if (busy) {
      if (turnState === Turn.Starting) hurry = true;
      return;
    }
    busy = true;
    try {
      await action();
    } finally {
      busy = false;
      updateFocusFrame();
      describeSquares();
    }
  },
  // A call into the game that neither asks nor waits: it returns at once.
  now(name, ret = null, types = [], args = []) {
    return mod.ccall(name, ret, types, args);
  },
};
const editor = new WeightEditor(stage, layOut, game);
const act = (name, args = []) => game.whenIdle(() => game.call(name, null, args));

// --- the board ---

// What each square shows, as the game told it: a picture's name, the value
// drawn over it ({ text, fits, plain }) and the red circle.
const board = {
  look: new Array(64).fill('green'),
  number: new Array(64).fill(null),
  circle: new Array(64).fill(false),
};
const images = {};
const context = Image1.getContext('2d');

// A square's words for screen readers, the window's (the game's board
// screen words them).
const describeSquare = (s) => mod.UTF8ToString(mod._ranvel_describe_square(s));
// Tells screen readers every square's words again: whether a disc may go on
// a square changes with every move, anywhere on the board.
function describeSquares() {
  if (!ready) return;
  cellElements.forEach((c, s) => c.setAttribute('aria-label', describeSquare(s)));
}

function drawPicture(s, name) {
  if (!images[name]) return;  // drawn once the pictures are decoded
  context.drawImage(images[name], (s % 8) * cellPixels, Math.floor(s / 8) * cellPixels,
    32 * cellPixels / CELL, 32 * cellPixels / CELL);
}

// A value over a square, as the game writes it: plainly, or in the first of
// its texts that fits inside the square (smaller type, 万, 億 or 兆).
function drawNumber(s, { text, fits, plain }) {
  const k = cellPixels / CELL;
  const x0 = (s % 8) * CELL, y0 = Math.floor(s / 8) * CELL;
  context.save();
  context.fillStyle = 'rgb(255,0,0)';
  context.textBaseline = 'top';
  let px = 13;
  context.font = `bold ${px * k}px "DejaVu Sans", Arial, sans-serif`;
  if (plain) {
    // Centred on the cell's 11th pixel, 6 pixels down.
    const w = context.measureText(text).width / k;
    context.fillText(text, (x0 + 11 - Math.floor(w / 2)) * k, (y0 + 6) * k);
  } else {
    let fitted = null;
    for (const candidate of fits) {
      for (px = 13; px >= 7 && !fitted; --px) {
        context.font = `bold ${px * k}px "DejaVu Sans", Arial, sans-serif`;
        if (context.measureText(candidate).width / k <= CELL - 2) fitted = candidate;
      }
      if (fitted) break;
    }
    if (!fitted) {
      fitted = fits.at(-1);
      context.font = `bold ${7 * k}px "DejaVu Sans", Arial, sans-serif`;
    }
    context.beginPath();
    context.rect((x0 + 1) * k, (y0 + 1) * k, (CELL - 2) * k, (CELL - 2) * k);
    context.clip();
    context.textAlign = 'center';
    context.textBaseline = 'middle';
    context.fillText(fitted, (x0 + CELL / 2) * k, (y0 + CELL / 2) * k);
  }
  context.restore();
}

function drawCircle(s) {
  const k = cellPixels / CELL;
  const x = (s % 8) * CELL, y = Math.floor(s / 8) * CELL;
  context.save();
  context.strokeStyle = 'rgb(255,0,0)';
  context.lineWidth = k;
  context.beginPath();
  // A one-pixel outline inside x + 1 .. x + cell - 2.
  const r = (CELL - 3) / 2;
  context.ellipse((x + 1 + r) * k, (y + 1 + r) * k, (r - 0.5) * k, (r - 0.5) * k, 0, 0, 2 * Math.PI);
  context.stroke();
  context.restore();
}

function updateCell(s) {
  const c = cellElements[s];
  c.dataset.look = board.look[s];
  if (board.number[s] !== null) c.dataset.value = board.number[s].text;
  else delete c.dataset.value;
  if (board.circle[s]) c.dataset.choice = '1';
  else delete c.dataset.choice;
}

function redrawBoard() {
  context.imageSmoothingEnabled = false;
  context.clearRect(0, 0, Image1.width, Image1.height);
  for (let s = 0; s < 64; ++s) drawPicture(s, board.look[s]);
  for (let s = 0; s < 64; ++s) if (board.number[s] !== null) drawNumber(s, board.number[s]);
  for (let s = 0; s < 64; ++s) if (board.circle[s]) drawCircle(s);
}

// --- keyboard play: a focus square the arrow keys move ---

let focusSquare = 0;
function updateFocusFrame() {
  const shown = document.activeElement === boardFocus;
  focusFrame.classList.toggle('shown', shown);
  if (!shown || !ready) return;
  // No disc may go anywhere while a move is under way.
  const frame = busy ? 'dashed' : mod.UTF8ToString(mod._ranvel_focus_frame(focusSquare));
  focusFrame.classList.toggle('allowed', frame === 'solid');
  focusFrame.classList.toggle('dashed', frame === 'dashed');
  focusFrame.style.left = `${(focusSquare % 8) * CELL}px`;
  focusFrame.style.top = `${Math.floor(focusSquare / 8) * CELL}px`;
  boardFocus.setAttribute('aria-label', `${row('BoardFocus').accessibleName} ${describeSquare(focusSquare)}`);
}
boardFocus.addEventListener('focus', updateFocusFrame);
boardFocus.addEventListener('blur', updateFocusFrame);
boardFocus.addEventListener('keydown', (e) => {
  const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  if (steps[e.key]) {
    const [dx, dy] = steps[e.key];
    const c = Math.min(7, Math.max(0, (focusSquare % 8) + dx));
    const r = Math.min(7, Math.max(0, Math.floor(focusSquare / 8) + dy));
    focusSquare = r * 8 + c;
    updateFocusFrame();
  } else if (e.key === 'Enter' || e.key === ' ') {
    act('ranvel_play', [focusSquare]);
  } else {
    return;
  }
  e.preventDefault();
  e.stopPropagation();
});

// --- sound: one click a disc, through Web Audio once the user has tapped ---

let audio = null;
let clickBuffer = null;
let lastClick = null;
function startAudio() {
  if (audio || !window.AudioContext) return;
  audio = new AudioContext();
  const bytes = Uint8Array.from(atob(sounds.click.split(',')[1]), (ch) => ch.charCodeAt(0));
  audio.decodeAudioData(bytes.buffer).then((buffer) => { clickBuffer = buffer; });
}
function playClick() {
  if (!CheckBox2.checked || !audio) return;
  stats.clicks += 1;
  if (audio.state === 'suspended') audio.resume();
  if (!clickBuffer) return;
  // A new click cuts a click still sounding.
  if (lastClick) {
    try { lastClick.stop(); } catch (e) { /* already ended */ }
  }
  lastClick = audio.createBufferSource();
  lastClick.buffer = clickBuffer;
  lastClick.connect(audio.destination);
  lastClick.start();
}
for (const type of ['pointerdown', 'keydown']) {
  window.addEventListener(type, startAudio, { capture: true });
}
// Without Web Audio the game is silent: "sound" stays unchecked and greyed,
// and so does the player bar.
function setUpSound() {
  const available = Boolean(window.AudioContext);
  CheckBox2.disabled = !available;
  CheckBox2.checked = available;
  CheckBox2.parentElement.classList.toggle('disabled', !available);
  for (const b of mediaButtons) b.disabled = !available || !b.dataset.works;
}

// --- the game's view ---

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const view = {
  putPicture(s, name) {
    board.look[s] = name;
    board.number[s] = null;
    board.circle[s] = false;
    drawPicture(s, name);
    updateCell(s);
  },
  hintNumber(s, text, fits, plain) {
    board.number[s] = { text, fits, plain };
    drawNumber(s, board.number[s]);
    updateCell(s);
  },
  choiceCircle(s) {
    board.circle[s] = true;
    drawCircle(s);
    updateCell(s);
  },
  slideTo(x, y) {
    Image3.style.left = `${x}px`;
    Image3.style.top = `${y}px`;
  },
  click: playClick,
  scores(user, computer) {
    Label1.textContent = String(user);
    Label2.textContent = String(computer);
  },
  logLine(line) {
    el('li', { text: line }, LogBox);
    LogBox.scrollTop = LogBox.scrollHeight;
  },
  logCleared() { LogBox.replaceChildren(); },
  turn(state) {
    turnState = state;
    hurry = false;
    const look = LAYOUT.turnLooks[state];
    Shape2.style.left = `${look.markerLeft}px`;
    Button5.disabled = look.gameButtons;
    for (const b of [Button1, Button3, Button4]) b.disabled = !look.gameButtons;
    form1.dataset.turn = String(state);
  },
  sides(colour) {
    setPicture(Image2, colour === Colour.Black ? 'b' : colour === Colour.White ? 'w' : null);
    setPicture(Image3, colour === Colour.Black ? 'w' : colour === Colour.White ? 'b' : null);
  },
  pointer(p) {
    boardArea.classList.toggle('noplace', p === Pointer.NoPlace);
    document.body.classList.toggle('busy', p === Pointer.Busy);
  },
  quit() {
    stage.hidden = true;
    const page = el('div', { id: 'quit' }, document.body);
    el('button', { text: 'Ranvel' }, page).addEventListener('click', () => location.reload());
  },
  demoFrame(name) { setPicture(Image4, name); },
  animInterval() { return Number(TrackBar1.value); },
  hurried() { return hurry; },
  wait: sleep,
  paintNow() {
    return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  },
  ask(text, caption, kind) {
    describeSquares();  // the board the box is about, e.g. the computer's values
    return boxes.ask(text, caption, kind);
  },
  // A file the user picks, put into the game's file system at path;
  // resolves false when the user cancels.
  pickFile(accept, path) {
    return new Promise((resolve) => {
      const input = document.createElement('input');
      input.type = 'file';
      input.accept = accept;
      let done = false;
      const finish = (picked) => {
        if (done) return;
        done = true;
        resolve(picked);
      };
      input.addEventListener('cancel', () => finish(false));
      input.addEventListener('change', async () => {
        const file = input.files[0];
        if (file) mod.FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
        finish(Boolean(file));
      });
      // Browsers without the cancel event: the page gets the focus back
      // when the picker closes, and a file chosen arrives soon after.
      window.addEventListener('focus', () => setTimeout(() => {
        if (!input.files.length) finish(false);
      }, 1000), { once: true });
      input.click();
    });
  },
  download(path, name) {
    const bytes = mod.FS.readFile(path);
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = el('a', {}, document.body);
    a.href = url;
    a.download = name;
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  },
};

// --- the controls' handlers ---

Button5.addEventListener('click', () => act('ranvel_start'));
Button3.addEventListener('click', () => act('ranvel_pass'));
Button1.addEventListener('click', () => act('ranvel_take_back'));
Button4.addEventListener('click', () => act('ranvel_new_game'));
Button2.addEventListener('click', () => act('ranvel_quit'));
SpeedButton1.addEventListener('click', () => act('ranvel_load_log'));
SpeedButton2.addEventListener('click', () => act('ranvel_save_log'));
BitBtn1.addEventListener('click', () => help.show());
Button6.addEventListener('click', () => {
  if (!ready) return;
  editor.show();
});
StartB.addEventListener('click', () => act('ranvel_demo'));
CheckBox1.addEventListener('change', () => {
  if (busy) {
    CheckBox1.checked = !CheckBox1.checked;
    return;
  }
  act('ranvel_set_hints', [CheckBox1.checked ? 1 : 0]);
});
ComboBox1.addEventListener('change', () => {
  if (busy) {
    ComboBox1.selectedIndex = Number(ComboBox1.dataset.level);
    return;
  }
  ComboBox1.dataset.level = String(ComboBox1.selectedIndex);
  act('ranvel_set_level', [ComboBox1.selectedIndex]);
});

// The square under a point of the board, or -1 off its cells.
function squareAt(event) {
  const r = boardArea.getBoundingClientRect();
  const x = Math.floor((event.clientX - r.left) / scale);
  const y = Math.floor((event.clientY - r.top) / scale);
  if (x < 0 || y < 0 || x >= 8 * CELL || y >= 8 * CELL) return -1;
  return Math.floor(y / CELL) * 8 + Math.floor(x / CELL);
}
// A press on the board plays where it is released, as the window does; a
// drag that leaves the board plays nowhere.
let pressedOnBoard = false;
boardArea.addEventListener('pointerdown', (e) => {
  pressedOnBoard = true;
  boardArea.setPointerCapture(e.pointerId);
  if (busy && turnState === Turn.Starting) hurry = true;
});
boardArea.addEventListener('pointerup', (e) => {
  if (!pressedOnBoard) return;
  pressedOnBoard = false;
  act('ranvel_play', [squareAt(e)]);
});
boardArea.addEventListener('pointercancel', () => { pressedOnBoard = false; });
boardArea.addEventListener('pointermove', (e) => {
  if (ready && !busy && e.pointerType === 'mouse') mod._ranvel_pointer_over_board(squareAt(e));
});
form1.addEventListener('pointermove', (e) => {
  if (e.target === form1 && ready && !busy) mod._ranvel_pointer_over_background();
});
form1.addEventListener('pointerdown', () => {
  if (busy && turnState === Turn.Starting) hurry = true;
});

// The buttons' keys, the layout's: a key clicks its control, but for the
// keys that ask before they end a game in progress.
const ASKING = { Button4: 'ranvel_reset_asking', Button2: 'ranvel_quit_asking' };
const KEYS = LAYOUT.controls.filter((c) => c.key && c.onPage).map((c) => {
  const target = elements.get(c.name);
  const ctrl = c.key.startsWith('Ctrl+');
  const run = c.keyAsks ? () => act(ASKING[c.name]) : () => target.click();
  return { key: c.key.replace('Ctrl+', '').toLowerCase(), ctrl, target, run };
});
document.addEventListener('keydown', (e) => {
  if (boxes.isOpen) return;
  if (busy && turnState === Turn.Starting) {
    hurry = true;
    e.preventDefault();
    return;
  }
  const inWindow = e.target === document.body || form1.contains(e.target);
  if (!inWindow || e.altKey || e.metaKey) return;
  const key = e.key.toLowerCase();
  const ctrl = e.ctrlKey;
  const k = KEYS.find((x) => x.key === key && x.ctrl === ctrl);
  if (!k || k.target.disabled) return;
  e.preventDefault();
  k.run();
});

// --- the stage: the main window and the open windows beside it, scaled ---

// Lays the open windows out beside the main window (to the right on a wide
// screen, below on a tall one) and scales the whole to the browser window.
// The board's canvas gets as many pixels as the screen gives it, so its
// pictures stay sharp.
function layOut() {
  const windows = [form1, help.frame, editor.frame].filter((w) => !w.hidden);
  const sizes = windows.map((w) => [w.offsetWidth || parseInt(w.style.width, 10),
    w.offsetHeight || parseInt(w.style.height, 10)]);
  const wide = innerWidth >= innerHeight;
  let at = 0, across = 0;
  windows.forEach((w, i) => {
    const [width, height] = sizes[i];
    w.style.left = `${wide ? at : 0}px`;
    w.style.top = `${wide ? 0 : at}px`;
    at += (wide ? width : height) + KEEP_AWAY;
    across = Math.max(across, wide ? height : width);
  });
  at -= KEEP_AWAY;
  const stageWidth = wide ? at : across, stageHeight = wide ? across : at;
  const dpr = window.devicePixelRatio || 1;
  const fit = Math.min(innerWidth / stageWidth, innerHeight / stageHeight);
  // A whole number of screen pixels a layout pixel when that loses little
  // of the room; otherwise the room filled as far as a square of the board
  // stays a whole number of screen pixels, so that the board's canvas has a
  // pixel for each of them.
  const whole = Math.floor(fit * dpr) / dpr;
  const wholeCells = Math.floor(CELL * fit * dpr) / (CELL * dpr);
  scale = whole > 0 && whole >= 0.85 * fit ? whole : wholeCells > 0 ? wholeCells : fit;
  stage.style.width = `${stageWidth}px`;
  stage.style.height = `${stageHeight}px`;
  stage.style.transform = `scale(${scale})`;
  stage.style.left = `${Math.max(0, Math.floor((innerWidth - stageWidth * scale) / 2))}px`;
  stage.style.top = `${Math.max(0, Math.floor((innerHeight - stageHeight * scale) / 2))}px`;
  const pixels = Math.max(CELL, Math.round(CELL * scale * dpr));
  if (pixels !== cellPixels || Image1.width !== 8 * pixels) {
    cellPixels = pixels;
    Image1.width = Image1.height = 8 * cellPixels;
    redrawBoard();
  }
}
window.addEventListener('resize', layOut);
// The screen's density changes without a resize when the window moves to
// another screen or the page is zoomed.
function watchDensity() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
    layOut();
    watchDensity();
  }, { once: true });
}
watchDensity();

// --- start-up ---

async function loadImages() {
  await Promise.all(PIECES.map(async (name) => {
    const img = new Image();
    img.src = pictures[name];
    await img.decode();
    images[name] = img;
  }));
}

async function main() {
  const decoded = loadImages();
  layOut();
  mod = await createRanvel({ view });
  await decoded;
  redrawBoard();
  for (let l = 0; l < mod._ranvel_level_count(); ++l) {
    el('option', { text: mod.UTF8ToString(mod._ranvel_level_name(l)) }, ComboBox1).value = String(l);
  }
  ComboBox1.selectedIndex = 0;
  ComboBox1.dataset.level = '0';
  help.setText(mod.UTF8ToString(mod._ranvel_help_text()));
  setUpSound();
  await game.call('ranvel_init');
  ready = true;
  describeSquares();
  window.ranvel.readyAt = performance.now();
  form1.dataset.ready = '1';
}

// What the page has done, for whoever drives it: whether the game is idle,
// and the clicks it has scheduled.
window.ranvel = { stats, idle: () => ready && !busy && !boxes.isOpen };
main();
