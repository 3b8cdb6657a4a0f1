// Orvane page tests: other makers' gauges drawn from their own files in the panel editor, as
// orvane-panel render --gauges draws them: an XML gauge in a cabinet of the panel folder and
// a C gauge module in the simulator's Gauges folder, named with x, y only, the canvas right
// after opening held to the native picture.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { canvasPixels, compare, launch, panel_program, readPng, root, watchErrors, web_dir } from "./harness.mjs";

const run = promisify(execFile);
const page_url = pathToFileURL(path.join(web_dir, "orvane-editor.html")).href;
const tmp = mkdtempSync(path.join(os.tmpdir(), "orvane-others-"));
// The fixtures the native and Windows builds made (tests/host/foreign).
const cabinet = path.join(root, "build/native/tests/host/foreign/Maker.cab");
const module = path.join(root, "build/win32/host/foreign/maker_c.gau");
const panel_dir = path.join(tmp, "Aircraft", "Plane", "panel");
const gauges_dir = path.join(tmp, "Gauges");
const panel_cfg =
  "[Window Titles]\r\nWindow00=Main Panel\r\n\r\n[Window00]\r\nsize_mm=400,200\r\n" +
  "gauge00=Maker!Dial, 10, 10\r\ngauge01=maker_c!Box, 200, 20\r\ngauge02=Gone!Radio, 10, 120, 80, 40\r\n" +
  "gauge03=Orvane!Clock, 250, 80, 100\r\n";

let browser;
let page;
const errors = [];

before(async () => {
  mkdirSync(panel_dir, { recursive: true });
  mkdirSync(gauges_dir, { recursive: true });
  writeFileSync(path.join(panel_dir, "panel.cfg"), panel_cfg, "latin1");
  if (existsSync(cabinet)) copyFileSync(cabinet, path.join(panel_dir, "Maker.cab"));
  if (existsSync(module)) copyFileSync(module, path.join(gauges_dir, "maker_c.gau"));
  // A module the panel does not name: the page leaves it out of what it reads.
  writeFileSync(path.join(gauges_dir, "unnamed.gau"), Buffer.alloc(1024));
  browser = await launch();
  page = await browser.newPage();
  watchErrors(page, errors);
});

after(async () => {
  await browser?.close();
  rmSync(tmp, { recursive: true, force: true });
  assert.deepEqual(errors, [], "the page logged errors");
});

describe("other makers' gauges from their own files", { skip: !existsSync(cabinet) || !existsSync(module) ? "the fixture cabinet or module is not built" : false }, () => {
  test("the canvas right after opening with the Gauges folder given is orvane-panel render --gauges'", async () => {
    await page.goto(`${page_url}?scale=1`, { waitUntil: "load" });
    await page.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 30000 });
    await page.evaluate(() => document.getElementById("snap").click()); // the grid off
    await (await page.$("#gauges-folder")).uploadFile(gauges_dir);
    await (await page.$("#folder")).uploadFile(panel_dir);
    // Both faces given by the module and decoded by the browser.
    await page.waitForFunction(
      () => {
        const p = globalThis.orvanePage;
        const v = p.editor.view;
        if (!v) return undefined;
        const faces = v.gauges.filter((g) => g.drawn === "face");
        const decoded = [...p.layoutCanvas.other_faces.values()].filter((f) => typeof f.images === "object").length;
        return (faces.length === 2 && decoded === 2) || undefined;
      },
      { timeout: 10000 },
    );
    const got = await page.evaluate(async () => {
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      const p = globalThis.orvanePage;
      return {
        words: p.core.words(p.state, { panel: true }).slice(1),
        gauges: p.editor.view.gauges.map((g) => ({ key: g.key, drawn: g.drawn, rect: g.rect })),
        problems: [...document.querySelectorAll("#problems li")].map((li) => li.textContent),
        faces: [...p.editor.faces.keys()].sort(),
      };
    });
    // x, y only: each takes its gauge's own size, as the simulator sizes it.
    assert.deepEqual(
      got.gauges.map((g) => [g.key, g.drawn, g.rect]),
      [
        ["gauge00", "face", [10, 10, 120, 80]],
        ["gauge01", "face", [200, 20, 100, 50]],
        ["gauge02", "outline", [10, 120, 80, 40]],
        ["gauge03", "gauge", [250, 80, 100, 100]],
      ],
    );
    assert.deepEqual(got.faces, ["maker!dial", "maker_c!box"]);
    assert.ok(got.problems.some((p) => /gauge02: Gone!Radio is drawn as a box: no Gone\.gau/.test(p)), got.problems.join("\n"));
    const png = path.join(tmp, "others.png");
    await run(panel_program, ["render", "--panel-cfg", path.join(panel_dir, "panel.cfg"), "--gauges", gauges_dir, ...got.words, "--scale", "1", "-o", png]);
    const expected = readPng(readFileSync(png));
    const pixels = await canvasPixels(page);
    // The one labelled box's text is in each side's own font: there the native pixels stand.
    for (const g of got.gauges.filter((x) => x.drawn === "outline")) {
      const [x, y, w, h] = g.rect;
      for (let py = y; py < y + h; ++py)
        for (let px = x; px < x + w; ++px) {
          const i = (py * pixels.width + px) * 4;
          pixels.rgba.set(expected.rgba.subarray(i, i + 4), i);
        }
    }
    const c = compare(pixels, expected, 8);
    assert.ok(c.differing <= 0.002 * c.pixels, `${c.differing} of ${c.pixels} pixels differ`);
    assert.ok(c.largest <= 72, `largest difference ${c.largest}`);
    // The faces themselves, exactly where the native picture has them: lopsided, so a
    // flipped or turned face would show.
    const at = (img, x, y) => [...img.rgba.subarray((y * img.width + x) * 4, (y * img.width + x) * 4 + 3)];
    assert.deepEqual(at(pixels, 15, 15), [220, 30, 30]);
    assert.deepEqual(at(pixels, 125, 85), [30, 30, 220]);
    assert.deepEqual(at(pixels, 205, 22), [250, 200, 0]);
    assert.deepEqual(at(pixels, 296, 66), [0, 160, 80]);
  });
});
