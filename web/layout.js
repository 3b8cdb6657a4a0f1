// Orvane in the browser: the panel editor. An aircraft's panel folder read by the host's
// own panel.cfg reader, one window drawn with its background and every gauge at its place
// (this module's gauges live, the others as labelled boxes), and every edit made by the
// host's panel.cfg writer, so the saved file is the writer's bytes.
//
// USAGE
//   const editor = new LayoutEditor(core, painter, hooks);
//   await editor.open(files, "examples")      // files: [{name, bytes}], names in the folder
//   editor.draw(ctx, scale, {night, report})  // the window, in panel units times `scale`
//   editor.hit(x, y)                          // the gauge under panel point (x, y), or null
//   editor.select("gauge03"); editor.place("gauge03", {x: 10}); editor.add("Clock");
//   editor.remove("gauge03"); editor.undo(); editor.redo(); editor.bytes; editor.markSaved()
// hooks: {changed()} called after every edit, undo, redo, open and selection.
// The file itself is kept in the module with its history (core.docOpen): each edit is one
// call that answers with the window's new view; the bytes cross to the page only to save.
import { fromBase64 } from "./orvane.js";
// The night factor and the sky are the host's (host/drawing/drawing.def).
import { night_factor, sky } from "./drawing.js";

export const handle_px = 8; // a corner handle's size, canvas pixels
// Boxes of the gauges the page does not draw, in the native preview's colours: another
// module's, an unknown gauge of this one, and one the simulator will not load.
const box_rgb = { outline: "rgb(242, 191, 51)", unknown: "rgb(242, 64, 191)", "not loaded": "rgb(179, 179, 179)" };
const label_px = 11; // their labels, panel units
const dimmed = 0.55; // the opacity of a label's module name
const hatch_step = 8; // between the stripes of a gauge not loaded, panel units
const panel_cfg_re = /^panel\.cfg$/i;
const largest_face_px = 4096; // a face drawn larger is drawn straight onto the window
const edge_snap_gauges = 5000; // above this many gauges in a window, edges do not pull
const kept_faces = 256; // faces kept drawn at once (a gauge at a size, by day or night)

// The name of a path inside the folder the host keeps: what follows the panel folder.
function folder_name(path) {
  const at = path.indexOf("/designer/aircraft/panel/");
  return at < 0 ? null : path.slice(at + "/designer/aircraft/panel/".length);
}

// A background's pixels with pure black see-through, by day and at the night factor, with
// a clear pixel all round: stretched over its window, its edge fades into what is behind
// as the native host's filter fades it, instead of repeating the edge.
async function background_images(bytes) {
  const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/bmp" }));
  const make = (dark) => {
    const c = document.createElement("canvas");
    c.width = bitmap.width + 2;
    c.height = bitmap.height + 2;
    const g = c.getContext("2d");
    g.drawImage(bitmap, 1, 1);
    const img = g.getImageData(0, 0, c.width, c.height);
    const d = img.data;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0) d[i + 3] = 0;
      else if (dark) {
        d[i] = Math.round(d[i] * night_factor);
        d[i + 1] = Math.round(d[i + 1] * night_factor);
        d[i + 2] = Math.round(d[i + 2] * night_factor);
      }
    }
    g.putImageData(img, 0, 0);
    return c;
  };
  const day = make(false);
  const night = make(true);
  bitmap.close();
  return { day, night };
}

// Files dropped on the page or picked as a folder, as [{name, bytes}] with names inside
// the folder: the folder's own name is taken off the front.
export async function folderFiles(fileList) {
  const files = [];
  for (const f of fileList) {
    const rel = f.webkitRelativePath || f.relativePath || f.name;
    const parts = rel.split("/").filter(Boolean);
    const name = parts.length > 1 ? parts.slice(1).join("/") : parts[0];
    files.push({ name, bytes: new Uint8Array(await f.arrayBuffer()) });
  }
  return files;
}

// The files of a drop, folders read through (a folder dropped, or its files).
export async function droppedFiles(dataTransfer) {
  const entries = [...dataTransfer.items].map((i) => i.webkitGetAsEntry?.()).filter(Boolean);
  if (entries.length === 0) return folderFiles(dataTransfer.files);
  const out = [];
  const file_of = (entry) => new Promise((resolve, reject) => entry.file(resolve, reject));
  const read_all = (dir) =>
    new Promise((resolve, reject) => {
      const reader = dir.createReader();
      const all = [];
      const next = () =>
        reader.readEntries((batch) => {
          if (batch.length === 0) resolve(all);
          else {
            all.push(...batch);
            next();
          }
        }, reject);
      next();
    });
  const walk = async (entry, prefix) => {
    if (entry.isFile) {
      const f = await file_of(entry);
      out.push({ name: prefix + entry.name, bytes: new Uint8Array(await f.arrayBuffer()) });
    } else if (entry.isDirectory) {
      for (const e of await read_all(entry)) await walk(e, prefix + entry.name + "/");
    }
  };
  // One folder dropped: its insides are the panel folder.
  if (entries.length === 1 && entries[0].isDirectory) {
    for (const e of await read_all(entries[0])) await walk(e, "");
  } else {
    for (const e of entries) await walk(e, "");
  }
  return out;
}

// The panel folder among a picked or dropped folder's files: the folder itself when it
// holds a panel.cfg, else (an aircraft's folder picked) its panel/ folder, else the one
// folder in it that holds a panel.cfg. {files, folder}: the panel folder's files named
// inside it, and the folder as the designer knows it ("C172/panel"); null when none has one.
export function panelFolder(files, name) {
  if (files.some((f) => panel_cfg_re.test(f.name))) return { files, folder: name };
  const holders = [...new Set(files.filter((f) => /^[^/]+\/panel\.cfg$/i.test(f.name)).map((f) => f.name.split("/")[0]))];
  const sub = holders.find((d) => d.toLowerCase() === "panel") ?? (holders.length === 1 ? holders[0] : null);
  if (sub === null) return null;
  const inside = files.filter((f) => f.name.startsWith(`${sub}/`)).map((f) => ({ name: f.name.slice(sub.length + 1), bytes: f.bytes }));
  return { files: inside, folder: `${name}/${sub}` };
}

// The example folder embedded in the page (example-panel.js), unpacked.
export async function unpackFolder(folder) {
  const files = [];
  for (const f of folder.files) {
    const stream = new Blob([fromBase64(f.gzip)]).stream().pipeThrough(new DecompressionStream("gzip"));
    files.push({ name: f.name, bytes: new Uint8Array(await new Response(stream).arrayBuffer()) });
  }
  return files;
}

// The reading `doc` ({windows, problems, lines, view, ...}) with its view's gauges and its
// lines by key, and an edit's patch from the module ({head, changes}, web/wasm/document_api.cpp):
// the reading a whole answer would give, {doc, by_key, lines_by_key}. The maps are updated in
// place; the lists are new, the entries that did not change kept as they were.
export function patchReading(doc, by_key, lines_by_key, patch) {
  const { head, changes } = patch;
  const lay = (list, map, fresh, gone, keys) => {
    for (const k of gone) map.delete(k);
    const added = [];
    let replaced = 0;
    for (const e of fresh) {
      if (map.has(e.key)) ++replaced;
      else added.push(e);
      map.set(e.key, e);
    }
    if (keys) return keys.map((k) => map.get(k));
    const kept = gone.length || replaced ? list.filter((e) => map.has(e.key)).map((e) => map.get(e.key)) : list;
    return added.length ? kept.concat(added) : kept;
  };
  const lines = lay(doc.lines, lines_by_key, changes.lines, changes.gone_lines, changes.line_keys);
  const gauges = lay(doc.view?.gauges ?? [], by_key, changes.gauges, changes.gone_gauges, changes.gauge_keys);
  return { doc: { ...head, lines, view: head.view ? { ...head.view, gauges } : null }, by_key, lines_by_key };
}

export class LayoutEditor {
  constructor(core, painter, hooks = {}) {
    this.core = core;
    this.painter = painter;
    this.hooks = hooks;
    this.folder = ""; // the opened folder's name, for the status line
    this.files = []; // [{name, bytes}] the folder's files
    this.name = ""; // the configuration's file name: "panel.cfg"
    this.window = null; // the window shown: its number, or null for the first
    this.doc = null; // the host's reading: {windows, problems, lines, view}
    this.edited = false; // the file differs from the one opened or last saved
    this.selected = null; // the selected gauge's key: the one the fields show
    this.selection = new Set(); // every selected gauge's key, the selected one among them
    this.undos = []; // [{before, after}] the selection ({key, keys}) around each step the module keeps
    this.redos = []; // the same, of undone steps
    this.backgrounds = new Map(); // folder file name -> {day, night} | "pending" | "failed"
    // "gauge:w x h:night" -> {generation, canvas}: a face drawn at a size, kept while the
    // frame it was drawn from is the live one; every line of that gauge at that size shares it.
    this.faces = new Map();
    this.drag = null; // a move or resize in progress: {key, rect}
    this.by_key = new Map(); // the view's gauges by key
    this.lines_by_key = new Map(); // the window's gauge lines as written, by key
  }

  changed() {
    this.hooks.changed?.();
  }

  // Opens a panel folder: its panel.cfg (any case) read, the first window shown. One that
  // cannot be read leaves the folder open before as it was.
  async open(files, folder) {
    const cfg = files.find((f) => panel_cfg_re.test(f.name));
    if (!cfg) throw new Error(`${folder || "the folder"} has no panel.cfg`);
    this.core.openFolder(files);
    let answer;
    try {
      answer = this.core.docOpen(cfg.name, cfg.bytes, null);
    } catch (e) {
      if (this.files.length) this.core.openFolder(this.files);
      throw e;
    }
    this.files = files;
    this.folder = folder;
    this.name = cfg.name;
    this.selected = null;
    this.undos = [];
    this.redos = [];
    this.backgrounds.clear();
    this.take(answer);
    this.changed();
  }

  get opened() {
    return this.doc !== null;
  }

  // The bytes as edited: what a save writes.
  get bytes() {
    return this.opened ? this.core.docBytes() : new Uint8Array();
  }

  // The file as it stands has been saved.
  markSaved() {
    this.core.docSaved();
    this.edited = false;
    this.changed();
  }

  // The module's answer about the open file made the editor's reading of it.
  // An edit's answer names only what changed (a "patch"), laid over the reading held.
  take(answer) {
    if (answer.patch && this.doc) {
      const r = patchReading(this.doc, this.by_key, this.lines_by_key, answer.patch);
      this.doc = r.doc;
      this.by_key = r.by_key;
      this.lines_by_key = r.lines_by_key;
    } else {
      if (!answer.page) throw new Error("the module answered an edit of a file the page does not hold");
      this.doc = answer.page;
      this.by_key = new Map((this.doc.view?.gauges ?? []).map((g) => [g.key, g]));
      this.lines_by_key = new Map(this.doc.lines.map((l) => [l.key, l]));
    }
    this.doc_generation = (this.doc_generation ?? 0) + 1;
    this.edited = answer.edited;
    const w = this.doc.view?.window;
    this.window = !w ? null : w.kind === "vcockpit" ? `vc${String(w.number).padStart(2, "0")}` : w.number;
    if (this.selected && !this.gauge(this.selected)) this.selected = null;
    this.selection = new Set([...this.selection].filter((k) => this.gauge(k)));
    if (this.selected) this.selection.add(this.selected);
  }

  get view() {
    return this.doc?.view ?? null;
  }

  // The view's entry of gauge `key`, or null.
  gauge(key) {
    return this.by_key.get(key) ?? null;
  }

  // The gauge line of `key` as written: {x, y, w, h}, w and h null where left out.
  line(key) {
    return this.lines_by_key.get(key) ?? null;
  }

  // Gauge line `key` as the file writes it, for a tooltip: "gauge03=Maker!Radio, 10, 20, 90".
  lineText(key) {
    const g = this.gauge(key);
    const l = this.line(key);
    if (!g || !l) return null;
    const numbers = [l.x, l.y, l.w, l.h].filter((v) => v !== null);
    return `${key}=${g.module}!${g.gauge}, ${numbers.join(", ")}${g.parameter ? `, ${g.parameter}` : ""}`;
  }

  // The rectangle gauge `key` stands in: while dragged, where the drag has it.
  rect(key) {
    const g = this.gauge(key);
    return g ? this.rectOf(g) : null;
  }

  // The rectangle of the view's gauge `g`: while dragged, where the drag has it.
  rectOf(g) {
    const d = this.drag;
    if (d?.key === g.key) return d.rect;
    const r = { x: g.rect[0], y: g.rect[1], w: g.rect[2], h: g.rect[3] };
    if (d?.group && !d.corner && this.selection.has(g.key)) return { ...r, x: r.x + d.rect.x - d.start.x, y: r.y + d.rect.y - d.start.y };
    return r;
  }

  // The sections the file has, as tabs name them: {window (a number, or "vc01"), label}.
  sections() {
    const nn = (n) => String(n).padStart(2, "0");
    const windows = (this.doc?.windows ?? []).map((w) => ({ window: w.number, label: `Window${nn(w.number)}${w.title ? ` ${w.title}` : ""}` }));
    const textures = new Map((this.view?.vcockpits ?? []).map((v) => [v.section, v.texture]));
    const pages = (this.doc?.vcockpits ?? []).map((v) => {
      const texture = textures.get(v.section);
      return { window: v.window, label: `VCockpit${nn(v.number)}${texture ? ` ${texture}` : ""}` };
    });
    return [...windows, ...pages];
  }

  // Shows section `number`: a window's number, or "vc01" for a virtual cockpit's page.
  showWindow(number) {
    if (!this.sections().some((s) => s.window === number))
      throw new Error(`${this.name} has no ${typeof number === "number" ? `[Window${String(number).padStart(2, "0")}]` : `[VCockpit${String(number).slice(2)}]`}`);
    const answer = this.core.docView(number);
    this.selected = null;
    this.take(answer);
    this.changed();
  }

  // Gauge `key` selected alone (null: none).
  select(key) {
    if (key !== null && !this.gauge(key)) throw new Error(`no gauge line ${key} in this window`);
    this.selected = key;
    this.selection = new Set(key === null ? [] : [key]);
    this.changed();
  }

  // Gauge `key` added to the selection, or taken out of it (Shift- or Ctrl-click).
  toggle(key) {
    if (!this.gauge(key)) throw new Error(`no gauge line ${key} in this window`);
    if (this.selection.has(key)) {
      this.selection.delete(key);
      if (this.selected === key) this.selected = [...this.selection].at(-1) ?? null;
    } else {
      this.selection.add(key);
      this.selected = key;
    }
    this.changed();
  }

  // Every gauge whose rectangle meets the band from (x0, y0) to (x1, y1), selected.
  selectBand(x0, y0, x1, y1, add) {
    const [l, r, t, b] = [Math.min(x0, x1), Math.max(x0, x1), Math.min(y0, y1), Math.max(y0, y1)];
    const keys = (this.view?.gauges ?? []).filter((g) => g.rect[0] < r && g.rect[0] + g.rect[2] > l && g.rect[1] < b && g.rect[1] + g.rect[3] > t).map((g) => g.key);
    this.selection = new Set(add ? [...this.selection, ...keys] : keys);
    this.selected = keys.at(-1) ?? (add ? this.selected : null);
    this.changed();
  }

  // The selected keys in the window's order.
  selectedKeys() {
    return (this.view?.gauges ?? []).filter((g) => this.selection.has(g.key)).map((g) => g.key);
  }

  // The selection moved, aligned, spread or copied by the writer, as one edit: `how` is
  // {op: "shift", dx, dy}, {op: "align", to}, {op: "distribute", axis} or {op: "duplicate", dx, dy}.
  arrange(how) {
    const keys = this.selectedKeys();
    const done = this.apply([{ window: this.window, keys, ...how }], () => this.selected);
    if (how.op === "duplicate") {
      // The copies are the new selection: the last lines the edit wrote.
      const copies = (this.view?.gauges ?? []).slice(-keys.length).map((g) => g.key);
      this.selection = new Set(copies);
      this.selected = copies.at(-1) ?? null;
      if (this.undos.length) this.undos.at(-1).after = this.snapshot();
      this.changed();
    }
    return done;
  }

  // The selected gauges' rectangles that overlap another gauge: [{a, b}] of rectangles.
  overlaps() {
    const out = [];
    const gauges = this.view?.gauges ?? [];
    if (this.selection.size === 0 || this.selection.size * gauges.length > 2000000) return out;
    for (const key of this.selection) {
      const g = this.gauge(key);
      if (!g) continue;
      const a = this.rectOf(g);
      for (const o of gauges) {
        if (o.key === key) continue;
        const b = this.rectOf(o);
        if (a.x < b.x + b.w && a.x + a.w > b.x && a.y < b.y + b.h && a.y + a.h > b.y) out.push({ a, b });
      }
    }
    return out;
  }

  // Edits through the host's writer, as one step; the view read again. Refused: nothing
  // changes. `pick(done)`: the key selected after it (by default the selection stays).
  apply(edits, pick = () => this.selected) {
    const before = this.snapshot();
    const answer = this.core.docEdit(edits, this.window);
    const stepped = answer.undos > this.undos.length;
    this.take(answer);
    const after = pick(answer.done.edits);
    this.selected = after !== null && this.gauge(after) ? after : null;
    if (!this.selected) this.selection.clear();
    else if (!this.selection.has(this.selected)) this.selection = new Set([this.selected]);
    if (stepped) {
      this.undos.push({ before, after: this.snapshot() });
      this.redos = [];
    }
    this.changed();
    return answer.done.edits;
  }

  // Gauge `key` moved or resized: x, y, w, h as given (h null: left out of the line).
  place(key, at) {
    const edit = { op: "place", window: this.window, key, ...at };
    this.apply([edit]);
  }

  // Instrument `gauge` of this module added to the window; it is selected.
  add(gauge, at) {
    const [done] = this.apply([{ op: "add", window: this.window, module: "Orvane", gauge, ...at }], (d) => d[0].key);
    return done.key;
  }

  remove(key) {
    this.apply([{ op: "remove", window: this.window, key }], () => null);
  }

  // The last step taken back; the selection as it was before it.
  undo() {
    const step = this.undos.at(-1);
    if (!step) return false;
    this.take(this.core.docUndo(this.window));
    this.undos.pop();
    this.redos.push(step);
    this.reselect(step.before);
    return true;
  }

  // The last step undone made again; the selection as it was after it.
  redo() {
    const step = this.redos.at(-1);
    if (!step) return false;
    this.take(this.core.docRedo(this.window));
    this.redos.pop();
    this.undos.push(step);
    this.reselect(step.after);
    return true;
  }

  // The selection as it stands, for a step to take back to: the key the fields show and
  // every key selected with it.
  snapshot() {
    return { key: this.selected, keys: [...this.selection] };
  }

  // A selection a step kept, of the gauges still there.
  reselect({ key, keys }) {
    this.selection = new Set(keys.filter((k) => this.gauge(k)));
    this.selected = key !== null && this.gauge(key) ? key : ([...this.selection].at(-1) ?? null);
    if (this.selected) this.selection.add(this.selected);
    this.changed();
  }

  // The gauge under panel point (x, y): the last drawn over it first.
  hit(x, y) {
    const gauges = this.view?.gauges ?? [];
    for (let i = gauges.length - 1; i >= 0; --i) {
      const r = this.rectOf(gauges[i]);
      if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return gauges[i];
    }
    return null;
  }

  // The corner of the selected gauge under panel point (x, y): "nw", "ne", "sw", "se" or
  // null; `reach`: how near a corner counts, panel units.
  corner(x, y, reach) {
    if (!this.selected) return null;
    const r = this.rect(this.selected);
    if (!r) return null;
    for (const [name, cx, cy] of [
      ["nw", r.x, r.y],
      ["ne", r.x + r.w, r.y],
      ["sw", r.x, r.y + r.h],
      ["se", r.x + r.w, r.y + r.h],
    ]) {
      if (Math.abs(x - cx) <= reach && Math.abs(y - cy) <= reach) return name;
    }
    return null;
  }

  // The background of the window shown, decoded by the browser, or null while it is not.
  background() {
    const path = this.view?.window.background;
    const name = path ? folder_name(path) : null;
    if (!name) return null;
    const got = this.backgrounds.get(name);
    if (got === undefined) {
      const file = this.files.find((f) => f.name === name);
      if (!file) return null;
      this.backgrounds.set(name, "pending");
      background_images(file.bytes).then(
        (images) => {
          this.backgrounds.set(name, images);
          this.hooks.redraw?.();
        },
        (e) => {
          this.backgrounds.set(name, "failed");
          this.hooks.problem?.(`${name}: the browser cannot show it (${e.message})`);
        },
      );
      return null;
    }
    return typeof got === "object" ? got : null;
  }

  // A gauge's face drawn at `w` x `h` canvas pixels, kept while nothing it shows changes.
  face(g, report, w, h, night) {
    const name = g.gauge.toLowerCase();
    const key = `${name}:${w}x${h}:${night ? 1 : 0}`;
    const kept = this.faces.get(key);
    if (kept?.generation === report.generation) return kept.canvas;
    if (!kept && this.faces.size >= kept_faces) this.faces.clear();
    const canvas = kept?.canvas ?? document.createElement("canvas");
    canvas.width = w;
    canvas.height = h;
    const ctx = canvas.getContext("2d");
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, w, h);
    ctx.setTransform(w / g.size[0], 0, 0, h / g.size[1], 0, 0);
    const frame = report.byName.get(name);
    if (frame) this.painter.drawFrameGauge(ctx, frame, night);
    this.faces.set(key, { generation: report.generation, canvas });
    return canvas;
  }

  // The window at `scale` canvas pixels a panel unit: the sky through the background's
  // black, the background, each gauge line in order, the selection and the grid.
  // A window of more gauge lines than this keeps what does not move (the sky, the
  // background, the grid, other makers' boxes) drawn once, under this module's faces; a
  // smaller one draws every line in file order each frame, as the simulator does.
  static layered_gauges = 1000;

  draw(ctx, scale, { night, lights, report, grid }) {
    const view = this.view;
    if (!view) return;
    if (view.gauges.length > LayoutEditor.layered_gauges) return this.drawLayered(ctx, scale, { night, lights, report, grid });
    ctx.save();
    this.drawGround(ctx, scale, { night, lights, grid });
    view.gauges.forEach((g) => {
      const r = this.rectOf(g);
      if (g.drawn === "gauge") this.drawFace(ctx, scale, g, r, report, night);
      else this.drawOutline(ctx, g, r);
    });
    ctx.restore();
    this.drawSelection(ctx, scale);
  }

  // The large window: the still layer, made again only when what it shows changes, then the
  // faces and whatever the drag moves.
  drawLayered(ctx, scale, { night, lights, report, grid }) {
    const view = this.view;
    const [ww, wh] = view.window.size;
    const moving = this.drag && !this.drag.band ? (this.drag.group ? this.selection : new Set([this.drag.key])) : new Set();
    const key = [this.doc_generation, scale, night, lights, grid, this.background() ? 1 : 0, [...moving].join(",")].join(":");
    if (this.layer?.key !== key) {
      const c = this.layer?.canvas ?? document.createElement("canvas");
      c.width = Math.max(1, Math.ceil(ww * scale));
      c.height = Math.max(1, Math.ceil(wh * scale));
      const g = c.getContext("2d");
      g.save();
      this.drawGround(g, scale, { night, lights, grid });
      for (const x of view.gauges) if (x.drawn !== "gauge" && !moving.has(x.key)) this.drawOutline(g, x, this.rectOf(x));
      g.restore();
      this.layer = { key, canvas: c };
    }
    // The still layer with the faces that do not move over it, made again when the frame
    // changes; a drag then draws only what it moves.
    const faces_key = `${key}:${report.generation}`;
    if (this.faces_layer?.key !== faces_key) {
      const c = this.faces_layer?.canvas ?? document.createElement("canvas");
      c.width = this.layer.canvas.width;
      c.height = this.layer.canvas.height;
      const g = c.getContext("2d");
      g.save();
      g.setTransform(1, 0, 0, 1, 0, 0);
      g.clearRect(0, 0, c.width, c.height);
      g.drawImage(this.layer.canvas, 0, 0);
      g.setTransform(scale, 0, 0, scale, 0, 0);
      g.beginPath();
      g.rect(0, 0, ww, wh);
      g.clip();
      for (const x of view.gauges) if (x.drawn === "gauge" && !moving.has(x.key)) this.drawFace(g, scale, x, this.rectOf(x), report, night);
      g.restore();
      this.faces_layer = { key: faces_key, canvas: c };
    }
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(this.faces_layer.canvas, 0, 0);
    ctx.setTransform(scale, 0, 0, scale, 0, 0);
    ctx.beginPath();
    ctx.rect(0, 0, ww, wh);
    ctx.clip();
    for (const x of view.gauges) {
      if (!moving.has(x.key)) continue;
      if (x.drawn === "gauge") this.drawFace(ctx, scale, x, this.rectOf(x), report, night);
      else this.drawOutline(ctx, x, this.rectOf(x));
    }
    ctx.restore();
    this.drawSelection(ctx, scale);
  }

  // One of this module's gauges at rectangle `r`, from the live frame.
  drawFace(ctx, scale, g, r, report, night) {
    const w = Math.max(1, Math.round(r.w * scale));
    const h = Math.max(1, Math.round(r.h * scale));
    if (w > largest_face_px || h > largest_face_px) {
      // Too large for a canvas of its own: drawn straight in, clipped to the window.
      const frame = report.byName.get(g.gauge.toLowerCase());
      if (!frame) return;
      ctx.save();
      ctx.setTransform((scale * r.w) / g.size[0], 0, 0, (scale * r.h) / g.size[1], r.x * scale, r.y * scale);
      this.painter.drawFrameGauge(ctx, frame, night);
      ctx.restore();
      return;
    }
    const face = this.face(g, report, w, h, night);
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(face, Math.round(r.x * scale), Math.round(r.y * scale));
    ctx.setTransform(scale, 0, 0, scale, 0, 0);
  }

  // The sky through the background's black, the background and the grid, clipped to the
  // window; the transform left at `scale` panel units.
  drawGround(ctx, scale, { night, lights, grid }) {
    const [ww, wh] = this.view.window.size;
    const k = night ? night_factor : 1;
    ctx.setTransform(scale, 0, 0, scale, 0, 0);
    ctx.beginPath();
    ctx.rect(0, 0, ww, wh);
    ctx.clip();
    const gradient = ctx.createLinearGradient(0, 0, 0, wh);
    for (const [at, [r, g, b]] of sky) gradient.addColorStop(at, `rgb(${r * k * 255}, ${g * k * 255}, ${b * k * 255})`);
    ctx.fillStyle = gradient;
    ctx.fillRect(0, 0, ww, wh);
    const bg = this.background();
    if (bg) {
      ctx.imageSmoothingEnabled = true;
      const image = night && !lights ? bg.night : bg.day;
      const kx = ww / (image.width - 2);
      const ky = wh / (image.height - 2);
      ctx.drawImage(image, -kx, -ky, ww + 2 * kx, wh + 2 * ky);
    }
    if (grid) this.drawGrid(ctx, ww, wh, grid, scale);
  }

  drawGrid(ctx, ww, wh, step, scale) {
    if (step * scale < 4) return; // too fine to see
    ctx.save();
    ctx.strokeStyle = "rgba(255, 255, 255, 0.12)";
    ctx.lineWidth = 1 / scale;
    ctx.beginPath();
    for (let x = 0; x <= ww; x += step) {
      ctx.moveTo(x, 0);
      ctx.lineTo(x, wh);
    }
    for (let y = 0; y <= wh; y += step) {
      ctx.moveTo(0, y);
      ctx.lineTo(ww, y);
    }
    ctx.stroke();
    ctx.restore();
  }

  // A gauge the page does not draw: a box of its size, named; an unknown gauge's name asks
  // "?"; one the simulator will not load (after a gap in the numbers) is hatched and says so.
  drawOutline(ctx, g, r) {
    const line = 1.5;
    const colour = box_rgb[g.drawn] ?? box_rgb.outline;
    ctx.save();
    ctx.strokeStyle = colour;
    ctx.lineWidth = line;
    ctx.strokeRect(r.x + line / 2, r.y + line / 2, r.w - line, r.h - line);
    ctx.beginPath();
    ctx.rect(r.x, r.y, r.w, r.h);
    ctx.clip();
    ctx.font = `${label_px}px B612, system-ui, sans-serif`;
    ctx.textBaseline = "middle";
    // The gauge's name first, where a narrow box still shows it, then its module, dimmed.
    const name = [
      [g.drawn === "unknown" ? `${g.gauge} ?` : g.gauge, false],
      [` ${g.module}`, true],
    ];
    const label = (parts, cy, plate) => {
      const widths = parts.map(([text]) => ctx.measureText(text).width);
      const width = widths.reduce((a, b) => a + b, 0);
      let x = r.x + Math.max(3, (r.w - width) / 2);
      if (plate) {
        ctx.fillStyle = "rgba(0, 0, 0, 0.8)";
        ctx.fillRect(x - 3, cy - label_px / 2 - 2, width + 6, label_px + 4);
      }
      ctx.fillStyle = plate ? "#fff" : colour;
      parts.forEach(([text, dim], i) => {
        ctx.globalAlpha = dim ? dimmed : 1;
        ctx.fillText(text, x, cy);
        x += widths[i];
      });
      ctx.globalAlpha = 1;
    };
    if (g.drawn === "not loaded") {
      ctx.fillStyle = "rgba(0, 0, 0, 0.55)";
      ctx.fillRect(r.x, r.y, r.w, r.h);
      ctx.beginPath();
      for (let d = -r.h; d < r.w; d += hatch_step) {
        ctx.moveTo(r.x + d, r.y + r.h);
        ctx.lineTo(r.x + d + r.h, r.y);
      }
      ctx.stroke();
      label([["not loaded", false]], r.y + r.h / 2 - 0.6 * label_px, true);
      label(name, r.y + r.h / 2 + 0.6 * label_px, true);
    } else {
      label(name, r.y + r.h / 2, false);
    }
    ctx.restore();
  }

  drawSelection(ctx, scale) {
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.lineWidth = 1;
    // Where a selected gauge overlaps another: both outlined in red.
    ctx.strokeStyle = "rgba(255, 70, 70, 0.9)";
    for (const { a, b } of this.overlaps()) {
      for (const r of [a, b]) ctx.strokeRect(Math.round(r.x * scale) + 0.5, Math.round(r.y * scale) + 0.5, Math.round(r.w * scale) - 1, Math.round(r.h * scale) - 1);
    }
    // The others selected with it: dashed, without handles.
    ctx.strokeStyle = "#fff";
    ctx.setLineDash([2, 2]);
    for (const key of this.selection) {
      if (key === this.selected) continue;
      const r = this.rect(key);
      if (r) ctx.strokeRect(Math.round(r.x * scale) + 0.5, Math.round(r.y * scale) + 0.5, Math.round(r.w * scale) - 1, Math.round(r.h * scale) - 1);
    }
    const band = this.drag?.band;
    if (band) {
      ctx.setLineDash([4, 3]);
      ctx.strokeStyle = "#e8b04a";
      ctx.strokeRect(Math.min(band.x0, band.x1) * scale + 0.5, Math.min(band.y0, band.y1) * scale + 0.5, Math.abs(band.x1 - band.x0) * scale, Math.abs(band.y1 - band.y0) * scale);
    }
    ctx.setLineDash([]);
    ctx.restore();
    const r = this.selected ? this.rect(this.selected) : null;
    if (!r) return;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    const x = Math.round(r.x * scale) + 0.5;
    const y = Math.round(r.y * scale) + 0.5;
    const w = Math.round(r.w * scale) - 1;
    const h = Math.round(r.h * scale) - 1;
    ctx.lineWidth = 1;
    ctx.strokeStyle = "#fff";
    ctx.setLineDash([4, 3]);
    ctx.strokeRect(x, y, w, h);
    ctx.strokeStyle = "#000";
    ctx.lineDashOffset = 4;
    ctx.strokeRect(x, y, w, h);
    ctx.setLineDash([]);
    ctx.fillStyle = "#e8b04a";
    ctx.strokeStyle = "#000";
    for (const [cx, cy] of [
      [x, y],
      [x + w, y],
      [x, y + h],
      [x + w, y + h],
    ]) {
      ctx.fillRect(cx - handle_px / 2, cy - handle_px / 2, handle_px, handle_px);
      ctx.strokeRect(cx - handle_px / 2, cy - handle_px / 2, handle_px, handle_px);
    }
    ctx.restore();
  }

  // A drag of gauge `key` begins: moving it, or resizing it by `corner`.
  startDrag(key, corner, x, y) {
    const r = this.rect(key);
    const line = this.line(key);
    const g = this.gauge(key);
    // The height follows the width as the simulator scales a gauge, unless the line gives both.
    const aspect = g.size ? g.size[1] / g.size[0] : r.h / r.w;
    const group = !corner && this.selection.size > 1 && this.selection.has(key);
    this.drag = { key, corner, group, from: { x, y }, start: { ...r }, rect: { ...r }, free_h: line ? line.h !== null : false, aspect };
  }

  // A rubber band begins at panel point (x, y); `add`: what it meets joins the selection.
  startBand(x, y, add) {
    this.drag = { band: { x0: x, y0: y, x1: x, y1: y }, add };
  }

  // Where a moved edge lands: on another gauge's edge within `reach` panel units, else on
  // the grid. `edges`: the others' edges along this axis.
  static snapEdge(v, size, edges, reach, snap) {
    let best = null;
    for (const e of edges) {
      for (const [at, to] of [
        [v, e],
        [v + size, e - size],
      ]) {
        const d = Math.abs(at - e);
        if (d <= reach && (best === null || d < best.d)) best = { d, to };
      }
    }
    return best ? best.to : snap(v);
  }

  // The drag follows the pointer at panel point (x, y); `grid`: the step it snaps to, or 0.
  moveDrag(x, y, grid, reach = 0) {
    const d = this.drag;
    if (!d) return;
    if (d.band) {
      d.band.x1 = x;
      d.band.y1 = y;
      return;
    }
    const snap = (v) => (grid > 0 ? Math.round(v / grid) * grid : Math.round(v));
    const s = d.start;
    const dx = x - d.from.x;
    const dy = y - d.from.y;
    if (!d.corner) {
      // Other gauges' edges pull the moved one onto them (not where there are too many).
      const others = reach > 0 && this.view.gauges.length <= edge_snap_gauges ? this.view.gauges.filter((g) => !this.selection.has(g.key) && g.key !== d.key) : [];
      const xs = others.flatMap((g) => [g.rect[0], g.rect[0] + g.rect[2]]);
      const ys = others.flatMap((g) => [g.rect[1], g.rect[1] + g.rect[3]]);
      d.rect = { ...s, x: LayoutEditor.snapEdge(Math.round(s.x + dx), s.w, xs, reach, snap), y: LayoutEditor.snapEdge(Math.round(s.y + dy), s.h, ys, reach, snap) };
      return;
    }
    const west = d.corner.endsWith("w");
    const north = d.corner.startsWith("n");
    const right = s.x + s.w;
    const bottom = s.y + s.h;
    const w = Math.max(1, west ? right - snap(s.x + dx) : snap(right + dx) - s.x);
    const h = d.free_h
      ? Math.max(1, north ? bottom - snap(s.y + dy) : snap(bottom + dy) - s.y)
      : Math.max(1, Math.round(w * d.aspect));
    d.rect = { x: west ? right - w : s.x, y: north ? bottom - h : s.y, w, h };
  }

  // The drag ends: the gauge line rewritten by the writer when it moved; false if not.
  endDrag() {
    const d = this.drag;
    this.drag = null;
    if (!d) return false;
    if (d.band) {
      this.selectBand(d.band.x0, d.band.y0, d.band.x1, d.band.y1, d.add);
      return false;
    }
    const r = d.rect;
    const s = d.start;
    if (r.x === s.x && r.y === s.y && r.w === s.w && r.h === s.h) {
      this.changed();
      return false;
    }
    if (d.group) {
      this.arrange({ op: "shift", dx: r.x - s.x, dy: r.y - s.y });
      return true;
    }
    const at = {};
    if (r.x !== s.x) at.x = r.x;
    if (r.y !== s.y) at.y = r.y;
    if (d.corner) {
      at.w = r.w;
      if (d.free_h) at.h = r.h;
    }
    this.place(d.key, at);
    return true;
  }

  cancelDrag() {
    this.drag = null;
    this.changed();
  }
}
