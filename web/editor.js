// "初段の評価値表": the 8 x 8 grid that shows the game's level 2 weight
// table and edits it in place. Every edit goes at once into all cells that
// the board's eight symmetries map the edited cell to. The grid keeps no
// copy of the weights: it reads the game's table, and "ｾｯﾄ", "初期値", a
// loaded file and a save of numbers not yet set hand the game a new one.
import { el, PageWindow, Kind, Answer } from './dialogs.js';
import { pictures } from './pictures.js';

// A decimal integer with an optional sign in the 32-bit signed range.
function toInt32(text) {
  const t = text.trim();
  if (!/^[+-]?\d+$/.test(t)) return null;
  const v = Number(t);
  return v >= -2147483648 && v <= 2147483647 ? v : null;
}

export class WeightEditor extends PageWindow {
  // game: the page's calls into the game (app.js); boxes: the message boxes.
  constructor(stage, onLayout, game, boxes) {
    super(stage, 'Form3', '初段の評価値表', [224, 242], onLayout);
    this.game = game;
    this.boxes = boxes;
    const c = this.client;
    const letters = el('div', { cls: 'cells', geom: [16, 2, 201, 11] }, c);
    for (const ch of 'ABCDEFGH') el('span', { text: ch, style: { width: '25px' } }, letters);
    letters.firstChild.style.marginLeft = '1px';
    const digits = el('div', { cls: 'cells vertical', geom: [4, 16, 9, 201] }, c);
    for (const ch of '12345678') el('span', { text: ch, style: { height: '25px', lineHeight: '25px' } }, digits);
    digits.firstChild.style.marginTop = '1px';
    const open = this.iconButton('SpeedButton1', [2, 223, 18, 18], '評価表のロード', pictures.open_folder);
    const save = this.iconButton('SpeedButton2', [26, 224, 18, 17], '評価表のセーブ', pictures.diskette);
    this.grid = el('div', { id: 'StringGrid1', cls: 'grid', geom: [16, 16, 203, 203] }, c);
    this.cells = [];
    for (let r = 0; r < 8; ++r) {
      for (let col = 0; col < 8; ++col) {
        const input = el('input', { cls: r <= col && col <= 3 ? 'white' : 'lime' }, this.grid);
        input.inputMode = 'numeric';
        input.autocomplete = 'off';
        input.setAttribute('aria-label', `${'ABCDEFGH'[col]}${r + 1}`);
        input.addEventListener('beforeinput', (e) => this.filter(e, input));
        input.addEventListener('input', () => this.mirror(col, r, input.value));
        input.addEventListener('keydown', (e) => this.move(e, col, r));
        this.cells.push(input);
      }
    }
    const set = el('button', { id: 'Form3Button1', text: 'ｾｯﾄ', geom: [56, 224, 41, 17] }, c);
    const reset = el('button', { id: 'Form3Button2', text: 'ﾘｾｯﾄ', geom: [112, 224, 41, 17] }, c);
    const initial = el('button', { id: 'Form3Button3', text: '初期値', geom: [168, 224, 49, 17] }, c);
    set.addEventListener('click', () => this.game.whenIdle(() => this.Button1Click()));
    reset.addEventListener('click', () => this.fill());
    initial.addEventListener('click', () => this.game.whenIdle(() => this.Button3Click()));
    open.addEventListener('click', () => this.game.whenIdle(() => this.SpeedButton1Click()));
    save.addEventListener('click', () => this.game.whenIdle(() => this.SpeedButton2Click()));
  }

  iconButton(id, geom, title, picture) {
    const b = el('button', { id: `Form3${id}`, geom, title }, this.client);
    b.tabIndex = -1;
    b.setAttribute('aria-label', title);
    el('img', { cls: 'pixels' }, b).src = picture;
    return b;
  }

  focusFirst() { this.cells[0].focus({ preventScroll: true }); }

  cell(c, r) { return this.cells[r * 8 + c].value; }

  setCell(c, r, text) {
    const input = this.cells[r * 8 + c];
    if (input.value !== text) input.value = text;
  }

  // Every cell shows its weight; nothing is mirrored.
  fill() {
    const weights = this.game.weights();
    for (let i = 0; i < 64; ++i) this.setCell(i % 8, Math.floor(i / 8), String(weights[i]));
  }

  // Only digits, and a minus sign where it would begin the cell's number,
  // are typed into a cell.
  filter(event, input) {
    if (!event.inputType.startsWith('insert') || event.data === null) return;
    const from = input.selectionStart ?? 0;
    const to = input.selectionEnd ?? from;
    const atStart = from === 0 && !input.value.slice(to).startsWith('-');
    let kept = '';
    for (const ch of event.data) {
      if ((ch >= '0' && ch <= '9') || (ch === '-' && atStart && kept === '')) kept += ch;
    }
    if (kept === event.data) return;
    event.preventDefault();
    if (kept) {
      input.setRangeText(kept, from, to, 'end');
      input.dispatchEvent(new Event('input'));
    }
  }

  // The value goes into every image of cell (c, r) under the board's
  // symmetries (8 cells, or 4 on a diagonal).
  mirror(c, r, value) {
    if (c !== r && c + r !== 7) {
      this.setCell(r, c, value);
      this.setCell(7 - r, c, value);
      this.setCell(r, 7 - c, value);
      this.setCell(7 - r, 7 - c, value);
    }
    this.setCell(7 - c, r, value);
    this.setCell(c, 7 - r, value);
    this.setCell(7 - c, 7 - r, value);
  }

  // The arrow keys move between cells (left and right at the ends of the
  // text).
  move(event, c, r) {
    const input = this.cells[r * 8 + c];
    let to = null;
    if (event.key === 'ArrowUp' && r > 0) to = [c, r - 1];
    else if (event.key === 'ArrowDown' && r < 7) to = [c, r + 1];
    else if (event.key === 'ArrowLeft' && c > 0 && input.selectionStart === 0) to = [c - 1, r];
    else if (event.key === 'ArrowRight' && c < 7 && input.selectionEnd === input.value.length) to = [c + 1, r];
    if (!to) return;
    event.preventDefault();
    const next = this.cells[to[1] * 8 + to[0]];
    next.focus();
    next.select();
  }

  // The 64 cells read into weights in index order: the index of the first
  // cell that is not a 32-bit integer (the weights before it read), or -1.
  readGrid(weights) {
    for (let i = 0; i < 64; ++i) {
      const v = toInt32(this.cell(i % 8, Math.floor(i / 8)));
      if (v === null) return i;
      weights[i] = v;
    }
    return -1;
  }

  showError(text) { return this.boxes.ask(text, 'Ranvel', Kind.Error); }

  // "ｾｯﾄ": the grid into the game's table, as far as it reads.
  async Button1Click() {
    const weights = this.game.weights();
    const bad = this.readGrid(weights);
    await this.game.setWeights(weights);
    if (bad >= 0) {
      await this.showError(`'${this.cell(bad % 8, Math.floor(bad / 8))}' は整数ではありません.`);
      return;
    }
    await this.game.call('ranvel_refresh_hints');
  }

  // "初期値": the built-in table.
  async Button3Click() {
    await this.game.call('ranvel_use_default_weights');
    this.fill();
    await this.game.call('ranvel_refresh_hints');
  }

  async SpeedButton1Click() {
    if (await this.game.call('ranvel_load_table', 'number')) this.fill();
  }

  async SpeedButton2Click() {
    const shown = new Array(64).fill(0);
    const bad = this.readGrid(shown);
    if (bad >= 0) {
      const c = bad % 8, r = Math.floor(bad / 8);
      await this.showError(`${'ABCDEFGH'[c]}${r + 1} の '${this.cell(c, r)}' は整数ではありません。\n評価表は保存していません。`);
      return;
    }
    const stored = this.game.weights();
    if (shown.some((v, i) => v !== stored[i])) {
      const answer = await this.boxes.ask(
        '表の数字はまだｾｯﾄされていません。\n表示されている数字をｾｯﾄして保存しますか？',
        '評価表のセーブ', Kind.Question);
      if (answer !== Answer.Yes) return;
      await this.game.setWeights(shown);
      await this.game.call('ranvel_refresh_hints');
    }
    await this.game.call('ranvel_save_table');
  }
}
