// Orvane in the browser: the panel editor's edit model, the window the module's open document last gave, the selection, and the edits asked of the host's writer.
//
// USAGE
//   const editor = new LayoutEditor(core, hooks);
//   await editor.open(files, "examples")      // files: [{name, bytes}], names in the folder
//   editor.hit(x, y)                          // the gauge under panel point (x, y), or null
//   editor.select("gauge03"); editor.place("gauge03", {x: 10}); editor.add("Clock");
//   editor.remove("gauge03"); editor.undo(); editor.redo(); editor.bytes; editor.markSaved()
//   editor.undos; editor.redos                // the steps the document can take back and make again
// hooks: {changed()} called after every edit, undo, redo, open and selection.
// The file and its history are kept in the module (core.docOpen, web/wasm/document_api.cpp):
// each edit, undo or redo is one call that answers with the window's new reading, which is
// all the editor holds of the file; the bytes cross to the page only to save. The canvas
// (canvas.js) draws what the editor holds; folder.js reads the folders it opens.
import { namedModules, panel_cfg_re } from "./folder.js";
import { fromBase64 } from "./orvane.js";

const edge_snap_gauges = 5000; // above this many gauges in a window, edges do not pull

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
  constructor(core, hooks = {}) {
    this.core = core;
    this.hooks = hooks;
    this.folder = ""; // the opened folder's name, for the status line
    this.files = []; // [{name, bytes}] the folder's files, for the backgrounds the canvas draws
    this.name = ""; // the configuration's file name: "panel.cfg"
    this.window = null; // the window shown: its number, or null for the first
    this.doc = null; // the host's reading: {windows, problems, lines, view}
    this.edited = false; // the file differs from the one opened or last saved
    this.selected = null; // the selected gauge's key: the one the fields show
    this.selection = new Set(); // every selected gauge's key, the selected one among them
    this.undos = 0; // the steps the document can take back, as its last answer gave them
    this.redos = 0; // and make again
    this.drag = null; // a move or resize in progress: {key, rect}
    this.by_key = new Map(); // the view's gauges by key
    this.lines_by_key = new Map(); // the window's gauge lines as written, by key
  }

  changed() {
    this.hooks.changed?.();
  }

  // Other makers' faces as the module gave them: "module!gauge" -> BMP file bytes.
  get faces() {
    this.face_bytes ??= new Map();
    return this.face_bytes;
  }

  // The simulator's Gauges folder (its files, names inside it): other makers' gauges the
  // panel names are drawn from their own files; the window shown is read again. Of its
  // files only those of the modules the panel names go to the module.
  useGauges(files, folder) {
    this.gauges = { files, folder };
    if (!this.opened) return;
    this.core.openGaugesFolder(namedModules(files, this.bytes));
    this.take(this.core.docView(this.window));
    this.changed();
  }

  // Opens a panel folder: its panel.cfg (any case) read, the first window shown. One that
  // cannot be read leaves the folder open before as it was.
  async open(files, folder) {
    const cfg = files.find((f) => panel_cfg_re.test(f.name));
    if (!cfg) throw new Error(`${folder || "the folder"} has no panel.cfg`);
    this.core.openFolder(files);
    if (this.gauges) this.core.openGaugesFolder(namedModules(this.gauges.files, cfg.bytes));
    let answer;
    try {
      answer = this.core.docOpen(cfg.name, cfg.bytes, null);
    } catch (e) {
      if (this.files.length) this.core.openFolder(this.files);
      // The reader's words about the text ("NUL byte at line 3") with the file they are about.
      throw new Error(e.message.startsWith("/designer/") ? e.message : `${folder}/${cfg.name}: ${e.message}`);
    }
    this.files = files;
    this.folder = folder;
    this.faces.clear();
    this.name = cfg.name;
    this.selected = null;
    this.selection.clear();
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
    for (const [key, data] of Object.entries(answer.faces ?? {})) this.faces.set(key, fromBase64(data));
    this.edited = answer.edited;
    this.undos = answer.undos;
    this.redos = answer.redos;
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
    // A duplicate's copies are the new selection: the last lines the edit wrote.
    const copies = () => {
      const made = (this.view?.gauges ?? []).slice(-keys.length).map((g) => g.key);
      return { key: made.at(-1) ?? null, keys: made };
    };
    return this.apply([{ window: this.window, keys, ...how }], how.op === "duplicate" ? copies : () => this.selected);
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

  // Edits through the host's writer, as one step the document keeps with the selection on
  // either side of it; the view read again. Refused: nothing changes. `pick(done)`: the key
  // selected after it (by default the selection stays), or a whole selection {key, keys}.
  apply(edits, pick = () => this.selected) {
    const answer = this.core.docEdit(edits, this.window, this.snapshot());
    this.take(answer);
    const after = pick(answer.done.edits);
    if (after !== null && typeof after === "object") {
      this.reselect(after, false);
    } else {
      this.selected = after !== null && this.gauge(after) ? after : null;
      if (!this.selected) this.selection.clear();
      else if (!this.selection.has(this.selected)) this.selection = new Set([this.selected]);
    }
    this.core.docSelected(this.snapshot());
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

  // The document's last step taken back; the selection as it was before it.
  undo() {
    if (this.undos === 0) return false;
    return this.step(() => this.core.docUndo(this.window));
  }

  // The last step undone made again; the selection as the step left it.
  redo() {
    if (this.redos === 0) return false;
    return this.step(() => this.core.docRedo(this.window));
  }

  // An undo or redo: false when the document has no such step.
  step(call) {
    const answer = call();
    if (!answer.selection) return false;
    this.take(answer);
    this.reselect(answer.selection);
    return true;
  }

  // The selection as it stands, kept by the document with a step: the key the fields show
  // and every key selected with it.
  snapshot() {
    return { key: this.selected, keys: [...this.selection] };
  }

  // A selection a step kept, of the gauges still there.
  reselect({ key, keys }, tell = true) {
    this.selection = new Set(keys.filter((k) => this.gauge(k)));
    this.selected = key !== null && this.gauge(key) ? key : ([...this.selection].at(-1) ?? null);
    if (this.selected) this.selection.add(this.selected);
    if (tell) this.changed();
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
