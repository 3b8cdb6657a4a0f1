// Orvane page tests: the panel editor in the page's single file (build/web/orvane-editor.html)
// opened from disk as file:// in headless Chromium. A designer's panel folder opened through
// the folder picker; the page's reading and problems against `orvane-panel eval --panel-cfg`
// on the same files; mouse drags, corner resizes, arrow keys and fields, each saved file
// against `orvane-panel place` on the original; added and deleted gauges against `add` and
// `remove`; a save with no edit; undo and redo. No page or console error in any test.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { promisify } from "node:util";
import { after, before, beforeEach, describe, test } from "node:test";
import { canvasPixels, compare, launch, native_text, out_dir, panel_program, readPng, root, undo_and_redo, watchErrors, web_dir } from "./harness.mjs";

const run = promisify(execFile);
const page_url = pathToFileURL(path.join(web_dir, "orvane-editor.html")).href;
const tmp = mkdtempSync(path.join(os.tmpdir(), "orvane-editor-"));
const folder = path.join(tmp, "Aircraft", "panel");

// A small 24-bit background, bottom-up, a grey panel with a black (see-through) band on top.
function bmp(width, height) {
  const row = Math.ceil((width * 3) / 4) * 4;
  const out = Buffer.alloc(54 + row * height);
  out.write("BM", 0, "latin1");
  out.writeUInt32LE(out.length, 2);
  out.writeUInt32LE(54, 10);
  out.writeUInt32LE(40, 14);
  out.writeInt32LE(width, 18);
  out.writeInt32LE(height, 22);
  out.writeUInt16LE(1, 26);
  out.writeUInt16LE(24, 28);
  out.writeUInt32LE(row * height, 34);
  for (let y = 0; y < height; ++y) {
    const top = height - 1 - y; // bottom-up
    for (let x = 0; x < width; ++x) out.fill(top < height / 8 ? 0 : 90, 54 + y * row + x * 3, 54 + y * row + x * 3 + 3);
  }
  return out;
}

// A designer's panel.cfg: CRLF, Windows-1252, comments after values, tabs, other modules'
// gauges, a misspelt gauge, one reaching outside its window, and a second window.
const fixture = Buffer.from(
  "// Tableau de bord \xE9t\xE9\r\n" +
    "[Window Titles]\r\n" +
    "Window00=Main\r\n" +
    "Window01=Radios\r\n" +
    "\r\n" +
    "[Window00]\r\n" +
    "file=Panel.bmp\r\n" +
    "size_mm=800,400\r\n" +
    "gauge00=Orvane!Airspeed,  100, 120, 200 // left\r\n" +
    "gauge01=Cessna!Clock,\t420,\t60,\t90\r\n" +
    "gauge02=Orvane!Altimeter, 420, 180, 180 ; right\r\n" +
    "gauge03=Orvane!Airspeeed, 10, 10, 60\r\n" +
    "gauge04=Orvane!Clock, 700, 300, 150\r\n" +
    "\r\n" +
    "[Window01]\r\n" +
    "size_mm=300,200\r\n" +
    "gauge00=Bendix!Radio, 0, 0, 200, 60\r\n" +
    "\r\n" +
    "[VCockpit01]\r\n" +
    "size_mm=512,512\r\n" +
    "pixel_size=512,512\r\n" +
    "texture=$Panel\r\n" +
    "gauge00=Orvane!Clock, 0, 0, 128\r\n",
  "latin1",
);

// A 255-colour background as paint programs save one: 8 bits a pixel, a palette of 255
// entries (index 0 black, see-through), rows padded to four bytes, bottom-up.
function bmp8(width, height) {
  const colours = 255;
  const row = Math.ceil(width / 4) * 4;
  const at = 54 + colours * 4;
  const out = Buffer.alloc(at + row * height);
  out.write("BM", 0, "latin1");
  out.writeUInt32LE(out.length, 2);
  out.writeUInt32LE(at, 10);
  out.writeUInt32LE(40, 14);
  out.writeInt32LE(width, 18);
  out.writeInt32LE(height, 22);
  out.writeUInt16LE(1, 26);
  out.writeUInt16LE(8, 28);
  out.writeUInt32LE(row * height, 34);
  out.writeUInt32LE(colours, 46);
  for (let i = 0; i < colours; ++i) out.writeUInt32LE(i === 0 ? 0 : ((i * 7) % 200 + 40) * 0x10000 + ((i * 3) % 180 + 50) * 0x100 + ((i * 5) % 160 + 60), 54 + i * 4);
  for (let y = 0; y < height; ++y) {
    const top = height - 1 - y;
    for (let x = 0; x < width; ++x) out[at + y * row + x] = top < height / 6 ? 0 : 1 + ((x >> 3) + (top >> 3)) % 254;
  }
  return out;
}

// A folder as an aircraft ships it: CRLF, Windows-1252, window titles, other makers' gauges
// beside Orvane's, a 255-colour background named in another case, comments and tabs.
const real_style = {
  "panel.cfg": Buffer.from(
    "// Cessna 172 \xAB Skyhawk \xBB \x96 panneau \xE9t\xE9\r\n" +
      "[Window Titles]\r\n" +
      "Window00=Main Panel\r\n" +
      "Window01=Radio Stack\r\n" +
      "\r\n" +
      "[VIEWS]\r\n" +
      "VIEW_FORWARD_WINDOWS=MAIN_PANEL\r\n" +
      "\r\n" +
      "[Window00]\r\n" +
      "file=c172_Main.BMP\r\n" +
      "size_mm=640,480\r\n" +
      "position=7\r\n" +
      "visible=1\r\n" +
      "ident=MAIN_PANEL\r\n" +
      "gauge00=Cessna172!Tachometer,  20, 300, 120, 120\r\n" +
      "gauge01=Orvane!Airspeed,\t150,\t40,\t150 // replaces SimIcons!Airspeed\r\n" +
      "gauge02=Orvane!Altimeter, 320, 34, 160\r\n" +
      "gauge03=Bendix_KX155!KX155 Nav-Comm 1, 300, 300, 300, 80\r\n" +
      "gauge04=Orvane!Clock, 20, 40\r\n" +
      "gauge05=Orvane!Vertical Speed, 500, 200, 130 ; \xE0 droite\r\n" +
      "\r\n" +
      "[Window01]\r\n" +
      "size_mm=300,200\r\n" +
      "gauge00=Bendix_KX155!KX155 Nav-Comm 2, 0, 0, 300, 80\r\n",
    "latin1",
  ),
  "c172_main.bmp": bmp8(320, 240),
};

let browser;
let page;
const errors = [];
// The page's dialogs as they came ({type, message}), and whether the next ones are accepted.
const dialogs = [];
let accept_dialogs = true;

// The page opened afresh with the fixture folder picked in its folder picker.
async function open_fixture() {
  await page.goto(`${page_url}?scale=1`, { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 30000 });
  const picker = await page.$("#folder");
  await picker.uploadFile(folder);
  // The example panel's folder is also called panel: the fixture is known by its background.
  await page.waitForFunction(() => window.orvanePage.editor.files.some((f) => f.name === "Panel.bmp") || undefined, {
    timeout: 10000,
  });
  // Saves go to a dialog of the test's own: what was written is kept on the page.
  await page.evaluate(() => {
    window.savedFiles = [];
    window.showSaveFilePicker = async (options) => ({
      createWritable: async () => {
        const parts = [];
        return {
          write: async (data) => parts.push(new Uint8Array(data)),
          close: async () => window.savedFiles.push({ name: options.suggestedName, parts }),
        };
      },
    });
  });
}

// Clicks Save; the bytes written.
async function saved() {
  await page.click("#save");
  await page.waitForFunction(() => window.savedFiles.length > 0 || undefined);
  const got = await page.evaluate(() => {
    const f = window.savedFiles.shift();
    const all = f.parts.flatMap((p) => [...p]);
    return { name: f.name, bytes: all };
  });
  assert.equal(got.name, "panel.cfg");
  return Buffer.from(got.bytes);
}

// The fixture after `orvane-panel` ran each command on a copy of it.
async function native_edit(commands) {
  const cfg = path.join(tmp, "native.cfg");
  writeFileSync(cfg, fixture);
  for (const args of commands) await run(panel_program, [args[0], "--panel-cfg", cfg, ...args.slice(1)]);
  return readFileSync(cfg);
}

// The lines of `a` that differ from `b`'s (both split at CRLF), by index.
function differing_lines(a, b) {
  const x = a.toString("latin1").split("\r\n");
  const y = b.toString("latin1").split("\r\n");
  const out = [];
  for (let i = 0; i < Math.max(x.length, y.length); ++i) if (x[i] !== y[i]) out.push(i);
  return out;
}

// The one block of lines where `a` differs from `b` (both split at CRLF): its first line, and
// how many lines of `b` it replaces with how many of `a`.
function block_diff(a, b) {
  const x = a.toString("latin1").split("\r\n");
  const y = b.toString("latin1").split("\r\n");
  let head = 0;
  while (head < x.length && head < y.length && x[head] === y[head]) ++head;
  let tail = 0;
  while (tail < x.length - head && tail < y.length - head && x[x.length - 1 - tail] === y[y.length - 1 - tail]) ++tail;
  return [head, y.length - head - tail, x.length - head - tail];
}

// A window setting typed or picked in the window's row, as the designer changes it.
async function set_window_field(id, value) {
  await page.evaluate(
    (id, value) => {
      const box = document.getElementById(id);
      if (box.type === "checkbox") box.checked = value;
      else box.value = value;
      box.dispatchEvent(new Event("change"));
      box.blur();
    },
    id,
    value,
  );
}

// Gauges clicked with Shift (or `key`) held: each joins the selection.
async function shift_click(keys, key = "Shift") {
  await page.evaluate(() => globalThis.orvanePage.editor.select(null));
  await page.keyboard.down(key);
  for (const k of keys) {
    const b = await gauge_box(k);
    await page.mouse.click(b.x + 5, b.y + 5);
  }
  await page.keyboard.up(key);
}

// Where gauge `key` stands on the page: its rectangle in page pixels.
async function gauge_box(key) {
  return page.evaluate((key) => {
    const r = window.orvanePage.layoutRect(key);
    const box = document.getElementById("panel").getBoundingClientRect();
    return { x: box.left + r.x, y: box.top + r.y, w: r.w, h: r.h, k: r.k };
  }, key);
}

async function drag(from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 5; ++i) await page.mouse.move(from.x + ((to.x - from.x) * i) / 5, from.y + ((to.y - from.y) * i) / 5);
  await page.mouse.up();
}

before(async () => {
  mkdirSync(folder, { recursive: true });
  mkdirSync(out_dir, { recursive: true });
  writeFileSync(path.join(folder, "panel.cfg"), fixture);
  writeFileSync(path.join(folder, "Panel.bmp"), bmp(80, 40));
  browser = await launch();
  page = await browser.newPage();
  watchErrors(page, errors);
  page.on("dialog", async (d) => {
    dialogs.push({ type: d.type(), message: d.message() });
    await (accept_dialogs ? d.accept() : d.dismiss());
  });
});

after(async () => {
  await browser?.close();
  rmSync(tmp, { recursive: true, force: true });
  assert.deepEqual(errors, [], "the page logged errors");
});

describe("every folder opens live", () => {
  // As the page's gauges are held to the native host's (page.test.mjs).
  const tolerance = { threshold: 8, max_share: 0.002, largest: 72 };
  const folders = [
    { name: "a copy of the release's example panel", files: () => Object.fromEntries(["panel.cfg", "Orvane_Panel.bmp"].map((n) => [n, readFileSync(path.join(root, "examples/panel", n))])) },
    { name: "an aircraft's folder with other makers' gauges and a 255-colour background", files: () => real_style },
    {
      name: "a folder of virtual-cockpit pages alone",
      files: () => ({
        "panel.cfg": Buffer.from("[VCockpit01]\r\nsize_mm=512,512\r\npixel_size=512,512\r\ntexture=$VC01\r\ngauge00=Orvane!Clock, 0, 0, 128\r\ngauge01=Maker!Thing, 200, 200, 100, 50\r\n\r\n[VCockpit02]\r\npixel_size=256,256\r\ntexture=$VC02\r\ngauge00=Orvane!Airspeed, 10, 10, 200\r\n", "latin1"),
      }),
    },
    {
      name: "a window of 1,210 gauge lines, whose still boxes are drawn once",
      files: () => {
        let text = "[Window00]\r\nsize_mm=1200,900\r\n";
        for (let i = 0; i < 1200; ++i) text += `gauge${String(i).padStart(2, "0")}=Maker!B${i}, ${(i % 40) * 30}, ${Math.floor(i / 40) * 20}, 28, 18\r\n`;
        for (let i = 0; i < 10; ++i) text += `gauge${1200 + i}=Orvane!${i % 2 ? "Clock" : "Airspeed"}, ${i * 115}, 640, 110\r\n`;
        return { "panel.cfg": Buffer.from(text, "latin1") };
      },
    },
    {
      name: "a window with no background filled with its background_color",
      files: () => ({
        "panel.cfg": Buffer.from("[Window00]\r\nsize_mm=400,300\r\nbackground_color=200, 101,3\r\ngauge00=Orvane!Clock, 20, 20, 150\r\ngauge01=Maker!Box, 200, 150, 120, 60\r\n", "latin1"),
      }),
    },
    {
      name: "a window with a background, whose background_color changes nothing",
      files: () => ({
        "panel.cfg": Buffer.from("[Window00]\r\nfile=bg.bmp\r\nsize_mm=400,300\r\nbackground_color=10,200,30\r\ngauge00=Orvane!Airspeed, 200, 20, 150\r\n", "latin1"),
        "bg.bmp": bmp(40, 30),
      }),
    },
    {
      name: "a gauge far taller than its window",
      files: () => ({
        "panel.cfg": Buffer.from("[Window00]\r\nsize_mm=400,300\r\ngauge00=Orvane!Clock, 20, -400000, 150, 1000000\r\ngauge01=Orvane!Airspeed, 200, 20, 150\r\n", "latin1"),
        "bg.bmp": bmp(40, 30),
      }),
    },
  ];
  for (const f of folders) {
    test(`${f.name}: the canvas right after opening is orvane-panel render's`, async () => {
      const dir = path.join(tmp, `live-${folders.indexOf(f)}`, "panel");
      mkdirSync(dir, { recursive: true });
      for (const [name, bytes] of Object.entries(f.files())) writeFileSync(path.join(dir, name), bytes);
      await page.goto(`${page_url}?scale=1`, { waitUntil: "load" });
      await page.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 30000 });
      // Values the instruments show, the grid (an editing aid the simulator does not draw) off.
      await page.evaluate(() => {
        const p = globalThis.orvanePage;
        p.setValue("airspeed", 95);
        p.setValue("altitude", 3500);
        p.setValue("vertical_speed", 500);
        document.getElementById("snap").click();
      });
      await (await page.$("#folder")).uploadFile(dir);
      await page.waitForFunction(
        (n) => {
          const e = globalThis.orvanePage.editor;
          const backgrounds = globalThis.orvanePage.layoutCanvas.backgrounds;
          const bg = e.view && backgrounds.size > 0 ? [...backgrounds.values()][0] : null;
          return (e.files.length === n && ((typeof bg === "object" && bg !== null) || !e.view.window.background)) || undefined;
        },
        { timeout: 10000 },
        Object.keys(f.files()).length,
      );
      const got = await page.evaluate(async () => {
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
        const p = globalThis.orvanePage;
        const boxes = p.editor.view.gauges.filter((g) => g.drawn !== "gauge").map((g) => g.rect);
        return { words: p.core.words(p.state, { panel: true }).slice(1), status: document.getElementById("status").textContent, boxes };
      });
      assert.match(got.status, /^Opened panel\/panel\.cfg$/);
      const png = path.join(tmp, "live.png");
      await run(panel_program, ["render", "--panel-cfg", path.join(dir, "panel.cfg"), ...got.words, "--scale", "1", "-o", png]);
      const expected = readPng(readFileSync(png));
      const pixels = await canvasPixels(page);
      // Other makers' labels are text in each one's own font: inside their boxes' outlines,
      // and across the band of the label, which may run over the outline, the native
      // picture's pixels stand for the page's.
      const take = (x0, y0, x1, y1) => {
        for (let py = Math.max(0, y0); py < Math.min(pixels.height, y1); ++py)
          for (let px = Math.max(0, x0); px < Math.min(pixels.width, x1); ++px) {
            const i = (py * pixels.width + px) * 4;
            pixels.rgba.set(expected.rgba.subarray(i, i + 4), i);
          }
      };
      for (const [x, y, w, h] of got.boxes) {
        take(x + 2, y + 2, x + w - 2, y + h - 2);
        take(x, Math.floor(y + h / 2) - 9, x + w, Math.ceil(y + h / 2) + 9);
      }
      const c = compare(pixels, expected, tolerance.threshold);
      assert.ok(c.differing <= tolerance.max_share * c.pixels, `${c.differing} of ${c.pixels} pixels differ`);
      assert.ok(c.largest <= tolerance.largest, `largest difference ${c.largest}`);
    });
  }
});

describe("a panel folder opened from disk", () => {
  beforeEach(open_fixture);

  test("the page reads it as orvane-panel eval --panel-cfg does, problems and all", async () => {
    for (const window of [0, 1]) {
      const got = await page.evaluate(async (window) => {
        const p = globalThis.orvanePage;
        p.editor.showWindow(window);
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
        const words = p.core.words(p.state, { panel: true }).slice(1);
        const problems = [...document.querySelectorAll("#problems li")].map((li) => li.querySelector("button").textContent);
        const tabs = [...document.querySelectorAll("#windows button")].map((b) => [b.textContent, b.getAttribute("aria-selected")]);
        const pages = [...document.querySelectorAll("#vcockpits li")].map((li) => li.textContent);
        return { view: p.editor.view, words, problems, tabs, pages };
      }, window);
      const cfg = path.join(folder, "panel.cfg");
      let stdout = "";
      let stderr = "";
      try {
        ({ stdout, stderr } = await run(panel_program, ["eval", "--panel-cfg", cfg, "--window", String(window), ...got.words], { maxBuffer: 1 << 26 }));
      } catch (e) {
        ({ stdout, stderr } = e); // a problem makes the status 1
      }
      const expected = JSON.parse(stdout);
      // The page's reading carries no placements: it draws its gauges from its own frame
      // (held to the native render in "every folder opens live"), and the window's panel
      // lights are the page's switch.
      for (const g of expected.gauges) if (g.elements) g.elements = [];
      expected.window.lights = got.view.window.lights;
      // The files are named as each one keeps its copy of the folder.
      const inside = (name) => (name ? path.basename(name) : name);
      for (const doc of [got.view, expected]) {
        doc.window.background = inside(doc.window.background);
        for (const p of doc.problems) p.file = inside(p.file);
      }
      assert.deepStrictEqual(got.view, expected, `window ${window}`);
      const native_lines = stderr
        .split("\n")
        .filter(Boolean)
        .map((l) => l.replaceAll(`${folder}/`, ""));
      assert.deepEqual(got.problems, native_lines, `window ${window}`);
      assert.deepEqual(got.tabs, [
        ["Window00 Main", String(window === 0)],
        ["Window01 Radios", String(window === 1)],
        ["VCockpit01 $Panel", "false"],
      ]);
      assert.deepEqual(got.pages, ["[VCockpit01] texture=$Panel: 1 gauge line"]);
      if (window === 0) assert.ok(got.problems.some((p) => p.startsWith("panel.cfg:12:")), `the misspelt gauge is named: ${got.problems}`);
    }
  });

  test("a folder's files dropped on the page open as the picker opens them", async () => {
    const files = ["panel.cfg", "Panel.bmp"].map((name) => ({ name, data: readFileSync(path.join(folder, name)).toString("base64") }));
    const got = await page.evaluate(async (files) => {
      const p = globalThis.orvanePage;
      p.editor.showWindow(1); // the drop opens the file afresh at its first window
      const drop = new DataTransfer();
      for (const f of files) drop.items.add(new File([Uint8Array.from(atob(f.data), (c) => c.charCodeAt(0))], f.name));
      document.getElementById("view-box").dispatchEvent(new DragEvent("drop", { dataTransfer: drop, bubbles: true, cancelable: true }));
      await new Promise((resolve) => {
        const wait = () => (p.editor.folder === "dropped files" ? resolve() : setTimeout(wait, 20));
        wait();
      });
      return { window: p.editor.view.window.number, gauges: p.editor.view.gauges.map((g) => g.key), background: p.editor.view.window.background };
    }, files);
    assert.deepEqual(got, {
      window: 0,
      gauges: ["gauge00", "gauge01", "gauge02", "gauge03", "gauge04"],
      background: "/designer/aircraft/panel/Panel.bmp",
    });
  });

  test("the status line tells the current state: a refusal goes with the next good action", async () => {
    const got = await page.evaluate(async () => {
      const status = () => document.getElementById("status").textContent;
      const grid = document.getElementById("grid");
      grid.value = "0";
      grid.dispatchEvent(new Event("change"));
      const refused = status();
      document.querySelectorAll("#windows button")[1].click();
      const after_tab = status();
      grid.value = "0";
      grid.dispatchEvent(new Event("change"));
      document.getElementById("undo").disabled = false;
      document.getElementById("undo").click(); // nothing to undo: still a good action
      return { refused, after_tab, after_undo: status() };
    });
    assert.match(got.refused, /^Refused: the grid takes a whole number of pixels 1 to 500/);
    assert.equal(got.after_tab, "");
    assert.equal(got.after_undo, "");
  });

  test("a problem clicked selects its gauge", async () => {
    const got = await page.evaluate(() => {
      const b = [...document.querySelectorAll("#problems button")].find((x) => x.textContent.startsWith("panel.cfg:12:"));
      b.click();
      return { selected: globalThis.orvanePage.editor.selected, fields: document.getElementById("sel-name").textContent };
    });
    assert.equal(got.selected, "gauge03");
    assert.match(got.fields, /gauge03: Orvane!Airspeeed/);
  });

  test("a save with no edit is the file byte for byte", async () => {
    assert.ok((await saved()).equals(fixture));
  });

  test("without a save dialog the file is downloaded, the same bytes under its own name", async () => {
    const got = await page.evaluate(async () => {
      delete window.showSaveFilePicker;
      let taken = null;
      const click = HTMLAnchorElement.prototype.click;
      HTMLAnchorElement.prototype.click = function () {
        taken = { name: this.download, href: this.href };
      };
      try {
        await globalThis.orvanePage.save();
      } finally {
        HTMLAnchorElement.prototype.click = click;
      }
      const bytes = new Uint8Array(await (await fetch(taken.href)).arrayBuffer());
      return { name: taken.name, bytes: [...bytes] };
    });
    assert.equal(got.name, "panel.cfg");
    assert.ok(Buffer.from(got.bytes).equals(fixture));
  });
});

describe("edits, each saved as the writer writes it", () => {
  beforeEach(open_fixture);

  // Each: what the designer does on the page (k: CSS pixels a panel unit), the line it
  // changes (from 0), the orvane-panel command that makes the same file from the original,
  // and the edits it takes (undone one by one).
  const cases = [
    {
      name: "a drag of this module's gauge, the grid off",
      snap: false,
      act: async () => {
        const b = await gauge_box("gauge00");
        await drag({ x: b.x + 50, y: b.y + 50 }, { x: b.x + 50 + 37 * b.k, y: b.y + 50 - 12 * b.k });
      },
      line: 8,
      command: ["place", "gauge00", "137,108"],
    },
    {
      name: "a drag of another module's box onto the grid",
      snap: true,
      act: async () => {
        const b = await gauge_box("gauge01");
        await drag({ x: b.x + 20, y: b.y + 20 }, { x: b.x + 20 + 23 * b.k, y: b.y + 20 + 14 * b.k });
      },
      line: 9,
      command: ["place", "gauge01", "440,70"],
    },
    {
      name: "a corner dragged: the width, the height following it",
      snap: false,
      act: async () => {
        await page.evaluate(() => globalThis.orvanePage.editor.select("gauge02"));
        const b = await gauge_box("gauge02");
        await drag({ x: b.x + b.w, y: b.y + b.h }, { x: b.x + b.w + 40 * b.k, y: b.y + b.h + 3 * b.k });
      },
      line: 10,
      command: ["place", "gauge02", "420,180,220"],
    },
    {
      name: "the top-left corner of a box whose line gives both sizes",
      snap: false,
      window: 1,
      act: async () => {
        await page.evaluate(() => globalThis.orvanePage.editor.select("gauge00"));
        const b = await gauge_box("gauge00");
        // Taken just inside the corner, which stands at the canvas's own corner.
        await drag({ x: b.x + 2, y: b.y + 2 }, { x: b.x + 2 + 10 * b.k, y: b.y + 2 + 5 * b.k });
      },
      line: 16,
      command: ["place", "--window", "1", "gauge00", "10,5,190,55"],
    },
    {
      name: "a gauge of a virtual cockpit's page, moved as a window's",
      snap: false,
      window: "vc01",
      act: async () => {
        await page.evaluate(() => globalThis.orvanePage.editor.select("gauge00"));
        const b = await gauge_box("gauge00");
        await drag({ x: b.x + 30, y: b.y + 30 }, { x: b.x + 30 + 40 * b.k, y: b.y + 30 + 25 * b.k });
      },
      line: 22,
      command: ["place", "--window", "vc01", "gauge00", "40,25"],
    },
    {
      name: "arrow keys: one pixel, and ten with Shift",
      snap: true,
      act: async () => {
        await page.evaluate(() => globalThis.orvanePage.editor.select("gauge04"));
        await page.keyboard.press("ArrowLeft");
        await page.keyboard.down("Shift");
        await page.keyboard.press("ArrowUp");
        await page.keyboard.press("ArrowUp");
        await page.keyboard.up("Shift");
      },
      line: 12,
      command: ["place", "gauge04", "699,280"],
      steps: 3,
    },
    {
      name: "the fields: a height given, then a new x",
      snap: true,
      act: async () => {
        await page.evaluate(() => globalThis.orvanePage.editor.select("gauge00"));
        for (const [field, text] of [
          ["#sel-h", "150"],
          ["#sel-x", "90"],
        ]) {
          await page.click(field, { clickCount: 3 });
          await page.keyboard.type(text);
          await page.keyboard.press("Enter");
          await page.evaluate((f) => document.querySelector(f).blur(), field);
        }
      },
      line: 8,
      command: ["place", "gauge00", "90,120,200,150"],
      steps: 2,
    },
  ];
  // Each: what the designer does in the window's row or the selection's, the block of lines
  // it changes ([first, lines replaced, lines put there], or null where the numbers of later
  // sections close up), and the orvane-panel command that makes the same file.
  const window_cases = [
    { name: "the window's size typed", act: () => set_window_field("win-size_mm", "820,410"), block: [7, 1, 1], command: ["window", "--window", "0", "size_mm=820,410"] },
    { name: "a width alone typed as its size", act: () => set_window_field("win-size_mm", "820"), block: [7, 1, 1], command: ["window", "--window", "0", "size_mm=820"] },
    { name: "the window's title", act: () => set_window_field("win-title", "Main Panel"), block: [2, 1, 1], command: ["window", "--window", "0", "title=Main Panel"] },
    { name: "a position the section did not give", act: () => set_window_field("win-position", "4"), block: [8, 0, 1], command: ["window", "--window", "0", "position=4"] },
    { name: "the window hidden", act: () => set_window_field("win-visible", false), block: [8, 0, 1], command: ["window", "--window", "0", "visible=0"] },
    { name: "the background taken off", act: () => set_window_field("win-file", ""), block: [6, 1, 0], command: ["window", "--window", "0", "file="] },
    { name: "an ident given", act: () => set_window_field("win-ident", "MAIN_PANEL"), block: [8, 0, 1], command: ["window", "--window", "0", "ident=MAIN_PANEL"] },
    { name: "a virtual cockpit's texture", window: "vc01", act: () => set_window_field("win-texture", "$VC_Main"), block: [21, 1, 1], command: ["window", "--window", "vc01", "texture=$VC_Main"] },
    { name: "a window added after the last", act: () => page.click("#win-add"), block: null, command: ["add-window", "New window", "size_mm=800,400"] },
    { name: "a window removed, the later ones closing up", window: 1, act: () => page.click("#win-remove"), block: null, command: ["remove-window", "--window", "1"] },
    {
      name: "another maker's gauge replaced with this module's, its box kept",
      act: async () => {
        await page.evaluate(() => globalThis.orvanePage.editor.select("gauge01"));
        await set_window_field("sel-replace", "Clock");
      },
      block: [9, 1, 1],
      command: ["replace", "--window", "0", "gauge01", "Orvane!Clock"],
    },
    {
      name: "a misspelt gauge fixed from its problem in one click",
      act: () => page.evaluate(() => [...document.querySelectorAll("#problems button.fix")].find((b) => b.textContent === "Make it Airspeed").click()),
      block: [11, 1, 1],
      command: ["replace", "--window", "0", "gauge03", "Orvane!Airspeed"],
    },
    {
      name: "a gauge's parameter",
      window: 1,
      act: async () => {
        await page.evaluate(() => globalThis.orvanePage.editor.select("gauge00"));
        await set_window_field("sel-param", "2");
      },
      block: [16, 1, 1],
      command: ["parameter", "--window", "1", "gauge00", "2"],
    },
    {
      name: "Adopt Orvane, every swap offered taken",
      act: async () => {
        await page.click("#win-adopt");
        await page.waitForSelector("#adopt-dialog[open]");
        await page.click("#adopt-apply");
      },
      block: [9, 3, 3],
      command: ["adopt", "--window", "0", "all"],
    },
    {
      name: "Adopt Orvane, one swap left untaken",
      act: async () => {
        await page.click("#win-adopt");
        await page.waitForSelector("#adopt-dialog[open]");
        await page.evaluate(() => (document.querySelector('#adopt-list input[value="gauge03"]').checked = false));
        await page.click("#adopt-apply");
      },
      block: [9, 1, 1],
      command: ["adopt", "--window", "0", "gauge01"],
    },
    {
      name: "two gauges shift-clicked, aligned left",
      act: async () => {
        await shift_click(["gauge00", "gauge02"]);
        await page.click("#align-left");
      },
      block: [10, 1, 1],
      command: ["align", "--window", "0", "left", "gauge00", "gauge02"],
    },
    {
      name: "three gauges ctrl-clicked, spread across",
      act: async () => {
        await shift_click(["gauge00", "gauge02", "gauge04"], "Control");
        await page.click("#distribute-across");
      },
      block: [10, 1, 1],
      command: ["distribute", "--window", "0", "across", "gauge00", "gauge02", "gauge04"],
    },
    {
      name: "a rubber band over three gauges, their tops aligned",
      act: async () => {
        const box = await page.evaluate(() => {
          const b = document.getElementById("panel").getBoundingClientRect();
          return { x: b.left, y: b.top, k: globalThis.orvanePage.layoutRect("gauge00").k };
        });
        await drag({ x: box.x + 90 * box.k, y: box.y + 390 * box.k }, { x: box.x + 530 * box.k, y: box.y + 100 * box.k });
        await page.click("#align-top");
      },
      block: [8, 3, 3],
      command: ["align", "--window", "0", "top", "gauge00", "gauge01", "gauge02"],
    },
    {
      name: "two gauges dragged together",
      act: async () => {
        await shift_click(["gauge00", "gauge02"]);
        const b = await gauge_box("gauge00");
        await drag({ x: b.x + 50, y: b.y + 50 }, { x: b.x + 50 + 30 * b.k, y: b.y + 50 + 20 * b.k });
      },
      block: [8, 3, 3],
      command: ["shift", "--window", "0", "30,20", "gauge00", "gauge02"],
    },
    {
      name: "a gauge duplicated a grid step off",
      act: async () => {
        await page.evaluate(() => globalThis.orvanePage.editor.select("gauge00"));
        await page.click("#sel-duplicate");
      },
      block: [13, 0, 1],
      command: ["duplicate", "--window", "0", "10,10", "gauge00"],
    },
    {
      name: "a gauge dragged onto another's edge rather than the grid",
      act: async () => {
        await set_window_field("grid", "7");
        const b = await gauge_box("gauge03");
        await drag({ x: b.x + 20, y: b.y + 20 }, { x: b.x + 20 + 88 * b.k, y: b.y + 20 });
      },
      block: [11, 1, 1],
      command: ["place", "--window", "0", "gauge03", "100,7"],
    },
    {
      name: "a gauge moved to another window",
      act: async () => {
        await page.evaluate(() => globalThis.orvanePage.editor.select("gauge01"));
        await set_window_field("sel-move", "1");
      },
      block: null,
      command: ["move", "--window", "0", "--to", "1", "gauge01"],
    },
  ];
  for (const c of window_cases) {
    test(`${c.name}: as orvane-panel ${c.command[0]} writes it; undo and redo`, async () => {
      await page.evaluate(() => document.getElementById("snap").checked || document.getElementById("snap").click());
      if (c.window !== undefined) await page.evaluate((w) => globalThis.orvanePage.editor.showWindow(w), c.window);
      await c.act();
      const bytes = await saved();
      const expected = await native_edit([c.command]);
      assert.ok(bytes.equals(expected), `${bytes.toString("latin1")}\nexpected\n${expected.toString("latin1")}`);
      if (c.block) assert.deepEqual(block_diff(bytes, fixture), c.block);
      await page.click("#undo");
      assert.ok((await saved()).equals(fixture), "undone, the file is as it was");
      await page.click("#redo");
      assert.ok((await saved()).equals(expected), "redone, the edit is back");
    });
  }

  for (const c of cases) {
    test(`${c.name}: that line only, with the numbers it gives; undo and redo`, async () => {
      await page.evaluate(
        (snap, window) => {
          const p = globalThis.orvanePage;
          if (document.getElementById("snap").checked !== snap) document.getElementById("snap").click();
          if (window !== undefined) p.editor.showWindow(window);
          p.render();
        },
        c.snap,
        c.window,
      );
      await c.act();
      const bytes = await saved();
      const expected = await native_edit([c.command]);
      assert.deepEqual(differing_lines(bytes, fixture), [c.line], bytes.toString("latin1"));
      assert.ok(bytes.equals(expected), `${bytes.toString("latin1")}\nexpected\n${expected.toString("latin1")}`);
      await undo_and_redo(page, saved, fixture, expected, c.steps);
    });
  }

  test("the file shows as edited until it is saved, and as saved when undone back to it; redo of an add selects the gauge added", async () => {
    const name = () => page.evaluate(() => document.getElementById("folder-name").textContent);
    assert.equal(await name(), "panel/panel.cfg");
    await page.select("#palette", "Clock");
    await page.click("#add");
    assert.equal(await name(), "panel/panel.cfg (edited)");
    await saved();
    assert.equal(await name(), "panel/panel.cfg", "saved");
    await page.evaluate(() => globalThis.orvanePage.editor.select("gauge00"));
    await page.click("#undo");
    assert.equal(await name(), "panel/panel.cfg (edited)", "the add undone: not the file saved");
    await page.click("#redo");
    assert.equal(await name(), "panel/panel.cfg", "redone: the file saved again");
    assert.equal(await page.evaluate(() => globalThis.orvanePage.editor.selected), "gauge05");
  });

  test("a gauge added from the palette takes the next free number; one deleted closes the gap", async () => {
    await page.select("#palette", "Fuel Flow");
    await page.click("#add");
    const added = await page.evaluate(() => {
      const e = globalThis.orvanePage.editor;
      return { key: e.selected, line: e.line(e.selected) };
    });
    assert.equal(added.key, "gauge05");
    const after_add = await saved();
    assert.ok(after_add.equals(await native_edit([["add", "Fuel Flow", `${added.line.x},${added.line.y}`]])));
    // Deleted by its key: the simulator stops at a gap, so gauge02 on move down.
    await page.evaluate(() => globalThis.orvanePage.editor.select("gauge01"));
    await page.keyboard.press("Delete");
    const after_delete = await saved();
    const expected = await native_edit([
      ["add", "Fuel Flow", `${added.line.x},${added.line.y}`],
      ["remove", "gauge01"],
    ]);
    assert.ok(after_delete.equals(expected), after_delete.toString("latin1"));
    const keys = after_delete
      .toString("latin1")
      .split("\r\n")
      .slice(0, 14)
      .filter((l) => l.startsWith("gauge"))
      .map((l) => l.slice(0, 7));
    assert.deepEqual(keys, ["gauge00", "gauge01", "gauge02", "gauge03", "gauge04"]);
  });
});

describe("one history, in the module", () => {
  beforeEach(open_fixture);

  test("undo gives back the selection from before the step, redo the one it left", async () => {
    const got = await page.evaluate(() => {
      const e = globalThis.orvanePage.editor;
      const picked = () => ({ key: e.selected, keys: [...e.selection].sort(), undos: e.undos, redos: e.redos });
      const out = {};
      e.select("gauge00");
      e.toggle("gauge02");
      e.arrange({ op: "shift", dx: 4, dy: 0 });
      out.edited = picked();
      e.select("gauge01");
      out.undone = [e.undo(), picked()];
      e.select("gauge01");
      out.redone = [e.redo(), picked()];
      out.no_redo = [e.redo(), picked()];
      return out;
    });
    assert.deepEqual(got.edited, { key: "gauge02", keys: ["gauge00", "gauge02"], undos: 1, redos: 0 });
    assert.deepEqual(got.undone, [true, { key: "gauge02", keys: ["gauge00", "gauge02"], undos: 0, redos: 1 }]);
    assert.deepEqual(got.redone, [true, { key: "gauge02", keys: ["gauge00", "gauge02"], undos: 1, redos: 0 }]);
    assert.deepEqual(got.no_redo, [false, { key: "gauge02", keys: ["gauge00", "gauge02"], undos: 1, redos: 0 }]);
  });

  test("an edit that changes nothing makes no step, and a refused one leaves the history as it was", async () => {
    const got = await page.evaluate(() => {
      const e = globalThis.orvanePage.editor;
      e.place("gauge00", { x: 3 });
      const line = e.line("gauge00");
      e.place("gauge00", { x: line.x });
      const same = e.undos;
      let refused = null;
      try {
        e.place("gauge77", { x: 1 });
      } catch (error) {
        refused = error.message;
      }
      return { same, after: e.undos, redos: e.redos, refused };
    });
    assert.deepEqual({ ...got, refused: undefined }, { same: 1, after: 1, redos: 0, refused: undefined });
    assert.match(got.refused, /gauge77/);
  });
});

describe("an edit answered with what it changed", () => {
  beforeEach(open_fixture);

  // Each step as the page makes it, and whether the module answers it with only what changed
  // (the same window shown) or with the whole reading.
  const steps = [
    ["place", true, (e) => e.place("gauge00", { x: 5, y: 6, w: 200, h: 210 })],
    ["a height left out", true, (e) => e.place("gauge02", { w: 50, h: null })],
    ["add", true, (e) => e.add("Clock", { x: 10, y: 20 })],
    ["remove, the keys after it renumbered", true, (e) => e.remove("gauge01")],
    ["parameter", true, (e) => e.apply([{ op: "parameter", window: e.window, key: "gauge00", text: "1" }])],
    ["duplicate", true, (e) => e.apply([{ op: "duplicate", window: e.window, keys: ["gauge00", "gauge02"], dx: 10, dy: 10 }])],
    ["window setting", true, (e) => e.apply([{ op: "window", window: e.window, setting: "size_mm", value: "900,500" }])],
    ["moved to another window", true, (e) => e.apply([{ op: "move", window: e.window, key: "gauge00", to: 1 }], () => null)],
    ["window added", true, (e) => e.apply([{ op: "add-window", title: "New window", settings: [{ key: "size_mm", value: "200,100" }] }])],
    ["undo", true, (e) => e.undo()],
    ["undo", true, (e) => e.undo()],
    ["undo", true, (e) => e.undo()],
    ["redo", true, (e) => e.redo()],
    ["another window shown", false, (e) => e.showWindow(1)],
    ["place there", true, (e) => e.place("gauge00", { x: 1, y: 2 })],
    ["undo there", true, (e) => e.undo()],
  ];

  test("the reading patched after each edit, undo and redo is the whole reading of the same text", async () => {
    for (const [name, patch, act] of steps) {
      const got = await page.evaluate(
        (source) => {
          const e = globalThis.orvanePage.editor;
          const core = globalThis.orvanePage.core;
          const kinds = [];
          for (const call of ["docEdit", "docUndo", "docRedo", "docView"]) {
            const own = core[call];
            core[call] = (...args) => {
              const a = own.apply(core, args);
              kinds.push(a.patch ? "patch" : "page");
              return a;
            };
          }
          try {
            (0, eval)(`(${source})`)(e);
          } finally {
            for (const call of ["docEdit", "docUndo", "docRedo", "docView"]) delete core[call];
          }
          const whole = core.docView(e.window).page;
          const by_key = whole.view.gauges.every((g) => JSON.stringify(e.gauge(g.key)) === JSON.stringify(g)) && e.by_key.size === whole.view.gauges.length;
          const lines_by_key = whole.lines.every((l) => JSON.stringify(e.line(l.key)) === JSON.stringify(l)) && e.lines_by_key.size === whole.lines.length;
          return { kinds, held: e.doc, whole, by_key, lines_by_key };
        },
        act.toString(),
      );
      assert.deepEqual(got.kinds, [patch ? "patch" : "page"], name);
      assert.deepEqual(got.held, got.whole, name);
      assert.ok(got.by_key && got.lines_by_key, `${name}: the gauges and lines by key`);
    }
  });

  test("a window that repeats a key: the reading patched is the whole reading", async () => {
    const text = "[Window00]\r\nsize_mm=400,300\r\ngauge00=Orvane!Clock, 0, 0, 100\r\ngauge01=Orvane!Clock, 100, 0, 100\r\ngauge01=Other!Box, 200, 0, 50, 50\r\n";
    await pick(folder_of("Repeated", { "panel.cfg": Buffer.from(text, "latin1") }));
    const got = await page.evaluate(() => {
      const e = globalThis.orvanePage.editor;
      const core = globalThis.orvanePage.core;
      const answer = core.docEdit([{ op: "place", window: e.window, key: "gauge00", x: 7, y: 8 }], e.window);
      e.take(answer);
      const whole = core.docView(e.window).page;
      return { held: e.doc, whole, by_key: whole.view.gauges.every((g) => JSON.stringify(e.gauge(g.key)) === JSON.stringify(g)) };
    });
    assert.deepEqual(got.held, got.whole);
    assert.ok(got.by_key);
  });
});

// A folder of `files` ({name: bytes}) written under the test's folder, its path.
function folder_of(name, files) {
  const dir = path.join(tmp, name);
  for (const [file, bytes] of Object.entries(files)) {
    mkdirSync(path.dirname(path.join(dir, file)), { recursive: true });
    writeFileSync(path.join(dir, file), bytes);
  }
  return dir;
}

// The page afresh with the folder at `dir` picked; its status line.
async function pick(dir) {
  await page.goto(`${page_url}?scale=1`, { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 30000 });
  await page.evaluate(() => (globalThis.orvanePage.editor.folder = ""));
  await (await page.$("#folder")).uploadFile(dir);
  await page.waitForFunction(() => globalThis.orvanePage.editor.folder !== "" || document.getElementById("status").dataset.kind === "refused" || undefined, { timeout: 10000 });
  return page.evaluate(() => document.getElementById("status").textContent);
}

describe("nothing is lost", () => {
  test("an aircraft's folder picked opens its panel folder, named with the aircraft's", async () => {
    const dir = folder_of("C172", { "panel/panel.cfg": fixture, "panel/Panel.bmp": bmp(80, 40), "aircraft.cfg": Buffer.from("[fltsim.0]\r\n") });
    assert.equal(await pick(dir), "Opened C172/panel/panel.cfg");
    assert.equal(await page.evaluate(() => document.getElementById("folder-name").textContent), "C172/panel/panel.cfg");
  });

  test("a folder with no panel.cfg starts a new panel named by the folder's own name", async () => {
    const dir = folder_of("Empty", { "readme.txt": Buffer.from("no panel here") });
    assert.equal(await pick(dir), "Empty has no panel.cfg: Empty/panel.cfg is a new panel, written when saved; Add window makes its first window");
  });

  test("a reload with unsaved edits is asked first; kept, the edits stay", async () => {
    await open_fixture();
    await page.click("#add");
    dialogs.length = 0;
    accept_dialogs = false;
    try {
      await page.evaluate(() => location.reload());
      await new Promise((r) => setTimeout(r, 500));
    } finally {
      accept_dialogs = true;
    }
    assert.deepEqual(dialogs.map((d) => d.type), ["beforeunload"]);
    const kept = await page.evaluate(() => ({ edited: globalThis.orvanePage.editor.edited, gauges: globalThis.orvanePage.editor.view.gauges.length }));
    assert.deepEqual(kept, { edited: true, gauges: 6 });
  });

  test("another folder dropped over unsaved edits is asked first: kept, or let go", async () => {
    await open_fixture();
    await page.click("#add");
    const drop = (accept) =>
      page.evaluate(async (accept) => {
        window.confirm = (message) => ((window.asked = message), accept);
        const drop = new DataTransfer();
        drop.items.add(new File(["[Window00]\r\nsize_mm=100,100\r\n"], "panel.cfg"));
        document.getElementById("view-box").dispatchEvent(new DragEvent("drop", { dataTransfer: drop, bubbles: true, cancelable: true }));
        await new Promise((r) => setTimeout(r, 200));
        return { asked: window.asked, folder: globalThis.orvanePage.editor.folder, edited: globalThis.orvanePage.editor.edited };
      }, accept);
    assert.deepEqual(await drop(false), { asked: "panel/panel.cfg has edits not saved. Discard them?", folder: "panel", edited: true });
    assert.deepEqual(await drop(true), { asked: "panel/panel.cfg has edits not saved. Discard them?", folder: "dropped files", edited: false });
  });
});

test("added gauges go to free spots near the middle of the view, inside the window", async () => {
  await pick(folder_of("Roomy", { "panel.cfg": Buffer.from("[Window00]\r\nsize_mm=1000,800\r\ngauge00=Orvane!Clock, 425, 325, 150\r\n", "latin1") }));
  for (const name of ["Clock", "Airspeed", "Altimeter"]) {
    await page.select("#palette", name);
    await page.click("#add");
  }
  const got = await page.evaluate(() => {
    const e = globalThis.orvanePage.editor;
    return { size: e.view.window.size, rects: e.view.gauges.map((g) => g.rect) };
  });
  got.rects.forEach(([x, y, w, h], i) => {
    assert.ok(x >= 0 && y >= 0 && x + w <= got.size[0] && y + h <= got.size[1], `${[x, y, w, h]} inside ${got.size}`);
    got.rects.forEach(([ox, oy, ow, oh], j) => {
      if (i !== j) assert.ok(!(x < ox + ow && x + w > ox && y < oy + oh && y + h > oy), `${[x, y, w, h]} overlaps ${[ox, oy, ow, oh]}`);
    });
    const middle = Math.hypot(x + w / 2 - 500, y + h / 2 - 400);
    assert.ok(middle < 450, `${[x, y, w, h]} is ${middle} from the middle`);
  });
});

describe("the fields keep a line's shape", () => {
  const cfg = Buffer.from("[Window00]\r\nsize_mm=400,300\r\ngauge00=Maker!Nav-Comm 1, 2, 29\r\ngauge01=Orvane!Clock, 100, 100, 120\r\n", "latin1");
  const cases = [
    { name: "x typed on a line with no width", key: "gauge00", type: [["#sel-x", "5"]], command: ["place", "gauge00", "5,29"] },
    { name: "y typed on a line with no width", key: "gauge00", type: [["#sel-y", "31"]], command: ["place", "gauge00", "2,31"] },
    { name: "a width typed alone on a line with no height", key: "gauge01", type: [["#sel-w", "150"]], command: ["place", "gauge01", "100,100,150"] },
    { name: "a width typed on a line with neither", key: "gauge00", type: [["#sel-w", "90"]], command: ["place", "gauge00", "2,29,90"] },
  ];
  for (const c of cases) {
    test(`${c.name}: the line gains no other number`, async () => {
      const dir = folder_of(`shape-${cases.indexOf(c)}`, { "panel.cfg": cfg });
      await pick(dir);
      await page.evaluate(() => {
        window.savedFiles = [];
        window.showSaveFilePicker = async (options) => ({
          createWritable: async () => {
            const parts = [];
            return { write: async (data) => parts.push(new Uint8Array(data)), close: async () => window.savedFiles.push({ name: options.suggestedName, parts }) };
          },
        });
      });
      await page.evaluate((key) => globalThis.orvanePage.editor.select(key), c.key);
      for (const [field, text] of c.type) {
        await page.click(field, { clickCount: 3 });
        await page.keyboard.type(text);
        await page.keyboard.press("Enter");
      }
      const bytes = await saved();
      const native_cfg = path.join(tmp, "shape.cfg");
      writeFileSync(native_cfg, cfg);
      await run(panel_program, [c.command[0], "--panel-cfg", native_cfg, ...c.command.slice(1)]);
      assert.equal(bytes.toString("latin1"), readFileSync(native_cfg, "latin1"));
    });
  }
});

describe("Adopt Orvane where names mislead", () => {
  // A light single's window as other makers name its gauges: squat and narrow boxes, a tape, a
  // radio head, a pair of VORs, an ammeter and an alternator's load meter.
  const cfg = Buffer.from(
    "[Window00]\r\nsize_mm=800,400\r\n" +
      "gauge00=Cessna172!Altimeter, 300, 10, 100, 90\r\n" +
      "gauge01=Cessna172!Compass, 300, 120, 100, 64\r\n" +
      "gauge02=757!757VS, 500, 100, 65, 187\r\n" +
      "gauge03=KingAir_Radio!Nav1, 0, 200, 271, 44\r\n" +
      "gauge04=172Things4!vor1, 420, 160, 95, 95\r\n" +
      "gauge05=172Things4!vor2, 420, 260, 95, 95\r\n" +
      "gauge06=172Things3!amper2, 40, 300, 70, 65\r\n" +
      "gauge07=BA36!Alt_Load, 600, 300, 60, 60\r\n",
    "latin1",
  );
  test("the dialog offers the swaps orvane-panel adopt lists, and with each face's shape kept saves what adopt --keep-shape all writes", async () => {
    await pick(folder_of("misleading", { "panel.cfg": cfg }));
    await page.evaluate(() => {
      window.savedFiles = [];
      window.showSaveFilePicker = async (options) => ({
        createWritable: async () => {
          const parts = [];
          return { write: async (data) => parts.push(new Uint8Array(data)), close: async () => window.savedFiles.push({ name: options.suggestedName, parts }) };
        },
      });
    });
    await page.click("#win-adopt");
    await page.waitForSelector("#adopt-dialog[open]");
    const offered = await page.evaluate(() =>
      [...document.querySelectorAll("#adopt-list li")].map((li) => {
        const swap = li.querySelector("input.swap");
        const shape = li.querySelector("input.shape");
        return [swap.value, swap.dataset.gauge, shape ? JSON.parse(shape.dataset.box) : null];
      }),
    );
    const native_cfg = path.join(tmp, "adopt.cfg");
    writeFileSync(native_cfg, cfg);
    const { stdout } = await run(panel_program, ["adopt", "--panel-cfg", native_cfg, "--json"]);
    const listed = JSON.parse(stdout).adoptions.map((a) => [a.key, a.suggested, a.shaped]);
    assert.deepEqual(offered, listed);
    assert.deepEqual(
      offered.map(([key, gauge]) => `${key}=${gauge}`),
      ["gauge00=Altimeter", "gauge01=Whiskey Compass", "gauge04=VOR1", "gauge06=Ammeter", "gauge07=Ammeter"],
    );
    await page.evaluate(() => document.querySelectorAll("#adopt-list input.shape").forEach((b) => (b.checked = true)));
    await page.click("#adopt-apply");
    await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Adopted") || undefined);
    const status = await page.evaluate(() => document.getElementById("status").textContent);
    assert.match(status, /Adopted Orvane for 5 gauge lines, 3 keeping the face's shape/);
    const bytes = await saved();
    await run(panel_program, ["adopt", "--panel-cfg", native_cfg, "--keep-shape", "all"]);
    assert.equal(bytes.toString("latin1"), readFileSync(native_cfg, "latin1"));
    assert.match(bytes.toString("latin1"), /gauge00=Orvane!Altimeter,\s*308,\s*10,\s*83,\s*90\r\n/);
    assert.match(bytes.toString("latin1"), /gauge01=Orvane!Whiskey Compass,\s*318,\s*120,\s*64,\s*64\r\n/);
  });
});

describe("reading a large panel", () => {
  test("tabs of many windows wrap in their own strip; problems are numbered whole; a box's whole line shows on hover", async () => {
    let text = "[Window Titles]\r\n";
    for (let w = 0; w < 20; ++w) text += `Window${String(w).padStart(2, "0")}=Window number ${w}\r\n`;
    for (let w = 0; w < 20; ++w) {
      text += `[Window${String(w).padStart(2, "0")}]\r\nsize_mm=400,300\r\n`;
      if (w === 0) for (let g = 0; g < 12; ++g) text += `gauge${String(g).padStart(2, "0")}=Orvane!Nope${g}, ${g * 30}, 10, 30\r\n`;
      if (w === 0) text += "gauge12=Bendix_KX155!KX155 Nav-Comm 1, 10, 100, 300, 80, 1\r\n";
    }
    await pick(folder_of("Airliner", { "panel.cfg": Buffer.from(text, "latin1") }));
    const got = await page.evaluate(async () => {
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      const box = document.getElementById("view-box");
      const strip = document.getElementById("windows");
      const items = [...document.querySelectorAll("#problems li")];
      return {
        sideways: box.scrollWidth - box.clientWidth,
        strip_inside: strip.getBoundingClientRect().right <= box.getBoundingClientRect().right + 1,
        tabs: strip.children.length,
        problems: items.length,
        // Each number shows inside its item, not cut at the list's edge.
        numbers_inside: getComputedStyle(document.getElementById("problems")).listStylePosition === "inside" || items.every((li) => li.getBoundingClientRect().left >= 20),
      };
    });
    assert.deepEqual(got, { sideways: 0, strip_inside: true, tabs: 20, problems: 12, numbers_inside: true });
    const b = await gauge_box("gauge12");
    await page.mouse.move(1, 1);
    await page.mouse.move(b.x + 20, b.y + 20, { steps: 3 });
    const tip = await page.evaluate(() => document.getElementById("tooltip").textContent);
    assert.equal(tip, "gauge12=Bendix_KX155!KX155 Nav-Comm 1, 10, 100, 300, 80, 1");
  });
});

test("a large panel.cfg, and a selection of all its gauges, cross to the writer and the reader and back", async () => {
  // 40,000 gauge lines, about 1.6 MB, and a selection of as many keys: a text cwrap would
  // put on the module's stack (four bytes a character) overruns it.
  let text = "[Window00]\r\nsize_mm=1000,1000\r\n";
  for (let i = 0; i < 40000; ++i) text += `gauge${String(i).padStart(2, "0")}=Other!Box ${i}, ${i % 900}, ${i % 700}, 50\r\n`;
  const bytes = Buffer.from(text, "latin1");
  await page.goto(page_url, { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 30000 });
  const got = await page.evaluate((data) => {
    const p = globalThis.orvanePage;
    const raw = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
    p.core.openFolder([{ name: "panel.cfg", bytes: raw }]);
    p.core.docOpen("panel.cfg", raw, 0);
    const kept = p.core.docBytes();
    const keys = Array.from({ length: 40000 }, (_, i) => `gauge${String(i).padStart(2, "0")}`);
    const all = { key: "gauge39999", keys };
    const moved = p.core.docEdit([{ op: "place", window: 0, key: "gauge39999", x: 1, y: 2 }], 0, all);
    p.core.docSelected({ key: null, keys: [] });
    const doc = p.core.docView(0).page;
    const undone = p.core.docUndo(0);
    const back = p.core.docBytes();
    const redone = p.core.docRedo(0);
    return {
      same: kept.length === raw.length && kept.every((b, i) => b === raw[i]) && back.length === raw.length && back.every((b, i) => b === raw[i]),
      gauges: doc.view.gauges.length,
      last: doc.view.gauges.at(-1).rect,
      patched: moved.patch.changes.gauges.map((g) => g.rect),
      undone: undone.selection.keys.length,
      redone: redone.selection.keys.length,
    };
  }, bytes.toString("base64"));
  assert.deepEqual(got, { same: true, gauges: 40000, last: [1, 2, 50, 50], patched: [[1, 2, 50, 50]], undone: 40000, redone: 0 });
});

test("knobs in the layout click and show their tooltips when the mouse operates them", async () => {
  await page.goto(page_url, { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 30000 });
  await page.click("#mouse-operate");
  // VOR1 (gauge09 of the example panel): its OBS knob's upper half at face pixel (30, 195).
  const b = await gauge_box("gauge09");
  const face = await page.evaluate(() => globalThis.orvanePage.editor.gauge("gauge09").size);
  const at = { x: b.x + ((30 + 0.5) * b.w) / face[0], y: b.y + ((195 + 0.5) * b.h) / face[1] };
  await page.mouse.move(at.x, at.y);
  const tip = await page.evaluate(() => document.getElementById("tooltip").textContent);
  assert.match(tip, /Omni Bearing Selector Knob/);
  const before = await page.evaluate(() => globalThis.orvanePage.state.values.vor1_obs);
  await page.mouse.click(at.x, at.y);
  const after = await page.evaluate(() => ({ obs: globalThis.orvanePage.state.values.vor1_obs, selected: globalThis.orvanePage.editor.selected }));
  assert.notEqual(after.obs, before, "the knob turned the course");
  assert.equal(after.selected, null, "operating a knob selects nothing");
});

test("the example panel opens by default, a gauge selected (the capture in docs/)", async () => {
  await page.goto(page_url, { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 30000 });
  const got = await page.evaluate(async () => {
    const p = globalThis.orvanePage;
    p.setValue("airspeed", 95);
    p.setValue("altitude", 3500);
    p.setValue("engine_rpm", 2300);
    p.editor.select("gauge03");
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    return { folder: p.editor.folder, gauges: p.editor.view.gauges.length, problems: p.editor.view.problems };
  });
  // As many gauges as the example panel.cfg places (every instrument of the table, once).
  const placed = readFileSync(path.join(root, "examples/panel/panel.cfg"), "latin1").split(/\r?\n/).filter((l) => /^gauge\d+=/i.test(l)).length;
  assert.deepEqual(got, { folder: "panel", gauges: placed, problems: [] });
  const file = path.join(out_dir, "editor.png");
  await page.screenshot({ path: file });
  if (process.env.ORVANE_CAPTURE_DOCS === "1") copyFileSync(file, path.join(root, "docs/editor.png"));
});
