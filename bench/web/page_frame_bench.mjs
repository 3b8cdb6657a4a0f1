// Orvane page benchmark: the script time of one whole-panel frame in headless Chromium (every
// frame a new flight state, cycle and drawing at scale 1), median of many frames. Run by
// hand after scripts/build.sh, from tests/web's packages:
//   node bench/web/page_frame_bench.mjs [WEB_DIR ...]   (default build/web; several to pair)
import path from "node:path";
import { launch, open_page, root, serve } from "../../tests/web/harness.mjs";

const frames = 300;
const dirs = process.argv.length > 2 ? process.argv.slice(2) : [path.join(root, "build/web")];

// Median and quartiles of the page's own per-frame script time, in milliseconds.
async function measure(browser, dir) {
  const server = await serve(dir);
  try {
    const page = await open_page(browser, server.url, "?view=panel&scale=1");
    const times = await page.evaluate((count) => {
      const p = window.orvanePage;
      p.setFly(false);
      const out = [];
      for (let n = 0; n < count; ++n) {
        Object.assign(p.state.values, p.flightAt(n * 0.5).values);
        const t0 = performance.now();
        p.render();
        out.push(performance.now() - t0);
      }
      return out;
    }, frames);
    await page.close();
    times.sort((a, b) => a - b);
    const at = (q) => times[Math.floor(q * (times.length - 1))];
    return { median_ms: at(0.5), p25_ms: at(0.25), p75_ms: at(0.75) };
  } finally {
    await server.close();
  }
}

const browser = await launch();
try {
  for (let round = 0; round < 2; ++round) {
    for (const dir of dirs) console.log(`${dir}: ${JSON.stringify(await measure(browser, dir))}`);
  }
} finally {
  await browser.close();
}
