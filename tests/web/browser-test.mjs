// The browser build, played in Debian's chromium (headless, WebGL on SwiftShader) as a student would:
// the page loads, a tap starts it, the title comes, a whole stage plays by itself from the title, the
// counts are still there after a reload, a second tab is refused, and the page says what is wrong
// when the browser lacks something or a download fails. The title and a stage are compared with the
// desktop's headless frames.
//
// Needs build/web/site (scripts/web) and, for the comparison, the desktop build (build/test/zolvani,
// or ZOLVANI_DESKTOP). Prints one line per check and "N passed, N failed"; exits 1 when any failed.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import {
  DESIGN, ROOT, SITE, launch, openPage as openHarnessPage, serve, tapToStart, waitForLine, waitForScene,
} from './harness.mjs';

const OUT = process.env.ZOLVANI_WEB_TEST_OUT || join(ROOT, 'build/web/test-output');
const DESKTOP = process.env.ZOLVANI_DESKTOP || join(ROOT, 'build/test/zolvani');
const ONLY = process.env.ZOLVANI_WEB_ONLY ? new RegExp(process.env.ZOLVANI_WEB_ONLY) : null;
const STAGE_SECONDS = Number(process.env.ZOLVANI_WEB_STAGE_SECONDS || 420);
const RESULT = /^result: music (\d+) type (\d+) score (\d+)\/(\d+)/;

// How close the browser's frame must be to the desktop's. The two draw the same scene from the same
// assets with the same fonts, but not with the same rasteriser: the desktop's headless frame is SDL's
// software renderer, the browser's is WebGL (SwiftShader), whose texture sampling and blending round
// differently, so edges of scaled pictures and glyphs move by a pixel and colours by a few levels.
// A pixel "differs" when a channel is off by more than PIXEL_LEVELS (well above rounding, well below
// any real change of colour); up to FRACTION of the pixels may differ (anti-aliased edges are a few
// per cent of a busy frame). A missing button, a wrong background, text in the wrong place or a
// letterbox of the wrong shape moves far more than that.
const TOLERANCE = {
  title: { PIXEL_LEVELS: 40, FRACTION: 0.03 },
  // The stage moves by itself: the browser's frame N comes at a clock that ran on real time, not on
  // fixed 1/60 s steps, so the notes on the lane stand a little apart. The lane's band is left out of
  // the count; the rest of the stage (board, buttons, gauge, score) is held to the title's tolerance.
  stage: { PIXEL_LEVELS: 40, FRACTION: 0.04 },
};
const FRAMES = { title: 150, stage: 20 };
// The settings screen's share button is its one orange button: found by its colour, wherever the
// screen's layout puts it.
const SHARE_ORANGE = [255, 160, 64];
// Rows of the stage left out, in the design's pixels: the lane (the notes' band), and the house
// advert's banner, which the browser has loaded by then and the headless desktop not yet. The
// question and its answers are compared: the same seed asks the same questions.
const STAGE_SKIPPED_ROWS = [[0, 112], [400, 550]];
// The title's drifting clouds, likewise.
const CLOUD_ROWS = [[300, 470]];
// The title's record button, in the design's coordinates (its centre, y upwards from the middle, as
// in the scene file); the page is the design's size, so a design pixel is a page pixel.
const RECORD_BUTTON = [-140, -550];
const onCanvas = ([x, y]) => [DESIGN.width / 2 + x, DESIGN.height / 2 - y];

mkdirSync(OUT, { recursive: true });
const results = [];
// Pages a check opened; all are closed when it ends, so a failed check cannot keep the site's lock.
let pages = [];
const openPage = async (...args) => {
  const page = await openHarnessPage(...args);
  pages.push(page);
  return page;
};
async function check(name, body) {
  if (ONLY && !ONLY.test(name)) return;
  const start = Date.now();
  try {
    await body();
    results.push([name, true]);
    console.log(`ok   ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push([name, false]);
    console.log(`FAIL ${name}: ${e && e.stack ? e.stack : e}`);
    const last = pages.flatMap((p) => p.lines.slice(-5));
    if (last.length) console.log('     the page said:\n       ' + last.join('\n       '));
  } finally {
    await Promise.all(pages.map((p) => p.close().catch(() => {})));
    pages = [];
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

if (!existsSync(join(SITE, 'index.html'))) {
  console.log(`no site at ${SITE}: build it with scripts/web first`);
  console.log('0 passed, 1 failed');
  process.exit(1);
}

const BANKS = join(ROOT, 'tests/fixtures/banks');
const server = await serve(SITE, { broken: ['zolvani.wasm'], beside: { banks: BANKS } });
let chromium = await launch();
const { browser } = chromium;

// What the page shows as its message, or null.
const messageOf = (page) => page.evaluate(() => {
  const m = document.getElementById('message');
  const retry = document.getElementById('retry').getBoundingClientRect();
  return m && !m.hidden ? {
    kind: window.zolvaniState.failure,
    text: m.innerText,
    fits: m.scrollHeight <= m.clientHeight && m.scrollWidth <= m.clientWidth,
    retry: retry.height > 0,
  } : null;
});

// The canvas alone as the player sees it, the page's own buttons set aside.
async function canvasShot(page, file) {
  await page.evaluate(() => {
    document.getElementById('tools').style.visibility = 'hidden';
    document.getElementById('banner').hidden = true;
  });
  await page.screenshot({ path: file, clip: { x: 0, y: 0, ...DESIGN } });
}

// The desktop's headless frame of the same moment.
function desktopShot(file, args) {
  expect(existsSync(DESKTOP), `no desktop build at ${DESKTOP} (bash scripts/test builds it)`);
  const data = mkdtempSync(join(tmpdir(), 'zolvani-desktop-'));
  try {
    const run = spawnSync(DESKTOP, ['--headless', '--data-dir', data, '--seed', '1', '--screenshot', file, ...args],
      { encoding: 'utf8', timeout: 120000,
        // English, as the browser (harness.mjs starts it in en-US).
        env: { ...process.env, SDL_AUDIODRIVER: 'dummy', LANG: 'en_US.UTF-8', LANGUAGE: 'en', LC_ALL: '' } });
    expect(run.status === 0, `the desktop frame failed (${run.status}): ${run.stderr}`);
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

// Compares two PNGs of the same size in a blank page of the browser (which decodes PNG for us) and
// writes a picture of where they differ. `skip` lists bands of rows left out, [top, bottom) each.
async function compare(a, b, diffFile, tolerance, skip = []) {
  const page = await browser.newPage();
  try {
    const url = (f) => 'data:image/png;base64,' + readFileSync(f).toString('base64');
    const r = await page.evaluate(async (ua, ub, levels, skipBand) => {
      const load = (src) => new Promise((ok, bad) => {
        const i = new Image();
        i.onload = () => ok(i);
        i.onerror = () => bad(new Error('not a picture'));
        i.src = src;
      });
      const [ia, ib] = await Promise.all([load(ua), load(ub)]);
      if (ia.width !== ib.width || ia.height !== ib.height) {
        return { size: `${ia.width}x${ia.height} against ${ib.width}x${ib.height}` };
      }
      const c = document.createElement('canvas');
      c.width = ia.width;
      c.height = ia.height;
      const g = c.getContext('2d', { willReadFrequently: true });
      g.drawImage(ia, 0, 0);
      const da = g.getImageData(0, 0, c.width, c.height);
      g.drawImage(ib, 0, 0);
      const db = g.getImageData(0, 0, c.width, c.height);
      const out = g.createImageData(c.width, c.height);
      let differ = 0;
      let counted = 0;
      let sum = 0;
      for (let p = 0; p < da.data.length; p += 4) {
        const row = Math.floor(p / 4 / c.width);
        const skipped = skipBand.some(([top, bottom]) => row >= top && row < bottom);
        let worst = 0;
        for (let k = 0; k < 3; ++k) worst = Math.max(worst, Math.abs(da.data[p + k] - db.data[p + k]));
        const grey = (da.data[p] + da.data[p + 1] + da.data[p + 2]) / 12;
        out.data[p + 3] = 255;
        if (skipped) {
          out.data[p + 2] = 40 + grey;
          continue;
        }
        counted += 1;
        sum += worst;
        if (worst > levels) {
          differ += 1;
          out.data[p] = 255;
        } else {
          out.data[p] = out.data[p + 1] = out.data[p + 2] = grey;
        }
      }
      g.putImageData(out, 0, 0);
      return { fraction: differ / counted, mean: sum / counted, diff: c.toDataURL('image/png') };
    }, url(a), url(b), tolerance.PIXEL_LEVELS, skip);
    if (r.size) throw new Error('the frames differ in size: ' + r.size);
    writeFileSync(diffFile, Buffer.from(r.diff.split(',')[1], 'base64'));
    return r;
  } finally {
    await page.close();
  }
}

// The pixels near `rgb` (within 40 levels a channel) in what the page shows, or in `clip` of it:
// how many, and their middle.
async function colourIn(page, rgb, clip) {
  const shot = await page.screenshot({ encoding: 'base64', ...(clip ? { clip } : {}) });
  return page.evaluate(async (src, [r, g, b]) => {
    const image = new Image();
    await new Promise((ok) => { image.onload = ok; image.src = src; });
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const context = c.getContext('2d', { willReadFrequently: true });
    context.drawImage(image, 0, 0);
    const d = context.getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    let sx = 0;
    let sy = 0;
    for (let p = 0; p < d.length; p += 4) {
      if (Math.abs(d[p] - r) < 40 && Math.abs(d[p + 1] - g) < 40 && Math.abs(d[p + 2] - b) < 40) {
        n += 1;
        sx += (p / 4) % c.width;
        sy += Math.floor(p / 4 / c.width);
      }
    }
    return { n, x: Math.round(sx / Math.max(n, 1)), y: Math.round(sy / Math.max(n, 1)) };
  }, 'data:image/png;base64,' + shot, rgb);
}

// The middle of the pixels near `rgb` on the page, or null where there are too few for a button.
async function findColour(page, rgb) {
  const { n, x, y } = await colourIn(page, rgb);
  return n > 2000 ? { x, y } : null;
}

// The title's buttons, from its scene file (centre and size in the design's pixels, y upwards).
const TITLE_BUTTONS = JSON.parse(readFileSync(join(ROOT, 'assets/scenes/Title.json'), 'utf8')).objects
  .filter((o) => o.button && o.rect && o.rect.pos).map((o) => ({ name: o.name, pos: o.rect.pos, size: o.rect.size }));

// Where the page's notice is and what it covers of the title's buttons and the page's own: whether it
// lies inside the window, whether its text is all shown, and the names of the buttons under it.
function noticePlace(page) {
  return page.evaluate((buttons, design) => {
    const notice = document.getElementById('banner');
    if (notice.hidden) return null;
    const n = notice.getBoundingClientRect();
    // The game's 9:16 picture, as large as the window allows, in its middle.
    const W = innerWidth;
    const H = innerHeight;
    const width = Math.min(W, H * design.width / design.height);
    const scale = width / design.width;
    const left = (W - width) / 2;
    const top = (H - design.height * scale) / 2;
    const rects = buttons.map(({ name, pos: [x, y], size: [w, h] }) => ({
      name,
      left: left + (design.width / 2 + x - w / 2) * scale,
      top: top + (design.height / 2 - y - h / 2) * scale,
      right: left + (design.width / 2 + x + w / 2) * scale,
      bottom: top + (design.height / 2 - y + h / 2) * scale,
    }));
    for (const b of document.querySelectorAll('#tools button')) {
      const r = b.getBoundingClientRect();
      if (r.width > 0) rects.push({ name: b.id, left: r.left, top: r.top, right: r.right, bottom: r.bottom });
    }
    return {
      where: notice.dataset.where,
      inside: n.left >= 0 && n.top >= 0 && n.right <= W && n.bottom <= H,
      whole: notice.scrollHeight <= notice.clientHeight + 1 && notice.scrollWidth <= notice.clientWidth + 1,
      covers: rects.filter((r) => r.left < n.right && n.left < r.right && r.top < n.bottom && n.top < r.bottom)
        .map((r) => r.name),
    };
  }, TITLE_BUTTONS, DESIGN);
}

// Until what the game saved is written out to the browser's storage (it goes on after a save, as
// the module gets the browser's answers): a reload or a close before that would test the race, not
// the store. A closing tab writes once more, but the browser may not wait for it.
async function storeWritten(page) {
  await page.waitForFunction(() => Module.zolvaniStorageIdle(), { timeout: 30000, polling: 50 })
    .catch(() => { throw new Error('the store was still being written out after 30 s'); });
}

let stageScore = null;

await check('the page loads, a tap starts it, and the title comes with sound', async () => {
  const page = await openPage(browser);
  await page.goto(server.url);
  // Before the tap: the loader, never a bare canvas.
  await page.waitForSelector('#start:not([hidden])', { visible: true, timeout: 60000 });
  expect(await page.$eval('#loader', (l) => !l.hidden), 'the loader went before the tap');
  await page.click('#start');
  const state = await waitForScene(page, 'Title');
  expect(state.phase === 'running', `phase ${state.phase}`);
  await pause(500);
  expect(await page.$eval('#loader', (l) => l.hidden), 'the loader is still over the title');
  // The module's sound runs once the player has tapped.
  const audio = await page.evaluate(() => window.zolvaniState.audio());
  expect(audio.length > 0 && audio.every((s) => s === 'running'), `sound: ${JSON.stringify(audio)}`);
  // The canvas fills the window, at the window's pixels.
  const size = await page.$eval('#canvas', (c) => [c.width, c.height, c.clientWidth, c.clientHeight]);
  expect(size.join() === [DESIGN.width, DESIGN.height, DESIGN.width, DESIGN.height].join(),
    `canvas ${size.join(' x ')}`);
  await page.close();
});

await check('the canvas follows the window when it turns, and the page never scrolls or zooms', async () => {
  const page = await openPage(browser, { width: 390, height: 844, touch: true });
  await page.goto(server.url);
  await tapToStart(page);
  const canvasSize = () => page.$eval('#canvas', (c) => [c.clientWidth, c.clientHeight]);
  expect((await canvasSize()).join() === '390,844', `portrait canvas ${await canvasSize()}`);
  // A phone turned on its side: the window is wide, the canvas follows (the game letterboxes it).
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  await page.waitForFunction(() => document.getElementById('canvas').width === 844, { timeout: 5000 });
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  await page.waitForFunction(() => document.getElementById('canvas').width === 780, { timeout: 5000 })
    .catch(() => { throw new Error('the canvas did not take the phone\'s pixel ratio'); });
  // A swipe and a pinch on the canvas move nothing.
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [{ x: 200, y: 600 }]);
  for (let y = 580; y > 200; y -= 40) await touch('touchMove', [{ x: 200, y }]);
  await touch('touchEnd', []);
  await cdp.send('Input.synthesizePinchGesture', { x: 200, y: 400, scaleFactor: 2.0, gestureSourceType: 'touch' });
  await pause(300);
  const view = await page.evaluate(() => ({
    scrollY: window.scrollY,
    scrollX: window.scrollX,
    scale: window.visualViewport ? window.visualViewport.scale : 1,
    failure: window.zolvaniState.failure,
  }));
  expect(view.scrollX === 0 && view.scrollY === 0, `the page scrolled to ${view.scrollX},${view.scrollY}`);
  expect(Math.abs(view.scale - 1) < 0.01, `the page zoomed to ${view.scale}`);
  expect(!view.failure, `failure ${view.failure}`);
  // Keys reach the game, not the page's buttons.
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  expect(focused === 'canvas', `the keyboard's focus is on ${focused}`);
  await page.close();
});

await check('a whole stage plays by itself from the title and prints its result', async () => {
  const page = await openPage(browser);
  // The first piece: the one a new player has.
  await page.goto(server.url + '?autoplay=1&music=0&type=1&seed=1');
  await tapToStart(page);
  await waitForScene(page, 'ModeBScene', 120000).catch(() => null);
  const line = await waitForLine(page, RESULT, STAGE_SECONDS * 1000);
  console.log('     ' + line);
  const m = RESULT.exec(line);
  expect(m[1] === '0' && m[2] === '1', `played music ${m[1]} type ${m[2]}`);
  stageScore = Number(m[3]);
  expect(stageScore > 0, 'the stage scored nothing');
  await storeWritten(page);
  await page.close();
});

await check('after a reload the counts are still there', async () => {
  expect(stageScore !== null, 'no stage was played');
  const page = await openPage(browser);
  await page.goto(server.url);
  await tapToStart(page);
  const stored = await page.evaluate(() =>
    Module.ccall('zolvani_pref_int', 'number', ['string', 'number'], ['1_total', -1]));
  expect(stored >= stageScore, `stored ${stored}, the stage printed ${stageScore}`);
  await page.close();
});

await check('the record screen\'s report, reached from the title, comes as a download with the stored counts', async () => {
  expect(stageScore !== null, 'no stage was played');
  const folder = mkdtempSync(join(tmpdir(), 'zolvani-download-'));
  const cdp = await browser.target().createCDPSession();
  try {
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    const page = await openPage(browser);
    await page.goto(server.url);
    await tapToStart(page);
    await pause(1000); // the title's entrance
    await page.mouse.click(...onCanvas(RECORD_BUTTON));
    await waitForScene(page, 'Record', 20000).catch(() => {
      throw new Error('a tap on the title\'s record button did not open the record screen');
    });
    await pause(500);
    await page.keyboard.press('KeyR'); // the report button's key, as on the desktop
    await page.waitForFunction(() => window.zolvaniState.downloads.length > 0, { timeout: 20000 })
      .catch(() => { throw new Error('the report was not handed to the page as a download'); });
    const name = await page.evaluate(() => window.zolvaniState.downloads[0]);
    expect(/^zolvani-record-\d{8}\.csv$/.test(name), `the download is named ${name}`);
    const file = join(folder, name);
    const until = Date.now() + 20000;
    while (!existsSync(file) && Date.now() < until) await pause(100);
    expect(existsSync(file), `the browser saved no ${name} in 20 s`);
    const rows = readFileSync(file, 'utf8').replace(/^\uFEFF/, '').split('\r\n').map((r) => r.split(','));
    // In the game's language, whichever it is (a new player's is Japanese, as on the desktop).
    const text = JSON.parse(readFileSync(join(ROOT, 'assets/text/catalogue.json'), 'utf8'));
    const either = (entry) => [text[entry + '_en'], text[entry + '_jp']];
    expect(either('reportTitle').includes(rows[0][0]), `the report begins ${JSON.stringify(rows[0])}`);
    const total = rows.find((r) => either('reportTotal').includes(r[0]));
    const stored = await page.evaluate(() =>
      Module.ccall('zolvani_pref_int', 'number', ['string', 'number'], ['1_total', -1]));
    expect(total && Number(total[1]) === stored && stored >= stageScore,
      `the report's total row ${JSON.stringify(total)}, the store ${stored}, the stage ${stageScore}`);
  } finally {
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'default' }).catch(() => {});
    await cdp.detach().catch(() => {});
    rmSync(folder, { recursive: true, force: true });
  }
});

await check('a second tab is refused, and starts when the first one closes', async () => {
  const first = await openPage(browser);
  await first.goto(server.url);
  await tapToStart(first);
  const second = await openPage(browser);
  await second.goto(server.url);
  await second.waitForFunction(() => window.zolvaniState && window.zolvaniState.failure === 'second-tab',
    { timeout: 20000 });
  const message = await messageOf(second);
  expect(message && /already open/.test(message.text), `message: ${JSON.stringify(message)}`);
  expect(await second.evaluate(() => typeof window.Module === 'undefined'), 'the second tab loaded the game');
  await first.close();
  await tapToStart(second);
  await second.close();
});

await check('the title matches the desktop\'s frame', async () => {
  const desktop = join(OUT, 'title-desktop.png');
  const web = join(OUT, 'title-browser.png');
  desktopShot(desktop, ['--frames', String(FRAMES.title)]);
  const page = await openPage(browser);
  await page.goto(server.url + `?frames=${FRAMES.title}&seed=1`);
  await tapToStart(page);
  await page.waitForFunction(() => window.zolvaniState.stopped, { timeout: 60000 });
  await canvasShot(page, web);
  await page.close();
  const r = await compare(desktop, web, join(OUT, 'title-diff.png'), TOLERANCE.title, CLOUD_ROWS);
  console.log(`     title: ${(r.fraction * 100).toFixed(2)} % of pixels differ, mean ${r.mean.toFixed(2)} levels`);
  expect(r.fraction <= TOLERANCE.title.FRACTION, `${(r.fraction * 100).toFixed(2)} % differ (see ${OUT})`);
});

await check('a stage matches the desktop\'s frame', async () => {
  const desktop = join(OUT, 'stage-desktop.png');
  const web = join(OUT, 'stage-browser.png');
  const args = ['--scene', 'ModeBScene', '--music', '0', '--quiz-type', '1', '--frames', String(FRAMES.stage)];
  desktopShot(desktop, args);
  const page = await openPage(browser);
  await page.goto(server.url + `?scene=ModeBScene&music=0&type=1&frames=${FRAMES.stage}&seed=1`);
  await tapToStart(page, { scene: 'ModeBScene' });
  await page.waitForFunction(() => window.zolvaniState.stopped, { timeout: 60000 });
  await canvasShot(page, web);
  await page.close();
  const r = await compare(desktop, web, join(OUT, 'stage-diff.png'), TOLERANCE.stage, STAGE_SKIPPED_ROWS);
  console.log(`     stage: ${(r.fraction * 100).toFixed(2)} % of pixels differ, mean ${r.mean.toFixed(2)} levels`);
  expect(r.fraction <= TOLERANCE.stage.FRACTION, `${(r.fraction * 100).toFixed(2)} % differ (see ${OUT})`);
});

await check('the same seed asks the desktop\'s questions', async () => {
  // The desktop's stage for seed 1 (tests/app/StageQuestionsTest.cpp holds it to the same file).
  const pinned = readFileSync(join(ROOT, 'tests/fixtures/stage-questions-seed1.txt'), 'utf8');
  const page = await openPage(browser);
  await page.goto(server.url + '?scene=ModeBScene&music=0&type=1&seed=1');
  await tapToStart(page, { scene: 'ModeBScene' });
  const asked = await page.evaluate(() => Module.ccall('zolvani_stage_questions', 'string', [], []));
  expect(asked === pinned, `the browser asked:\n${asked}\nthe desktop:\n${pinned}`);
});

await check('a class bank from the address is played, one that cannot be is refused with its reasons', async () => {
  const good = await openPage(browser);
  await good.goto(server.url + '?bank=banks/class.txt');
  await tapToStart(good);
  await waitForLine(good, /questions from \/bank\/class\.txt/, 10000);
  await good.close();
  const broken = await openPage(browser);
  await broken.goto(server.url + '?bank=banks/broken.txt');
  await tapToStart(broken);
  await waitForLine(broken, /cannot be played/, 10000);
  const banner = await broken.$eval('#banner', (b) => (b.hidden ? '' : b.innerText));
  expect(/broken\.txt/.test(banner) && /broken\.txt:2:/.test(banner), `the page said: ${banner}`);
  await broken.close();
  const missing = await openPage(browser);
  await missing.goto(server.url + '?bank=banks/none.txt');
  await tapToStart(missing);
  const said = await missing.$eval('#banner', (b) => (b.hidden ? '' : b.innerText));
  expect(/none\.txt/.test(said) && /404/.test(said), `the page said: ${said}`);
});

await check('a class bank chosen on the title is checked, kept and still there after a reload', async () => {
  const page = await openPage(browser);
  await page.goto(server.url);
  await tapToStart(page);
  const choose = async (file) => {
    // Counted before the file is handed over: the page may have answered by the time accept returns.
    const before = await page.evaluate(() => window.zolvaniState.bankNotices.length);
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), page.click('#bank')]);
    await chooser.accept([join(BANKS, file)]);
    await page.waitForFunction((n) => window.zolvaniState.bankNotices.length > n, { timeout: 30000 }, before)
      .catch(() => { throw new Error(`the page said nothing of ${file} in 30 s`); });
    return page.evaluate(() => window.zolvaniState.bankNotices.at(-1));
  };
  expect(await page.$eval('#bank', (b) => !b.hidden), 'no class bank button on the title');
  const refused = await choose('broken.txt');
  expect(refused.used === false && /broken|:2:/.test(refused.why), `broken: ${JSON.stringify(refused)}`);
  const used = await choose('class.txt');
  expect(used.used === true, `class: ${JSON.stringify(used)}`);
  await storeWritten(page);
  await page.reload();
  await tapToStart(page);
  await waitForLine(page, /questions from \/data\/questions\.txt/, 10000);
  // Back to the shipped questions for the checks after this one.
  await page.evaluate(() => Module.FS.unlink('/data/questions.txt'));
  await page.evaluate(() => new Promise((done) => Module.FS.syncfs(false, done)));
});

await check('the game\'s share button, without a share sheet, puts the text on the clipboard and says so', async () => {
  const context = browser.defaultBrowserContext();
  await context.overridePermissions(server.url.replace(/\/$/, ''), ['clipboard-read', 'clipboard-write',
    'clipboard-sanitized-write']);
  const page = await openPage(browser);
  await page.goto(server.url + '?scene=Settings');
  await tapToStart(page, { scene: 'Settings' });
  await pause(1000); // the screen's entrance
  const button = await findColour(page, SHARE_ORANGE);
  expect(button, 'no share button (the orange one) on the settings screen');
  await page.mouse.click(button.x, button.y);
  await page.waitForFunction(() => window.zolvaniState.shares.length > 0, { timeout: 10000 });
  const how = await page.evaluate(() => window.zolvaniState.shares[0]);
  const sheet = await page.evaluate(() => typeof navigator.share === 'function');
  expect(how === (sheet ? 'sheet' : 'copied'), `shared by ${how} (a share sheet: ${sheet})`);
  await pause(500);
  await canvasShot(page, join(OUT, 'share-notice.png'));
  if (!sheet) {
    const text = await page.evaluate(() => navigator.clipboard.readText());
    expect(/Android:/.test(text), `the clipboard has ${JSON.stringify(text)}`);
  }
});

// A game pad as the browser offers one (the Gamepad API's standard mapping), put in before the page's
// script: none at first, then one plugged in on the title, as a player would.
function stubGamepad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = {
    id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
    axes: [0, 0, 0, 0], buttons,
  };
  let pads = [];
  Object.defineProperty(Navigator.prototype, 'getGamepads', { value: () => pads, configurable: true });
  window.testPad = {
    plugIn() {
      pads = [pad];
      const e = new Event('gamepadconnected');
      Object.defineProperty(e, 'gamepad', { value: pad });
      window.dispatchEvent(e);
    },
    set(index, down) {
      buttons[index] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp += 1;
    },
  };
}
// The standard mapping's buttons.
const PAD = { A: 0, B: 1, DOWN: 13 };

await check('a game pad plugged in on the title moves the focus and presses buttons as its keys do', async () => {
  const page = await openPage(browser);
  await page.evaluateOnNewDocument(stubGamepad);
  await page.goto(server.url);
  await tapToStart(page);
  await pause(1000);
  await page.evaluate(() => window.testPad.plugIn());
  await pause(500);
  // Held for a few frames, then let go: a press as a hand makes it.
  const press = async (button) => {
    await page.evaluate((b) => window.testPad.set(b, true), button);
    await pause(250);
    await page.evaluate((b) => window.testPad.set(b, false), button);
    await pause(250);
  };
  // B is Escape: on the record screen (opened with a tap) it goes back to the title.
  await page.mouse.click(...onCanvas(RECORD_BUTTON));
  await waitForScene(page, 'Record', 20000);
  await pause(500);
  await press(PAD.B);
  await page.waitForFunction(() => window.zolvaniState.scene === 'Title', { timeout: 20000 })
    .catch(() => { throw new Error('the pad\'s B did not bring the record screen back to the title'); });
  await pause(1000);
  // The d-pad moves the focus as the arrows do, A presses the focused button as Return does.
  await press(PAD.DOWN);
  await press(PAD.A);
  await page.waitForFunction(() => window.zolvaniState.scene !== 'Title', { timeout: 20000 })
    .catch(() => { throw new Error('the pad\'s d-pad and A left the title as it was'); });
});

await check('a damaged store is set aside as on the desktop, the page says so, and the game starts afresh', async () => {
  const damaged = /Preferences \S+ were damaged/;
  const first = await openPage(browser);
  await first.goto(server.url);
  await tapToStart(first);
  await storeWritten(first);
  await first.close();
  // The store as a broken disk or an interrupted copy might leave it: not a database at all. Written
  // into the browser's storage from a page of the same site without the game, so no game has it open.
  const plain = await openPage(browser);
  await plain.goto(server.url + 'banks/class.txt');
  const found = await plain.evaluate(async (text) => {
    const db = await new Promise((ok, bad) => {
      const r = indexedDB.open('/data');
      r.onsuccess = () => ok(r.result);
      r.onerror = () => bad(r.error);
    });
    const tx = db.transaction(['FILE_DATA'], 'readwrite');
    const files = tx.objectStore('FILE_DATA');
    const keys = await new Promise((ok) => { files.getAllKeys().onsuccess = (e) => ok(e.target.result); });
    const kept = await new Promise((ok) => { files.get('/data/prefs.sqlite3').onsuccess = (e) => ok(e.target.result); });
    if (kept) files.put({ ...kept, timestamp: new Date(), contents: new TextEncoder().encode(text) }, '/data/prefs.sqlite3');
    // Without its write-ahead log, which would otherwise still hold a good first page.
    for (const key of keys) if (/^\/data\/prefs\.sqlite3-(wal|shm)$/.test(key)) files.delete(key);
    await new Promise((ok, bad) => { tx.oncomplete = ok; tx.onerror = () => bad(tx.error); });
    db.close();
    return { keys, kept: !!kept };
  }, 'not a database '.repeat(400));
  expect(found.kept, `no store in the browser's storage to damage (it holds ${JSON.stringify(found.keys)})`);
  await plain.close();
  const page = await openPage(browser);
  await page.goto(server.url);
  await tapToStart(page);
  await waitForLine(page, damaged, 20000);
  const notices = await page.evaluate(() => window.zolvaniState.storeNotices);
  expect(notices.length === 1 && damaged.test(notices[0]), `the page heard: ${JSON.stringify(notices)}`);
  const banner = await page.$eval('#banner', (b) => (b.hidden ? '' : b.innerText));
  expect(/damaged/.test(banner) && /壊れ/.test(banner), `the page said: ${JSON.stringify(banner)}`);
  await page.screenshot({ path: join(OUT, 'store-damaged.png') });
  // Wherever the window puts the game, the notice covers none of the title's buttons nor the page's.
  for (const [width, height, where] of [[720, 1280, 'over'], [1366, 768, 'side'], [390, 844, 'over'],
    [360, 640, 'over'], [600, 1400, 'below']]) {
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
    await pause(300);
    const place = await noticePlace(page);
    expect(place && place.where === where && place.inside && place.whole && place.covers.length === 0,
      `at ${width} x ${height} the notice is ${JSON.stringify(place)}`);
  }
  await page.setViewport({ width: DESIGN.width, height: DESIGN.height, deviceScaleFactor: 1 });
  // A tap closes it, and reaches nothing of the game under it.
  const box = await page.$eval('#banner', (b) => { const r = b.getBoundingClientRect(); return [r.x + 20, r.y + 10]; });
  await page.mouse.click(...box);
  await pause(300);
  const after = await page.evaluate(() => ({ hidden: document.getElementById('banner').hidden, scene: window.zolvaniState.scene }));
  expect(after.hidden && after.scene === 'Title', `after a tap on the notice: ${JSON.stringify(after)}`);
  const aside = () => page.evaluate(() => Module.FS.readdir('/data').filter((f) => /^prefs\.sqlite3\.damaged-/.test(f)));
  expect((await aside()).length === 1, `set aside: ${await aside()}`);
  // The fresh store and the set-aside copy are kept; the next start finds nothing wrong.
  await storeWritten(page);
  const said = page.lines.filter((l) => damaged.test(l)).length;
  await page.reload();
  await tapToStart(page);
  await pause(1000);
  expect(page.lines.filter((l) => damaged.test(l)).length === said, 'the fresh store was found damaged again');
  expect((await aside()).length === 1, `after a reload, set aside: ${await aside()}`);
});

// Browsers that refuse the game their storage (some private windows), or never answer, each as a page
// meets it: the page says on its loader, in both languages, that progress will not be kept, the game
// says so on its title, and it plays all the same. A whole stage is played in the first only.
const REFUSALS = [
  ['no IndexedDB', '?autoplay=1&music=0&type=1&seed=1', () => {
    Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
  }],
  ['indexedDB.open throws', '', () => {
    IDBFactory.prototype.open = () => { throw new DOMException('The operation is insecure.', 'SecurityError'); };
  }],
  ['indexedDB.open fails', '', () => {
    IDBFactory.prototype.open = () => {
      const request = { error: new DOMException('A mutation operation was attempted', 'InvalidStateError') };
      setTimeout(() => request.onerror && request.onerror({ target: request, preventDefault() {} }));
      return request;
    };
  }],
  ['indexedDB.open never answers', '', () => {
    IDBFactory.prototype.open = () => ({});
  }],
];
// The title's line for the class bank or the unkept progress, below its buttons: its text's colour,
// and the band of rows it is drawn in (the design's pixels, from the top).
const TITLE_NOTE = { rgb: [46, 63, 115], rows: [1255, 1280] };
for (const [name, path, refuse] of REFUSALS) {
  await check(`storage refused (${name}): the loader and the title say progress is not kept, and the game plays`, async () => {
    const page = await openPage(browser);
    await page.evaluateOnNewDocument(refuse);
    await page.goto(server.url + path);
    await page.waitForSelector('#start:not([hidden])', { visible: true, timeout: 60000 });
    const note = await page.evaluate(() => {
      const n = document.getElementById('loader-note');
      const a = n.getBoundingClientRect();
      const b = document.getElementById('start').getBoundingClientRect();
      return { shown: !n.hidden && a.height > 0, text: n.innerText, apart: a.top >= b.bottom || a.bottom <= b.top,
        inside: a.top >= 0 && a.bottom <= innerHeight };
    });
    expect(note.shown && note.apart && note.inside && /not be kept/.test(note.text) && /残らへん/.test(note.text),
      `the loader's note: ${JSON.stringify(note)}`);
    await page.click('#start');
    if (!path) {
      await waitForScene(page, 'Title');
      await pause(1000);
      const band = { x: 0, y: TITLE_NOTE.rows[0], width: DESIGN.width, height: TITLE_NOTE.rows[1] - TITLE_NOTE.rows[0] };
      const drawn = (await colourIn(page, TITLE_NOTE.rgb, band)).n;
      expect(drawn > 200, `the title's line below its buttons has ${drawn} pixels of text`);
      expect(await page.evaluate(() => window.zolvaniState.storage === false && Module.zolvaniStorage === false),
        'the page or the game thinks the progress is kept');
      return;
    }
    const line = await waitForLine(page, RESULT, STAGE_SECONDS * 1000);
    const score = Number(RESULT.exec(line)[3]);
    // Counted in memory as in any other window: gone only when the page is.
    const counted = await page.evaluate(() =>
      Module.ccall('zolvani_pref_int', 'number', ['string', 'number'], ['1_total', -1]));
    expect(score > 0 && counted >= score, `the stage scored ${score}, the game counted ${counted}`);
  });
}

// Faults the page must name instead of leaving a blank canvas. Each opens a page of its own, of a
// small phone's size, where the whole message must still fit; the browser is what lacks something,
// so it is taken away before the page's script runs. A retry is offered where one may help.
const FAULTS = [
  ['no WebAssembly', 'wasm', '', () => { delete window.WebAssembly; }],
  ['no WebGL', 'webgl', '', () => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
    };
  }],
  ['a failed download', 'download', 'broken/', null],
  ['an option the game refuses', 'exit', '?music=99', null],
];
for (const [name, kind, path, strip] of FAULTS) {
  await check(`the page says so, never a blank canvas: ${name}`, async () => {
    const page = await openPage(browser, { width: 360, height: 640, touch: true });
    if (strip) await page.evaluateOnNewDocument(strip);
    await page.goto(server.url + path);
    if (kind === 'exit') {
      await page.waitForSelector('#start:not([hidden])', { visible: true, timeout: 60000 });
      await page.click('#start');
    }
    await page.waitForFunction(() => window.zolvaniState && window.zolvaniState.failure, { timeout: 60000 });
    const message = await messageOf(page);
    expect(message && message.kind === kind, `message ${JSON.stringify(message)}`);
    expect(/[a-z]/.test(message.text) && /[぀-ヿ]/.test(message.text), 'the message is not in both languages');
    expect(message.fits, 'the message does not fit a small phone\'s window');
    expect(message.retry === (kind === 'download'), `a retry button: ${message.retry}`);
    await page.close();
  });
}

await chromium.close();
await server.close();
const passed = results.filter(([, ok]) => ok).length;
console.log(`${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length && results.length > 0 ? 0 : 1);
