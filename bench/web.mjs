// The web build's figures, in Debian's Chromium (headless, WebGL on SwiftShader): page load to the
// first menu frame, the download, frame times per scene over an autoplayed dessert, memory.
// Run by ./bench.sh (its web section) after ./web.sh --build-only.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { ask, build, inScene, launch, open, serve, sleep, tap, until } from '../web/browser.mjs';

const pct = (sorted, p) => (sorted.length ? sorted[Math.min(sorted.length - 1, Math.round(p * (sorted.length - 1)))] : 0);
const row = (label, value, goal) => console.log(`${label.padEnd(54)} ${String(value).padStart(12)}   ${goal}`);

// What a browser downloads, as a server that compresses would send it.
let raw = 0, packed = 0;
for (const f of readdirSync(build).filter((n) => /^index\.(html|js|wasm|data|worker\.js)$/.test(n))) {
  const bytes = readFileSync(join(build, f));
  raw += bytes.length;
  packed += gzipSync(bytes, { level: 9 }).length;
}

const server = await serve();
const chromium = await launch();
try {
  console.log('\n== The web build in headless Chromium (SwiftShader WebGL), 540x960 (ms, MB) ==');
  row('Download (index.html, .js, .wasm, .data, worker), MB', `${(packed / 1e6).toFixed(1)} (${(raw / 1e6).toFixed(1)} raw)`, 'gzip -9; < 10');

  // Loads: the first with nothing saved, then as a returning player (the page's files revalidated).
  const loads = [];
  for (let i = 0; i < 3; ++i) {
    const { page } = await open(chromium.browser, server.origin, '', { clearData: i === 0 });
    await inScene(page, 'MainMenu', 60);
    await until('the first frame', () => page.evaluate(() => window.rtFirstFrameAt));
    loads.push(await page.evaluate(() => window.rtFirstFrameAt));
    await page.close();
  }
  row('Page load to the first menu frame, first / again', loads.map((t) => t.toFixed(0)).join(' / '), 'from navigation start');

  // A whole dessert by the built-in player: every animation frame's interval with the scene it showed.
  const { page, errors, lines } = await open(chromium.browser, server.origin, '?autoplay=1&desserts=1&seed=5', { clearData: true });
  await inScene(page, 'MainMenu', 60);
  await page.evaluate(() => {
    window.rtFrames = [];
    window.rtHeap = 0;
    let last = performance.now();
    const tick = (now) => {
      const s = window.rtPage({ ask: 'state' });
      window.rtFrames.push([now - last, s.scene, s.logicMs + s.drawMs]);
      window.rtHeap = Math.max(window.rtHeap, HEAPU8.length);
      last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await until('the dessert eaten', () => lines.some((l) => /Autoplay: dessert 1 done/.test(l)), 600);
  const frames = await page.evaluate(() => window.rtFrames);
  const heap = await page.evaluate(() => window.rtHeap);
  const js = await page.metrics();
  await page.close();

  // Per scene: the game's work a frame (logic and drawing on its thread) and the interval between
  // the page's frames (what the player sees), each with the longest at the switch into the scene
  // (the frame that shows it and the four after).
  const byScene = new Map();
  frames.forEach(([dt, scene, work], i) => {
    if (!byScene.has(scene)) byScene.set(scene, { work: [], dt: [], switchWork: 0, switchDt: 0 });
    const f = byScene.get(scene);
    f.work.push(work);
    f.dt.push(dt);
    if (frames.slice(Math.max(0, i - 4), i + 1).some(([, s], k, a) => k > 0 && s !== a[k - 1][1])) {
      f.switchWork = Math.max(f.switchWork, work);
      f.switchDt = Math.max(f.switchDt, dt);
    }
  });
  const n = (v) => v.toFixed(1).padStart(7);
  console.log(`${''.padEnd(28)} ${'work a frame: median p99 longest switch'.padStart(39)}  ${'interval: median p99 longest switch'.padStart(36)}`);
  let worstWork = 0, worstDt = 0;
  for (const [scene, f] of byScene) {
    const w = [...f.work].sort((a, b) => a - b), d = [...f.dt].sort((a, b) => a - b);
    worstWork = Math.max(worstWork, f.switchWork);
    worstDt = Math.max(worstDt, f.switchDt);
    console.log(`${scene.padEnd(28)} ${n(pct(w, 0.5))} ${n(pct(w, 0.99))} ${n(w[w.length - 1])} ${n(f.switchWork)}   ` +
                `${n(pct(d, 0.5))} ${n(pct(d, 0.99))} ${n(d[d.length - 1])} ${n(f.switchDt)}`);
  }
  row('Longest at a scene switch: work / interval', `${worstWork.toFixed(1)} / ${worstDt.toFixed(1)}`, 'no frame over 50');
  row('Memory: wasm heap at its largest, MB', (heap / 1048576).toFixed(0), 'the page\'s heap (grows, never shrinks)');
  row('Memory: JavaScript heap used at the end, MB', (js.JSHeapUsedSize / 1048576).toFixed(1), '');
  if (errors.length) console.log('Console errors: ' + errors.join(' | '));

  // A dessert photo: drawn offscreen on the game's thread, at its own scale, its pictures made there.
  const shot = await open(chromium.browser, server.origin, '?scene=FinalDecorationScene');
  const p = shot.page;
  await inScene(p, 'FinalDecorationScene', 60);
  for (const [what, q] of [['a category', { handler: 'DecorationButton', arg: 1 }], ['its tick', { handler: 'DoneBtnPress' }],
                           ['the big tick', { handler: 'FinalDoneButtonPress' }]]) {
    await sleep(1000);
    await tap(p, what, q);
  }
  await sleep(1500);
  await p.evaluate(() => {
    window.rtWork = [];
    const tick = () => {
      const s = window.rtPage({ ask: 'state' });
      window.rtWork.push(s.logicMs + s.drawMs);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await tap(p, 'the camera', { handler: 'TakePhoto' });
  await until('the photo saved', async () => (await ask(p, { ask: 'photos' })).length > 0);
  await sleep(500);
  row('Dessert photo: the longest frame around the tap', Math.max(...(await p.evaluate(() => window.rtWork))).toFixed(1), '< 50');
  await p.close();
} finally {
  await chromium.close();
  server.stop();
}
