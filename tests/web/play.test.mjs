// The web build played in Debian's Chromium through puppeteer-core (web/browser.mjs): real touch
// events on the page, the page's own questions to the game to find what to touch.
// Run by ./test.sh after ./web.sh --build-only.
import { after, afterEach, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { ask, inScene, launch, open as openPage, serve, sleep, tap, tapAt, tapUntil, until } from '../../web/browser.mjs';

// Screenshots to look at: RT_WEB_SHOTS=folder.
const shots = process.env.RT_WEB_SHOTS;
const STRAWBERRY = 0;

let server, chromium;

before(async () => {
  server = await serve();
  chromium = await launch();
});

after(async () => {
  await chromium?.close();
  server?.stop();
});

// Every page a test opens is closed after it, passed or failed: a game left running in a failed
// test's page would hold the saved game open and slow the tests after it.
const pages = [];
afterEach(async () => {
  for (const p of pages.splice(0)) if (!p.isClosed()) await p.close();
});

async function open(query, options) {
  const opened = await openPage(chromium.browser, server.origin, query, options);
  pages.push(opened.page);
  return opened;
}

// A fresh install's main menu, the privacy notice accepted with a finger.
async function acceptedMenu() {
  const opened = await open('', { clearData: true });
  const { page } = opened;
  await inScene(page, 'MainMenu', 60);
  await tapUntil(page, 'the notice\'s OK', { handler: 'PrivacyOkay' },
                 async () => (await ask(page, { ask: 'pref', key: 'Privacy' })) === 1);
  return opened;
}

// The text of a file of the game's data folder as the browser's IndexedDB holds it (IDBFS keeps one
// record a path, in the database named after the folder), or false.
const stored = (page, path) => page.evaluate((p) => new Promise((resolve) => {
  const req = indexedDB.open('/data');
  req.onerror = () => resolve(false);
  setTimeout(() => resolve(false), 5000);  // an open that waits behind another page's: not there yet
  req.onsuccess = () => {
    const db = req.result;
    try {
      const get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(p);
      get.onsuccess = () => {
        db.close();
        resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : false);
      };
      get.onerror = () => { db.close(); resolve(false); };
    } catch {
      db.close();
      resolve(false);
    }
  };
}), path);

async function shot(page, name) {
  if (shots) await page.screenshot({ path: join(shots, name + '.png') });
}

describe('the game in a browser', () => {
  test('loads to the main menu with no console error, filling the window', async () => {
    const { page, errors } = await open('', { clearData: true });
    await inScene(page, 'MainMenu', 60);
    await until('the loading bar gone', () => page.evaluate(() => !document.getElementById('loading')));
    const s = await ask(page, { ask: 'state' });
    const box = await page.evaluate(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.width, r.height]; });
    assert.deepEqual(box, [540, 960]);
    assert.ok(s.screen[0] >= 540 && s.screen[1] >= 960, 'the game draws the whole canvas: ' + s.screen);
    await sleep(2000);
    await shot(page, 'menu');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('real touches accept the notice, press Play, choose the strawberry and play its game to the end', async () => {
    const { page, errors } = await acceptedMenu();
    await tapUntil(page, 'Play', { handler: 'PlayBtn' }, async () => (await ask(page, { ask: 'state' })).scene !== 'MainMenu');
    await inScene(page, 'FruitsSelectionScene', 30);
    await sleep(500);
    await tap(page, 'the strawberry', { handler: 'FruitsBtnPress', arg: STRAWBERRY });
    await inScene(page, 'StrawbarryMiniGame', 30);
    await tap(page, 'the hint\'s OK', { handler: 'OkBtn' });
    await sleep(500);
    // Every strawberry tapped where a finger meets it (its collider, below its origin): each drops,
    // into the basket or the grass, and the game ends won or lost.
    for (let i = 1, shown = 0; i <= 40 && !(await ask(page, { ask: 'where', handler: 'NextBtnPress' })); ++i) {
      const at = await ask(page, { ask: 'where', object: 'Strawberry' + String(i).padStart(2, '0'), offset: [0, -0.805] });
      if (!at) continue;
      await tapAt(page, at);
      await sleep(250);
      if (++shown === 8) await shot(page, 'strawberry-game');
    }
    await tap(page, 'the end popup\'s Next', { handler: 'NextBtnPress' });
    await inScene(page, 'MixingScene', 40);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a whole dessert plays through the page with the autoplay player', async () => {
    const { page, errors, lines } = await open('?autoplay=1&desserts=1&seed=5', { clearData: true });
    await inScene(page, 'FinalDecorationScene', 400);
    await sleep(4000);
    await shot(page, 'final-decoration');
    await until('the dessert eaten', () => lines.some((l) => /Autoplay: dessert 1 done/.test(l)), 200);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('the settings and a photo are still there after a reload, and a grown-up can download the photo', async () => {
    let { page, errors } = await acceptedMenu();
    await tapUntil(page, 'the settings', { handler: 'settingPanelOpen' }, () => ask(page, { ask: 'where', handler: 'MusicBtn' }));
    await sleep(800);
    const musicBefore = await ask(page, { ask: 'pref', key: 'Music' });
    await tap(page, 'the music switch', { handler: 'MusicBtn' });
    const music = await until('the music switched', async () => {
      const m = await ask(page, { ask: 'pref', key: 'Music' });
      return m !== musicBefore ? { m } : false;
    });
    await until('the setting in IndexedDB', async () =>
      JSON.parse((await stored(page, '/data/settings.json')) || '{}').ints?.Music === music.m);
    await page.close();
    // The dessert done, a photo taken with a finger.
    ({ page, errors } = await open('?scene=FinalDecorationScene'));
    await inScene(page, 'FinalDecorationScene', 60);
    await sleep(800);
    await tap(page, 'a category', { handler: 'DecorationButton', arg: 1 });
    await sleep(800);
    await tap(page, 'the category\'s tick', { handler: 'DoneBtnPress' });
    await sleep(800);
    await tap(page, 'the big tick', { handler: 'FinalDoneButtonPress' });
    await sleep(1500);
    await shot(page, 'final-decoration-done');
    await tap(page, 'the camera', { handler: 'TakePhoto' });
    const photos = await until('a photo saved', async () => { const p = await ask(page, { ask: 'photos' }); return p.length ? p : false; });
    await until('the photo in IndexedDB', () => stored(page, '/data/photos/' + photos[0]));
    assert.deepEqual(errors, []);
    await page.close();
    let lines;
    ({ page, errors, lines } = await open());
    await inScene(page, 'MainMenu', 60);
    assert.equal(await ask(page, { ask: 'pref', key: 'Privacy' }), 1);
    assert.equal(await ask(page, { ask: 'pref', key: 'Music' }), music.m);
    assert.deepEqual(await ask(page, { ask: 'photos' }), photos);
    // A grown-up downloads the photo from the album, through the parental gate.
    const downloads = mkdtempSync(join(tmpdir(), 'rt-downloads-'));
    const cdp = await chromium.browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await sleep(2000);
    await tapUntil(page, 'the album', { handler: 'OpenAlbum' }, () => ask(page, { ask: 'where', handler: 'AlbumSave' }));
    await sleep(500);
    await shot(page, 'album');
    await tap(page, 'the album\'s save button', { handler: 'AlbumSave' });
    const answer = await until('the parental gate', async () => (await ask(page, { ask: 'global', name: 'ParentalGate.answer' })) || false);
    for (const digit of answer) {
      await tap(page, 'the gate\'s key ' + digit, { handler: 'GateKey', arg: Number(digit) });
      await sleep(300);
    }
    await until('the photo downloaded', () => existsSync(join(downloads, photos[0])), 10);
    assert.deepEqual([...readFileSync(join(downloads, photos[0])).subarray(1, 4)].map((c) => String.fromCharCode(c)).join(''), 'PNG');
    rmSync(downloads, { recursive: true, force: true });
    await tap(page, 'the album\'s close button', { handler: 'CloseAlbum' });
    // The browser's Escape is the back key: on the menu, the notice accepted, it asks whether to leave.
    await sleep(1000);
    await page.keyboard.press('Escape');
    await until('the exit prompt', () => lines.some((l) => l.includes('Exit Button Pressed')), 5);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('a hidden tab stops game time', async () => {
    const { page, errors, lines } = await open();
    await inScene(page, 'MainMenu', 60);
    const other = await chromium.browser.newPage();
    pages.push(other);
    await other.bringToFront();
    await until('the tab hidden', () => page.evaluate(() => document.hidden));
    const hiddenAt = (await ask(page, { ask: 'state' })).time;
    await sleep(2000);
    const stillHidden = (await ask(page, { ask: 'state' })).time;
    assert.ok(stillHidden - hiddenAt < 0.2, `game time ran on in a hidden tab: ${hiddenAt} to ${stillHidden}`);
    await page.bringToFront();
    await other.close();
    await until('the tab shown', () => page.evaluate(() => !document.hidden));
    const shownAt = (await ask(page, { ask: 'state' })).time;
    await until('game time going on', async () => (await ask(page, { ask: 'state' })).time > shownAt + 0.3, 10);
    // No jump: the time away is not game time.
    assert.ok(shownAt - stillHidden < 0.2, `game time jumped on return: ${stillHidden} to ${shownAt}`);
    // The game heard it as the app's background (sound paused with it) and its return.
    await until('the app back in the foreground', () => lines.some((l) => l.includes('App in the foreground')), 5);
    assert.ok(lines.some((l) => l.includes('App in the background')), 'no "App in the background" line');
    assert.deepEqual(errors, []);
    await page.close();
  });
});
