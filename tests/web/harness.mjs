// Orvane page tests: what they run on. The page served from build/web on the loopback
// address, headless Chromium driven by puppeteer-core, the native orvane-panel for the
// expected reports and pictures, and a PNG reader for Cairo's files.
//
// USAGE
//   const server = await serve(web_dir);          // {url, close()}
//   const browser = await launch();               // headless Chromium; browser.close()
//   const doc = await native(["eval", "--panel", ...]);   // JSON of a native command
//   const png = readPng(bytes);                   // {width, height, rgba}
//   compare(a, b)                                 // {differing, largest} over premultiplied RGBA
//   const pixels = await canvasPixels(page);      // the page's #panel canvas, {width, height, rgba}
//   watchErrors(page, errors);                    // the page's errors and console errors into `errors`
//   await openEditorFolder(page, url, folder, 7); // the editor afresh at scale 1, a folder picked,
//                                                 // its window read with 7 gauges; saves kept
//   const bytes = await savedBytes(page);         // Save clicked: the bytes written
//   const bytes = await nativeEdit(fixture, [["place", ...]], tmp);   // orvane-panel's edits
//   await undo_and_redo(page, saved, before, after);   // Ctrl+Z then Redo, each file checked
// Chromium comes from $ORVANE_CHROMIUM, else `chromium` or `chromium-browser` on PATH.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { accessSync, constants, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const web_dir = process.env.ORVANE_WEB_DIR ?? path.join(root, "build/web");
export const panel_program = process.env.ORVANE_PANEL ?? path.join(root, "build/native/host/orvane-panel");
export const out_dir = path.join(root, "build/web-test");

const run = promisify(execFile);

// ---- the static server ----

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

// Serves the files of `dir` (and nothing above it) on 127.0.0.1, on a free port.
export function serve(dir) {
  const base = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let file = path.resolve(base, "." + decodeURIComponent(url.pathname));
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = path.join(file, "index.html");
      const body = readFileSync(file);
      res.writeHead(200, { "content-type": types[path.extname(file)] ?? "application/octet-stream" });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}/`, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

// ---- the browser ----

function on_path(name) {
  for (const dir of (process.env.PATH ?? "").split(path.delimiter)) {
    if (!dir) continue;
    const candidate = path.join(dir, name);
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not here
    }
  }
  return null;
}

export function chromium_path() {
  const given = process.env.ORVANE_CHROMIUM;
  if (given) return given;
  const found = on_path("chromium") ?? on_path("chromium-browser");
  if (!found) throw new Error("no chromium on PATH (Debian package chromium), nor ORVANE_CHROMIUM");
  return found;
}

// Headless Chromium with a fresh, empty profile that goes when the browser closes.
export async function launch() {
  const profile = mkdtempSync(path.join(os.tmpdir(), "orvane-chromium-"));
  const args = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    `--user-data-dir=${profile}`,
  ];
  // Chromium refuses to run its sandbox as root; as any other user it keeps it.
  if (typeof process.getuid === "function" && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: chromium_path(),
    headless: true,
    ignoreDefaultArgs: true,
    args: [...args, "about:blank"],
    defaultViewport: { width: 1600, height: 1000, deviceScaleFactor: 1 },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens the page and waits until its module is loaded; page errors and console errors
// fail the test (when it closes the page, or, for the shared page, at the end).
export async function open_page(browser, base_url, query = "") {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
  });
  await page.goto(`${base_url}index.html${query}`, { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 30000 }).catch(() => {
    throw new Error(`the page did not start: ${errors.join("; ") || "no error shown"}`);
  });
  page.errors = errors;
  // Every page's errors fail its test when it closes, whichever test opened it.
  const close = page.close.bind(page);
  page.close = async () => {
    await close();
    if (errors.length) throw new Error(`the page logged errors: ${errors.join("; ")}`);
  };
  return page;
}

// ---- the native host ----

// Runs orvane-panel with `args` (no shell), its standard output as text.
export async function native_text(args) {
  const { stdout } = await run(panel_program, args, { maxBuffer: 64 * 1024 * 1024 });
  return stdout;
}

export async function native(args) {
  return JSON.parse(await native_text(args));
}

// ---- pictures ----

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// An 8-bit RGBA or RGB, non-interlaced PNG (what Cairo writes) as RGBA bytes.
export function readPng(bytes) {
  const signature = [137, 80, 78, 71, 13, 10, 26, 10];
  if (!signature.every((b, i) => bytes[i] === b)) throw new Error("not a PNG file");
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const [depth, colour, , , interlace] = data.subarray(8, 13);
      if (depth !== 8 || interlace !== 0 || (colour !== 6 && colour !== 2))
        throw new Error(`PNG of depth ${depth}, colour type ${colour}, interlace ${interlace} is not read`);
      channels = colour === 6 ? 4 : 3;
    } else if (type === "IDAT") idat.push(data);
    else if (type === "IEND") break;
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const add = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      if (add === undefined) throw new Error(`PNG filter ${filter} is not known`);
      rows[y * stride + x] = (line[x] + add) & 0xff;
    }
  }
  const rgba = new Uint8Array(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let k = 0; k < 3; ++k) rgba[i * 4 + k] = rows[i * channels + k];
    rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}

// The page's canvas (#panel) as RGBA, as readPng gives a picture.
export async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    const c = document.getElementById("panel");
    const img = c.getContext("2d").getImageData(0, 0, c.width, c.height);
    let text = "";
    for (let i = 0; i < img.data.length; i += 8192) text += String.fromCharCode(...img.data.subarray(i, i + 8192));
    return { width: c.width, height: c.height, data: btoa(text) };
  });
  return { width, height, rgba: Buffer.from(data, "base64") };
}

// Collects what the page logs as errors: uncaught exceptions and console errors.
export function watchErrors(page, errors) {
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
  });
}

// The editor page afresh at scale 1 with `folder` picked, its first window read with
// `gauges` gauges; Save then writes to the page, and savedBytes reads it back.
export async function openEditorFolder(page, page_url, folder, gauges) {
  await page.goto(`${page_url}?scale=1`, { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.ready === "1" || undefined, { timeout: 30000 });
  await (await page.$("#folder")).uploadFile(folder);
  await page.waitForFunction(
    (name, n) => {
      const e = globalThis.orvanePage.editor;
      return (e.folder === name && e.view.gauges.length === n) || undefined;
    },
    { timeout: 10000 },
    path.basename(folder),
    gauges,
  );
  await page.evaluate(() => {
    window.savedFiles = [];
    window.showSaveFilePicker = async () => ({
      createWritable: async () => {
        const parts = [];
        return { write: async (data) => parts.push(new Uint8Array(data)), close: async () => window.savedFiles.push(parts) };
      },
    });
  });
}

// Clicks Save; the bytes written.
export async function savedBytes(page) {
  await page.click("#save");
  await page.waitForFunction(() => window.savedFiles.length > 0 || undefined);
  return Buffer.from(await page.evaluate(() => window.savedFiles.shift().flatMap((p) => [...p])));
}

// `fixture` after orvane-panel ran each command on a copy of it in `dir`.
export async function nativeEdit(fixture, commands, dir) {
  const cfg = path.join(dir, "native.cfg");
  writeFileSync(cfg, fixture);
  for (const args of commands) await run(panel_program, [args[0], "--panel-cfg", cfg, ...args.slice(1)]);
  return readFileSync(cfg);
}

// Pixels that differ, and the largest difference of one channel, between two RGBA pictures
// of one size, compared premultiplied (a transparent pixel's colour does not count).
// `threshold`: a pixel differs when one of its channels differs by more than this.
export function compare(a, b, threshold = 0) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  let differing = 0;
  let largest = 0;
  for (let i = 0; i < a.width * a.height; ++i) {
    const aa = a.rgba[i * 4 + 3];
    const ba = b.rgba[i * 4 + 3];
    let worst = Math.abs(aa - ba);
    for (let k = 0; k < 3; ++k) {
      const pa = Math.round((a.rgba[i * 4 + k] * aa) / 255);
      const pb = Math.round((b.rgba[i * 4 + k] * ba) / 255);
      worst = Math.max(worst, Math.abs(pa - pb));
    }
    if (worst > threshold) ++differing;
    largest = Math.max(largest, worst);
  }
  return { differing, largest, pixels: a.width * a.height };
}

// ---- the editor's undo and redo ----

// Escape, then `steps` edits undone with Ctrl+Z and redone with the Redo button: `saved()`
// (Save clicked, the bytes written) gives `before` once undone and `after` once redone.
export async function undo_and_redo(page, saved, before, after, steps = 1) {
  await page.keyboard.press("Escape");
  await page.keyboard.down("Control");
  for (let i = 0; i < steps; ++i) await page.keyboard.press("z");
  await page.keyboard.up("Control");
  assert.ok((await saved()).equals(before), "undone, the file is as it was");
  for (let i = 0; i < steps; ++i) await page.click("#redo");
  assert.ok((await saved()).equals(after), "redone, the edit is back");
}
