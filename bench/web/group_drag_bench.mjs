// Orvane page benchmark: the panel editor's script time per frame while several gauges are
// dragged together over a 1280 x 960 window as a single-engine aircraft ships it (every
// instrument of this module and 30 other makers' boxes), in headless Chromium, on the single
// file opened from disk. Each frame: one mousemove through the page's own handler (the group
// follows it, edges pull it, overlaps are found) and the frame drawn, timed together; median
// and quartiles of many frames, with 1 gauge and with 6 selected.
// Run by hand after scripts/build.sh, from tests/web's packages:
//   node bench/web/group_drag_bench.mjs [SINGLE_FILE.html]   (default build/web/orvane-editor.html)
import path from "node:path";
import { pathToFileURL } from "node:url";
import { launch, root } from "../../tests/web/harness.mjs";

const frames = 300;
const file = process.argv[2] ?? path.join(root, "build/web/orvane-editor.html");

// The panel: this module's instruments in rows, other makers' boxes (radios, switches,
// annunciators) below and beside them.
function panel_cfg(gauges) {
  let text = "[Window Titles]\r\nWindow00=Main Panel\r\n\r\n[Window00]\r\nsize_mm=1280,960\r\nposition=7\r\nvisible=1\r\n";
  let n = 0;
  const line = (body) => (text += `gauge${String(n++).padStart(2, "0")}=${body}\r\n`);
  gauges.forEach((g, i) => line(`Orvane!${g.name}, ${20 + (i % 6) * 200}, ${20 + Math.floor(i / 6) * 200}, 180`));
  for (let i = 0; i < 30; ++i) line(`Maker${i % 4}!Box ${i}, ${20 + (i % 10) * 124}, ${640 + Math.floor(i / 10) * 100}, 110, 80`);
  return text;
}

const browser = await launch();
try {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(pathToFileURL(file).href + "?scale=1", { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 60000 });
  const gauges = await page.evaluate(() => window.orvanePage.core.gauges.map((g) => ({ name: g.name })));
  const text = panel_cfg(gauges);
  for (const selected of [1, 6]) {
    const got = await page.evaluate(
      async (text, count, selected) => {
        const p = window.orvanePage;
        await p.openFiles([{ name: "panel.cfg", bytes: new TextEncoder().encode(text) }], "C172");
        const keys = p.editor.view.gauges.slice(0, selected).map((g) => g.key);
        p.editor.select(keys[0]);
        for (const k of keys.slice(1)) p.editor.toggle(k);
        p.editor.selected = keys[0];
        p.render();
        const c = document.getElementById("panel");
        const box = c.getBoundingClientRect();
        const r = p.layoutRect(keys[0]);
        const x0 = box.left + r.x + r.w / 2;
        const y0 = box.top + r.y + r.h / 2;
        c.dispatchEvent(new MouseEvent("mousedown", { clientX: x0, clientY: y0, button: 0, bubbles: true }));
        const out = [];
        for (let n = 0; n < count; ++n) {
          const t0 = performance.now();
          window.dispatchEvent(new MouseEvent("mousemove", { clientX: x0 + 300 * Math.sin(n / 20), clientY: y0 + (n % 40), bubbles: true }));
          p.render();
          out.push(performance.now() - t0);
        }
        window.dispatchEvent(new MouseEvent("mouseup", { clientX: x0, clientY: y0, bubbles: true }));
        out.sort((a, b) => a - b);
        const at = (q) => out[Math.floor(q * (out.length - 1))];
        return { window: p.editor.view.window.size, gauges: p.editor.view.gauges.length, selected: p.editor.selection.size, moved: p.editor.edited, median_ms: at(0.5), p25_ms: at(0.25), p75_ms: at(0.75), max_ms: out.at(-1) };
      },
      text,
      frames,
      selected,
    );
    console.log(`script time per drag frame: ${JSON.stringify(got)}`);
  }
  if (errors.length) throw new Error(`the page logged errors: ${errors.join("; ")}`);
} finally {
  await browser.close();
}
