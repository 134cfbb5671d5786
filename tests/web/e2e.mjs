// The web build played in headless Chromium: a phone held sideways (touch, 2340x1080 at three device pixels
// per CSS pixel) goes through the menu and the set-up (a name typed with diacritics, a computer player),
// throws with a swipe over the dice, selects scoring dice by touch, banks, lets the computer play, then
// reloads the page and continues the same game; a tablet (2048x1536) loads and continues it too. A failed
// download, a browser without WebGL 2 and one that refuses storage each get their page, in the page's language.
// Screenshots of every screen go to the output folder.
// Usage: node tests/web/e2e.mjs URL OUTPUT_FOLDER MODULES_FOLDER
import { createRequire } from 'node:module';
import { mkdirSync, rmSync } from 'node:fs';
import { join, resolve } from 'node:path';

const [url, out, modules] = process.argv.slice(2);
const puppeteer = createRequire(resolve(modules, 'package.json'))('puppeteer-core');
mkdirSync(out, { recursive: true });

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
};

// Chromium as this machine's package has it; software WebGL, no network but the page's own server.
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-features=Translate'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const userData = join(out, 'profile');
rmSync(userData, { recursive: true, force: true });
const browser = await puppeteer.launch({
  executablePath: process.env.TAMBREL_CHROMIUM || '/usr/bin/chromium', headless: true, args,
  userDataDir: userData, protocolTimeout: 120000,
});

class Game {
  constructor(page, name) { this.page = page; this.name = name; this.shot = 0; this.log = []; }
  describe(object) {
    return this.page.evaluate((n) => {
      if (!window.Module || !Module.calledRun) return '';
      return Module.ccall('tambrel_web_describe', 'string', ['string'], [n]);
    }, object);
  }
  state() {
    return this.page.evaluate(() => JSON.parse(Module.ccall('tambrel_web_state', 'string', [], [])));
  }
  async waitFor(what, test, seconds = 60) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const v = await test();
      if (v) return v;
      if (Date.now() > end) { check(false, `${this.name}: ${what} within ${seconds} s`); return null; }
      await sleep(100);
    }
  }
  scene(name, seconds) { return this.waitFor(`scene ${name}`, async () => (await this.describe('')) === name, seconds); }
  // An object's point in CSS pixels, from its point in the canvas's drawable pixels.
  async point(object) {
    const text = await this.describe(object);
    const m = text.match(/^x=(-?\d+) y=(-?\d+)/);
    if (!m) return null;
    const k = await this.page.evaluate(() => Module.canvas.clientWidth / Module.canvas.width);
    return { x: Number(m[1]) * k, y: Number(m[2]) * k, text };
  }
  async tap(object) {
    const p = await this.waitFor(`${object} on the screen`, () => this.point(object), 20);
    if (!p) return false;
    await this.page.touchscreen.tap(p.x, p.y);
    await sleep(150);
    return true;
  }
  async screenshot(what) {
    const file = join(out, `${this.name}-${String(++this.shot).padStart(2, '0')}-${what}.png`);
    await this.page.screenshot({ path: file });
    return file;
  }
}

async function open(name, viewport) {
  const page = await browser.newPage();
  const game = new Game(page, name);
  page.on('console', (m) => game.log.push(m.text()));
  page.on('pageerror', (e) => game.log.push('page error: ' + e.message));
  await page.setViewport({ ...viewport, isMobile: true, hasTouch: true, isLandscape: viewport.width > viewport.height });
  const t0 = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  const menu = await game.scene('hlMenu', 90);
  check(menu, `${name}: the page starts at the main menu (${Date.now() - t0} ms)`);
  return game;
}

// Every die's state on the table.
async function dice(game) {
  const all = [];
  for (let i = 1; i <= 6; i++) all.push(await game.point('kocka' + i));
  return all;
}

try {
  // --- The phone ---------------------------------------------------------------------------------------
  const phone = await open('phone', { width: 780, height: 360, deviceScaleFactor: 3 });
  const canvas = await phone.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(canvas[0] <= 2340 && canvas[0] >= 780, `phone: the canvas draws ${canvas[0]}x${canvas[1]} (capped below 2340x1080)`);
  await phone.screenshot('menu');

  await phone.tap('tlNovaHra');
  check(await phone.scene('novaHra', 30), 'phone: New game opens the set-up');
  await phone.tap('InpFmenoHraca');
  await phone.page.keyboard.type('Ľubomír Čuřík');
  await sleep(300);
  await phone.tap('tlPridajHraca');
  await phone.tap('ToggleAutomat');
  await phone.tap('InpFmenoHraca');
  await phone.page.keyboard.type('Jürgen');
  await phone.tap('tlPridajHraca');
  const list = await phone.waitFor('two players listed', async () => {
    const t = await phone.describe('txtZoznamHracov');
    return t.includes('2.') ? t : null;
  }, 10);
  check(list && list.includes('1. Ľubomír Čuřík (') && /2\. Jürgen \(AUTOMAT\)/.test(list),
    `phone: the list holds the typed names with their diacritics and the computer player (${JSON.stringify(list)})`);
  await phone.screenshot('setup');

  await phone.tap('tlHraj');
  check(await phone.scene('hlScena', 30), 'phone: Play opens the table');
  await sleep(500);
  await phone.screenshot('table');

  // A throw: the Throw button lifts the dice, a swipe across them lets them go.
  await phone.tap('tlHod');
  const waiting = await phone.waitFor('the dice waiting for the swipe',
    async () => ((await dice(phone)).every((d) => d && /state=waiting/.test(d.text)) ? dice(phone) : null), 20);
  if (waiting) {
    // One stroke from left to right through every die's centre.
    const path = [...waiting].sort((a, b) => a.x - b.x);
    const first = path[0], last = path[path.length - 1];
    path.unshift({ x: first.x - 30, y: first.y });
    path.push({ x: last.x + 30, y: last.y });
    await phone.page.touchscreen.touchStart(path[0].x, path[0].y);
    for (let p = 1; p < path.length; p++) {
      for (let i = 1; i <= 4; i++) {
        await phone.page.touchscreen.touchMove(path[p - 1].x + ((path[p].x - path[p - 1].x) * i) / 4,
          path[p - 1].y + ((path[p].y - path[p - 1].y) * i) / 4);
        await sleep(16);
      }
    }
    await phone.page.touchscreen.touchEnd();
    const released = await phone.waitFor('the swipe released the dice',
      async () => (await dice(phone)).every((d) => d && !/state=waiting/.test(d.text)), 10);
    check(released, 'phone: a touch swipe across the waiting dice threw them');
  }
  const settled = await phone.waitFor('the dice settled',
    async () => { const d = await dice(phone); return d.every((x) => x && /settled/.test(x.text)) ? d : null; }, 60);
  await phone.screenshot('thrown');

  const before = await phone.state();
  if (settled) {
    const faces = settled.map((d) => Number((d.text.match(/face=(\d)/) || [])[1]));
    console.log(`     thrown faces: ${faces.join(' ')}`);
    // Every one and five, and every face of a group of three or more; three pairs take all six dice.
    const count = (f) => faces.filter((g) => g === f).length;
    let scoring = faces.map((f, i) => (f === 1 || f === 5 || count(f) >= 3 ? i : -1)).filter((i) => i >= 0);
    if (scoring.length === 0 && faces.every((f) => count(f) === 2)) scoring = faces.map((_, i) => i);
    if (scoring.length > 0) {
      for (const i of scoring) await phone.tap('kocka' + (i + 1));
      const selected = await phone.waitFor('the scoring dice selected', async () => {
        const d = await dice(phone);
        return scoring.every((i) => /selected|set-aside/.test(d[i].text));
      }, 10);
      check(selected, `phone: touching dice ${scoring.map((i) => i + 1).join(', ')} selects them`);
      await phone.screenshot('selected');
      await phone.tap('tlDalsi');
    } else {
      console.log('     no scoring die: the turn passes by itself');
    }
  }
  // The computer plays its turn and hands the dice back.
  const back = await phone.waitFor('the computer player\'s turn played', async () => {
    const s = await phone.state();
    return s && s.hraci && s.hraci.aktualHrac === 0 && JSON.stringify(s) !== JSON.stringify(before) ? s : null;
  }, 120);
  check(back, 'phone: the turn passed to the computer player, who played and handed the dice back');
  await phone.screenshot('computer-played');

  // Hidden (another tab in front), the page saves; reloaded, Continue brings the same game back.
  const other = await browser.newPage();
  await other.bringToFront();
  await phone.waitFor('the page hidden and its storage written', () => phone.page.evaluate(
    () => document.visibilityState === 'hidden' && window.tambrelStorage && window.tambrelStorage.idle), 20);
  const saved = await phone.state();
  await other.close();
  await phone.page.bringToFront();
  await phone.page.reload({ waitUntil: 'load' });
  check(await phone.scene('hlMenu', 90), 'phone: the reloaded page starts at the main menu');
  await phone.screenshot('menu-after-reload');
  await phone.tap('tlPokracovat');
  check(await phone.scene('hlScena', 30), 'phone: Continue opens the table');
  await sleep(500);
  const continued = await phone.state();
  check(JSON.stringify(continued) === JSON.stringify(saved), 'phone: the continued game is the saved one');
  if (JSON.stringify(continued) !== JSON.stringify(saved)) {
    console.log('     saved:     ' + JSON.stringify(saved));
    console.log('     continued: ' + JSON.stringify(continued));
  }
  await phone.screenshot('continued');
  await phone.page.close();

  // --- The tablet: the same storage, so the same game continues --------------------------------------------
  const tablet = await open('tablet', { width: 1024, height: 768, deviceScaleFactor: 2 });
  await tablet.screenshot('menu');
  await tablet.tap('tlPokracovat');
  check(await tablet.scene('hlScena', 30), 'tablet: Continue opens the table');
  await sleep(500);
  check(JSON.stringify(await tablet.state()) === JSON.stringify(saved), 'tablet: the game is the one saved on the phone');
  await tablet.screenshot('continued');

  // Quit, from the main menu: a page cannot close, so it saves and says so, with a way to play on.
  await tablet.page.reload({ waitUntil: 'load' });
  await tablet.scene('hlMenu', 90);
  await tablet.tap('tlKoniec');
  const quitScreen = await tablet.waitFor('the saved screen after Quit', () => tablet.page.evaluate(
    () => document.getElementById('saved').classList.contains('shown')), 20);
  check(quitScreen, 'tablet: Quit shows that the game is saved');
  const pageLanguage = await tablet.page.evaluate(() => ({
    lang: document.documentElement.lang, stored: localStorage.getItem('tambrel.language'),
    saved: document.querySelector('#saved h1').textContent,
  }));
  const gameLanguage = ['sk', 'en', 'cs', 'de'][saved && saved.indexJazyka];
  check(gameLanguage && pageLanguage.lang === gameLanguage && pageLanguage.stored === gameLanguage && pageLanguage.saved,
    `tablet: the page's texts follow the game's language, which it keeps (${JSON.stringify(pageLanguage)}, the game's ${gameLanguage})`);
  await tablet.screenshot('quit');

  // A download that fails gets its own page, not a blank one.
  const broken = await browser.newPage();
  await broken.setRequestInterception(true);
  broken.on('request', (r) => (r.url().endsWith('.data') ? r.abort() : r.continue()));
  await broken.goto(url, { waitUntil: 'load' });
  const failedPage = await new Game(broken, 'broken').waitFor('the failed-download page', () => broken.evaluate(
    () => document.getElementById('failed').classList.contains('shown') &&
      document.getElementById('failedTitle').textContent), 30);
  check(failedPage && /downloaded/.test(failedPage), `a failed download shows its page (${failedPage})`);
  await broken.screenshot({ path: join(out, 'failed-download.png') });
  await broken.close();

  // Bad conditions get a page of their own, never a blank one, in the page's language: the one the game
  // last showed, else the browser's, else English. Each case in a fresh profile of its own (no stored data)
  // but the language it stores; the browser's WebGL 2 or storage taken away by a script that runs first.
  const breakages = {
    // WebGL 2 known to the browser, but no context to be had (a blocked graphics driver).
    noWebgl2: () => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === 'webgl2' ? null : real.call(this, type, ...rest);
      };
    },
    // Storage there, but refused when opened (storage blocked for the site).
    storageRefused: () => {
      IDBFactory.prototype.open = () => { throw new DOMException('The user denied permission.', 'SecurityError'); };
    },
    // No storage at all.
    noStorage: () => Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined }),
  };
  const badCases = [
    { name: 'no-webgl2', breakage: 'noWebgl2', languages: ['de-AT', 'de'], stored: null,
      title: 'Dieser Browser kann das Spiel nicht anzeigen.', lang: 'de' },
    { name: 'storage-refused', breakage: 'storageRefused', languages: ['de-DE'], stored: 'cs',
      title: 'Tento prohlížeč nedovolí hře uložit její data.', lang: 'cs', text: /odmítl/ },
    { name: 'no-storage', breakage: 'noStorage', languages: ['fr-FR', 'fr'], stored: null,
      title: 'This browser does not let the game keep its data.', lang: 'en' },
    { name: 'no-webgl2-sk', breakage: 'noWebgl2', languages: ['sk'], stored: null,
      title: 'V tomto prehliadači sa hra nedá zobraziť.', lang: 'sk', text: /WebGL 2/ },
  ];
  // All at once: each page shows itself before the game's files arrive.
  const badPages = await Promise.all(badCases.map(async (c) => {
    const context = await browser.createBrowserContext();
    const bad = await context.newPage();
    const log = [];
    bad.on('pageerror', (e) => log.push(e.message));
    await bad.evaluateOnNewDocument((languages, stored, breakage) => {
      Object.defineProperty(Navigator.prototype, 'languages', { configurable: true, get: () => languages });
      Object.defineProperty(Navigator.prototype, 'language', { configurable: true, get: () => languages[0] });
      if (stored) localStorage.setItem('tambrel.language', stored);
      (0, eval)('(' + breakage + ')')();
    }, c.languages, c.stored, breakages[c.breakage].toString());
    await bad.goto(url, { waitUntil: 'load' });
    const shown = await new Game(bad, c.name).waitFor(`the ${c.name} page`, () => bad.evaluate(() =>
      document.getElementById('failed').classList.contains('shown') && getComputedStyle(
        document.getElementById('canvas')).display === 'none' && {
        title: document.getElementById('failedTitle').textContent,
        text: document.getElementById('failedText').textContent,
        retry: document.querySelector('#failed button').textContent, lang: document.documentElement.lang,
      }), 30);
    await bad.screenshot({ path: join(out, `${c.name}.png`) });
    await context.close();
    return { c, shown, log };
  }));
  for (const { c, shown, log } of badPages) {
    check(shown && shown.title === c.title && shown.lang === c.lang && shown.retry && shown.text &&
      (!c.text || c.text.test(shown.text)) && log.length === 0,
    `${c.name}: its page shows in ${c.lang} (${JSON.stringify(shown)}${log.length ? ', ' + log.join(' | ') : ''})`);
  }

  const errors = [...phone.log, ...tablet.log].filter((l) => /error|abort|exception/i.test(l));
  check(errors.length === 0, `no errors on the console${errors.length ? ': ' + errors.slice(0, 5).join(' | ') : ''}`);
  if (failures) {
    for (const g of [phone, tablet]) console.log(`console of the ${g.name}:\n  ` + g.log.slice(-30).join('\n  '));
  }
} catch (e) {
  check(false, 'the test ran to its end: ' + (e && e.stack || e));
} finally {
  await browser.close();
}
console.log(failures ? `${failures} check(s) failed; screenshots in ${out}` : `every check passed; screenshots in ${out}`);
process.exit(failures ? 1 : 0);
