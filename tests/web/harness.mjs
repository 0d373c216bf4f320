// What the browser test and the browser benchmark share: a static server for the site on 127.0.0.1
// that counts what it sends, and Debian's chromium, headless, with WebGL on the CPU.
import { spawnSync } from 'node:child_process';
import { createReadStream, existsSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

export const ROOT = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const SITE = process.env.ZOLVANI_SITE || join(ROOT, 'build/web/site');
export const DESIGN = { width: 720, height: 1280 };

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
  '.ico': 'image/x-icon',
};

// Serves `root`. Paths under /broken/ serve the same site except that whatever `broken` names
// (a file name) answers 404, so a test can watch the page meet a failed download; `beside` maps
// a folder name to a folder served under it, as a teacher's files beside the page would be.
export function serve(root = SITE, { broken = [], beside = {} } = {}) {
  const stats = { bytes: 0, requests: [] };
  const server = createServer((req, res) => {
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let refuse = false;
    let base = root;
    if (path.startsWith('/broken/')) {
      path = path.slice('/broken'.length);
      refuse = broken.some((name) => path.endsWith('/' + name));
    }
    const folder = path.split('/')[1];
    if (Object.hasOwn(beside, folder)) {
      base = beside[folder];
      path = path.slice(folder.length + 1);
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(base, path));
    if (refuse || !(file === base || file.startsWith(base + sep)) || !existsSync(file) ||
      !statSync(file).isFile()) {
      stats.requests.push({ path, status: 404, bytes: 0 });
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
      return;
    }
    const size = statSync(file).size;
    stats.bytes += size;
    stats.requests.push({ path, status: 200, bytes: size });
    res.writeHead(200, {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-cache',
    });
    createReadStream(file).pipe(res);
  });
  return new Promise((done) => {
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      done({
        url: `http://127.0.0.1:${port}/`,
        stats,
        close: () => new Promise((closed) => server.close(closed)),
      });
    });
  });
}

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error('no chromium on PATH (scripts/setup-web installs Debian\'s), or set CHROMIUM');
}

// A fresh profile each launch: nothing stored from an earlier run, no first-run pages, no updates
// or sync reaching out, and WebGL drawn by SwiftShader since there is no GPU here.
export async function launch({ extraArgs = [] } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'zolvani-chromium-'));
  const args = [
    '--use-angle=swiftshader',
    '--use-gl=angle',
    '--enable-unsafe-swiftshader',
    '--ignore-gpu-blocklist',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-default-apps',
    '--disable-extensions',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-features=Translate,MediaRouter,OptimizationHints',
    '--mute-audio',
    '--lang=en-US',
    ...extraArgs,
  ];
  // Chromium refuses its sandbox to root; elsewhere it keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    env: { ...process.env, LANG: 'en_US.UTF-8', LANGUAGE: 'en' },
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args,
    defaultViewport: null,
    protocolTimeout: 600000,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, profile, close };
}

// A page of the design's size (the desktop's default window), logging what the module prints.
export async function openPage(browser, { width = DESIGN.width, height = DESIGN.height, touch = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: touch, isMobile: touch });
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  page.lines = lines;
  return page;
}

// Waits for the loader's start button, presses it as a player would, and waits for `scene`.
export async function tapToStart(page, { scene = 'Title', timeout = 60000 } = {}) {
  await page.waitForSelector('#start:not([hidden])', { visible: true, timeout });
  await page.click('#start');
  return waitForScene(page, scene, timeout);
}

export async function waitForScene(page, scene, timeout = 60000) {
  await page.waitForFunction(
    (name) => window.zolvaniState && (window.zolvaniState.scene === name || window.zolvaniState.failure),
    { timeout, polling: 50 }, scene);
  const state = await page.evaluate(() => window.zolvaniState);
  if (state.failure) throw new Error(`the page failed (${state.failure}) before the scene ${scene}`);
  return state;
}

export async function waitForLine(page, pattern, timeout) {
  const start = Date.now();
  for (;;) {
    const line = page.lines.find((l) => pattern.test(l));
    if (line) return line;
    const failure = await page.evaluate(() => window.zolvaniState && window.zolvaniState.failure);
    if (failure) throw new Error(`the page failed (${failure}) while waiting for ${pattern}`);
    if (Date.now() - start > timeout) throw new Error(`no line ${pattern} in ${timeout / 1000} s`);
    await new Promise((r) => setTimeout(r, 200));
  }
}
