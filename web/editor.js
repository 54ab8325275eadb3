// "初段の評価値表": the window of the weight-table screen, which lives in the
// game's module (present/tablescreen.h, through web/main.cpp) with the
// grid's texts and every rule and word of the editor: the symmetry, what a
// cell may hold, "ｾｯﾄ", "初期値", loading and saving. This file draws the
// screen's cells and passes the user's typing, edits and clicks to it.
import { el, PageWindow } from './dialogs.js';
import { pictures } from './pictures.js';

export class WeightEditor extends PageWindow {
  // game: the page's calls into the game (app.js).
  constructor(stage, onLayout, game) {
    super(stage, 'Form3', '初段の評価値表', [224, 242], onLayout);
    this.game = game;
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
        input.addEventListener('input', () => this.edit(col, r, input.value));
        input.addEventListener('keydown', (e) => this.move(e, col, r));
        this.cells.push(input);
      }
    }
    const set = el('button', { id: 'Form3Button1', text: 'ｾｯﾄ', geom: [56, 224, 41, 17] }, c);
    const reset = el('button', { id: 'Form3Button2', text: 'ﾘｾｯﾄ', geom: [112, 224, 41, 17] }, c);
    const initial = el('button', { id: 'Form3Button3', text: '初期値', geom: [168, 224, 49, 17] }, c);
    set.addEventListener('click', () => this.act('ranvel_table_set'));
    reset.addEventListener('click', () => {
      this.game.now('ranvel_table_fill');
      this.draw();
    });
    initial.addEventListener('click', () => this.act('ranvel_table_use_defaults'));
    open.addEventListener('click', () => this.act('ranvel_table_load'));
    save.addEventListener('click', () => this.act('ranvel_table_save'));
  }

  // A verb of the screen that may ask or tell the user, run between moves.
  act(name) {
    this.game.whenIdle(async () => {
      await this.game.call(name);
      this.draw();
    });
  }

  // The window keeps what its grid shows while closed, unset edits
  // included.
  show() {
    this.draw();
    super.show();
  }

  iconButton(id, geom, title, picture) {
    const b = el('button', { id: `Form3${id}`, geom, title }, this.client);
    b.tabIndex = -1;
    b.setAttribute('aria-label', title);
    el('img', { cls: 'pixels' }, b).src = picture;
    return b;
  }

  focusFirst() { this.cells[0].focus({ preventScroll: true }); }

  // Every cell shows the screen's text.
  draw() {
    for (let i = 0; i < 64; ++i) {
      const text = this.game.now('ranvel_table_cell', 'string', ['number'], [i]);
      if (this.cells[i].value !== text) this.cells[i].value = text;
    }
  }

  // Typing keeps only what the screen lets into a cell.
  filter(event, input) {
    if (!event.inputType.startsWith('insert') || event.data === null) return;
    const from = input.selectionStart ?? 0;
    const to = input.selectionEnd ?? from;
    const kept = this.game.now('ranvel_table_keep_typed', 'string', ['string', 'string', 'string'],
      [event.data, input.value.slice(0, from), input.value.slice(to)]);
    if (kept === event.data) return;
    event.preventDefault();
    if (kept) {
      input.setRangeText(kept, from, to, 'end');
      input.dispatchEvent(new Event('input'));
    }
  }

  // The user changed cell (c, r): the screen copies it into its images.
  edit(c, r, text) {
    this.game.now('ranvel_table_edit', null, ['number', 'number', 'string'], [c, r, text]);
    this.draw();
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
}
