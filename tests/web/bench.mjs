// The web build's figures: the download compressed as a server sends it, the start from navigation to the
// main menu's first frame beside a bare SDL + WebGL 2 page that clears once (both in one run, alternating),
// and the frames of the demo table at 1280x720.
// Usage: node tests/web/bench.mjs URL_OF_FOLDER PAGE_FOLDER MODULES_FOLDER [RUNS]
import { createRequire } from 'node:module';
import { readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { brotliCompressSync, gzipSync } from 'node:zlib';

const [base, folder, modules, runsText = '5'] = process.argv.slice(2);
const puppeteer = createRequire(resolve(modules, 'package.json'))('puppeteer-core');
const kb = (n) => (n / 1024).toFixed(0) + ' KiB';

let gz = 0, br = 0;
for (const f of ['tambrel.wasm', 'tambrel.js', 'tambrel.data', 'tambrel.html']) {
  const bytes = readFileSync(join(folder, f));
  const g = gzipSync(bytes, { level: 9 }).length, b = brotliCompressSync(bytes).length;
  gz += g; br += b;
  console.log(`size: ${f.padEnd(13)} ${kb(statSync(join(folder, f)).size).padStart(9)}  gzip ${kb(g).padStart(8)}  brotli ${kb(b).padStart(8)}`);
}
console.log(`size: in all, gzip ${kb(gz)}, brotli ${kb(br)}`);

const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.TAMBREL_CHROMIUM || '/usr/bin/chromium',
  headless: true, args, protocolTimeout: 120000 });
const page = await browser.newPage();
await page.setViewport({ width: 1280, height: 720 });
const firstFrame = async (url, mark) => {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(mark, { timeout: 90000, polling: 20 });
  return page.evaluate(mark);
};
const bare = [], game = [];
for (let i = 0; i < Number(runsText); i++) {
  bare.push(await firstFrame(`${base}/bare/bare.html`, () => window.bareFirstFrame));
  game.push(await firstFrame(`${base}/tambrel.html`, () => window.tambrelFirstFrame));
}
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
console.log(`start: bare SDL + WebGL 2 page ${median(bare).toFixed(0)} ms, the game's main menu ${median(game).toFixed(0)} ms ` +
  `(medians of ${bare.length}; ratio ${(median(game) / median(bare)).toFixed(2)})`);
console.log(`start: runs bare ${bare.map((v) => v.toFixed(0)).join(' ')}; game ${game.map((v) => v.toFixed(0)).join(' ')}`);

// The demo table: the frames the browser draws in 5 s (the game's loop runs in the same frames).
await page.goto(`${base}/tambrel.html?scene=demoStol`, { waitUntil: 'load' });
await page.waitForFunction(() => window.tambrelFirstFrame, { timeout: 90000 });
await new Promise((r) => setTimeout(r, 2000));
const table = await page.evaluate(() => new Promise((done) => {
  let frames = 0;
  const t0 = performance.now();
  const tick = () => { frames++; if (performance.now() - t0 < 5000) requestAnimationFrame(tick); else done({ frames, ms: performance.now() - t0 }); };
  requestAnimationFrame(tick);
}));
console.log(`table: ${(table.ms / table.frames).toFixed(1)} ms a frame (${table.frames} frames in ${(table.ms / 1000).toFixed(1)} s) at 1280x720`);
await browser.close();
