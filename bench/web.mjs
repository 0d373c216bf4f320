// The browser build's costs, from Debian's chromium (headless, WebGL on SwiftShader) on this machine:
// what the page downloads, the time from opening the address to the first title frame, and CPU per
// frame on the title and in a stage, and the lane against the music as heard (bench/web-lane.mjs).
// Prints a table like bench/run's. Usage: bench/web [--quick] (needs build/web/site: scripts/web
// builds it).
import { readdirSync, readFileSync } from 'node:fs';

import { SITE, launch, openPage, serve, waitForScene } from '../tests/web/harness.mjs';
import { measureLane } from './web-lane.mjs';

const QUICK = process.argv.includes('--quick');
const RUNS = QUICK ? 1 : 3;
const SAMPLE_SECONDS = QUICK ? 4 : 10;
const say = (text) => process.stderr.write(text + '\n');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const TICKS = 100; // USER_HZ: /proc's CPU times are in hundredths of a second on Linux

// CPU seconds of a process and all below it (the browser, its renderer and its GPU process, where
// SwiftShader draws WebGL on the CPU).
function treeCpuSeconds(root) {
  const parents = new Map();
  const cpu = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(name), Number(fields[1]));
      cpu.set(Number(name), (Number(fields[11]) + Number(fields[12])) / TICKS);
    } catch {
      // gone meanwhile
    }
  }
  let sum = 0;
  for (const [pid, seconds] of cpu) {
    for (let p = pid; p; p = parents.get(p)) {
      if (p === root) {
        sum += seconds;
        break;
      }
      if (!parents.has(p)) break;
    }
  }
  return sum;
}

// Main-thread task time and whole-browser CPU per frame over `seconds`, frames counted by the page's
// own animation frames (the module draws on the same ones).
async function cpuPerFrame(page, pid, seconds) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  await page.evaluate(() => {
    window.benchFrames = 0;
    const tick = () => {
      window.benchFrames += 1;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await pause(500);
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
    .map((m) => [m.name, m.value]));
  const m0 = await metric();
  const f0 = await page.evaluate(() => window.benchFrames);
  const c0 = treeCpuSeconds(pid);
  const t0 = Date.now();
  await pause(seconds * 1000);
  const m1 = await metric();
  const f1 = await page.evaluate(() => window.benchFrames);
  const c1 = treeCpuSeconds(pid);
  const wall = (Date.now() - t0) / 1000;
  const frames = Math.max(1, f1 - f0);
  await cdp.detach();
  return {
    task: ((m1.TaskDuration - m0.TaskDuration) / frames) * 1000,
    script: ((m1.ScriptDuration - m0.ScriptDuration) / frames) * 1000,
    browser: ((c1 - c0) / frames) * 1000,
    fps: frames / wall,
  };
}

// One cold load in a fresh profile: bytes over the wire, and when the first title frame came.
async function coldLoad(server) {
  const chromium = await launch();
  try {
    const page = await openPage(chromium.browser);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    const before = server.stats.bytes;
    await page.goto(server.url);
    await page.waitForSelector('#start:not([hidden])', { visible: true, timeout: 120000 });
    const ready = await page.evaluate(() => performance.now());
    await page.click('#start');
    const state = await waitForScene(page, 'Title', 120000);
    const title = state.scenes.find((s) => s.name === 'Title').at;
    return { bytes, served: server.stats.bytes - before, ready, title, chromium, page };
  } catch (e) {
    await chromium.close();
    throw e;
  }
}

const server = await serve(SITE);
const rows = [];
try {
  say(`bench: ${RUNS} cold load(s) of ${server.url}`);
  const loads = [];
  let last = null;
  for (let i = 0; i < RUNS; ++i) {
    if (last) await last.chromium.close();
    last = await coldLoad(server);
    loads.push(last);
  }
  const mb = (b) => (b / 1048576).toFixed(1) + ' MB';
  rows.push(['bytes the page downloads before the title (over the wire; served)',
    `${mb(median(loads.map((l) => l.bytes)))} (${mb(median(loads.map((l) => l.served)))})`, '≤ 25 MB']);
  rows.push(['opening the address to the start button (downloads and compile; median)',
    `${median(loads.map((l) => l.ready)).toFixed(0)} ms`, '']);
  rows.push(['opening the address to the first title frame, the tap at once (median)',
    `${median(loads.map((l) => l.title)).toFixed(0)} ms`, '≤ 3 s']);

  const pid = last.chromium.browser.process().pid;
  say('bench: CPU per frame on the title');
  await pause(2000);
  const title = await cpuPerFrame(last.page, pid, SAMPLE_SECONDS);
  say('bench: CPU per frame in a stage');
  await last.page.goto(server.url + '?autoplay=1&music=0&type=1');
  await last.page.waitForSelector('#start:not([hidden])', { visible: true, timeout: 120000 });
  await last.page.click('#start');
  await waitForScene(last.page, 'ModeBScene', 120000);
  await pause(4000); // past the countdown, notes on the lane
  const stage = await cpuPerFrame(last.page, pid, SAMPLE_SECONDS);
  for (const [what, m] of [['title', title], ['stage', stage]]) {
    rows.push([`CPU per frame, ${what}: the page's main thread (of which script)`,
      `${m.task.toFixed(1)} ms (${m.script.toFixed(1)}) at ${m.fps.toFixed(0)} frames/s`, '']);
    rows.push([`CPU per frame, ${what}: the whole browser (WebGL drawn on the CPU here)`,
      `${m.browser.toFixed(1)} ms`, '']);
  }
  // A browser of its own: a second tab of the game would find the first one's data folder taken.
  await last.chromium.close();
  say('bench: the lane against the music as heard at each present');
  const fresh = await launch();
  let lane;
  try {
    lane = await measureLane(fresh.browser, server.url, { openPage, waitForScene, seconds: QUICK ? 6 : 12 });
  } catch (e) {
    lane = { error: e.message };
  } finally {
    await fresh.close();
  }
  if (lane.error) {
    rows.push(['the lane against the music as heard at the present: median / worst', `not measured: ${lane.error}`,
      '±5 ms']);
  } else {
    say(`bench: lane ${JSON.stringify(lane)}`);
    const signed = (ms) => (ms >= 0 ? '+' : '') + ms.toFixed(1);
    rows.push(['the lane against the music as heard at the present (the next animation frame): median / worst',
      `${signed(lane.median_ms)} / ${signed(lane.worst_ms)} ms (p99 ${lane.p99_ms.toFixed(1)}, ${lane.frames} frames; ` +
      `sound ${lane.buffer_frames}-frame buffers at ${lane.context_rate} Hz, device ${lane.device_rate.toFixed(0)} ` +
      `frames/s, the music ${((lane.music_pace - 1) * 100).toFixed(2)} % fast, asked ` +
      `${lane.ask_ahead_ms.toFixed(1)} ms ahead, heard ${lane.heard_behind_ms.toFixed(1)} ms behind ` +
      `the context; frames ${lane.frame_ms.toFixed(1)} ms apart, the longest ${lane.frame_longest_ms.toFixed(0)} ms; ` +
      `presents ${signed(lane.expected_off_ms)} ms from the engine's prediction, the farthest ` +
      `${signed(lane.present_off_worst_ms)} (the worst gap of the frames shown on time ` +
      `${signed(lane.worst_on_time_ms)}); whole pixels up to ${lane.rounding_ms.toFixed(1)} ms)`, '±5 ms']);
  }
} finally {
  await server.close();
}

console.log(`Browser build, chromium ${process.env.CHROMIUM || ''}headless, SwiftShader, ${RUNS} run(s)\n`);
console.log('| what | measured | goal |');
console.log('|---|---|---|');
for (const [what, value, goal] of rows) console.log(`| ${what} | ${value} | ${goal} |`);
