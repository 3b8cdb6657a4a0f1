// Orvane page tests: the panel editor on panels as designers bring them, in headless
// Chromium. Fit keeps the whole window in sight; a window too large to draw is refused in
// the command line's words; a file in another encoding is named with its folder; an empty
// file or folder starts a new panel; a refused save names the file and what to do; narrow
// boxes of other makers' gauges show the end of their names; the selection's fields never
// move the canvas; every edit says what it did; Save in place keeps panel.cfg.orig once
// and refuses a file changed on disk. The single file is opened from disk; Save in place,
// which needs a secure origin for the browser's own folders, runs on the page served on
// 127.0.0.1 with a folder of the origin's private file system handed to the page as the
// folder picker would hand a granted one (the picker itself wants a person's click).
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";
import { launch, panel_program, serve, watchErrors, web_dir } from "./harness.mjs";

const run = promisify(execFile);
const page_url = pathToFileURL(path.join(web_dir, "orvane-editor.html")).href;
const tmp = mkdtempSync(path.join(os.tmpdir(), "orvane-whole-"));

let browser;
let page;
const errors = [];

before(async () => {
  browser = await launch();
  page = await browser.newPage();
  watchErrors(page, errors);
  // Leaving a page of unsaved edits asks first: each test starts afresh, so it may go.
  page.on("dialog", (d) => d.accept());
});

after(async () => {
  await browser?.close();
  rmSync(tmp, { recursive: true, force: true });
  assert.deepEqual(errors, [], "the page logged errors");
});

// A folder of `files` ({name: text or bytes}) written under the test's folder, its path.
function folder_of(name, files) {
  const dir = path.join(tmp, name);
  for (const [file, bytes] of Object.entries(files)) {
    mkdirSync(path.dirname(path.join(dir, file)), { recursive: true });
    writeFileSync(path.join(dir, file), typeof bytes === "string" ? Buffer.from(bytes, "latin1") : bytes);
  }
  return dir;
}

// The page afresh at `query` in a viewport of `size`, with the folder at `dir` picked and
// drawn; its status line.
async function pick(dir, { query = "?scale=1", size = { width: 1600, height: 1000 } } = {}) {
  await page.setViewport({ ...size, deviceScaleFactor: 1 });
  await page.goto(`${page_url}${query}`, { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 30000 });
  await page.evaluate(() => (globalThis.orvanePage.editor.folder = ""));
  await (await page.$("#folder")).uploadFile(dir);
  await page.waitForFunction(() => globalThis.orvanePage.editor.folder !== "" || document.getElementById("status").dataset.kind === "refused" || undefined, { timeout: 10000 });
  await frames();
  return status();
}

const status = () => page.evaluate(() => document.getElementById("status").textContent);
const frames = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// The bytes the editor would save.
const bytes = async () => Buffer.from(await page.evaluate(() => [...globalThis.orvanePage.editor.bytes]));

// A window of `w` x `h` panel units with a few of this module's gauges.
const window_cfg = (w, h) => `[Window00]\r\nsize_mm=${w},${h}\r\ngauge00=Orvane!Clock, 10, 10, 150\r\ngauge01=Orvane!Airspeed, 300, 10, 150\r\ngauge02=Orvane!Altimeter, 500, 10, 150, 150\r\n`;

describe("Fit shows the whole window", () => {
  const cases = [
    { name: "a square window taller than the page", size: [1024, 1024], viewport: { width: 1600, height: 1200 } },
    { name: "a wide window", size: [3000, 400], viewport: { width: 1600, height: 1200 } },
    { name: "a tall window on a small screen", size: [800, 1600], viewport: { width: 1280, height: 800 } },
  ];
  for (const c of cases) {
    test(`${c.name}: inside the view's box and above the fold`, async () => {
      await pick(folder_of(`fit-${c.size.join("x")}`, { "panel.cfg": window_cfg(...c.size) }), { query: "", size: c.viewport });
      const got = await page.evaluate(() => {
        const canvas = document.getElementById("panel").getBoundingClientRect();
        const status = document.getElementById("status").getBoundingClientRect();
        return { right: canvas.right, bottom: canvas.bottom, status_bottom: status.bottom, box_right: document.getElementById("view-box").getBoundingClientRect().right, inner: innerHeight, scale: globalThis.orvanePage.view.scale };
      });
      assert.ok(got.bottom <= got.inner, `the canvas ends at ${got.bottom}, below the fold at ${got.inner}`);
      assert.ok(got.status_bottom <= got.inner, `the status line ends at ${got.status_bottom}, below the fold`);
      assert.ok(got.right <= got.box_right + 0.5, `the canvas ends at ${got.right}, past the box at ${got.box_right}`);
      // One side fills its room: no smaller than it must be.
      assert.ok(got.inner - got.bottom < 40 || got.box_right - got.right < 2, JSON.stringify(got));
    });
  }
});

test("a window too large to draw is refused in orvane-panel render's words at 1x, 2x and 3x, and drawn at Fit", async () => {
  const dir = folder_of("huge", { "panel.cfg": "[Window00]\r\nsize_mm=20000,15000\r\ngauge00=Orvane!Clock, 10, 10, 150\r\n" });
  for (const scale of [1, 2, 3]) {
    await pick(dir, { query: `?scale=${scale}` });
    let cli = "";
    try {
      await run(panel_program, ["render", "--panel-cfg", path.join(dir, "panel.cfg"), "--scale", String(scale), "-o", path.join(tmp, "huge.png")]);
    } catch (e) {
      cli = e.stderr.trim();
    }
    const words = /^orvane-panel: (.*) \(a smaller --scale, or size_mm\)$/.exec(cli)?.[1];
    assert.ok(words, `the command line refuses it: ${cli}`);
    assert.equal(await status(), `Cannot draw the picture: ${words} (a smaller scale, or size_mm)`, `at ${scale}x`);
  }
  await page.select("#scale", "fit");
  await frames();
  assert.equal(await status(), "");
  const size = await page.evaluate(() => [document.getElementById("panel").width, document.getElementById("panel").height]);
  assert.ok(size[0] > 100 && size[1] > 100, `drawn at Fit: ${size}`);
});

test("a file in another encoding is refused with its folder's name and the reader's words; the panel open before stays", async () => {
  const cases = [
    { name: "utf16", bytes: Buffer.from("\uFEFF[Window00]\r\nsize_mm=100,100\r\n", "utf16le"), says: "UTF-16 (Unicode) file: save it as ANSI or UTF-8" },
    { name: "utf16-bare", bytes: Buffer.from("[Window00]\r\nsize_mm=100,100\r\n", "utf16le"), says: "UTF-16 (Unicode) file: save it as ANSI or UTF-8" },
    { name: "nul", bytes: Buffer.from("[Window00]\r\nsize_mm=100,100\r\ngauge00=Orvane!Clock,\0 0, 0\r\n", "latin1"), says: "NUL byte at line 3: not panel.cfg text" },
  ];
  for (const c of cases) {
    await pick(folder_of("before", { "panel.cfg": window_cfg(700, 300) }));
    await (await page.$("#folder")).uploadFile(folder_of(`Enc-${c.name}`, { "panel/panel.cfg": c.bytes }));
    await page.waitForFunction(() => document.getElementById("status").dataset.kind === "refused" || undefined, { timeout: 10000 });
    assert.equal(await status(), `Refused: Enc-${c.name}/panel/panel.cfg: ${c.says}`);
    assert.equal(await page.evaluate(() => globalThis.orvanePage.editor.folder), "before");
  }
});

describe("a new panel", () => {
  const cases = [
    { name: "an empty panel.cfg", files: { "panel/panel.cfg": "" }, says: "Opened New-empty/panel/panel.cfg: it has no window yet; Add window makes its first" },
    { name: "a folder with no panel.cfg", files: { "readme.txt": "x" }, says: "New-none has no panel.cfg: New-none/panel.cfg is a new panel, written when saved; Add window makes its first window" },
    { name: "an aircraft's folder whose panel folder has no panel.cfg", files: { "aircraft.cfg": "[fltsim.0]\r\n", "panel/Panel.bmp": "BM" }, says: "New-aircraft/panel has no panel.cfg: New-aircraft/panel/panel.cfg is a new panel, written when saved; Add window makes its first window" },
  ];
  for (const c of cases) {
    test(`${c.name}: Add window starts it as orvane-panel add-window does, then a gauge goes in`, async () => {
      const tag = c.name.includes("aircraft") ? "aircraft" : c.name.includes("empty") ? "empty" : "none";
      assert.equal(await pick(folder_of(`New-${tag}`, c.files)), c.says);
      const row = await page.evaluate(() => ({ hidden: document.getElementById("window-row").hidden, add: getComputedStyle(document.getElementById("win-add")).display !== "none", title: getComputedStyle(document.getElementById("win-title").parentElement).display }));
      assert.deepEqual(row, { hidden: false, add: true, title: "none" }, "Add window alone shows");
      await page.click("#add");
      assert.equal(await status(), "Refused: panel.cfg has no window to add a gauge to: Add window makes one");
      await page.click("#win-add");
      assert.equal(await status(), "Added [Window00]");
      const cfg = path.join(tmp, `new-${tag}.cfg`);
      writeFileSync(cfg, "");
      await run(panel_program, ["add-window", "--panel-cfg", cfg, "New window", "size_mm=640,480"]);
      assert.ok((await bytes()).equals(readFileSync(cfg)), (await bytes()).toString("latin1"));
      await page.select("#palette", "Clock");
      await page.click("#add");
      assert.match(await status(), /^Added gauge00=Orvane!Clock$/);
      assert.equal(await page.evaluate(() => globalThis.orvanePage.editor.view.gauges.length), 1);
    });
  }
});

test("a refused save names the file and what to do", async () => {
  await pick(folder_of("Locked", { "panel/panel.cfg": window_cfg(700, 300) }));
  const cases = [
    { error: ["NoModificationAllowedError", "locked"], says: "Refused: Locked/panel/panel.cfg was not saved: the file is locked or read-only; close the program that holds it or clear its read-only flag and Save again, or use Download" },
    { error: ["QuotaExceededError", "full"], says: "Refused: Locked/panel/panel.cfg was not saved: the disk is full; make room on it and Save again, or use Download" },
    { error: ["UnknownError", "Something odd"], says: "Refused: Locked/panel/panel.cfg was not saved: Something odd; Save again, or use Download" },
  ];
  for (const c of cases) {
    await page.evaluate(([name, message]) => {
      window.showSaveFilePicker = async () => ({
        createWritable: async () => ({
          write: async () => {
            throw new DOMException(message, name);
          },
          close: async () => {},
        }),
      });
    }, c.error);
    await page.click("#save");
    await page.waitForFunction(() => document.getElementById("status").dataset.kind === "refused" || undefined);
    assert.equal(await status(), c.says);
  }
  // The dialog closed without a file: nothing to say, nothing refused.
  await page.evaluate(() => {
    window.showSaveFilePicker = async () => {
      throw new DOMException("The user aborted a request.", "AbortError");
    };
  });
  await page.click("#save");
  await new Promise((r) => setTimeout(r, 100));
  assert.equal(await status(), "");
});

test("narrow boxes of a radio stack show the end of each gauge's name, and the whole line on hover", async () => {
  const names = ["Bendix-King Radio Stack KX155 Nav-Comm 1", "Bendix-King Radio Stack KX155 Nav-Comm 2", "Bendix-King Radio Stack KR87 ADF", "Bendix-King Radio Stack KT76 Transponder", "Bendix-King Radio Stack KAP140 Autopilot"];
  let cfg = "[Window00]\r\nsize_mm=400,300\r\n";
  names.forEach((n, i) => (cfg += `gauge0${i}=BK_Radios!${n}, 10, ${10 + i * 50}, 150, 40\r\n`));
  cfg += "gauge05=Small!Wide box of a gauge, 200, 10, 190, 40\r\n";
  await pick(folder_of("Stack", { "panel.cfg": cfg }));
  const got = await page.evaluate(() => {
    const texts = [];
    const fill = CanvasRenderingContext2D.prototype.fillText;
    CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
      texts.push(text);
      return fill.call(this, text, ...rest);
    };
    try {
      globalThis.orvanePage.render();
    } finally {
      CanvasRenderingContext2D.prototype.fillText = fill;
    }
    return texts;
  });
  const labels = got.slice(0, 5);
  assert.equal(new Set(labels).size, 5, `each box its own label: ${labels}`);
  labels.forEach((l, i) => {
    assert.match(l, /^…/, l);
    assert.ok(names[i].endsWith(l.slice(1)), `${l} ends ${names[i]}`);
    assert.ok(l.length >= 8, `enough of the name shows: ${l}`);
  });
  // A box wide enough shows the whole name and its module.
  assert.deepEqual(got.slice(5), ["Wide box of a gauge", " Small"]);
  const tips = [];
  for (const key of ["gauge00", "gauge03"]) {
    const at = await page.evaluate((key) => {
      const r = globalThis.orvanePage.layoutRect(key);
      const box = document.getElementById("panel").getBoundingClientRect();
      return { x: box.left + r.x + r.w / 2, y: box.top + r.y + r.h / 2 };
    }, key);
    await page.mouse.move(at.x, at.y);
    tips.push(await page.evaluate(() => document.getElementById("tooltip").textContent));
  }
  assert.deepEqual(tips, [`gauge00=BK_Radios!${names[0]}, 10, 10, 150, 40`, `gauge03=BK_Radios!${names[3]}, 10, 160, 150, 40`]);
});

test("the canvas stands still as one, two, three and four gauges are selected and let go", async () => {
  for (const width of [1600, 1280, 1024]) {
    // Gauges of names short and long, this module's and another maker's.
    const cfg = `${window_cfg(700, 300)}gauge03=Bendix-King Radio Stack!KX155 Nav-Comm 1 with a long name, 10, 200, 150, 40\r\n`;
    await pick(folder_of("Still", { "panel.cfg": cfg }), { size: { width, height: 1000 } });
    const tops = await page.evaluate(() => {
      const e = globalThis.orvanePage.editor;
      const top = () => document.getElementById("panel").getBoundingClientRect().top;
      const out = [top()];
      for (const key of ["gauge00", "gauge01", "gauge02", "gauge03"]) {
        e.toggle(key);
        out.push(top());
      }
      e.select(null);
      out.push(top());
      return out;
    });
    assert.equal(new Set(tops).size, 1, `at ${width} px the canvas stood at ${tops}`);
  }
});

test("every edit says what it did in the status line", async () => {
  await pick(folder_of("Said", { "panel.cfg": window_cfg(700, 300) }));
  const select = (keys) =>
    page.evaluate((keys) => {
      const e = globalThis.orvanePage.editor;
      e.select(null);
      for (const k of keys) e.toggle(k);
    }, keys);
  const click = (id) => page.evaluate((id) => document.getElementById(id).click(), id);
  const field = (id, value) =>
    page.evaluate(
      (id, value) => {
        const box = document.getElementById(id);
        if (box.type === "checkbox") box.checked = value;
        else box.value = value;
        box.dispatchEvent(new Event("change"));
      },
      id,
      value,
    );
  const cases = [
    { act: () => select(["gauge00", "gauge01"]).then(() => click("align-left")), says: "Aligned the left edges of 2 gauges" },
    { act: () => select(["gauge00", "gauge01"]).then(() => click("align-middle")), says: "Aligned the centres on one level line of 2 gauges" },
    { act: () => select(["gauge00", "gauge01", "gauge02"]).then(() => click("distribute-across")), says: "Spread 3 gauges left to right with equal gaps" },
    { act: () => select(["gauge00", "gauge01", "gauge02"]).then(() => click("distribute-down")), says: "Spread 3 gauges top to bottom with equal gaps" },
    { act: () => select(["gauge01"]).then(() => click("sel-duplicate")), says: "Duplicated 1 gauge 10 px right and down: gauge03" },
    { act: () => select(["gauge00", "gauge01"]).then(() => click("sel-duplicate")), says: /^Duplicated 2 gauges 10 px right and down: gauge0\d, gauge0\d$/ },
    { act: () => select(["gauge00"]).then(() => page.keyboard.press("ArrowRight")), says: /^gauge00: \d+, \d+, 150$/ },
    { act: () => select(["gauge00", "gauge01"]).then(() => page.keyboard.press("ArrowDown")), says: "Moved 2 gauges down 1" },
    { act: () => select(["gauge02"]).then(() => field("sel-x", "42")), says: /^gauge02: 42, \d+, 150, 150$/ },
    { act: () => select(["gauge02"]).then(() => field("sel-param", "2")), says: "gauge02's parameter is 2" },
    { act: () => select([]).then(() => field("win-size_mm", "720,320")), says: "[Window00] size_mm=720,320" },
    { act: () => select([]).then(() => field("win-position", "")), says: "[Window00] has no position line now" },
    { act: () => select([]).then(() => field("win-title", "Main")), says: "[Window Titles] names Window00 Main" },
    { act: () => select(["gauge02"]).then(() => click("sel-delete")), says: "Deleted gauge02; the lines after it closed up" },
    { act: () => click("undo"), says: /^Undid one step \(\d+ to undo, 1 to redo\)$/ },
    { act: () => click("redo"), says: /^Made one step again \(\d+ to undo, 0 to redo\)$/ },
  ];
  for (const c of cases) {
    await c.act();
    const said = await status();
    if (typeof c.says === "string") assert.equal(said, c.says);
    else assert.match(said, c.says);
  }
});

describe("Save in place, in a folder the browser granted", () => {
  let server;
  let served;
  const original = Buffer.from("// the designer's\r\n[Window00]\r\nsize_mm=700,300\r\ngauge00=Orvane!Clock, 10, 10, 150\r\n", "latin1");

  before(async () => {
    server = await serve(web_dir);
    served = await browser.newPage();
    served.on("pageerror", (e) => errors.push(e.message));
    served.on("dialog", (d) => d.accept());
    await served.goto(`${server.url}index.html?scale=1`, { waitUntil: "load" });
    await served.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 30000 });
  });

  after(async () => {
    await served?.close();
    await server?.close();
  });

  // The aircraft folder `name` in the origin's private file system, afresh: `files` written
  // into its panel folder ({name: base64}).
  const make = (name, files) =>
    served.evaluate(
      async (name, files) => {
        const root = await navigator.storage.getDirectory();
        await root.removeEntry(name, { recursive: true }).catch(() => {});
        const dir = await root.getDirectoryHandle(name, { create: true });
        const panel = await dir.getDirectoryHandle("panel", { create: true });
        for (const [file, data] of Object.entries(files)) {
          const out = await (await panel.getFileHandle(file, { create: true })).createWritable();
          await out.write(Uint8Array.from(atob(data), (c) => c.charCodeAt(0)));
          await out.close();
        }
      },
      name,
      files,
    );
  // The panel folder's files as they are now: {name: base64}.
  const on_disk = (name) =>
    served.evaluate(async (name) => {
      const panel = await (await (await navigator.storage.getDirectory()).getDirectoryHandle(name)).getDirectoryHandle("panel");
      const out = {};
      for await (const entry of panel.values()) {
        const bytes = new Uint8Array(await (await entry.getFile()).arrayBuffer());
        out[entry.name] = btoa(String.fromCharCode(...bytes));
      }
      return out;
    }, name);
  const b64 = (b) => Buffer.from(b).toString("base64");
  const said = () => served.evaluate(() => document.getElementById("status").textContent);
  // The aircraft folder opened as the folder picker hands it over: Open panel folder clicked,
  // the picker answering with the folder.
  const open = async (name) => {
    await served.evaluate(async (name) => {
      const dir = await (await navigator.storage.getDirectory()).getDirectoryHandle(name);
      window.showDirectoryPicker = async (options) => {
        window.pickerOptions = options;
        return dir;
      };
      globalThis.orvanePage.editor.folder = "";
      document.getElementById("folder").click();
      await new Promise((resolve) => {
        const wait = () => (globalThis.orvanePage.editor.folder !== "" || document.getElementById("status").dataset.kind === "refused" ? resolve() : setTimeout(wait, 20));
        wait();
      });
    }, name);
    return said();
  };
  const save = async () => {
    await served.evaluate(async () => {
      document.getElementById("status").textContent = "";
      document.getElementById("save").click();
      await new Promise((resolve) => {
        const wait = () => (document.getElementById("status").textContent !== "" ? resolve() : setTimeout(wait, 20));
        wait();
      });
    });
    return said();
  };
  const add_clock = () => served.evaluate(() => document.getElementById("add").click());
  const editor_bytes = async () => Buffer.from(await served.evaluate(() => [...globalThis.orvanePage.editor.bytes]));

  test("the first save keeps the original as panel.cfg.orig; later saves leave it as it is", async () => {
    await make("C172", { "panel.cfg": b64(original) });
    assert.equal(await open("C172"), "Opened C172/panel/panel.cfg");
    assert.equal(await served.evaluate(() => window.pickerOptions.mode), "readwrite");
    await add_clock();
    const first = await editor_bytes();
    assert.equal(await save(), `Saved C172/panel/panel.cfg in place (${first.length} bytes); the original is kept as panel.cfg.orig`);
    assert.deepEqual(await on_disk("C172"), { "panel.cfg": b64(first), "panel.cfg.orig": b64(original) });
    assert.equal(await served.evaluate(() => globalThis.orvanePage.editor.edited), false);
    await add_clock();
    const second = await editor_bytes();
    assert.equal(await save(), `Saved C172/panel/panel.cfg in place (${second.length} bytes)`);
    assert.deepEqual(await on_disk("C172"), { "panel.cfg": b64(second), "panel.cfg.orig": b64(original) });
  });

  test("a file changed on disk since it was opened is not overwritten; Download keeps the edits", async () => {
    const cases = [
      { name: "rewritten", change: Buffer.from("// changed elsewhere\r\n", "latin1") },
      // The same length: its time and bytes give it away.
      { name: "same size", change: Buffer.from(original.toString("latin1").replace("designer's", "other one"), "latin1") },
    ];
    for (const c of cases) {
      await make("Changed", { "panel.cfg": b64(original) });
      await open("Changed");
      await add_clock();
      const edits = await editor_bytes();
      await new Promise((r) => setTimeout(r, 20)); // a later time than the one opened
      await make("Changed", { "panel.cfg": b64(c.change) });
      assert.equal(await save(), "Refused: Changed/panel/panel.cfg was changed on disk since it was opened, so it is left as it is: Download keeps these edits in a file of their own; open the folder again to edit the file as it is now", c.name);
      assert.deepEqual(await on_disk("Changed"), { "panel.cfg": b64(c.change) }, c.name);
      const downloaded = await served.evaluate(async () => {
        let taken = null;
        const click = HTMLAnchorElement.prototype.click;
        HTMLAnchorElement.prototype.click = function () {
          taken = { name: this.download, href: this.href };
        };
        try {
          document.getElementById("download").click();
        } finally {
          HTMLAnchorElement.prototype.click = click;
        }
        const bytes = new Uint8Array(await (await fetch(taken.href)).arrayBuffer());
        return { name: taken.name, bytes: btoa(String.fromCharCode(...bytes)), status: document.getElementById("status").textContent, edited: globalThis.orvanePage.editor.edited };
      });
      assert.deepEqual(downloaded, { name: "panel.cfg", bytes: b64(edits), status: `Downloaded panel.cfg (${edits.length} bytes)`, edited: true }, c.name);
    }
  });

  test("a file removed from disk since it was opened is not written again", async () => {
    await make("Gone", { "panel.cfg": b64(original) });
    await open("Gone");
    await add_clock();
    await served.evaluate(async () => {
      const panel = await (await (await navigator.storage.getDirectory()).getDirectoryHandle("Gone")).getDirectoryHandle("panel");
      await panel.removeEntry("panel.cfg");
    });
    assert.match(await save(), /^Refused: Gone\/panel\/panel\.cfg was changed on disk since it was opened/);
    assert.deepEqual(await on_disk("Gone"), {});
  });

  test("a folder dropped with its handle saves in place as one picked does", async () => {
    await make("Dropped", { "panel.cfg": b64(original) });
    // As the drop hands them over: the files read, without handles, and the folder's handle.
    const opened = await served.evaluate(async () => {
      const dir = await (await navigator.storage.getDirectory()).getDirectoryHandle("Dropped");
      const panel = await dir.getDirectoryHandle("panel");
      const files = [];
      for await (const entry of panel.values()) files.push({ name: `panel/${entry.name}`, bytes: new Uint8Array(await (await entry.getFile()).arrayBuffer()) });
      await globalThis.orvanePage.openFiles(files, "Dropped", dir);
      return document.getElementById("status").textContent;
    });
    assert.equal(opened, "Opened Dropped/panel/panel.cfg");
    await add_clock();
    const made = await editor_bytes();
    assert.equal(await save(), `Saved Dropped/panel/panel.cfg in place (${made.length} bytes); the original is kept as panel.cfg.orig`);
    assert.deepEqual(await on_disk("Dropped"), { "panel.cfg": b64(made), "panel.cfg.orig": b64(original) });
  });

  test("a new panel in a granted folder is written there, with no .orig", async () => {
    await make("Fresh", { "readme.txt": b64(Buffer.from("x")) });
    assert.equal(await open("Fresh"), "Fresh/panel has no panel.cfg: Fresh/panel/panel.cfg is a new panel, written when saved; Add window makes its first window");
    await served.evaluate(() => document.getElementById("win-add").click());
    const made = await editor_bytes();
    assert.equal(await save(), `Saved Fresh/panel/panel.cfg in place (${made.length} bytes)`);
    assert.deepEqual(await on_disk("Fresh"), { "readme.txt": b64(Buffer.from("x")), "panel.cfg": b64(made) });
    // A panel.cfg another program made there meanwhile is not overwritten either.
    await make("Raced", { "readme.txt": b64(Buffer.from("x")) });
    await open("Raced");
    await served.evaluate(() => document.getElementById("win-add").click());
    await make("Raced", { "panel.cfg": b64(original) });
    assert.equal(await save(), "Refused: Raced/panel/panel.cfg was made on disk by another program since this new panel was started, so it is left as it is: Download keeps these edits in a file of their own; open the folder again to edit the file as it is now");
    assert.deepEqual(await on_disk("Raced"), { "panel.cfg": b64(original) });
  });
});
