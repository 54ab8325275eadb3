// Plays the browser edition in Debian's headless Chromium through its page,
// with clicks and keys, and holds what it shows against the teachers' tool
// (ranvel-cli), which runs the same rules on the desktop.
//
//   node web/tests/play.test.mjs SITE_DIR RANVEL_CLI [SCREENSHOT_DIR]
//
// Needs puppeteer-core (web/tests/package.json) and /usr/bin/chromium
// (CHROMIUM overrides it).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [siteDir, cli, screenshotDir] = process.argv.slice(2);
if (!siteDir || !cli) {
  console.error('usage: play.test.mjs SITE_DIR RANVEL_CLI [SCREENSHOT_DIR]');
  process.exit(2);
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
const Turn = { Idle: 0, Starting: 1, UserTurn: 2, ComputerFirst: 3, ComputerTurn: 4 };
const RESULTS = ['あなたの勝ち', '引き分け', 'コンピュータの勝ち'];

let server, origin, browser, page, downloads;
const served = [];     // paths the server was asked for
const requests = [];   // every request the page made
const pageErrors = []; // uncaught errors of the page's scripts

function runCli(args) {
  return execFileSync(cli, args, { encoding: 'utf8' });
}

// A deterministic choice among legal squares (a small linear congruential
// sequence from seed), so that a failing game can be played again.
function picker(seed) {
  return (list) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return list[seed % list.length];
  };
}

before(async () => {
  server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    served.push(url.pathname);
    const file = path.join(siteDir, url.pathname.endsWith('/') ? `${url.pathname}index.html` : url.pathname);
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // The games of the four levels play side by side in tabs: no tab's
    // timers may be slowed in the background.
    args: ['--no-sandbox', '--no-first-run', '--disable-gpu', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'],
  });
  page = await openPage();
  downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'ranvel-web-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
});

// A new tab with the page loaded and ready. Only the first tab's requests
// are logged (the network test reads them); every tab's script errors are.
async function openPage() {
  const tab = await browser.newPage();
  if (!page) tab.on('request', (r) => requests.push(r.url()));
  tab.on('pageerror', (e) => pageErrors.push(e.message));
  // Every tab is shown and focused, as if in a window of its own: a hidden
  // tab gets no animation frames.
  await (await tab.createCDPSession()).send('Emulation.setFocusEmulationEnabled', { enabled: true });
  await tab.setViewport({ width: 774, height: 756, deviceScaleFactor: 1, hasTouch: true });
  await tab.goto(`${origin}/`);
  await tab.waitForSelector('#Form1[data-ready="1"]');
  return tab;
}

after(async () => {
  await browser?.close();
  server?.close();
  if (downloads) fs.rmSync(downloads, { recursive: true, force: true });
});

// --- reading the page ---

// Each square's picture ('green', 'white', 'black', 'h', ...), value and
// red circle, as the board's cells describe what is drawn.
function readBoard(pg = page) {
  return pg.$$eval('#board [role=gridcell]', (cells) => cells.map((c) => ({
    look: c.dataset.look, value: c.dataset.value ?? null, choice: c.dataset.choice === '1',
  })));
}
const readLog = (pg = page) => pg.$$eval('#LogBox li', (items) => items.map((i) => i.textContent));
const readScores = (pg = page) => pg.$eval('#Form1', () => [
  Number(document.getElementById('Label1').textContent), Number(document.getElementById('Label2').textContent)]);
const turnState = (pg = page) => pg.$eval('#Form1', (f) => Number(f.dataset.turn));
const clicks = (pg = page) => pg.evaluate(() => window.ranvel.stats.clicks);

// The open message box: its caption, text, buttons and whether it overlaps
// the board's squares; null when none is open.
function readBox(pg = page) {
  return pg.evaluate(() => {
    const box = document.querySelector('#stage > .dialog:not(.window)');
    if (!box) return null;
    const a = box.getBoundingClientRect();
    const b = document.getElementById('Image1').getBoundingClientRect();
    const overlaps = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    return {
      caption: box.querySelector('.title').textContent,
      text: box.querySelector('.text').textContent,
      buttons: [...box.querySelectorAll('.buttons button')].map((x) => x.textContent),
      overlaps,
    };
  });
}

// Waits until the game waits for the user: a message box is open, or the
// game is idle between actions.
async function settle(pg = page) {
  await pg.waitForFunction(() => document.querySelector('#stage > .dialog:not(.window)') || window.ranvel.idle(),
    { timeout: 60000, polling: 20 });
  return readBox(pg);
}

async function answer(label, pg = page) {
  const buttons = await pg.$$('#stage > .dialog:not(.window) .buttons button');
  for (const b of buttons) {
    if (await b.evaluate((x) => x.textContent) === label) {
      await b.click();
      return;
    }
  }
  throw new Error(`no button ${label}`);
}

// The moves of the log as a transcript ("f5d6..."): the last placement of
// each record, passes left out.
function transcriptOf(lines) {
  const moves = [];
  for (const line of lines) {
    const m = /^(\d+) : [●○] (\d) の ([A-H])$/.exec(line);
    if (m) moves[Number(m[1]) - 1] = `${m[3].toLowerCase()}${m[2]}`;
    else if (/戻す$/.test(line)) moves.length = Number(line.split(' ')[0]) - 1;
    else if (/パス$/.test(line)) moves[Number(line.split(' ')[0]) - 1] = '';
  }
  return moves.join('');
}

const SQUARE = (s) => `${'abcdefgh'[s % 8]}${Math.floor(s / 8) + 1}`;

// The board after transcript by ranvel-cli show: 'black', 'white' or null a
// square.
function cliBoard(transcript) {
  const rows = runCli(['show', transcript]).split('\n').filter((l) => /^ [1-8] /.test(l)).slice(0, 8);
  return rows.flatMap((row) => row.slice(3).trim().split(/\s+/).map((c) => (c === '●' ? 'black' : c === '○' ? 'white' : null)));
}

// What ranvel-cli values says level gives each legal square after
// transcript, as the page shows it ("d3" -> "1").
function cliValues(transcript, level, weightsFile) {
  const args = ['values', transcript, '--level', String(level), '--json'];
  if (weightsFile) args.push('--weights', weightsFile);
  const result = JSON.parse(runCli(args));
  const values = {};
  for (const [square, value] of Object.entries(result.levels[0].values)) values[square] = String(value);
  return { toMove: result.to_move, values };
}

function shownValues(board) {
  const values = {};
  board.forEach((c, s) => { if (c.value !== null) values[SQUARE(s)] = c.value; });
  return values;
}

// Plays on square with the mouse, a tap of the touch screen or the keys.
async function playSquare(square, by = 'mouse', pg = page) {
  if (by !== 'keys') {
    const box = await pg.$eval('#Image1', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.width]; });
    const cell = box[2] / 8;
    const x = box[0] + (square % 8 + 0.5) * cell, y = box[1] + (Math.floor(square / 8) + 0.5) * cell;
    if (by === 'touch') await pg.touchscreen.tap(x, y);
    else await pg.mouse.click(x, y);
    return;
  }
  // The board's focus square starts where it last stood: home it to A1.
  await pg.focus('#boardFocus');
  for (let i = 0; i < 7; ++i) {
    await pg.keyboard.press('ArrowUp');
    await pg.keyboard.press('ArrowLeft');
  }
  for (let i = 0; i < square % 8; ++i) await pg.keyboard.press('ArrowRight');
  for (let i = 0; i < Math.floor(square / 8); ++i) await pg.keyboard.press('ArrowDown');
  await pg.keyboard.press('Enter');
}

async function waitForDownload(name) {
  const file = path.join(downloads, name);
  for (let i = 0; i < 200; ++i) {
    if (fs.existsSync(file)) {
      const bytes = fs.readFileSync(file);
      await new Promise((r) => setTimeout(r, 50));
      if (fs.readFileSync(file).equals(bytes)) return file;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`no download ${name}`);
}

async function setCheckBox(id, on, pg = page) {
  if (await pg.$eval(`#${id} input`, (c) => c.checked) !== on) await pg.click(`#${id} input`);
}

// Plays one whole game at level with hints on in the tab pg, the user's
// squares chosen by pick; the user moves first when userFirst. Checks at
// every step; returns the game's log.
async function playGame(level, userFirst, { saveMidGame = false, takeBack = false, pg = page, pick = picker(12345) } = {}) {
  await pg.select('#ComboBox1', String(level));
  await setCheckBox('CheckBox1', true, pg);
  await setCheckBox('CheckBox2', true, pg);
  await pg.click('#Button5');
  let box = await settle(pg);
  assert.equal(box.text, '先に行きますか？');
  assert.equal(box.caption, '始めましょう');
  assert.equal(box.overlaps, false, 'the first-move box covers no square');
  await answer(userFirst ? 'はい' : 'いいえ', pg);
  const user = userFirst ? 'black' : 'white';
  if (userFirst && level === 0) {
    // "パス" while a move exists is refused, in a box beside the board.
    await settle(pg);
    await pg.click('#Button3');
    box = await settle(pg);
    assert.equal(box.text, 'まだ手はあります！');
    assert.equal(box.overlaps, false);
    await answer('OK', pg);
  }
  let moves = 0;
  let takenBack = false;
  let lastLog = null;
  let before = null;  // clicks and scores at the user's move
  for (;;) {
    box = await settle(pg);
    const log = await readLog(pg);
    const transcript = transcriptOf(log);
    if (box) {
      assert.equal(box.overlaps, false, `the box "${box.text}" covers no square`);
      if (box.text === 'わかりましたか？') {
        // The computer's values and its choice, before its move is played.
        const board = await readBoard(pg);
        // The tool passes for a side without a move: the computer then shows none.
        const expected = cliValues(transcript, level);
        if (expected.toMove === user) expected.values = {};
        assert.deepEqual(shownValues(board), expected.values, `computer's values after ${transcript}`);
        const circles = board.map((c, s) => (c.choice ? s : -1)).filter((s) => s >= 0);
        assert.ok(circles.length <= 1);
        if (circles.length === 1) assert.ok(SQUARE(circles[0]) in expected.values, 'the red circle is on a legal square');
        if (before) {
          // One click for the disc placed and one for each disc turned.
          const [u0, c0] = before.scores;
          const [, c1] = await readScores(pg);
          assert.equal(await clicks(pg) - before.clicks, 1 + (c0 - c1), `clicks of the user's move after ${transcript}`);
        }
        before = { clicks: await clicks(pg), scores: await readScores(pg), computer: true };
        await answer('OK', pg);
        continue;
      }
      if (RESULTS.includes(box.text)) {
        lastLog = log;
        const looks = (await readBoard(pg)).map((c) => c.look);
        const count = (look) => looks.filter((l) => l === look).length;
        // Ended on a full board or with a side wiped out, rather than with
        // both sides blocked, where the tool's log ends without the passes.
        const plainEnd = count('black') + count('white') === 64 || count('black') === 0 || count('white') === 0;
        await answer('OK', pg);
        await settle(pg);
        assert.equal(await turnState(pg), Turn.Idle);
        return { log: lastLog, transcript, user, plainEnd };
      }
      throw new Error(`unexpected box ${box.caption}: ${box.text}`);
    }
    const state = await turnState(pg);
    assert.equal(state, Turn.UserTurn, `the user's turn after ${transcript}`);
    const board = await readBoard(pg);
    // The board is the position of the moves in the log, which the
    // desktop's rules accept.
    const discs = board.map((c) => (c.look === 'white' || c.look === 'black' ? c.look : null));
    assert.deepEqual(discs, cliBoard(transcript), `board after ${transcript}`);
    if (before && before.computer) {
      const [u1] = before.scores;
      const [u2] = await readScores(pg);
      const placed = (await readLog(pg)).at(-1).endsWith('パス') ? 0 : 1;
      assert.equal(await clicks(pg) - before.clicks, placed ? 1 + (u1 - u2) : 0, `clicks of the computer's move, ${transcript}`);
    }
    // Hints: a ring and the level's value on each legal square, the desktop's.
    const expected = cliValues(transcript, level);
    if (expected.toMove !== user) expected.values = {};  // the user must pass
    const hinted = board.map((c, s) => (c.look === 'h' ? SQUARE(s) : null)).filter(Boolean);
    assert.deepEqual(shownValues(board), expected.values, `hint values after ${transcript}`);
    assert.deepEqual(hinted.sort(), Object.keys(expected.values).sort());
    if (saveMidGame && moves === 6) {
      await pg.click('#SpeedButton2');
      const file = await waitForDownload('ranvel.log');
      const desktop = execFileSync(cli, ['convert', transcript, '--to', 'log', '--human', user]);
      assert.ok(fs.readFileSync(file).equals(desktop), `the saved log is the desktop's log of ${transcript}`);
      fs.rmSync(file);
    }
    if (takeBack && !takenBack && moves === 4) {
      takenBack = true;
      // 待った (U): the position two records back, and the lines saying so.
      const earlier = await readBoard(pg);
      await playSquare(board.findIndex((c) => c.look === 'h'), 'mouse', pg);
      while ((box = await settle(pg))) await answer(box.buttons[0], pg);
      await pg.keyboard.press('u');
      await settle(pg);
      assert.deepEqual(await readBoard(pg), earlier, 'take-back restores the board with its hints');
      assert.match((await readLog(pg)).at(-1), / 戻す$/);
      before = null;
      continue;
    }
    const legal = board.map((c, s) => (c.look === 'h' ? s : -1)).filter((s) => s >= 0);
    before = { clicks: await clicks(pg), scores: await readScores(pg), computer: false };
    if (legal.length === 0) {
      await pg.click('#Button3');  // パス
      before = null;
    } else {
      await playSquare(pick(legal), ['mouse', 'keys', 'touch'][moves % 3], pg);
    }
    moves += 1;
  }
}

let finished = null;

// The four games wait mostly on the animations' frames, so they play at the
// same time, each level in a tab of its own; level 3 in the first tab, whose
// last finished game the next test saves.
test('a whole game at each level with hints on, by mouse, keys and touch: legal boards, the desktop\'s values, one click a disc, boxes beside the board', { concurrency: 4 }, async (t) => {
  const tabs = [await openPage(), await openPage(), await openPage(), page];
  await Promise.all(tabs.map((pg, level) => t.test(`level ${level}`, async () => {
    const game = await playGame(level, level % 2 === 0,
      { saveMidGame: level === 1, takeBack: level === 2, pg, pick: picker(12345 + level) });
    if (pg === page) finished = game.plainEnd ? game : null;  // the save icon offers it
    else await pg.close();
  })));
});

test('a finished game saved is the desktop\'s log of its moves and loads back in both', async (t) => {
  if (!finished) {
    t.skip('the last game ended with both sides blocked');
    return;
  }
  await page.click('#SpeedButton2');
  const file = await waitForDownload('ranvel.log');
  const desktop = execFileSync(cli, ['convert', finished.transcript, '--to', 'log', '--human', finished.user]);
  assert.equal(fs.readFileSync(file, 'latin1'), desktop.toString('latin1'), 'byte for byte');
  runCli(['show', file]);  // the desktop's reader takes it
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#SpeedButton1')]);
  const clicksBefore = await clicks();
  await chooser.accept([file]);
  // A key during the replay shows the rest at once, silently.
  await page.waitForFunction(() => document.querySelectorAll('#LogBox li').length >= 2);
  await page.keyboard.press('x');
  const box = await settle();
  assert.ok(RESULTS.includes(box.text), 'the loaded finished game ends with its result');
  assert.deepEqual(await readLog(), finished.log, 'the replay writes the same log');
  assert.ok(await clicks() - clicksBefore < 20, 'the hurried replay leaves out the clicks');
  await answer('OK');
  await settle();
  fs.rmSync(file);
});

test('a file that is no game log is refused with the desktop\'s words', async () => {
  const file = path.join(downloads, 'not.log');
  fs.writeFileSync(file, 'hello\r\n');
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#SpeedButton1')]);
  await chooser.accept([file]);
  const box = await settle();
  assert.match(box.text, /^正しい対戦ログではありません。\n/);
  assert.equal(box.overlaps, false);
  await answer('OK');
  await settle();
  assert.equal(await turnState(), Turn.Idle);
});

test('the editor mirrors an edit, and the table it saves loads in the desktop reader', async () => {
  await page.keyboard.down('Control');
  await page.keyboard.press('e');
  await page.keyboard.up('Control');
  await page.waitForSelector('#Form3:not([hidden])');
  const a1 = '#StringGrid1 input:nth-child(1)';
  await page.click(a1, { clickCount: 3 });
  await page.keyboard.type('5x-0');  // the letter and the inner minus are not typed
  const cells = await page.$$eval('#StringGrid1 input', (inputs) => inputs.map((i) => i.value));
  assert.deepEqual([cells[0], cells[7], cells[56], cells[63]], ['50', '50', '50', '50']);
  await page.click('#Form3SpeedButton2');
  const box = await settle();
  assert.equal(box.caption, '評価表のセーブ');
  await answer('はい');
  const file = await waitForDownload('ranvel.tbl');
  const text = fs.readFileSync(file, 'latin1');
  assert.match(text, /^ 50 /);
  assert.equal(text.split('\r\n').length, 9, 'eight CR LF lines');
  // The desktop's reader takes it, and level 2 values by it as the page does.
  await page.click('#Form3 .title button');
  await page.select('#ComboBox1', '2');
  await setCheckBox('CheckBox1', true);
  await page.click('#Button5');
  await settle();
  await answer('はい');
  await settle();
  await playSquare(37);  // f5
  for (let box2 = await settle(); box2; box2 = await settle()) await answer(box2.buttons[0]);
  const log = await readLog();
  const values = cliValues(transcriptOf(log), 2, file);
  assert.deepEqual(shownValues(await readBoard()), values.values, 'hints by the edited table');
  await page.click('#Button4');  // リセット
  await settle();
  fs.rmSync(file);
});

test('the help, and the animation panel turning its disc three times at the slider\'s interval', async () => {
  await page.keyboard.press('F1');
  await page.waitForSelector('#Form2:not([hidden])');
  assert.match(await page.$eval('#Memo1', (m) => m.value), /^　　　　Ranvel　〜 コンピュータと対戦するリバーシ 〜\n/);
  await page.keyboard.press('Escape');
  await page.waitForSelector('#Form2[hidden]');
  await page.$eval('#TrackBar1', (t) => { t.value = '50'; t.dispatchEvent(new Event('input')); });
  const started = Date.now();
  await page.click('#StartB');
  await settle();
  assert.ok(Date.now() - started >= 9 * 50, 'nine frames at 50 ms');
  assert.equal(await page.$eval('#Image4 img', (i) => i.src), await page.$eval('#black img', (i) => i.src));
});

test('each square is described to screen readers in the desktop\'s words', async () => {
  if (await turnState() !== Turn.Idle) await page.click('#Button4');
  if (!await page.$eval('#CheckBox1 input', (c) => c.checked)) await page.click('#CheckBox1 input');
  await page.click('#Button5');
  await settle();
  await answer('はい');  // Black, first
  await settle();
  const words = () => page.$$eval('#board [role=gridcell]', (cells) => cells.map((c) => c.getAttribute('aria-label')));
  const board = await readBoard();
  const said = await words();
  assert.equal(said[19], `3 の D: 空き: 置けます, 評価値 ${board[19].value}`);
  assert.equal(said[27], '4 の D: 白');
  assert.equal(said[28], '4 の E: 黒');
  assert.equal(said[0], '1 の A: 空き');
  // After a move and the reply, the words follow the board: a square says
  // that a disc may go there exactly where the hint ring is.
  await playSquare(19);
  while (await settle()) await answer('OK');
  const now = await readBoard();
  const saidNow = await words();
  assert.notEqual(now[19].look, 'h');
  now.forEach((c, s) => assert.equal(saidNow[s].includes('置けます'), c.look === 'h', saidNow[s]));
  await page.click('#Button4');
  await settle();
});

test('the board keeps a canvas pixel for each screen pixel at every density', async (t) => {
  for (const [width, height, density] of [[774, 756, 1], [1024, 768, 2], [800, 1280, 3], [500, 400, 1.5]]) {
    await t.test(`${width} x ${height} at ${density}`, async () => {
      await page.setViewport({ width, height, deviceScaleFactor: density, hasTouch: true });
      // The page lays itself out again on the resize or density change event.
      await page.waitForFunction((d) => window.devicePixelRatio === d, {}, density);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
      const [canvasWidth, shownWidth] = await page.$eval('#Image1', (c) => [c.width, c.getBoundingClientRect().width]);
      assert.equal(canvasWidth, Math.round(shownWidth * density), `canvas pixels = screen pixels (${canvasWidth}, ${shownWidth})`);
      assert.equal(canvasWidth % 8, 0, 'whole pixels a square');
      const board = await page.$eval('#Image1', (c) => c.getBoundingClientRect().toJSON());
      assert.ok(board.right <= width && board.bottom <= height, 'the board inside the browser window');
    });
  }
  await page.setViewport({ width: 774, height: 756, deviceScaleFactor: 1, hasTouch: true });
});

test('the page asks nothing of the network: only its own files, each once', async () => {
  const own = requests.filter((u) => u.startsWith(`${origin}/`));
  const other = requests.filter((u) => !u.startsWith(`${origin}/`) && !u.startsWith('data:') && !u.startsWith('blob:'));
  assert.deepEqual(other, []);
  const files = new Set(fs.readdirSync(siteDir));
  for (const p of served) assert.ok(p === '/' || files.has(p.slice(1)), `${p} is a file of the site`);
  assert.equal(new Set(own).size, own.length, 'no file asked for twice');
  assert.deepEqual(pageErrors, [], 'no script error');
});

test('screenshots', { skip: !screenshotDir }, async () => {
  await page.select('#ComboBox1', '2');
  await page.click('#Button5');
  await settle();
  await answer('はい');
  await settle();
  await playSquare(37);
  await page.waitForFunction(() => document.querySelector('#stage > .dialog:not(.window)'));
  await page.screenshot({ path: path.join(screenshotDir, 'web-hint-pause.png') });
  await answer('OK');
  await settle();
  await page.screenshot({ path: path.join(screenshotDir, 'web-hints.png') });
  await page.setViewport({ width: 1024, height: 768, deviceScaleFactor: 2, hasTouch: true });
  await page.click('#Button6');
  await page.screenshot({ path: path.join(screenshotDir, 'web-editor.png') });
  await page.click('#Form3 .title button');
});
