// Orvane page tests: the page in one file (build/web/orvane-editor.html), opened from disk
// as file:// in headless Chromium with no server: it asks for nothing beyond itself, draws
// the whole panel as the native host draws it, reports what `orvane-panel eval` reports,
// and its panel.cfg writer gives the bytes `orvane-panel place/add/remove` writes.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { compare, launch, native, native_text, out_dir, panel_program, readPng, watchErrors, web_dir } from "./harness.mjs";

const run = promisify(execFile);
const single_file = path.join(web_dir, "orvane-editor.html");
const page_url = pathToFileURL(single_file).href;
// As the served page's pictures are held to the native host's (page.test.mjs).
const tolerance = { threshold: 8, max_share: 0.001, largest: 32 };

let browser;
let page;
const errors = [];
const requests = [];
const tmp = mkdtempSync(path.join(os.tmpdir(), "orvane-single-"));

before(async () => {
  mkdirSync(out_dir, { recursive: true });
  browser = await launch();
  page = await browser.newPage();
  watchErrors(page, errors);
  page.on("request", (r) => requests.push(r.url()));
  page.on("requestfailed", (r) => errors.push(`request failed: ${r.url()}`));
  await page.goto(`${page_url}?scale=1`, { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 30000 }).catch(() => {
    throw new Error(`the page did not start from disk: ${errors.join("; ") || "no error shown"}`);
  });
});

after(async () => {
  await browser?.close();
  rmSync(tmp, { recursive: true, force: true });
  assert.deepEqual(errors, [], "the page logged errors");
});

test("the single file opens from disk and asks for nothing else", () => {
  const others = requests.filter((u) => !u.startsWith("data:") && u.split("?")[0] !== page_url);
  assert.deepEqual(others, []);
  const bytes = statSync(single_file).size;
  console.log(`single file: ${single_file}, ${bytes} bytes (${(bytes / 1048576).toFixed(2)} MiB)`);
  writeFileSync(path.join(out_dir, "single-file.json"), JSON.stringify({ bytes }, null, 1));
});

test("it draws the whole panel as the native host does, and reports what eval reports", async () => {
  const got = await page.evaluate(() => {
    const p = window.orvanePage;
    p.setScale(1);
    p.setView("panel");
    p.render();
    const words = p.core.words(p.state, { panel: true });
    const c = document.getElementById("panel");
    const img = c.getContext("2d").getImageData(0, 0, c.width, c.height);
    let text = "";
    for (let i = 0; i < img.data.length; i += 8192) text += String.fromCharCode(...img.data.subarray(i, i + 8192));
    return { words, report: p.core.evalText(words), width: c.width, height: c.height, data: btoa(text) };
  });
  assert.deepStrictEqual(JSON.parse(got.report), await native(["eval", ...got.words]));
  const file = path.join(tmp, "panel.png");
  await native_text(["render", ...got.words, "--scale", "1", "-o", file]);
  const expected = readPng(readFileSync(file));
  const c = compare({ width: got.width, height: got.height, rgba: Buffer.from(got.data, "base64") }, expected, tolerance.threshold);
  assert.ok(c.differing <= tolerance.max_share * c.pixels, `${c.differing} of ${c.pixels} pixels differ`);
  assert.ok(c.largest <= tolerance.largest, `largest difference ${c.largest}`);
});

describe("the page's panel.cfg writer", () => {
  // A designer's file: CRLF, Windows-1252, comments after values, tabs, other modules.
  const fixture = Buffer.from(
    "// Tableau \xE9t\xE9\r\n" +
      "[Window00]\r\n" +
      "file=Panel.bmp\r\n" +
      "gauge00=Orvane!Airspeed,  100, 320 // left\r\n" +
      "gauge01=Cessna!Clock,\t-5,\t+7,\t90\r\n" +
      "gauge02=Orvane!VOR1, 10, 20 ; nav\r\n" +
      "\r\n" +
      "[Window01]\r\n" +
      "gauge00=Bendix!Radio, 0, 0, 200\r\n",
    "latin1",
  );

  // `file` (base64) opened as the module's document, `edits` made on it as one step, and
  // its bytes as a save takes them ({file: base64}), or the refusal ({error, edit}); then
  // the editor's own folder opened again, as it was.
  async function page_edit(edits, file = fixture.toString("base64")) {
    return page.evaluate(
      async (file, edits) => {
        const p = window.orvanePage;
        const core = p.core;
        const bytes = Uint8Array.from(atob(file), (c) => c.charCodeAt(0));
        const own = { files: p.editor.files, folder: p.editor.folder };
        try {
          core.openFolder([{ name: "panel.cfg", bytes }]);
          core.docOpen("panel.cfg", bytes, null);
          try {
            core.docEdit(edits, null);
          } catch (e) {
            return { error: e.message, edit: e.edit, file: btoa(String.fromCharCode(...core.docBytes())) };
          }
          return { file: btoa(String.fromCharCode(...core.docBytes())) };
        } finally {
          await p.openFiles(own.files, own.folder);
        }
      },
      file,
      edits,
    );
  }

  // The file after `orvane-panel` ran each command on a copy of the fixture.
  async function native_edit(commands) {
    const cfg = path.join(tmp, "panel.cfg");
    writeFileSync(cfg, fixture);
    for (const args of commands) await run(panel_program, [args[0], "--panel-cfg", cfg, ...args.slice(1)]);
    return readFileSync(cfg);
  }

  const cases = [
    { name: "no edit", edits: [], commands: [] },
    {
      name: "a gauge moved and widened",
      edits: [{ op: "place", window: null, key: "gauge00", x: 140, y: 300, w: 160 }],
      commands: [["place", "gauge00", "140,300,160"]],
    },
    {
      name: "a gauge added to the second window",
      edits: [{ op: "add", window: 1, module: "Orvane", gauge: "Clock", x: 5, y: 6 }],
      commands: [["add", "--window", "1", "Clock", "5,6"]],
    },
    {
      name: "a gauge removed, the numbers after it closing up",
      edits: [{ op: "remove", window: 0, key: "gauge00" }],
      commands: [["remove", "--window", "0", "gauge00"]],
    },
  ];
  for (const c of cases) {
    test(`${c.name}: the same bytes as orvane-panel`, async () => {
      const got = await page_edit(c.edits);
      assert.equal(got.error, undefined, got.error);
      const bytes = Buffer.from(got.file, "base64");
      assert.ok(bytes.equals(await native_edit(c.commands)), bytes.toString("latin1"));
      if (c.edits.length === 0) assert.ok(bytes.equals(fixture), "a save with no edit is the same bytes");
    });
  }

  test("files of every length cross to the writer and back byte for byte", async () => {
    for (const text of ["", "\n", "a\r\n", "[Window00]", "\xEF\xBB\xBF[Window00]\r\n", "\xE9\x80\xFF"]) {
      const bytes = Buffer.from(text, "latin1");
      const got = await page_edit([], bytes.toString("base64"));
      assert.equal(got.file, bytes.toString("base64"), JSON.stringify(text));
    }
  });

  test("a refused edit says why and leaves the file as it was", async () => {
    const refusals = [
      [[{ op: "place", key: "gauge00", x: 1, y: 2 }, { op: "place", key: "gauge07", x: 1, y: 2 }], 1, /has no gauge07/],
      [[{ op: "place", key: "gauge00", x: 1.5, y: 2 }], 0, /x must be a whole number/],
      [[{ op: "add", module: "Orvane", gauge: "Clock, 9", x: 1, y: 2 }], 0, /cannot stand on a gauge line/],
      [[{ op: "remove", key: "gauge00" }, { op: "rotate", key: "gauge00" }], 1, /no edit 'rotate'/],
      [[{ op: "move", key: "gauge00" }], 0, /^bad edit: key 'to' not found$/],
    ];
    for (const [edits, index, message] of refusals) {
      const got = await page_edit(edits);
      assert.equal(got.file, fixture.toString("base64"), "none of the step's edits is kept");
      assert.equal(got.edit, index);
      assert.match(got.error, message);
    }
  });
});

// What the inliner cannot follow stops the build with its reason, rather than leaving a
// statement that breaks the one file in the browser.
test("an import or export the inliner cannot follow stops the build", async () => {
  const cases = [
    ['import { a } from "./b.js"; // where a comes from', "an import that cannot be inlined is left"],
    ['import { a } from "./b.js"; export const c = a;', "an import that cannot be inlined is left"],
    ['const m = await import("./b.js");', "dynamic import() cannot be inlined"],
    ['export { a } from "./b.js";', "re-exports cannot be inlined"],
  ];
  const dir = path.join(tmp, "inliner");
  mkdirSync(dir, { recursive: true });
  writeFileSync(path.join(dir, "index.html"), '<script type="module" src="a.js"></script>\n');
  writeFileSync(path.join(dir, "b.js"), "export const a = 1;\n");
  for (const [code, reason] of cases) {
    writeFileSync(path.join(dir, "a.js"), `${code}\n`);
    const tool = path.join(import.meta.dirname, "../../web/tools/single_file.mjs");
    const failed = await run("node", [tool, path.join(dir, "index.html"), path.join(dir, "out.html")]).then(
      () => null,
      (e) => e,
    );
    assert.ok(failed, `${code}: built`);
    assert.equal(failed.code, 2, code);
    assert.match(failed.stderr, new RegExp(`a\\.js: ${reason.replace(/[()]/g, "\\$&")}`), code);
  }
});
