// Orvane page tests: the lines no gauge field reaches, edited in the panel editor's single
// file (build/web/orvane-editor.html) opened from disk in headless Chromium: the window's
// screen keys (zorder, window_size, nomenu, background_color, file_1024, ...), the selected
// gauge's place in the draw order, the line editor opened from the problem list on a line
// the reader cannot read, and the [Views] and [Color] key table. Each edit saved and held to
// the matching orvane-panel command's bytes on the original; a refused value leaves the
// file as it was. No page or console error in any test.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { after, before, beforeEach, describe, test } from "node:test";
import { launch, nativeEdit, openEditorFolder, savedBytes, watchErrors, web_dir } from "./harness.mjs";

const page_url = pathToFileURL(path.join(web_dir, "orvane-editor.html")).href;
const tmp = mkdtempSync(path.join(os.tmpdir(), "orvane-lines-"));
const folder = path.join(tmp, "Lines", "panel");

// A designer's file: CRLF, Windows-1252, a line the reader cannot read (line 11), [Views]
// and [Color].
const fixture = Buffer.from(
  "// Cessna \xE9dition\r\n" +
    "[Window Titles]\r\n" +
    "Window00=Main\r\n" +
    "\r\n" +
    "[Window00]\r\n" +
    "size_mm=800,500\r\n" +
    "zorder=2\r\n" +
    "gauge00=Orvane!Airspeed, 40, 40, 100\r\n" +
    "gauge01=Cessna!Clock, 200, 60, 90\r\n" +
    "gauge02=Orvane!Altimeter, 333, 50, 120\r\n" +
    "this line means nothing\r\n" +
    "\r\n" +
    "[Views]\r\n" +
    "VIEW_FORWARD_DIR = 5,0,0\r\n" +
    "\r\n" +
    "[Color]\r\n" +
    "Day=255,255,255\r\n",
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
  page.on("dialog", (d) => d.accept());
});

after(async () => {
  await browser?.close();
  rmSync(tmp, { recursive: true, force: true });
  assert.deepEqual(errors, [], "the page logged errors");
});

async function open_fixture() {
  await openEditorFolder(page, page_url, folder, 3);
}

async function saved() {
  return savedBytes(page);
}

// The fixture after orvane-panel ran each command on a copy of it.
async function native_edit(commands) {
  return nativeEdit(fixture, commands, tmp);
}

// Types `text` into the field `id` as a designer does, and leaves it (its change event).
async function type_into(id, text) {
  await page.evaluate((id) => {
    const box = document.getElementById(id);
    box.closest("details")?.setAttribute("open", "");
    box.value = "";
  }, id);
  await page.type(`#${id}`, text);
  await page.evaluate((id) => document.getElementById(id).dispatchEvent(new Event("change")), id);
}

const status = () => page.evaluate(() => document.getElementById("status").textContent);

// The status line once it says something: the dialog's close event comes after the click.
async function said() {
  await page.waitForFunction(() => document.getElementById("status").textContent !== "" || undefined, { timeout: 5000 });
  return status();
}

describe("the window's screen keys", () => {
  beforeEach(open_fixture);

  test("each key has its own control, shows what the file says, and writes what orvane-panel window writes", async () => {
    assert.equal(await page.evaluate(() => document.getElementById("win-zorder").value), "2");
    assert.equal(await page.evaluate(() => document.getElementById("win-nomenu").checked), false);
    await type_into("win-zorder", "5");
    await type_into("win-window_size", "0.5,0.25");
    await type_into("win-window_pos", "0,0.75");
    await type_into("win-file_1024", "Panel1024.bmp");
    await type_into("win-background_color", "10,20,30");
    await page.evaluate(() => document.getElementById("win-nomenu").click());
    assert.match(await status(), /nomenu=1/);
    assert.equal(await page.evaluate(() => document.getElementById("win-background_pick").value), "#0a141e");
    const expected = await native_edit([["window", "zorder=5", "window_size=0.5,0.25", "window_pos=0,0.75", "file_1024=Panel1024.bmp", "background_color=10,20,30", "nomenu=1"]]);
    assert.deepEqual(await saved(), expected);
  });

  test("a value a key cannot take is refused in the status line, and the field shows the file's again", async () => {
    await type_into("win-window_size", "2,2");
    assert.match(await status(), /window_size takes W,H, fractions of the screen/);
    assert.equal(await page.evaluate(() => document.getElementById("win-window_size").value), "");
    await type_into("win-zorder", "-3");
    assert.match(await status(), /zorder takes a whole number 0 to 9999/);
    assert.equal(await page.evaluate(() => document.getElementById("win-zorder").value), "2");
    assert.equal(await page.evaluate(() => globalThis.orvanePage.editor.edited), false);
  });
});

describe("the draw order", () => {
  beforeEach(open_fixture);

  test("forward, back, to front and to bottom renumber as orvane-panel order does, the gauge kept selected", async () => {
    await page.evaluate(() => globalThis.orvanePage.editor.select("gauge00"));
    const disabled = (id) => page.evaluate((id) => document.getElementById(id).disabled, id);
    assert.equal(await disabled("order-back"), true, "gauge00 is drawn under every other already");
    assert.equal(await disabled("order-front"), false);
    await page.click("#order-front");
    assert.equal(await page.evaluate(() => globalThis.orvanePage.editor.selected), "gauge02");
    assert.match(await status(), /gauge00 brought to the front: now gauge02/);
    assert.equal(await disabled("order-forward"), true);
    await page.click("#order-back");
    assert.equal(await page.evaluate(() => globalThis.orvanePage.editor.selected), "gauge01");
    const expected = await native_edit([
      ["order", "gauge00", "front"],
      ["order", "gauge02", "back"],
    ]);
    assert.deepEqual(await saved(), expected);
  });
});

describe("the line editor", () => {
  beforeEach(open_fixture);

  test("a problem on a line the reader cannot read opens it; the line written is set-line's, its line end kept", async () => {
    const entry = await page.evaluateHandle(() =>
      [...document.querySelectorAll("#problems li > button:first-child")].find((b) => b.textContent.includes(":11:")),
    );
    assert.equal(await entry.evaluate((b) => b.disabled), false, "the entry is not disabled");
    await entry.click();
    assert.equal(await page.evaluate(() => document.getElementById("line-dialog").open), true);
    assert.equal(await page.evaluate(() => document.getElementById("line-text").value), "this line means nothing");
    await page.evaluate(() => (document.getElementById("line-text").value = ""));
    await page.type("#line-text", "// this line means nothing \u00e9");
    await page.evaluate(() => (document.getElementById("status").textContent = ""));
    await page.click("#line-write");
    assert.match(await said(), /Wrote line 11/);
    assert.equal(await page.evaluate(() => [...document.querySelectorAll("#problems li")].some((li) => li.textContent.includes(":11:"))), false);
    const expected = await native_edit([["set-line", "11", "// this line means nothing \u00e9"]]);
    assert.deepEqual(await saved(), expected);
    assert.ok(expected.includes(Buffer.from("nothing \xE9\r\n", "latin1")), "written in the file's Windows-1252");
  });

  test("text the file's encoding cannot hold is refused and the file stays as it was", async () => {
    await page.evaluate(() => globalThis.orvanePage.editLine(1));
    assert.equal(await page.evaluate(() => document.getElementById("line-text").value), "// Cessna \u00e9dition");
    await page.evaluate(() => (document.getElementById("line-text").value = "// \u2603"));
    await page.evaluate(() => (document.getElementById("status").textContent = ""));
    await page.click("#line-write");
    assert.match(await said(), /cannot hold/);
    assert.equal(await page.evaluate(() => globalThis.orvanePage.editor.edited), false);
  });
});

describe("the [Views], [Default View] and [Color] table", () => {
  beforeEach(open_fixture);

  test("a key changed, one added to a section the file lacks and one removed: what section-key writes", async () => {
    const rows = await page.evaluate(() => [...document.querySelectorAll("#keys-table tr")].map((tr) => tr.textContent.replace(/Remove|Edit line/g, "").trim()));
    assert.deepEqual(rows, ["[Views]VIEW_FORWARD_DIR", "[Color]Day"]);
    const value = '#keys-table input[data-key="VIEW_FORWARD_DIR"]';
    assert.equal(await page.$eval(value, (i) => i.value), "5,0,0");
    await page.$eval(value, (i) => (i.value = ""));
    await page.type(value, "0,0,0");
    await page.$eval(value, (i) => i.dispatchEvent(new Event("change")));
    await page.select("#keys-section", "Default View");
    await page.type("#keys-new-key", "X");
    await page.type("#keys-new-value", "0");
    await page.click("#keys-add");
    assert.match(await status(), /\[Default View\] X=0/);
    await page.evaluate(() => [...document.querySelectorAll("#keys-table tr")].find((tr) => tr.textContent.includes("Day")).querySelector(".key-remove").click());
    assert.match(await status(), /Dropped Day from \[Color\]/);
    const expected = await native_edit([
      ["section-key", "--section", "Views", "VIEW_FORWARD_DIR=0,0,0"],
      ["section-key", "--section", "Default View", "X=0"],
      ["section-key", "--section", "Color", "Day="],
    ]);
    assert.deepEqual(await saved(), expected);
  });
});
