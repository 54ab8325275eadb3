// The game's message boxes and the help window, in the page.

// Creates an element with the given class, text and, for a layout rectangle
// [left, top, width, height], absolute geometry in layout pixels.
export function el(tag, options = {}, parent = null) {
  const e = document.createElement(tag);
  if (options.id) e.id = options.id;
  if (options.cls) e.className = options.cls;
  if (options.text !== undefined) e.textContent = options.text;
  if (options.geom) {
    const [x, y, w, h] = options.geom;
    e.classList.add('abs');
    Object.assign(e.style, { left: `${x}px`, top: `${y}px`, width: `${w}px`, height: `${h}px` });
  }
  if (options.style) Object.assign(e.style, options.style);
  if (options.title) e.title = options.title;
  if (parent) parent.appendChild(e);
  return e;
}

// The icon and the buttons of each MessageKind of game/ports.h, by name.
const BOX_LOOKS = {
  Plain: { icon: null, yesNo: false, yesDefault: false },
  Info: { icon: 'info', yesNo: false, yesDefault: false },
  Warning: { icon: 'warning', yesNo: false, yesDefault: false },
  Error: { icon: 'error', yesNo: false, yesDefault: false },
  Question: { icon: null, yesNo: true, yesDefault: true },
  Caution: { icon: 'warning', yesNo: true, yesDefault: false },
};
const ICON_TEXT = { info: 'i', warning: '!', error: '×' };

// Modal message boxes placed in the window's lower part, below the board, so
// that none covers a square. While one is open a clear cover takes every
// click elsewhere in the page.
export class MessageBoxes {
  // stage: the element the windows lie in; place(): the box's [left, top,
  // width] in the stage; enums: the game's enum values by name (MessageKind
  // and Answer are read).
  constructor(stage, place, enums) {
    this.stage = stage;
    this.place = place;
    this.kinds = enums.MessageKind;
    this.answers = enums.Answer;
    this.open = null;
  }

  get isOpen() { return this.open !== null; }

  // Shows text under caption as a box of kind; resolves with the Answer of
  // the button that closed it (Escape: No, or OK for a box without No).
  ask(text, caption, kind) {
    const Answer = this.answers;
    const kindName = Object.keys(this.kinds).find((name) => this.kinds[name] === kind);
    const look = BOX_LOOKS[kindName] || BOX_LOOKS.Plain;
    return new Promise((resolve) => {
      const cover = el('div', { cls: 'modal-cover' }, this.stage);
      const [left, top, width] = this.place();
      const box = el('div', { cls: 'dialog', geom: [left, top, width, 0] }, this.stage);
      box.style.height = 'auto';
      box.setAttribute('role', look.yesNo ? 'alertdialog' : 'dialog');
      box.setAttribute('aria-modal', 'true');
      const title = el('div', { cls: 'title' }, box);
      el('span', { text: caption }, title);
      const body = el('div', { cls: 'body' }, box);
      if (look.icon) el('div', { cls: `icon ${look.icon}`, text: ICON_TEXT[look.icon] }, body);
      const message = el('div', { cls: 'text', text }, body);
      message.id = `box-text-${Date.now()}`;
      box.setAttribute('aria-label', caption);
      box.setAttribute('aria-describedby', message.id);
      const row = el('div', { cls: 'buttons' }, box);
      const buttons = look.yesNo
        ? [['はい', Answer.Yes, look.yesDefault], ['いいえ', Answer.No, !look.yesDefault]]
        : [['OK', Answer.Ok, true]];
      const escapeAnswer = look.yesNo ? Answer.No : Answer.Ok;
      const previousFocus = document.activeElement;
      const close = (answer) => {
        document.removeEventListener('keydown', onKey, true);
        box.remove();
        cover.remove();
        this.open = null;
        if (previousFocus && previousFocus.focus) previousFocus.focus({ preventScroll: true });
        resolve(answer);
      };
      const elements = buttons.map(([label, answer, isDefault]) => {
        const b = el('button', { text: label, cls: isDefault ? 'default' : '' }, row);
        b.dataset.answer = String(answer);
        b.addEventListener('click', () => close(answer));
        return b;
      });
      const onKey = (event) => {
        if (event.key === 'Escape') {
          close(escapeAnswer);
        } else if (event.key === 'Enter' || event.key === ' ') {
          const focused = elements.includes(document.activeElement)
            ? document.activeElement : elements.find((b) => b.classList.contains('default'));
          focused.click();
        } else if (event.key === 'Tab' || event.key.startsWith('Arrow')) {
          const at = elements.indexOf(document.activeElement);
          const step = event.shiftKey || event.key === 'ArrowLeft' || event.key === 'ArrowUp' ? -1 : 1;
          elements[(at + step + elements.length) % elements.length].focus();
        } else {
          return;  // other keys do nothing while the box is open
        }
        event.preventDefault();
        event.stopPropagation();
      };
      document.addEventListener('keydown', onKey, true);
      cover.addEventListener('pointerdown', (e) => e.preventDefault());
      this.open = box;
      elements.find((b) => b.classList.contains('default')).focus({ preventScroll: true });
    });
  }
}

// A window of the page beside the main window, with a title bar and a close
// box; Escape closes it. onLayout is called when it is shown or closed.
export class PageWindow {
  constructor(stage, id, caption, size, onLayout) {
    this.onLayout = onLayout;
    this.size = size;
    this.frame = el('div', { id, cls: 'window dialog', geom: [0, 0, size[0], size[1] + 16] }, stage);
    this.frame.hidden = true;
    this.frame.setAttribute('role', 'dialog');
    this.frame.setAttribute('aria-label', caption);
    const title = el('div', { cls: 'title' }, this.frame);
    el('span', { text: caption }, title);
    const close = el('button', { text: '×', title: '閉じる' }, title);
    close.addEventListener('click', () => this.close());
    this.client = el('div', { geom: [0, 16, size[0], size[1]] }, this.frame);
    this.frame.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') {
        e.stopPropagation();
        this.close();
      }
    });
  }

  get shown() { return !this.frame.hidden; }

  show() {
    const wasShown = this.shown;
    this.frame.hidden = false;
    if (!wasShown) this.onLayout();
    this.focusFirst();
  }

  focusFirst() {}

  close() {
    if (!this.shown) return;
    this.frame.hidden = true;
    this.onLayout();
  }
}

// "説明": the help text in a read-only box, and "閉じる".
export class HelpWindow extends PageWindow {
  constructor(stage, onLayout) {
    super(stage, 'Form2', '説明', [459, 262], onLayout);
    this.memo = el('textarea', { id: 'Memo1', geom: [0, 0, 457, 233] }, this.client);
    this.memo.readOnly = true;
    const button = el('button', { id: 'Form2Button1', text: '閉じる', geom: [152, 240, 105, 17] },
      this.client);
    button.addEventListener('click', () => this.close());
  }

  // The text, the page's edition of the window's help (the game's own, once
  // it has loaded).
  setText(text) { this.memo.value = text; }

  focusFirst() { this.memo.focus({ preventScroll: true }); }
}
