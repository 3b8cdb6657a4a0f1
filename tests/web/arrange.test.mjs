// Orvane page tests: several gauges edited at once in the panel editor's single file
// (build/web/orvane-editor.html) opened from disk in headless Chromium. Gauges picked with
// Shift and Ctrl and a rubber band, and taken out again; a group dragged and moved with the
// arrow keys; every side of align, both ways of distribute, duplicate and delete of several;
// the overlaps outlined. Each edit saved, undone and redone, the saved file held to the
// matching orvane-panel command's on the original, changing only the lines of the gauges it
// names. No page or console error in any test.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, beforeEach, describe, test } from "node:test";
import { launch, nativeEdit, openEditorFolder, savedBytes, undo_and_redo, watchErrors, web_dir } from "./harness.mjs";

const page_url = pathToFileURL(path.join(web_dir, "orvane-editor.html")).href;
const tmp = mkdtempSync(path.join(os.tmpdir(), "orvane-arrange-"));
const folder = path.join(tmp, "Arrange", "panel");

// A designer's window: CRLF, a comment after a value, tabs, other makers' boxes beside
// Orvane's, a line with no size, and two boxes that overlap (gauge04 and gauge05) over the
// window's middle.
const fixture = Buffer.from(
  "[Window Titles]\r\n" +
    "Window00=Main\r\n" +
    "\r\n" +
    "[Window00]\r\n" +
    "size_mm=800,500\r\n" +
    "gauge00=Orvane!Airspeed, 40, 40, 100\r\n" +
    "gauge01=Cessna!Clock,\t200,\t60,\t90\r\n" +
    "gauge02=Orvane!Altimeter, 333, 50, 120 ; right of the clock\r\n" +
    "gauge03=Bendix!Radio, 40, 250, 200, 60\r\n" +
    "gauge04=Orvane!Clock, 360, 180, 100\r\n" +
    "gauge05=Other!Box, 430, 230, 80, 80\r\n" +
    "gauge06=Orvane!Suction, 620, 300\r\n",
  "latin1",
);

let browser;
let page;
const errors = [];

before(async () => {
  mkdirSync(folder, { recursive: true });
  writeFileSync(path.join(folder, "panel.cfg"), fixture);
  browser = await launch();
  page = await browser.newPage();
  watchErrors(page, errors);
  // Each test opens the page afresh over the last one's unsaved edits.
  page.on("dialog", (d) => d.accept());
});

after(async () => {
  await browser?.close();
  rmSync(tmp, { recursive: true, force: true });
  assert.deepEqual(errors, [], "the page logged errors");
});

// The page afresh at scale 1 with the fixture folder picked; saves kept on the page.
async function open_fixture() {
  await openEditorFolder(page, page_url, folder, 7);
}

// Clicks Save; the bytes written.
async function saved() {
  return savedBytes(page);
}

// The fixture after orvane-panel ran each command on a copy of it.
async function native_edit(commands) {
  return nativeEdit(fixture, commands, tmp);
}

// The keys of the fixture's lines that `bytes` wrote differently (same count of lines), or
// of the lines it put in (the fixture's lines kept around them).
function touched(bytes) {
  const was = fixture.toString("latin1").split("\r\n");
  const now = bytes.toString("latin1").split("\r\n");
  const key = (l) => l.match(/^(gauge\d+)=/)?.[1] ?? l;
  if (was.length === now.length) return { changed: was.filter((l, i) => now[i] !== l).map(key), added: [] };
  let head = 0;
  while (was[head] === now[head]) ++head;
  let tail = 0;
  while (tail < was.length - head && was.at(-1 - tail) === now.at(-1 - tail)) ++tail;
  return { changed: was.slice(head, was.length - tail).map(key), added: now.slice(head, now.length - tail).map(key) };
}

// Where gauge `key` stands on the page, page pixels (the page is at scale 1).
async function box(key) {
  return page.evaluate((key) => {
    const r = globalThis.orvanePage.layoutRect(key);
    const c = document.getElementById("panel").getBoundingClientRect();
    return { x: c.left + r.x, y: c.top + r.y, w: r.w, h: r.h };
  }, key);
}

async function drag(from, to, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 5; ++i) await page.mouse.move(from.x + ((to.x - from.x) * i) / 5, from.y + ((to.y - from.y) * i) / 5);
  await page.mouse.up();
  if (modifier) await page.keyboard.up(modifier);
}

// Clicks the middle of gauge `key` (clear of a selected one's corner handles), holding
// `modifier`.
async function click_gauge(key, modifier) {
  const b = await box(key);
  if (modifier) await page.keyboard.down(modifier);
  await page.mouse.click(b.x + b.w / 2, b.y + b.h / 2);
  if (modifier) await page.keyboard.up(modifier);
}

async function picked() {
  return page.evaluate(() => [...globalThis.orvanePage.editor.selection].sort());
}

async function set_snap(on) {
  await page.evaluate((on) => {
    if (document.getElementById("snap").checked !== on) document.getElementById("snap").click();
  }, on);
}

describe("picking several", () => {
  beforeEach(open_fixture);

  test("Shift and Ctrl add a gauge and take it out again; a click elsewhere picks one alone", async () => {
    await click_gauge("gauge00");
    await click_gauge("gauge02", "Shift");
    await click_gauge("gauge03", "Control");
    assert.deepEqual(await picked(), ["gauge00", "gauge02", "gauge03"]);
    assert.equal(await page.evaluate(() => document.getElementById("sel-count").textContent), "3 selected.");
    await click_gauge("gauge02", "Shift");
    assert.deepEqual(await picked(), ["gauge00", "gauge03"]);
    await click_gauge("gauge03", "Control");
    await click_gauge("gauge00", "Control");
    assert.deepEqual(await picked(), [], "the last taken out, none is picked");
    await click_gauge("gauge02", "Shift");
    await click_gauge("gauge05");
    assert.deepEqual(await picked(), ["gauge05"]);
  });

  test("Shift on a selected gauge's corner handle lets it go rather than resizing it", async () => {
    await click_gauge("gauge03");
    const b = await box("gauge03");
    await page.keyboard.down("Shift");
    await page.mouse.move(b.x + 2, b.y + 2);
    await page.mouse.down();
    await page.mouse.move(b.x + 30, b.y + 20);
    await page.mouse.up();
    await page.keyboard.up("Shift");
    assert.deepEqual(await picked(), []);
    assert.equal(await page.evaluate(() => globalThis.orvanePage.editor.edited), false, "nothing resized");
  });

  test("a rubber band picks every box it touches; with Shift it adds to those picked", async () => {
    // A band between two panel points; the canvas is found afresh each time, as the
    // selection's fields above it come and go.
    const band = async (x0, y0, x1, y1, modifier) => {
      const c = await page.evaluate(() => {
        const r = document.getElementById("panel").getBoundingClientRect();
        return { x: r.left, y: r.top };
      });
      await drag({ x: c.x + x0, y: c.y + y0 }, { x: c.x + x1, y: c.y + y1 }, modifier);
    };
    // From empty panel at (10, 20) to (215, 150): gauge00 wholly, gauge01 by its corner.
    await band(10, 20, 215, 150);
    assert.deepEqual(await picked(), ["gauge00", "gauge01"]);
    await band(700, 200, 630, 390, "Shift");
    assert.deepEqual(await picked(), ["gauge00", "gauge01", "gauge06"]);
    await band(700, 20, 780, 100);
    assert.deepEqual(await picked(), [], "a band over nothing picks nothing");
  });
});

describe("edits of several, each saved as the writer writes it", () => {
  beforeEach(open_fixture);

  // Each: what the designer does, the orvane-panel commands making the same file, the keys
  // whose lines change, and the steps to undo.
  const pick = async (...keys) => {
    await click_gauge(keys[0]);
    for (const k of keys.slice(1)) await click_gauge(k, "Shift");
  };
  const button = (selector) => async () => page.click(selector);
  const cases = [
    {
      name: "a group dragged, the grid off",
      act: async () => {
        await set_snap(false);
        await pick("gauge00", "gauge03");
        const b = await box("gauge00");
        await drag({ x: b.x + 30, y: b.y + 30 }, { x: b.x + 30 + 17, y: b.y + 30 + 9 });
      },
      commands: [["shift", "17,9", "gauge00", "gauge03"]],
      keys: ["gauge00", "gauge03"],
    },
    {
      // Picking it alone hides the fields for several above the canvas, which moves the
      // canvas up the page under the pointer.
      name: "a gauge outside the picked ones dragged across: it alone, by as far as the pointer went",
      act: async () => {
        await pick("gauge01", "gauge02");
        const b = await box("gauge00");
        await drag({ x: b.x + 50, y: b.y + 50 }, { x: b.x + 50 + 30, y: b.y + 50 });
      },
      commands: [["place", "gauge00", "70,40"]],
      keys: ["gauge00"],
    },
    {
      name: "a group moved by the arrow keys, one step each",
      act: async () => {
        await pick("gauge01", "gauge02");
        await page.keyboard.press("ArrowRight");
        await page.keyboard.down("Shift");
        await page.keyboard.press("ArrowDown");
        await page.keyboard.up("Shift");
      },
      commands: [
        ["shift", "1,0", "gauge01", "gauge02"],
        ["shift", "0,10", "gauge01", "gauge02"],
      ],
      keys: ["gauge01", "gauge02"],
      steps: 2,
    },
    ...[
      ["left", "Align left"],
      ["right", "Align right"],
      ["top", "Align top"],
      ["bottom", "Align bottom"],
      ["centre", "Align centres"],
      ["middle", "Align middles"],
    ].map(([to, label]) => ({
      name: `${label} of three, one with no size`,
      act: async () => {
        await pick("gauge00", "gauge03", "gauge06");
        await page.click(`#align-${to}`);
      },
      commands: [["align", to, "gauge00", "gauge03", "gauge06"]],
      keys: ["gauge00", "gauge03", "gauge06"],
    })),
    {
      name: "distribute across",
      act: async () => {
        await pick("gauge00", "gauge01", "gauge02", "gauge06");
        await button("#distribute-across")();
      },
      commands: [["distribute", "across", "gauge00", "gauge01", "gauge02", "gauge06"]],
      keys: ["gauge01", "gauge02"],
    },
    {
      name: "distribute down",
      act: async () => {
        await pick("gauge01", "gauge04", "gauge03");
        await button("#distribute-down")();
      },
      commands: [["distribute", "down", "gauge01", "gauge03", "gauge04"]],
      keys: ["gauge04"],
    },
    {
      name: "duplicate, a grid step off",
      act: async () => {
        await pick("gauge02", "gauge03");
        await page.click("#sel-duplicate");
        assert.deepEqual(await picked(), ["gauge07", "gauge08"], "the copies are picked");
      },
      commands: [["duplicate", "10,10", "gauge02", "gauge03"]],
      keys: [],
      added: ["gauge07", "gauge08"],
    },
    {
      name: "the picked deleted with Delete",
      act: async () => {
        await pick("gauge01", "gauge04");
        await page.keyboard.press("Delete");
      },
      commands: [
        ["remove", "gauge04"],
        ["remove", "gauge01"],
      ],
      keys: null, // the later lines close up
    },
  ];
  for (const c of cases) {
    test(`${c.name}: those lines only; undo and redo`, async () => {
      await c.act();
      const bytes = await saved();
      const expected = await native_edit(c.commands);
      assert.equal(bytes.toString("latin1"), expected.toString("latin1"));
      if (c.keys) {
        const t = touched(bytes);
        // A gauge already where the edit puts it keeps its line.
        assert.ok(t.changed.length > 0 || t.added.length > 0, "something changed");
        for (const k of t.changed) assert.ok(c.keys.includes(k), `${k} is not among ${c.keys}`);
        assert.deepEqual(t.added, c.added ?? []);
      }
      await undo_and_redo(page, saved, fixture, expected, c.steps);
    });
  }
});

test("undo and redo of an edit of several give back the gauges picked around it", async () => {
  await open_fixture();
  const keys = ["gauge00", "gauge03", "gauge06"];
  await click_gauge(keys[0]);
  for (const k of keys.slice(1)) await click_gauge(k, "Shift");
  await page.click("#align-left");
  await page.click("#undo");
  assert.deepEqual(await picked(), keys, "align undone");
  await page.click("#redo");
  assert.deepEqual(await picked(), keys, "align redone");
  await page.click("#sel-duplicate");
  assert.deepEqual(await picked(), ["gauge07", "gauge08", "gauge09"], "the copies");
  await page.click("#undo");
  assert.deepEqual(await picked(), keys, "duplicate undone: the originals");
  await page.click("#redo");
  assert.deepEqual(await picked(), ["gauge07", "gauge08", "gauge09"], "duplicate redone: the copies");
});

test("a gauge added to a window with no room left goes to the middle of the view, and the status line says so", async () => {
  const dir = path.join(tmp, "Full", "panel");
  mkdirSync(dir, { recursive: true });
  writeFileSync(path.join(dir, "panel.cfg"), Buffer.from("[Window00]\r\nsize_mm=300,200\r\ngauge00=Maker!Glareshield, 0, 0, 300, 200\r\n", "latin1"));
  await page.goto(`${page_url}?scale=1`, { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 30000 });
  await (await page.$("#folder")).uploadFile(dir);
  await page.waitForFunction(() => globalThis.orvanePage.editor.view?.window.size[0] === 300 || undefined, { timeout: 10000 });
  await page.select("#palette", "Clock");
  await page.click("#add");
  const got = await page.evaluate(() => ({ status: document.getElementById("status").textContent, line: globalThis.orvanePage.editor.line("gauge01") }));
  assert.equal(got.status, "Added gauge01=Orvane!Clock at the middle of the view: no free spot was found for it");
  assert.deepEqual([got.line.x, got.line.y], [80, 30]);
});

describe("what the editor shows and finds", () => {
  beforeEach(open_fixture);

  test("a selected box that overlaps another is outlined with it; dragged clear, neither is", async () => {
    // On the left edge of gauge04 (360, 180 to 460, 280), which gauge05 overlaps.
    const red_at = () =>
      page.evaluate(async () => {
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
        const [r, g, b] = document.getElementById("panel").getContext("2d").getImageData(360, 240, 1, 1).data;
        return r > 200 && g < 120 && b < 120;
      });
    assert.equal(await red_at(), false, "nothing selected, nothing outlined");
    await click_gauge("gauge05");
    assert.equal(await red_at(), true, "gauge05 selected: gauge04 outlined");
    const b = await box("gauge05");
    await drag({ x: b.x + 40, y: b.y + 40 }, { x: b.x + 40 + 100, y: b.y + 40 });
    assert.deepEqual(await picked(), ["gauge05"]);
    assert.equal(await red_at(), false, "dragged clear");
  });
});
