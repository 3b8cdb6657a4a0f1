// Orvane page benchmark: the panel editor's script time per frame while a gauge is dragged
// across the whole example panel, in headless Chromium, on the single file opened from disk.
// Each frame: one mousemove through the page's own handler (the drag follows it) and the
// frame drawn, timed together; median and quartiles of many frames. Then a real mouse drag
// over two seconds, one move a display frame, for the frames the page drew per second.
// Run by hand after scripts/build.sh, from tests/web's packages:
//   node bench/web/editor_drag_bench.mjs [SINGLE_FILE.html]   (default build/web/orvane-editor.html)
import path from "node:path";
import { pathToFileURL } from "node:url";
import { launch, root } from "../../tests/web/harness.mjs";

const frames = 300;
const file = process.argv[2] ?? path.join(root, "build/web/orvane-editor.html");

const browser = await launch();
try {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(pathToFileURL(file).href, { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 30000 });
  // The background decoded and every face drawn once before the drag starts.
  await page.evaluate(() => new Promise((r) => setTimeout(r, 500)));
  const scripted = await page.evaluate((count) => {
    const p = window.orvanePage;
    p.render();
    const c = document.getElementById("panel");
    const box = c.getBoundingClientRect();
    const r = p.layoutRect("gauge03");
    const x0 = box.left + r.x + r.w / 2;
    const y0 = box.top + r.y + r.h / 2;
    c.dispatchEvent(new MouseEvent("mousedown", { clientX: x0, clientY: y0, button: 0, bubbles: true }));
    const out = [];
    for (let n = 0; n < count; ++n) {
      const t0 = performance.now();
      const x = x0 + 300 * Math.sin(n / 20);
      window.dispatchEvent(new MouseEvent("mousemove", { clientX: x, clientY: y0 + (n % 40), bubbles: true }));
      p.render();
      out.push(performance.now() - t0);
    }
    window.dispatchEvent(new MouseEvent("mouseup", { clientX: x0, clientY: y0, bubbles: true }));
    p.editor.undo();
    out.sort((a, b) => a - b);
    const at = (q) => out[Math.floor(q * (out.length - 1))];
    return { median_ms: at(0.5), p25_ms: at(0.25), p75_ms: at(0.75), max_ms: out[out.length - 1] };
  }, frames);
  console.log(`script time per drag frame: ${JSON.stringify(scripted)}`);
  // A real drag: the page's frames drawn per second while the mouse moves each display frame.
  const b = await page.evaluate(() => {
    const p = window.orvanePage;
    const box = document.getElementById("panel").getBoundingClientRect();
    const r = p.layoutRect("gauge05");
    window.__frames = 0;
    const count = () => {
      window.__frames += 1;
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
    return { x: box.left + r.x + r.w / 2, y: box.top + r.y + r.h / 2 };
  });
  await page.mouse.move(b.x, b.y);
  await page.mouse.down();
  const t0 = Date.now();
  const start = await page.evaluate(() => window.__frames);
  let moves = 0;
  while (Date.now() - t0 < 2000) {
    await page.mouse.move(b.x + 200 * Math.sin(moves / 15), b.y);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
    ++moves;
  }
  const drawn = (await page.evaluate(() => window.__frames)) - start;
  await page.mouse.up();
  const seconds = (Date.now() - t0) / 1000;
  console.log(`real drag: ${moves} moves, ${(drawn / seconds).toFixed(1)} frames a second`);
  if (errors.length) throw new Error(`the page logged errors: ${errors.join("; ")}`);
} finally {
  await browser.close();
}
