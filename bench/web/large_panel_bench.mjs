// Orvane page benchmark: the panel editor on a large panel.cfg, in headless Chromium, on the
// single file opened from disk. A 5 MB file of 133,000 gauge lines in one window (one line in
// ten Orvane's, the others another maker's boxes) opened through the page's own folder
// opening; then moves of one gauge through the editor, each timed until the page has the new
// view; then frames drawn after a value change and while a gauge is dragged. The memory is
// the browser's processes' resident set, sampled through the run, at its highest.
// Run by hand after scripts/build.sh, from tests/web's packages:
//   node bench/web/large_panel_bench.mjs [SINGLE_FILE.html]   (default build/web/orvane-editor.html)
import { readFileSync, readdirSync } from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { launch, root } from "../../tests/web/harness.mjs";

const gauge_lines = 133000;
const edits = 20;
const frames = 60;
const file = process.argv[2] ?? path.join(root, "build/web/orvane-editor.html");

// The panel.cfg: CRLF, one window of 1280 x 960, gauge lines packed over it.
function large_panel() {
  const lines = ["[Window Titles]", "Window00=Main Panel", "", "[Window00]", "size_mm=1280,960", "visible=1"];
  const ours = ["Airspeed", "Altimeter", "Clock", "Vertical Speed", "Tachometer"];
  for (let i = 0; i < gauge_lines; ++i) {
    const x = (i * 37) % 1180;
    const y = (i * 53) % 860;
    const name = i % 10 === 0 ? `Orvane!${ours[(i / 10) % ours.length]}` : `Maker_${i % 7}!Box Number ${i % 1000}`;
    lines.push(`gauge${String(i).padStart(2, "0")}=${name}, ${x}, ${y}, 100, 100`);
  }
  return Buffer.from(lines.join("\r\n") + "\r\n", "latin1");
}

// The resident memory of the browser's processes (the browser and its children), bytes.
function browser_rss(pid) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // gone
    }
  }
  let total = 0;
  const walk = (p) => {
    try {
      const rss = readFileSync(`/proc/${p}/status`, "utf8").match(/^VmRSS:\s+(\d+) kB/m);
      if (rss) total += Number(rss[1]) * 1024;
    } catch {
      // gone
    }
    for (const c of children.get(p) ?? []) walk(c);
  };
  walk(pid);
  return total;
}

const bytes = large_panel();
const browser = await launch();
let peak = 0;
const sampler = setInterval(() => (peak = Math.max(peak, browser_rss(browser.process().pid))), 50);
try {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(pathToFileURL(file).href + "?scale=1", { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 60000 });
  const at_start = browser_rss(browser.process().pid);
  // The file handed to the page as the browser hands a picked folder's file.
  await page.evaluate((b64) => {
    window.__large = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
  }, bytes.toString("base64"));
  const opened = await page.evaluate(async () => {
    const p = window.orvanePage;
    const t0 = performance.now();
    await p.openFiles([{ name: "panel.cfg", bytes: window.__large }], "Large");
    const t1 = performance.now();
    p.render();
    const t2 = performance.now();
    return { open_ms: t1 - t0, first_frame_ms: t2 - t1, gauges: p.editor.view.gauges.length, status: document.getElementById("status").textContent };
  });
  console.log(`opened: ${JSON.stringify(opened)}`);
  const edited = await page.evaluate((count) => {
    const p = window.orvanePage;
    const out = [];
    for (let n = 0; n < count; ++n) {
      const t0 = performance.now();
      p.editor.place("gauge66000", { x: 100 + n, y: 200 });
      out.push(performance.now() - t0);
    }
    const t0 = performance.now();
    p.editor.undo();
    const undo_ms = performance.now() - t0;
    out.sort((a, b) => a - b);
    return { median_ms: out[Math.floor(out.length / 2)], max_ms: out.at(-1), undo_ms };
  }, edits);
  console.log(`edit (place one gauge): ${JSON.stringify(edited)}`);
  const drawn = await page.evaluate((count) => {
    const p = window.orvanePage;
    const out = [];
    for (let n = 0; n < count; ++n) {
      const t0 = performance.now();
      p.setValue("airspeed", 60 + n);
      p.render();
      out.push(performance.now() - t0);
    }
    out.sort((a, b) => a - b);
    return { median_ms: out[Math.floor(out.length / 2)], max_ms: out.at(-1) };
  }, frames);
  console.log(`redraw after a value change: ${JSON.stringify(drawn)}`);
  const dragged = await page.evaluate((count) => {
    const p = window.orvanePage;
    const c = document.getElementById("panel");
    const box = c.getBoundingClientRect();
    const r = p.layoutRect("gauge66000");
    const x0 = box.left + r.x + 5;
    const y0 = box.top + r.y + 5;
    p.editor.select("gauge66000");
    p.editor.startDrag("gauge66000", null, (x0 - box.left) / r.k, (y0 - box.top) / r.k);
    const out = [];
    for (let n = 0; n < count; ++n) {
      const t0 = performance.now();
      window.dispatchEvent(new MouseEvent("mousemove", { clientX: x0 + 100 * Math.sin(n / 10), clientY: y0, bubbles: true }));
      p.render();
      out.push(performance.now() - t0);
    }
    p.editor.cancelDrag();
    out.sort((a, b) => a - b);
    return { median_ms: out[Math.floor(out.length / 2)], max_ms: out.at(-1) };
  }, frames);
  console.log(`drag frame: ${JSON.stringify(dragged)}`);
  console.log(`memory: ${(at_start / 1048576).toFixed(0)} MB at start, ${(peak / 1048576).toFixed(0)} MB at the highest`);
  if (errors.length) throw new Error(`the page logged errors: ${errors.join("; ")}`);
} finally {
  clearInterval(sampler);
  await browser.close();
}
