import { SITE, launch, openPage, serve, waitForScene } from '../tests/web/harness.mjs';
import { measureLane } from './web-lane.mjs';
const server = await serve(SITE);
const chromium = await launch();
try {
  const r = await measureLane(chromium.browser, server.url, { openPage, waitForScene, seconds: 10, trace: true });
  console.error(JSON.stringify(r.steps));
  for (const [t, g, raw, px, lt, mt] of r.trace) console.log(t.toFixed(1), g.toFixed(2), raw.toFixed(2), px.toFixed(2), lt.toFixed(2), mt.toFixed(2));
} finally { await chromium.close(); await server.close(); }
