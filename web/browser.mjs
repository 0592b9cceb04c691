// The web build in Debian's Chromium (headless, WebGL on SwiftShader) through puppeteer-core, for
// the browser tests (tests/web) and the figures (bench/web.mjs): the page served as web.sh serves
// it, a browser with a profile of its own, pages at a phone's shape with a touch screen, and the
// page's questions to the game (window.rtPage, src/platform/app/WebPage.h).
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = join(dirname(fileURLToPath(import.meta.url)), '..');
export const build = process.env.RT_WEB_BUILD || join(root, 'build-web');

/// The page served on a free port of 127.0.0.1: { origin, stop }.
export function serve() {
  return new Promise((resolve, reject) => {
    const p = spawn('python3', [join(root, 'web', 'serve.py'), build, '--port', '0', '--quiet'],
                    { stdio: ['ignore', 'pipe', 'inherit'] });
    p.stdout.on('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:\d+/.exec(String(d));
      if (m) resolve({ origin: m[0], stop: () => p.kill() });
    });
    p.on('exit', (code) => reject(new Error('the server stopped: ' + code)));
  });
}

/// Debian's Chromium (RT_CHROMIUM names another), with one profile for the whole run: IndexedDB
/// outlives a page, as a person's browser keeps it. { browser, close }.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'rt-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.RT_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim(),
    headless: true,
    userDataDir: profile,
    // A question the page leaves unanswered this long has hung: the test fails, the others go on.
    protocolTimeout: 120000,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/// Deletes the saved game (IndexedDB's "/data") on a page of the game's origin that is not the game,
/// closed again before the game's page opens: nothing of it reaches that page's console. Fails,
/// rather than waiting for good, while a page that still runs the game keeps the database open.
export async function clearSavedGame(browser, origin) {
  const page = await browser.newPage();
  try {
    // The address is answered here, never by the server: no missing file is asked for.
    await page.setRequestInterception(true);
    page.on('request', (r) => r.respond({ status: 200, contentType: 'text/plain', body: '' }));
    await page.goto(origin + '/clear', { waitUntil: 'domcontentloaded' });
    const outcome = await page.evaluate(() => new Promise((res) => {
      const r = indexedDB.deleteDatabase('/data');
      r.onsuccess = () => res('deleted');
      r.onerror = () => res('refused: ' + r.error);
      setTimeout(() => res('blocked by a page that keeps it open'), 10000);
    }));
    if (outcome !== 'deleted') throw new Error('the saved game could not be deleted: ' + outcome);
  } finally {
    await page.close();
  }
}

/// A new page at a phone's shape (540x960, touch) on the game's address with `query`, its console
/// errors, page errors and failed requests (status and address) in `errors`, every console line in
/// `lines`. clearData: the saved game is deleted first (clearSavedGame).
export async function open(browser, origin, query = '', { clearData = false, width = 540, height = 960 } = {}) {
  if (clearData) await clearSavedGame(browser, origin);
  const page = await browser.newPage();
  await page.setViewport({ width, height, hasTouch: true, isMobile: true });
  const errors = [], lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('response', (r) => { if (r.status() >= 400) errors.push(`${r.status()} ${r.url()}`); });
  page.on('requestfailed', (r) => errors.push(`failed ${r.url()}: ${r.failure()?.errorText}`));
  await page.goto(origin + '/index.html' + query, { waitUntil: 'load' });
  return { page, errors, lines };
}

/// One question to the game (src/platform/app/WebPage.h).
export const ask = (page, q) => page.evaluate((qq) => window.rtPage(qq), q);

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// Polls `fn` until it gives something other than undefined, false or null, or fails naming `what`.
export async function until(what, fn, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    try {
      last = await fn();
      if (last !== undefined && last !== false && last !== null) return last;
    } catch (e) {
      last = e;  // the game is not running yet
    }
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(String(last))})`);
}

/// Waits until the game is in `scene`.
export const inScene = (page, scene, seconds = 30) =>
  until('scene ' + scene, async () => (await ask(page, { ask: 'state' })).scene === scene, seconds);

/// A real finger's tap at the game's screen point (the canvas's pixels to the page's).
export async function tapAt(page, at) {
  const css = await page.evaluate(({ x, y }) => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + (x * r.width) / c.width, y: r.top + (y * r.height) / c.height };
  }, at);
  await page.touchscreen.tap(css.x, css.y);
}

/// A tap on `what`, an object or a handler's button ({object} or {handler, arg}), once it is on screen.
export async function tap(page, what, q) {
  const at = await until(what + ' on screen', () => ask(page, { ask: 'where', ...q }));
  await tapAt(page, at);
}

/// Taps `what` until `done()` holds: a tap while the scene still comes in (the splash, a fade) may
/// rightly go unanswered, as it would for a person, who taps again.
export async function tapUntil(page, what, q, done, tries = 8) {
  for (let i = 0; i < tries; ++i) {
    await tap(page, what, q);
    try {
      return await until(what + ' answered', done, 1.5);
    } catch {
      // not yet: once more
    }
  }
  throw new Error(`${what}: ${tries} taps went unanswered`);
}
