// First paint of the browser edition in headless Chromium: five fresh
// loads from a local server, each with an empty cache. Prints the first
// paint, the first contentful paint and the moment the game is ready.
//   node measure.mjs SITE_DIR
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const siteDir = process.argv[2];
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const p = new URL(req.url, 'http://localhost').pathname;
  const file = path.join(siteDir, p.endsWith('/') ? `${p}index.html` : p);
  fs.readFile(file, (err, data) => {
    res.writeHead(err ? 404 : 200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    res.end(err ? undefined : data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--no-first-run', '--disable-gpu'],
});
const rows = [];
for (let i = 0; i < 5; ++i) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 774, height: 756 });
  await page.goto(url);
  await page.waitForSelector('#Form1[data-ready="1"]');
  rows.push(await page.evaluate(() => {
    const paint = Object.fromEntries(performance.getEntriesByType('paint').map((e) => [e.name, e.startTime]));
    return [paint['first-paint'], paint['first-contentful-paint'], window.ranvel.readyAt];
  }));
  await context.close();
}
for (const [fp, fcp, ready] of rows) {
  console.log(`first paint ${fp.toFixed(0)} ms, first contentful paint ${fcp.toFixed(0)} ms, game ready at ${ready.toFixed(0)} ms`);
}
await browser.close();
server.close();
