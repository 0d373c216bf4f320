// The lane against the music as heard, at the moment each frame is shown, in the browser build: what
// bench/lane measures on the desktop, read off the page's own clocks.
//
// Before the page's scripts run, the page is given a watcher (`watch` below) that
// - keeps every buffer the sound's ScriptProcessor hands the browser, after SDL has filled it from the
//   game's mixer, with the time its first frame will play (the event's playbackTime, the audio
//   context's clock), and maps that clock to the page's (getOutputTimestamp: which context time the
//   speakers are playing at which performance.now()), so what is heard is read off the device's own
//   clock and never off the wall clock;
// - after each of the game's animation frames asks the module where it placed the ice cream it
//   would measure (zolvani_lane_mark, the desktop test's choice) and reads that row of pixels back
//   from the canvas before the browser shows it, to find the ice cream's drawn edge.
// A frame drawn in one animation frame is shown at the next: its present is taken as the next
// animation frame's time. Afterwards the music's first sounding stretch is found in the kept stream
// by its samples (decoded by the browser from the same file the module plays), and each frame's lane
// time is compared with the music position heard at its present.

// Runs in the page, before its own scripts. Costs nothing until `on` is set.
function watch() {
  const probe = { on: false, audio: [], stamps: [], frames: [], mono: new Float32Array(48000 * 40), filled: 0,
    rate: 0, context: null, playSince: -1, lastFrame: -1 };
  window.zolvaniLaneProbe = probe;
  const handlerOf = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  const create = BaseAudioContext.prototype.createScriptProcessor;
  const stamp = (context, at) => {
    const ts = context.getOutputTimestamp();
    if (ts.performanceTime > 0) probe.stamps.push({ context: ts.contextTime, perf: ts.performanceTime, at });
  };
  BaseAudioContext.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    const context = this;
    // The handler as set (SDL's, or the module's wrapping of it); the buffer is kept after it ran.
    let set = null;
    Object.defineProperty(node, 'onaudioprocess', {
      get: () => set,
      set: (handler) => handlerOf.set.call(node, (set = handler) && function (e) {
        handler.call(this, e);
        if (!probe.on) return;
        const at = performance.now();
        const out = e.outputBuffer;
        const n = out.length;
        if (probe.filled + n > probe.mono.length) return;
        const left = out.getChannelData(0);
        const right = out.numberOfChannels > 1 ? out.getChannelData(1) : left;
        for (let i = 0; i < n; ++i) probe.mono[probe.filled + i] = left[i] + right[i];
        probe.audio.push({ playback: e.playbackTime, current: context.currentTime, at, start: probe.filled, frames: n });
        probe.filled += n;
        probe.rate = context.sampleRate;
        probe.context = context;
        probe.latency = { base: context.baseLatency, output: context.outputLatency };
        stamp(context, at);
      }),
    });
    return node;
  };
  const request = window.requestAnimationFrame.bind(window);
  let row = null;
  const afterFrame = (t) => {
    if (!window.Module || typeof Module._zolvani_lane_mark !== 'function' || typeof HEAPF64 === 'undefined') return;
    const canvas = document.getElementById('canvas');
    const w = canvas.width;
    const h = canvas.height;
    const at = Module._zolvani_lane_mark(w, h) >> 3;
    const [playing, found, laneTime, right, left, y, from, pixelsPerSecond, expected, count] =
      HEAPF64.subarray(at, at + 10);
    if (count === probe.lastFrame) return; // not the game's frame
    probe.lastFrame = count;
    const frame = { t, end: performance.now(), expected: expected * 1000 };
    probe.frames.push(frame);
    if (probe.context) stamp(probe.context, frame.end);
    if (!playing) return;
    if (probe.playSince < 0) probe.playSince = frame.end;
    if (!found) return;
    if (!row || row.length !== w * 4) row = new Uint8Array(w * 4);
    const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
    if (gl) {
      gl.readPixels(0, h - 1 - y, w, 1, gl.RGBA, gl.UNSIGNED_BYTE, row);
    } else {
      const flat = canvas.getContext('2d');
      if (!flat) return;
      row.set(flat.getImageData(0, y, w, 1).data);
    }
    // The ice cream's drawn right edge: searched leftwards from plain lane, as the desktop test does.
    const differs = (a, b) => Math.abs(row[a] - row[b]) + Math.abs(row[a + 1] - row[b + 1]) +
      Math.abs(row[a + 2] - row[b + 2]) > 60;
    let edge = -1;
    for (let x = from; x > Math.trunc(left); --x) {
      if (differs(x * 4, from * 4)) {
        edge = x + 1;
        break;
      }
    }
    if (edge < 0) return;
    Object.assign(frame, { laneTime, offset: edge - right, pixelsPerSecond });
  };
  window.requestAnimationFrame = (callback) => request((t) => {
    callback(t);
    if (probe.on) afterFrame(t);
  });
}

// Runs in the page once the stage has played: the figures.
async function analyse(musicFile, trace) {
  const probe = window.zolvaniLaneProbe;
  probe.on = false;
  const rate = probe.rate;
  if (!rate || probe.audio.length < 20) return { error: 'no sound reached the page\'s audio context' };
  if (probe.stamps.length < 10) return { error: 'the audio context gave no output timestamps' };
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

  // The music as the browser decodes the module's own file, at the context's rate.
  const bytes = Module.FS.readFile(musicFile);
  const decoded = await new OfflineAudioContext(2, 1, rate).decodeAudioData(bytes.slice().buffer);
  const cl = decoded.getChannelData(0);
  const cr = decoded.numberOfChannels > 1 ? decoded.getChannelData(1) : cl;
  let first = 0;
  while (first < cl.length && Math.abs(cl[first] + cr[first]) < 1e-3) ++first;
  const WINDOW = 4096;
  if (first + WINDOW > cl.length) return { error: 'the music is silent' };
  const clip = new Float64Array(WINDOW);
  let tt = 0;
  for (let i = 0; i < WINDOW; ++i) {
    clip[i] = cl[first + i] + cr[first + i];
    tt += clip[i] * clip[i];
  }
  // Play began at playSince; the music's first buffer follows within a few.
  const startEvent = probe.audio.find((e) => e.at >= probe.playSince) || probe.audio[0];
  const stream = probe.mono;
  const from = Math.max(0, startEvent.start - rate / 2);
  const to = Math.min(probe.filled - WINDOW, startEvent.start + 2 * rate);
  let best = -1;
  let quality = 0;
  for (let at = from; at < to; ++at) {
    let ts = 0;
    let ss = 0;
    for (let i = 0; i < WINDOW; ++i) {
      const s = stream[at + i];
      ts += clip[i] * s;
      ss += s * s;
    }
    const r = ss > 0 ? ts / Math.sqrt(tt * ss) : 0;
    if (r > quality) {
      quality = r;
      best = at;
    }
    if (quality > 0.99 && r < quality - 0.05) break; // the first place that matches
  }
  if (best < 0 || quality < 0.9) return { error: `the music was not found in the stream (best match ${quality.toFixed(3)})` };
  const musicAt = best - first;
  // What is heard need not run at the context's rate: a converter may drop fractions of frames. The
  // music is found again every second of the stream and a line fitted: the stream's frame to the
  // music's.
  const matchAt = (clipAt, around, reach) => {
    let where = -1;
    let q = 0;
    let cc = 0;
    for (let i = 0; i < WINDOW; ++i) cc += (cl[clipAt + i] + cr[clipAt + i]) ** 2;
    for (let at = Math.max(0, around - reach); at < Math.min(probe.filled - WINDOW, around + reach); ++at) {
      let ts = 0;
      let ss = 0;
      for (let i = 0; i < WINDOW; ++i) {
        const v = stream[at + i];
        ts += (cl[clipAt + i] + cr[clipAt + i]) * v;
        ss += v * v;
      }
      const r = ss > 0 && cc > 0 ? ts / Math.sqrt(cc * ss) : 0;
      if (r > q) {
        q = r;
        where = at;
      }
    }
    return { where, q };
  };
  const anchors = [{ stream: musicAt + first, clip: first }];
  for (let k = 1; ; ++k) {
    const clipAt = first + k * rate;
    const guess = Math.round(musicAt + clipAt);
    if (guess + rate / 10 + WINDOW >= probe.filled || clipAt + WINDOW >= cl.length) break;
    const m = matchAt(clipAt, guess, Math.round(rate / 20));
    if (m.q > 0.9) anchors.push({ stream: m.where, clip: clipAt });
  }
  // A line through the anchors; one that lies far off it (a passage that matches itself a beat
  // away) is left out, a few at most.
  const fit = (points) => {
    const n = points.length;
    const ms = points.reduce((a, x) => a + x.stream, 0) / n;
    const mc = points.reduce((a, x) => a + x.clip, 0) / n;
    let sxy = 0;
    let sxx = 0;
    for (const x of points) {
      sxy += (x.stream - ms) * (x.clip - mc);
      sxx += (x.stream - ms) ** 2;
    }
    const slope = n > 2 && sxx > 0 ? sxy / sxx : 1;
    return { slope, at: (streamFrame) => mc + slope * (streamFrame - ms) };
  };
  let line = fit(anchors);
  const offLine = (x) => Math.abs(line.at(x.stream) - x.clip) / rate;
  for (let dropped = 0; dropped < 3 && anchors.length > 4; ++dropped) {
    const far = anchors.reduce((w, x) => (offLine(x) > offLine(w) ? x : w));
    if (offLine(far) < 0.001) break;
    anchors.splice(anchors.indexOf(far), 1);
    line = fit(anchors);
  }
  const n = anchors.length;
  const slope = line.slope;
  const clipFrameOf = line.at;
  const fitWorst = Math.max(...anchors.map(offLine));

  // The context time the speakers play at the page's time `t` (ms): a line through the output's
  // stamps of the second around it (the device's clock against the page's, so its own rate).
  const stamps = probe.stamps.sort((x, y) => x.perf - y.perf);
  const heardContextTime = (t) => {
    if (t < stamps[0].perf || t > stamps[stamps.length - 1].perf + 1000) return -1;
    const near = stamps.filter((x) => Math.abs(x.perf - t) < 500);
    if (near.length < 10) return -1;
    const mx = near.reduce((acc, x) => acc + x.perf, 0) / near.length;
    const my = near.reduce((acc, x) => acc + x.context, 0) / near.length;
    let sxy = 0;
    let sxx = 0;
    for (const x of near) {
      sxy += (x.perf - mx) * (x.context - my);
      sxx += (x.perf - mx) ** 2;
    }
    return my + (sxx > 0 ? sxy / sxx : 0.001) * (t - mx);
  };
  // Each buffer's playbackTime is the context's clock when the page got to it, a render quantum or
  // a few late (steps of 0 to 29 ms between 11.6 ms buffers), while the context plays the stream on
  // without a gap: the stream's frame 0 plays at the earliest time any buffer of the second
  // around it puts it at.
  const audio = probe.audio;
  const origins = audio.map((e) => e.playback - e.start / rate);
  const originNear = (i) => {
    let o = origins[i];
    for (let j = i; j >= 0 && audio[i].playback - audio[j].playback < 0.5; --j) o = Math.min(o, origins[j]);
    for (let j = i; j < audio.length && audio[j].playback - audio[i].playback < 0.5; ++j) o = Math.min(o, origins[j]);
    return o;
  };
  const streamFrameAt = (c) => {
    let lo = 0;
    let hi = audio.length - 1;
    if (c < audio[0].playback || c >= audio[hi].playback + audio[hi].frames / rate) return -1;
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1;
      if (audio[mid].playback <= c) lo = mid;
      else hi = mid - 1;
    }
    return (c - originNear(lo)) * rate;
  };

  const frames = probe.frames;
  const measured = [];
  for (let k = 0; k + 1 < frames.length; ++k) {
    const f = frames[k];
    if (f.laneTime === undefined) continue;
    const shownAt = frames[k + 1].t; // the next animation frame
    const c = heardContextTime(shownAt);
    const heard = c < 0 ? -1 : streamFrameAt(c);
    if (heard < 0) continue;
    const musicTime = clipFrameOf(heard) / rate;
    if (musicTime < 0.5) continue;
    measured.push({ f, shownAt, musicTime });
  }
  if (measured.length < 20) return { error: `too few frames measured (${measured.length})` };
  const offset = median(measured.map((m) => m.f.offset));
  const gaps = measured.map((m) => m.f.laneTime + (m.f.offset - offset) / m.f.pixelsPerSecond - m.musicTime);
  const sizes = gaps.map(Math.abs).sort((a, b) => a - b);
  const worst = gaps.reduce((w, g) => (Math.abs(g) > Math.abs(w) ? g : w), 0);
  // The context's clock against the page's over the run: the device's real rate.
  const s0 = stamps[0];
  const s1 = stamps[stamps.length - 1];
  const deviceRate = ((s1.context - s0.context) / ((s1.perf - s0.perf) / 1000)) * rate;
  const intervals = [];
  for (let k = 1; k < frames.length; ++k) intervals.push(frames[k].t - frames[k - 1].t);
  return {
    // With `trace`: each frame's present (ms from the first) and gap (ms).
    trace: trace ? measured.map((m, i) => [m.shownAt - measured[0].shownAt, gaps[i] * 1000, (m.f.laneTime - m.musicTime) * 1000, m.f.offset - offset, m.f.laneTime * 1000, m.musicTime * 1000]) : undefined,
    median_ms: median(gaps) * 1000,
    worst_ms: worst * 1000,
    p99_ms: sizes[Math.min(sizes.length - 1, Math.floor((sizes.length * 99) / 100))] * 1000,
    frames: gaps.length,
    match: quality,
    // The music's pace in the stream against the context's rate (1: as the rates say), from anchors
    // a second apart, and how far the farthest anchor lies off the line.
    music_pace: slope,
    anchors: n,
    anchor_off_ms: fitWorst * 1000,
    context_rate: rate,
    device_rate: deviceRate,
    buffer_frames: audio[0].frames,
    // How far ahead of the context's clock each buffer is asked for, and the output's own latency.
    ask_ahead_ms: median(audio.map((e) => e.playback - e.current)) * 1000,
    base_latency_ms: (probe.latency.base || 0) * 1000,
    output_latency_ms: (probe.latency.output || 0) * 1000,
    // The speakers behind the context's clock, from the stamps.
    heard_behind_ms: median(audio.map((e) => e.current - heardContextTime(e.at)).filter((x) => x > -1)) * 1000,
    frame_ms: median(intervals),
    // The worst gap of the frames shown when the engine expected (within 2 ms): what is the clock's.
    worst_on_time_ms: gaps.reduce((w, g, i) => {
      const onTime = Math.abs(measured[i].shownAt - measured[i].f.expected) < 2;
      return onTime && Math.abs(g) > Math.abs(w) ? g : w;
    }, 0) * 1000,
    frame_longest_ms: Math.max(...intervals),
    present_off_worst_ms: measured.reduce((w, m) => {
      const off = m.shownAt - m.f.expected;
      return Math.abs(off) > Math.abs(w) ? off : w;
    }, 0),
    // When the engine expected each measured frame to be seen, against the present taken here.
    expected_off_ms: median(measured.map((m) => m.shownAt - m.f.expected)),
    rounding_ms: Math.max(...measured.map((m) => Math.abs(m.f.offset - offset) / m.f.pixelsPerSecond)) * 1000,
  };
}

// Plays `seconds` of a stage in a fresh page of `browser` at `url` (the site's address) and measures.
export async function measureLane(browser, url, { openPage, waitForScene, seconds = 12, music = 0, trace = false }) {
  const page = await openPage(browser);
  try {
    await page.evaluateOnNewDocument(watch);
    await page.goto(`${url}?autoplay=1&music=${music}&type=1`);
    await page.waitForSelector('#start:not([hidden])', { visible: true, timeout: 120000 });
    await page.click('#start');
    await waitForScene(page, 'ModeBScene', 120000);
    await page.evaluate(() => { window.zolvaniLaneProbe.on = true; });
    await page.waitForFunction(() => window.zolvaniLaneProbe.playSince > 0, { timeout: 60000, polling: 100 });
    await new Promise((r) => setTimeout(r, seconds * 1000));
    return await page.evaluate(analyse, `/assets/audio/Music_${music}.ogg`, trace);
  } finally {
    await page.close();
  }
}
