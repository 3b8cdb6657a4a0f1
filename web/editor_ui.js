// Orvane in the browser: the panel editor's interface. The folder picker and drops, the
// window tabs, the selection's fields, the palette, Save, Undo and Redo, the problem list,
// and the mouse and keys on the canvas: select by a click, drag to move, a corner to
// resize, arrow keys (Shift: 10 px), Delete, Escape, Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y.
// Every edit goes to the LayoutEditor (layout.js), which has the host's writer make it.
//
// USAGE
//   const ui = new EditorUi({ core, editor, page, status });
//   ui.build(viewer);                  // the handlers
//   await ui.openFiles(files, "C172")  // a folder's [{name, bytes}], or a refusal shown
//   ui.show();                         // the interface shows the editor's state again
//   await ui.save()                    // the save dialog, or a download
import { handle_px } from "./canvas.js";
import { droppedFiles, folderFiles, handleFiles, panel_cfg_re, panelFolder } from "./folder.js";
import { LineTools } from "./line_tools.js";

const $ = (id) => document.getElementById(id);

// Text of the file as the page shows it: each control character as its bytes, \x1B, as the
// command line and the problem messages show them (C1 as its UTF-8 bytes, \xC2\x9B).
const hex = (n) => `\\x${n.toString(16).toUpperCase().padStart(2, "0")}`;
const escaped = (text) =>
  String(text).replace(/[\u0000-\u001f\u007f-\u009f]/g, (c) => {
    const n = c.charCodeAt(0);
    return n < 0x80 ? hex(n) : hex(0xc2) + hex(n);
  });

// A new panel for a folder that has none: its panel/ folder when it has one (an aircraft's
// folder), else the folder itself, with an empty panel.cfg to be written when saved.
export function newPanel(files, folder) {
  const sub = files.map((f) => f.name.split("/")).find((p) => p.length > 1 && p[0].toLowerCase() === "panel")?.[0] ?? null;
  const inside = sub === null ? files : files.filter((f) => f.name.startsWith(`${sub}/`)).map((f) => ({ ...f, name: f.name.slice(sub.length + 1) }));
  const name = sub === null ? folder || "the folder" : `${folder}/${sub}`;
  return { files: [...inside, { name: "panel.cfg", bytes: new Uint8Array(), created: true }], folder: name, created: true, sub };
}

// A save refused because the file on disk is no longer the one opened.
class ChangedOnDisk extends Error {}

// Why a save failed and what the designer can do, by the browser's name for the failure.
const save_failures = {
  NotAllowedError: ["the browser was not given leave to write there", "allow it when the browser asks and Save again, or use Download"],
  NoModificationAllowedError: ["the file is locked or read-only", "close the program that holds it or clear its read-only flag and Save again, or use Download"],
  InvalidModificationError: ["the file was changed while it was written", "Save again, or use Download"],
  QuotaExceededError: ["the disk is full", "make room on it and Save again, or use Download"],
  NotFoundError: ["its folder is no longer there", "open the folder again, or use Download"],
  SecurityError: ["the browser does not allow writing there", "save to another folder, or use Download"],
};

// Two byte arrays hold the same bytes.
function same_bytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

const edge_reach_px = 6; // how near, in CSS pixels, another gauge's edge pulls a moved one
const free_spot_gauges = 3000; // above this many gauges, an added one goes to the middle
const corner_cursors = { nw: "nwse-resize", se: "nwse-resize", ne: "nesw-resize", sw: "nesw-resize" };

// A value as it is named in a message: cut to a readable length.
export function shown(text) {
  const t = escaped(text);
  return t.length <= 60 ? t : `${t.slice(0, 60)}... (${t.length} characters)`;
}

export class EditorUi {
  constructor({ core, editor, page, status }) {
    this.core = core;
    this.editor = editor;
    this.page = page;
    this.status = status;
    // Where Save writes the open file in place, when its folder was granted (the File System
    // Access API): {folder, handle, name, created, modified, bytes}, the file as it was opened
    // or last saved; null: Save asks where, or downloads.
    this.place = null;
    this.pressed = null; // where the canvas stood on the page when the drag began (a DOMRect)
    this.lines = new LineTools({ core, editor, status }); // window keys, draw order, lines, [Views]
  }

  // ---- what the interface shows ----

  // A gauge line's numbers as written, for the status line.
  describeLine(key) {
    const l = this.editor.line(key);
    if (!l) return "";
    return [l.x, l.y, l.w, l.h].filter((v) => v !== null).join(", ");
  }

  // The numbers in the selection's fields: where it stands (while dragged, where the drag has it).
  showFields() {
    const editor = this.editor;
    const key = editor.selected;
    const r = key ? editor.rect(key) : null;
    const line = key ? editor.line(key) : null;
    const g = key ? editor.gauge(key) : null;
    $("sel-name").textContent = g ? escaped(`${g.key}: ${g.module}!${g.gauge}`) : "No gauge selected";
    $("sel-name").title = $("sel-name").textContent; // whole, where the field cuts it
    for (const f of ["x", "y", "w", "h"]) {
      const box = $(`sel-${f}`);
      box.disabled = !r;
      if (document.activeElement === box) continue;
      // A size the line leaves out shows as the simulator takes it, greyed, and stays out
      // of the line until one is typed; while dragged, the drag's numbers show.
      const left_out = r && (f === "w" || f === "h") && line?.[f] === null;
      box.placeholder = left_out ? `${r[f]} auto` : "";
      box.value = !r || (left_out && !editor.drag) ? "" : String(r[f]);
      box.dataset.shown = box.value;
    }
    $("sel-delete").disabled = !r;
    const n = editor.selection.size;
    $("sel-many").hidden = n < 2;
    $("sel-count").textContent = `${n} selected.`;
    for (const b of ["distribute-across", "distribute-down"]) $(b).disabled = n < 3;
    $("selection-row").hidden = !r;
    if (document.activeElement !== $("sel-param")) $("sel-param").value = g?.parameter ?? "";
    $("sel-param").disabled = !r;
    this.showReplacements(g);
    $("window-row").hidden = !!r || !editor.doc;
    // What a drag does not change is not made again for each of its moves; the window's
    // row, which keeps its room while a gauge is selected, is filled when it shows.
    if (!editor.drag) this.showMoveTargets();
    if (!r) this.showWindowFields();
    this.lines.show();
  }

  // The gauges of this module the selected line could name instead: those its name
  // suggests first, then every other.
  showReplacements(g) {
    const select = $("sel-replace");
    if (select.dataset.for === (g ? `${g.key}=${g.module}!${g.gauge}` : "")) return;
    select.dataset.for = g ? `${g.key}=${g.module}!${g.gauge}` : "";
    select.replaceChildren(new Option("this module's…", ""));
    if (g) {
      const suggested = this.core.suggestions(`${g.module}!${g.gauge}`);
      for (const name of suggested) select.append(new Option(`${name} (suggested)`, name));
      for (const x of this.core.gauges) if (!suggested.includes(x.name)) select.append(new Option(x.name, x.name));
    }
    select.value = "";
    select.disabled = !g;
  }

  // The selected line names this module's gauge `gauge` instead; its box and parameter stay.
  replaceWith(key, gauge) {
    const editor = this.editor;
    editor.apply([{ op: "replace", window: editor.window, key, module: "Orvane", gauge }]);
    this.status.say(`${key} is Orvane!${gauge}`);
  }

  // Adopt Orvane: every swap the window's lines suggest, each to be ticked, and for a box
  // not of the face's shape a second tick that keeps it (the largest box of the face's
  // shape centred in the old one, as orvane-panel adopt --keep-shape); the ticked ones made
  // as one edit.
  async adopt() {
    const editor = this.editor;
    const offer = this.core.docAdoptions(editor.window);
    const list = $("adopt-list");
    list.replaceChildren();
    for (const a of offer.adoptions) {
      const li = document.createElement("li");
      const box = document.createElement("input");
      box.type = "checkbox";
      box.className = "swap";
      box.checked = true;
      box.value = a.key;
      box.dataset.gauge = a.suggested;
      const label = document.createElement("label");
      const numbers = a.box.filter((v) => v !== null).join(", ");
      label.append(box, ` ${escaped(`${a.key}=${a.module}!${a.gauge}`)}, ${numbers}  →  Orvane!${a.suggested}${a.misspelt ? " (misspelt)" : ""}`);
      li.append(label);
      if (a.shaped) {
        const shape = document.createElement("input");
        shape.type = "checkbox";
        shape.className = "shape";
        shape.dataset.key = a.key;
        shape.dataset.box = JSON.stringify(a.shaped);
        const kept = document.createElement("label");
        kept.append(shape, ` keep the face's shape: ${a.shaped.join(", ")}`);
        li.append(kept);
      }
      list.append(li);
    }
    $("adopt-title").textContent = `Adopt Orvane in ${offer.section}`;
    $("adopt-none").hidden = offer.adoptions.length > 0;
    $("adopt-apply").disabled = offer.adoptions.length === 0;
    const dialog = $("adopt-dialog");
    dialog.returnValue = "";
    dialog.showModal();
    await new Promise((resolve) => dialog.addEventListener("close", resolve, { once: true }));
    if (dialog.returnValue !== "apply") return;
    const ticked = [...list.querySelectorAll("input.swap:checked")];
    if (ticked.length === 0) return;
    const edits = [];
    let shaped = 0;
    for (const b of ticked) {
      edits.push({ op: "replace", window: editor.window, key: b.value, module: "Orvane", gauge: b.dataset.gauge });
      const shape = b.closest("li").querySelector("input.shape:checked");
      if (!shape) continue;
      const [x, y, w, h] = JSON.parse(shape.dataset.box);
      edits.push({ op: "place", window: editor.window, key: b.value, x, y, w, h });
      shaped += 1;
    }
    editor.apply(edits);
    const kept = shaped > 0 ? `, ${shaped} keeping the face's shape` : "";
    this.status.say(`Adopted Orvane for ${ticked.length} gauge line${ticked.length === 1 ? "" : "s"}${kept}`);
  }

  // The sections a selected gauge can move to: every other one.
  showMoveTargets() {
    const editor = this.editor;
    const select = $("sel-move");
    select.replaceChildren(new Option("another window…", ""));
    for (const s of editor.sections()) if (s.window !== editor.window) select.append(new Option(s.label, String(s.window)));
    select.value = "";
    select.disabled = !editor.selected || select.options.length < 2;
  }

  // The window's settings as its section writes them, when no gauge is selected.
  showWindowFields() {
    const editor = this.editor;
    const st = editor.doc?.settings;
    const view = editor.view;
    // A panel of no window yet (a new one, or an empty file) shows Add window alone.
    $("window-row").classList.toggle("no-window", !st || !view);
    if (!st || !view) return;
    const vc = view.window.kind === "vcockpit";
    $("win-name").textContent = view.window.section;
    for (const f of ["title", "size_mm", "ident", "pixel_size", "texture"]) {
      const box = $(`win-${f}`);
      if (document.activeElement !== box) box.value = st[f] ?? "";
    }
    $("win-position").value = st.position === null ? "" : String(st.position);
    $("win-visible").checked = st.visible;
    // The background: any bitmap of the folder, or none; one written that the folder does
    // not have stays in the list as written.
    const file = $("win-file");
    const bitmaps = editor.files.map((f) => f.name).filter((n) => /\.bmp$/i.test(n)).sort();
    const names = st.file && !bitmaps.some((n) => n.toLowerCase() === st.file.toLowerCase()) ? [st.file, ...bitmaps] : bitmaps;
    file.replaceChildren(new Option("none", ""), ...names.map((n) => new Option(n, n)));
    file.value = names.find((n) => n.toLowerCase() === st.file.toLowerCase()) ?? "";
    for (const el of document.querySelectorAll("#window-row .vc-only")) el.hidden = !vc;
    $("win-remove").disabled = vc;
  }

  // A setting of the window shown set to `value` (null or "": left out), by the writer.
  setWindow(setting, value) {
    const editor = this.editor;
    const text = typeof value === "string" ? value.trim() : value;
    const section = editor.view.window.section;
    editor.apply([{ op: "window", window: editor.window, setting, value: text === "" ? null : text }]);
    if (text === "" || text === null) this.status.say(`${section} has no ${setting} line now`);
    else this.status.say(`${setting === "title" ? "[Window Titles]" : section} ${setting === "title" ? `names ${section.slice(1, -1)} ${text}` : `${setting}=${text}`}`);
  }

  addWindow() {
    const editor = this.editor;
    const [w, h] = editor.view?.window.size ?? [640, 480];
    const [done] = editor.apply([{ op: "add-window", title: "New window", settings: [{ key: "size_mm", value: `${w},${h}` }] }]);
    const number = Number(/\[Window(\d+)\]/i.exec(done.key)?.[1]);
    if (Number.isInteger(number)) editor.showWindow(number);
    this.status.say(`Added ${done.key}`);
  }

  removeWindow() {
    const editor = this.editor;
    const section = editor.view.window.section;
    editor.apply([{ op: "remove-window", window: editor.window }], () => null);
    this.status.say(`Removed ${section}; the windows after it closed up`);
  }

  // The selected gauge moved into section `to` (a window's number or "vc01").
  moveTo(to) {
    const editor = this.editor;
    const key = editor.selected;
    const [done] = editor.apply([{ op: "move", window: editor.window, key, to }], () => null);
    this.status.say(`Moved ${key} to ${done.key} of ${typeof to === "number" ? `[Window${String(to).padStart(2, "0")}]` : to}`);
  }

  // A problem as the native preview names it, "file:line: error|warning: message", the file
  // named inside the opened folder.
  problemText(p) {
    const file = p.file.replace(/^\/designer\/aircraft\/panel\//, "").replace(/^\/designer\//, "");
    return `${file}:${p.line}: ${p.severity}: ${p.message}`;
  }

  showTabs() {
    const editor = this.editor;
    const tabs = $("windows");
    tabs.replaceChildren();
    for (const s of editor.sections()) {
      const b = document.createElement("button");
      b.type = "button";
      b.setAttribute("role", "tab");
      b.setAttribute("aria-selected", String(s.window === editor.window));
      b.textContent = s.label;
      b.addEventListener("click", this.status.action(() => editor.showWindow(s.window)));
      tabs.append(b);
    }
  }

  showPages() {
    const pages = $("vcockpits");
    pages.replaceChildren();
    for (const v of this.editor.view?.vcockpits ?? []) {
      const li = document.createElement("li");
      const n = v.gauges.length;
      li.textContent = `${v.section}${v.texture ? ` texture=${escaped(v.texture)}` : ""}: ${n} gauge line${n === 1 ? "" : "s"}`;
      pages.append(li);
    }
    $("vcockpit-box").hidden = pages.children.length === 0;
  }

  showProblems() {
    const editor = this.editor;
    const list = $("problems");
    list.replaceChildren();
    const problems = editor.view?.problems ?? editor.doc?.problems ?? [];
    const by_line = problems.length ? new Map((editor.view?.gauges ?? []).map((g) => [g.line, g])) : new Map();
    for (const p of problems) {
      const li = document.createElement("li");
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = this.problemText(p);
      const g = by_line.get(p.line);
      // A gauge's line selects the gauge; any other line (one the reader cannot read, too)
      // opens in the line editor, as every line does from its Edit line button.
      if (g) b.addEventListener("click", this.status.action(() => editor.select(g.key)));
      const own = p.line > 0 && (p.file === editor.name || p.file.endsWith(`/${editor.name}`));
      if (g) b.addEventListener("click", this.status.action(() => editor.select(g.key)));
      else if (own) b.addEventListener("click", this.status.action(() => this.lines.editLine(p.line)));
      else b.disabled = true;
      li.append(b);
      if (own) {
        const raw = document.createElement("button");
        raw.type = "button";
        raw.className = "edit-line";
        raw.textContent = "Edit line";
        raw.title = `Line ${p.line} as it is written, in the line editor`;
        raw.addEventListener("click", this.status.action(() => this.lines.editLine(p.line)));
        li.append(raw);
      }
      // "did you mean 'Airspeed'?": fixed in one click.
      const meant = g && /did you mean '([^']+)'\?/.exec(p.message)?.[1];
      if (meant && this.core.gauge(meant)) {
        const fix = document.createElement("button");
        fix.type = "button";
        fix.className = "fix";
        fix.textContent = `Make it ${meant}`;
        fix.addEventListener("click", this.status.action(() => this.replaceWith(g.key, meant)));
        li.append(fix);
      }
      list.append(li);
    }
    $("problems-none").hidden = list.children.length > 0 || !editor.doc;
  }

  show() {
    const editor = this.editor;
    this.showFields();
    $("undo").disabled = editor.undos === 0;
    $("redo").disabled = editor.redos === 0;
    $("save").disabled = !editor.doc;
    $("download").disabled = !editor.doc;
    $("save").title = this.place ? `Save ${editor.name} in its folder (the original kept as ${editor.name}.orig the first time)` : `Save ${editor.name}`;
    this.showTabs();
    this.showPages();
    this.showProblems();
    $("folder-name").textContent = editor.doc ? `${editor.folder}/${editor.name}${editor.edited ? " (edited)" : ""}` : "";
  }

  // ---- what the designer does ----

  // Opens a panel folder's files (or an aircraft folder's panel folder), or says why it
  // cannot.
  async openFiles(files, folder, root = null) {
    const top = folder;
    try {
      const found = panelFolder(files, folder) ?? newPanel(files, folder);
      ({ files, folder } = found);
      const place = await this.placeOf(found, root, top);
      await this.editor.open(files, folder);
      this.place = place;
      this.viewer.setView("layout");
      const empty = this.editor.doc.windows.length === 0 && this.editor.doc.vcockpits.length === 0;
      const named = `${folder}/${this.editor.name}`;
      if (found.created) this.status.say(`${folder || "The folder"} has no panel.cfg: ${named} is a new panel, written when saved; Add window makes its first window`);
      else if (empty) this.status.say(`Opened ${named}: it has no window yet; Add window makes its first`);
      else this.status.say(`Opened ${named}`);
    } catch (e) {
      this.status.refuse(this.inFolder(e.message, folder));
    }
  }

  // Where a folder opened through its handle (`root`) saves its panel.cfg in place: the
  // file's own handle, or, for a new panel, the folder it goes in; null without a handle.
  // A folder dropped with its handle gives files without theirs: the panel folder is found
  // under `root` by the name it was found by (`top`: the dropped folder's).
  async placeOf(found, root, top = root?.name) {
    const cfg = found.files.find((f) => panel_cfg_re.test(f.name));
    if (cfg?.handle) return { folder: cfg.folder, handle: cfg.handle, name: cfg.name, created: false, modified: cfg.modified, bytes: cfg.bytes };
    if (!root) return null;
    const sub = found.sub ?? (found.folder.startsWith(`${top}/`) ? found.folder.slice(top.length + 1) : null);
    const folder = sub ? await root.getDirectoryHandle(sub) : root;
    if (found.created) return { folder, handle: null, name: cfg.name, created: true, modified: null, bytes: cfg.bytes };
    const handle = await folder.getFileHandle(cfg.name);
    return { folder, handle, name: cfg.name, created: false, modified: (await handle.getFile()).lastModified, bytes: cfg.bytes };
  }

  // A folder granted through the File System Access API opened: Save then writes in place.
  async openHandle(dir) {
    await this.openFiles(await handleFiles(dir), dir.name, dir);
  }

  // The folder picker of the File System Access API, where the browser has it: the folder
  // is granted once, to read and to save in place.
  async pickFolder() {
    let dir;
    try {
      dir = await window.showDirectoryPicker({ id: "orvane-panel", mode: "readwrite" });
    } catch (e) {
      if (e.name === "AbortError") return;
      throw e;
    }
    await this.openHandle(dir);
  }

  // The simulator's Gauges folder given: other makers' gauges the panel names drawn from
  // their own files.
  useGauges(files, folder) {
    try {
      this.editor.useGauges(files, folder);
      const faces = (this.editor.view?.gauges ?? []).filter((g) => g.drawn === "face").length;
      this.status.say(`Gauges from ${folder}: ${faces} of the window's other gauges drawn from their own files`);
    } catch (e) {
      this.status.refuse(this.inFolder(e.message, folder));
    }
  }

  // A message of the host's that names its copy of the folder, naming the designer's.
  inFolder(message, folder) {
    const named = folder ?? (this.editor.folder || "the folder");
    return message.replaceAll("/designer/aircraft/panel/", `${named}/`).replaceAll("/designer/aircraft/panel", named);
  }

  // Whether the open file's unsaved edits may go: asked only when there are some.
  mayDiscard() {
    const editor = this.editor;
    return !editor.edited || window.confirm(`${editor.folder}/${editor.name} has edits not saved. Discard them?`);
  }

  // A place edit of the selected gauge from the fields the designer changed, so the line
  // keeps its shape: a size it leaves out stays out unless typed; an emptied height goes,
  // and the height follows the width again.
  placeFromFields() {
    const editor = this.editor;
    const key = editor.selected;
    if (!key) return;
    const at = {};
    for (const f of ["x", "y", "w", "h"]) {
      const box = $(`sel-${f}`);
      const text = box.value.trim();
      if (text === (box.dataset.shown ?? "").trim()) continue;
      if (f === "h" && text === "") {
        at.h = null;
        continue;
      }
      const n = Number(text);
      if (text === "" || !Number.isInteger(n)) throw new Error(`${f} must be a whole number, not '${shown(text)}'`);
      at[f] = n;
    }
    if (Object.keys(at).length) {
      editor.place(key, at);
      this.status.say(`${key}: ${this.describeLine(key)}`);
    }
  }

  nudge(dx, dy) {
    const editor = this.editor;
    if (editor.selection.size > 1) {
      const n = editor.selection.size;
      editor.arrange({ op: "shift", dx, dy });
      this.status.say(`Moved ${n} gauges ${dx ? `${dx > 0 ? "right" : "left"} ${Math.abs(dx)}` : `${dy > 0 ? "down" : "up"} ${Math.abs(dy)}`}`);
      return;
    }
    const key = editor.selected;
    const r = editor.rect(key);
    editor.place(key, { ...(dx ? { x: r.x + dx } : {}), ...(dy ? { y: r.y + dy } : {}) });
    this.status.say(`${key}: ${this.describeLine(key)}`);
  }

  // The selected gauges aligned (`to`: left, centre, right, top, middle, bottom) or spread
  // (`axis`: across, down) as one edit, said.
  align(to) {
    const n = this.editor.selection.size;
    this.editor.arrange({ op: "align", to });
    const what = { left: "left edges", right: "right edges", top: "top edges", bottom: "bottom edges", centre: "centres on one upright line", middle: "centres on one level line" }[to];
    this.status.say(`Aligned the ${what} of ${n} gauges`);
  }

  distribute(axis) {
    const n = this.editor.selection.size;
    this.editor.arrange({ op: "distribute", axis });
    this.status.say(`Spread ${n} gauges ${axis === "across" ? "left to right" : "top to bottom"} with equal gaps`);
  }

  // The selected gauges' lines removed; the numbers after them close up.
  removeSelected() {
    const editor = this.editor;
    // From the highest number down, so each key still names its line when its turn comes.
    const keys = editor.selectedKeys().sort((a, b) => Number(b.slice(5)) - Number(a.slice(5)));
    editor.apply(keys.map((key) => ({ op: "remove", window: editor.window, key })), () => null);
    this.status.say(keys.length === 1 ? `Deleted ${keys[0]}; the lines after it closed up` : `Deleted ${keys.length} gauge lines; the lines after them closed up`);
  }

  duplicate() {
    const step = this.page.editing.snap ? this.page.editing.grid : 10;
    const n = this.editor.selection.size;
    this.editor.arrange({ op: "duplicate", dx: step, dy: step });
    const made = this.editor.selectedKeys();
    this.status.say(`Duplicated ${n === 1 ? "1 gauge" : `${n} gauges`} ${step} px right and down: ${made.join(", ")}`);
  }

  // Where a face of `w` x `h` goes: the free spot nearest the middle of what the view
  // shows, on the grid, overlapping no gauge ({x, y, free: true}); the middle itself when
  // none is found (free: false).
  freeSpot(w, h) {
    const editor = this.editor;
    const [ww, wh] = editor.view?.window.size ?? [w, h];
    const step = Math.max(1, this.page.editing.snap ? this.page.editing.grid : 10);
    // The middle of the part of the canvas in sight: inside the view's box and the page's.
    const c = this.viewer.canvas.getBoundingClientRect();
    const b = $("view-box").getBoundingClientRect();
    const left = Math.max(c.left, b.left, 0);
    const right = Math.min(c.right, b.right, window.innerWidth);
    const top = Math.max(c.top, b.top, 0);
    const bottom = Math.min(c.bottom, b.bottom, window.innerHeight);
    const k = this.viewer.cssPerUnit();
    const cx = right > left ? ((left + right) / 2 - c.left) / k : ww / 2;
    const cy = bottom > top ? ((top + bottom) / 2 - c.top) / k : wh / 2;
    const start = { x: Math.round((cx - w / 2) / step) * step, y: Math.round((cy - h / 2) / step) * step };
    const rects = (editor.view?.gauges ?? []).map((g) => g.rect);
    const free = (x, y) => x >= 0 && y >= 0 && x + w <= ww && y + h <= wh && !rects.some(([gx, gy, gw, gh]) => x < gx + gw && x + w > gx && y < gy + gh && y + h > gy);
    if (rects.length <= free_spot_gauges) {
      const rings = Math.ceil(Math.max(ww, wh) / step);
      for (let ring = 0; ring <= rings; ++ring) {
        for (let i = -ring; i <= ring; ++i) {
          for (const [dx, dy] of [[i, -ring], [i, ring], [-ring, i], [ring, i]]) {
            const x = start.x + dx * step;
            const y = start.y + dy * step;
            if (free(x, y)) return { x, y, free: true };
          }
        }
      }
    }
    // Inside the window as far as the face fits in it.
    return { x: Math.max(0, Math.min(start.x, ww - w)), y: Math.max(0, Math.min(start.y, wh - h)), free: false };
  }

  addFromPalette() {
    if (!this.editor.view) throw new Error(`${this.editor.name} has no window to add a gauge to: Add window makes one`);
    const name = $("palette").value;
    const g = this.core.gauge(name);
    if (!g) throw new Error(`no gauge ${name}`);
    const at = this.freeSpot(g.size[0], g.size[1]);
    const key = this.editor.add(g.name, { x: at.x, y: at.y });
    this.status.say(`Added ${key}=Orvane!${g.name}${at.free ? "" : " at the middle of the view: no free spot was found for it"}`);
  }

  // Save: in place where the folder was granted, else through the browser's save dialog,
  // else as a download. A failure names the file and what to do.
  async save() {
    const editor = this.editor;
    const bytes = editor.bytes;
    const named = `${editor.folder}/${editor.name}`;
    let said;
    try {
      if (this.place) {
        const kept = await this.saveInPlace(bytes);
        said = `Saved ${named} in place (${bytes.length} bytes)${kept ? `; the original is kept as ${kept}` : ""}`;
      } else if (typeof window.showSaveFilePicker === "function") {
        const handle = await window.showSaveFilePicker({
          suggestedName: editor.name,
          types: [{ description: "Panel configuration", accept: { "text/plain": [".cfg"] } }],
        });
        const out = await handle.createWritable();
        await out.write(bytes);
        await out.close();
        said = `Saved ${editor.name} (${bytes.length} bytes)`;
      } else {
        this.download(bytes);
        said = `Saved ${editor.name} (${bytes.length} bytes)`;
      }
    } catch (e) {
      if (e.name === "AbortError") return false;
      if (e instanceof ChangedOnDisk) {
        const what = e.message === "made" ? "was made on disk by another program since this new panel was started" : "was changed on disk since it was opened";
        throw new Error(`${named} ${what}, so it is left as it is: Download keeps these edits in a file of their own; open the folder again to edit the file as it is now`);
      }
      const [why, todo] = save_failures[e.name] ?? [e.message, "Save again, or use Download"];
      throw new Error(`${named} was not saved: ${why}; ${todo}`);
    }
    editor.markSaved();
    this.status.say(said);
    return true;
  }

  // The bytes downloaded under the file's own name.
  download(bytes = this.editor.bytes) {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    a.download = this.editor.name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  // Download: the file as edited, whatever Save does; it does not count as saved in place.
  downloadNow() {
    const bytes = this.editor.bytes;
    this.download(bytes);
    if (!this.place) this.editor.markSaved();
    this.status.say(`Downloaded ${this.editor.name} (${bytes.length} bytes)`);
  }

  // The open file written where it was opened from. Refused, with nothing written, when the
  // file on disk is not the one opened or last saved (its time, size or bytes differ); the
  // original is kept beside it as NAME.orig the first time, when there is none yet. The name
  // of the copy made, or null.
  async saveInPlace(bytes) {
    const place = this.place;
    const folder = place.folder;
    if (folder.requestPermission && (await folder.queryPermission({ mode: "readwrite" })) !== "granted") {
      if ((await folder.requestPermission({ mode: "readwrite" })) !== "granted") throw new DOMException("not granted", "NotAllowedError");
    }
    let now = null;
    try {
      const f = await (place.handle ?? (await folder.getFileHandle(place.name))).getFile();
      now = { modified: f.lastModified, bytes: new Uint8Array(await f.arrayBuffer()) };
    } catch (e) {
      if (e.name !== "NotFoundError") throw e;
    }
    const changed = place.created ? now !== null : now === null || now.modified !== place.modified || now.bytes.length !== place.bytes.length || !same_bytes(now.bytes, place.bytes);
    if (changed) throw new ChangedOnDisk(place.created ? "made" : "changed");
    let kept = null;
    if (!place.created) {
      const orig = `${place.name}.orig`;
      try {
        await folder.getFileHandle(orig);
      } catch (e) {
        if (e.name !== "NotFoundError") throw e;
        const out = await (await folder.getFileHandle(orig, { create: true })).createWritable();
        await out.write(place.bytes);
        await out.close();
        kept = orig;
      }
    }
    const handle = place.handle ?? (await folder.getFileHandle(place.name, { create: true }));
    const out = await handle.createWritable();
    await out.write(bytes);
    await out.close();
    const f = await handle.getFile();
    this.place = { ...place, handle, created: false, modified: f.lastModified, bytes: bytes.slice() };
    return kept;
  }

  // The last step taken back, or made again, said with the steps left either way.
  undo() {
    if (this.editor.undo()) this.status.say(`Undid one step (${this.steps()})`);
  }

  redo() {
    if (this.editor.redo()) this.status.say(`Made one step again (${this.steps()})`);
  }

  steps() {
    const { undos, redos } = this.editor;
    return `${undos} to undo, ${redos} to redo`;
  }

  // What a key does in the editor, as a function, or null when the editor leaves it be.
  keyAction(e) {
    const editor = this.editor;
    const mod = e.ctrlKey || e.metaKey;
    const key = e.key;
    if (mod && (key === "z" || key === "Z")) return e.shiftKey ? () => this.redo() : () => this.undo();
    if (mod && (key === "y" || key === "Y")) return () => this.redo();
    if (!editor.selected || editor.drag) return null;
    const d = e.shiftKey ? 10 : 1;
    const arrows = { ArrowLeft: [-d, 0], ArrowRight: [d, 0], ArrowUp: [0, -d], ArrowDown: [0, d] };
    if (key in arrows) return () => this.nudge(...arrows[key]);
    if (key === "Delete" || key === "Backspace") return () => this.removeSelected();
    if (key === "Escape") return () => editor.select(null);
    if (mod && (key === "d" || key === "D")) return () => this.duplicate();
    return null;
  }

  onKey(e) {
    if (this.page.view.name !== "layout" || !this.editor.opened) return;
    const t = e.target;
    if (t instanceof HTMLInputElement || t instanceof HTMLSelectElement || t instanceof HTMLTextAreaElement) return;
    const act = this.keyAction(e);
    if (!act) return;
    e.preventDefault();
    this.status.action(act)();
  }

  // ---- the mouse on the canvas ----

  // A point of the page (client pixels) on the canvas, CSS pixels from its corner.
  // During a drag, from where the canvas stood when it was pressed: a press that changes
  // the selection shows or hides fields above the canvas, which moves it on the page, and
  // the pointer's travel, not that move, is what the drag follows.
  clientPoint(e) {
    const box = (this.editor.drag && this.pressed) || this.viewer.canvas.getBoundingClientRect();
    return { cx: e.clientX - box.left, cy: e.clientY - box.top };
  }

  // How near a corner's handle the pointer must be, in panel units.
  handleReach() {
    const c = this.viewer.canvas;
    return ((handle_px / 2 + 2) * (c.width / c.clientWidth)) / this.page.view.scale;
  }

  arranging() {
    return this.page.view.name === "layout" && this.page.editing.arrange && this.editor.opened;
  }

  startDrag(e) {
    if (e.button !== 0 || !this.arranging()) return;
    const editor = this.editor;
    this.pressed = null;
    const pressed = this.viewer.canvas.getBoundingClientRect();
    const { cx, cy } = this.clientPoint(e);
    const p = this.viewer.canvasPoint(cx, cy);
    const adding = e.shiftKey || e.ctrlKey || e.metaKey;
    // With Shift or Ctrl a press picks or lets go, even on a corner's handle.
    const corner = editor.selection.size === 1 && !adding ? editor.corner(p.x, p.y, this.handleReach()) : null;
    if (corner) {
      editor.startDrag(editor.selected, corner, p.x, p.y);
    } else {
      const g = editor.hit(p.x, p.y);
      if (!g) editor.startBand(p.x, p.y, adding);
      else if (adding) editor.toggle(g.key);
      else {
        if (!editor.selection.has(g.key)) editor.select(g.key);
        else editor.selected = g.key;
        editor.startDrag(g.key, null, p.x, p.y);
      }
    }
    if (editor.drag) this.pressed = pressed;
    this.viewer.canvas.focus();
    e.preventDefault();
  }

  followDrag(e) {
    const editor = this.editor;
    if (!editor.drag) return false;
    const { cx, cy } = this.clientPoint(e);
    const p = this.viewer.canvasPoint(cx, cy);
    const editing = this.page.editing;
    editor.moveDrag(p.x, p.y, editing.snap ? editing.grid : 0, editing.snap ? edge_reach_px / this.viewer.cssPerUnit() : 0);
    this.showFields();
    this.page.dirty = true;
    return true;
  }

  endDrag() {
    const editor = this.editor;
    if (!editor.drag) return;
    const group = editor.drag.group;
    if (editor.endDrag()) this.status.say(group ? `Moved ${editor.selection.size} gauges` : `${editor.selected}: ${this.describeLine(editor.selected)}`);
  }

  hoverOrDrag(e) {
    const canvas = this.viewer.canvas;
    if (this.followDrag(e)) {
      $("tooltip").hidden = true;
      return;
    }
    if (e.target !== canvas) return;
    const { cx, cy } = this.clientPoint(e);
    if (this.arranging()) {
      const p = this.viewer.canvasPoint(cx, cy);
      const corner = this.editor.corner(p.x, p.y, this.handleReach());
      if (corner) {
        canvas.style.cursor = corner_cursors[corner];
        $("tooltip").hidden = true;
        return;
      }
    }
    this.viewer.hoverAt(cx, cy);
  }

  // ---- the handlers ----

  build(viewer) {
    this.viewer = viewer;
    const { editor, page, status } = this;
    const action = status.action;
    this.lines.build();
    const palette = $("palette");
    for (const g of this.core.gauges) {
      const o = document.createElement("option");
      o.value = g.name;
      o.textContent = g.name;
      palette.append(o);
    }
    $("add").addEventListener("click", action(() => this.addFromPalette()));
    $("undo").addEventListener("click", action(() => this.undo()));
    $("redo").addEventListener("click", action(() => this.redo()));
    $("save").addEventListener("click", status.actionAsync(() => this.save()));
    $("download").addEventListener("click", action(() => this.downloadNow()));
    $("sel-delete").addEventListener("click", action(() => this.removeSelected()));
    for (const to of ["left", "centre", "right", "top", "middle", "bottom"]) $(`align-${to}`).addEventListener("click", action(() => this.align(to)));
    for (const axis of ["across", "down"]) $(`distribute-${axis}`).addEventListener("click", action(() => this.distribute(axis)));
    $("sel-duplicate").addEventListener("click", action(() => this.duplicate()));
    $("sel-move").addEventListener(
      "change",
      action(() => {
        const v = $("sel-move").value;
        if (v !== "") this.moveTo(/^\d+$/.test(v) ? Number(v) : v);
      }),
    );
    for (const f of ["title", "size_mm", "ident", "pixel_size", "texture"])
      $(`win-${f}`).addEventListener(
        "change",
        action(() => {
          try {
            this.setWindow(f, $(`win-${f}`).value);
          } finally {
            this.showWindowFields();
          }
        }),
      );
    $("win-position").addEventListener("change", action(() => this.setWindow("position", $("win-position").value)));
    $("win-visible").addEventListener("change", action(() => this.setWindow("visible", $("win-visible").checked ? "1" : "0")));
    $("win-file").addEventListener("change", action(() => this.setWindow("file", $("win-file").value)));
    $("win-add").addEventListener("click", action(() => this.addWindow()));
    $("win-adopt").addEventListener("click", status.actionAsync(() => this.adopt()));
    $("sel-replace").addEventListener(
      "change",
      action(() => {
        const gauge = $("sel-replace").value;
        if (gauge !== "") this.replaceWith(editor.selected, gauge);
      }),
    );
    $("sel-param").addEventListener(
      "change",
      action(() => {
        const key = editor.selected;
        const text = $("sel-param").value.trim();
        try {
          editor.apply([{ op: "parameter", window: editor.window, key, text: text === "" ? null : text }]);
          this.status.say(text === "" ? `${key} has no parameter now` : `${key}'s parameter is ${shown(text)}`);
        } finally {
          this.showFields();
        }
      }),
    );
    $("win-remove").addEventListener("click", action(() => this.removeWindow()));
    for (const f of ["x", "y", "w", "h"]) {
      $(`sel-${f}`).addEventListener(
        "change",
        action(() => {
          try {
            this.placeFromFields();
          } finally {
            this.showFields();
          }
        }),
      );
    }
    $("snap").addEventListener("change", () => {
      page.editing.snap = $("snap").checked;
      page.dirty = true;
    });
    $("grid").addEventListener(
      "change",
      action(() => {
        const text = $("grid").value;
        const n = Number(text);
        if (!(Number.isInteger(n) && n >= 1 && n <= 500)) {
          $("grid").value = String(page.editing.grid);
          throw new Error(`the grid takes a whole number of pixels 1 to 500, not '${shown(text)}'`);
        }
        page.editing.grid = n;
        page.dirty = true;
      }),
    );
    for (const r of document.querySelectorAll('input[name="mouse"]')) {
      r.addEventListener("change", () => {
        page.editing.arrange = $("mouse-arrange").checked;
        if (!page.editing.arrange) editor.cancelDrag();
      });
    }
    // Asked before the picker opens: the edits would go with the folder opened.
    // Where the browser grants folders (the File System Access API), its own picker, so Save
    // can write in place; else the file input's.
    $("folder").addEventListener("click", (e) => {
      if (!this.mayDiscard()) e.preventDefault();
      else if (typeof window.showDirectoryPicker === "function") {
        e.preventDefault();
        status.actionAsync(() => this.pickFolder())();
      }
    });
    window.addEventListener("beforeunload", (e) => {
      if (!editor.edited) return;
      e.preventDefault();
      e.returnValue = "";
    });
    $("folder").addEventListener(
      "change",
      status.actionAsync(async () => {
        const list = [...$("folder").files];
        if (list.length === 0) return;
        const top = (list[0].webkitRelativePath || "").split("/")[0] || "folder";
        await this.openFiles(await folderFiles(list), top);
        $("folder").value = "";
      }),
    );
    $("gauges-folder").addEventListener(
      "change",
      status.actionAsync(async () => {
        const list = [...$("gauges-folder").files];
        if (list.length === 0) return;
        const top = (list[0].webkitRelativePath || "").split("/")[0] || "Gauges";
        this.useGauges(await folderFiles(list), top);
        $("gauges-folder").value = "";
      }),
    );
    const body = document.body;
    body.addEventListener("dragover", (e) => {
      if (![...e.dataTransfer.types].includes("Files")) return;
      e.preventDefault();
      body.classList.add("dropping");
    });
    body.addEventListener("dragleave", (e) => {
      if (e.relatedTarget === null) body.classList.remove("dropping");
    });
    body.addEventListener(
      "drop",
      status.actionAsync(async (e) => {
        if (![...e.dataTransfer.types].includes("Files")) return;
        e.preventDefault();
        body.classList.remove("dropping");
        const items = [...e.dataTransfer.items];
        const entry = items.length === 1 ? items[0].webkitGetAsEntry?.() : null;
        const name = entry?.isDirectory ? entry.name : "dropped files";
        // A folder dropped where the browser hands its handle over (the File System Access
        // API): Save can write in place once the browser is let to. Asked for before the
        // first wait, while the drop's items can still be read.
        const handed = entry?.isDirectory && items[0].getAsFileSystemHandle ? items[0].getAsFileSystemHandle().catch(() => null) : null;
        const files = await droppedFiles(e.dataTransfer);
        const dir = handed ? await handed : null;
        const root = dir?.kind === "directory" ? dir : null;
        // A folder of gauge modules and no panel.cfg, dropped on an open panel: its Gauges.
        const gauges = editor.opened && !files.some((f) => panel_cfg_re.test(f.name.split("/").pop())) && files.some((f) => /\.(gau|dll|cab)$/i.test(f.name));
        if (gauges) this.useGauges(files, name);
        else if (this.mayDiscard()) await this.openFiles(files, name, root);
      }),
    );
    const canvas = viewer.canvas;
    // A mousedown that arranges is an action; one that operates a knob acts on its click.
    canvas.addEventListener("mousedown", (e) => {
      if (e.button === 0 && this.arranging()) action(() => this.startDrag(e))();
    });
    window.addEventListener("mousemove", status.guarded((e) => this.hoverOrDrag(e)));
    window.addEventListener("mouseup", status.guarded(() => this.endDrag()));
    window.addEventListener("blur", () => editor.drag && editor.cancelDrag());
    document.addEventListener("keydown", status.guarded((e) => this.onKey(e)));
    canvas.addEventListener("mouseleave", () => ($("tooltip").hidden = true));
    canvas.addEventListener(
      "click",
      status.guarded((e) => {
        if (page.view.name === "layout" && page.editing.arrange) return; // a click selects, on mousedown
        const h = viewer.hit(e.offsetX, e.offsetY);
        if (h?.gauge) action(() => viewer.clickAt(h.gauge, h.x, h.y))();
      }),
    );
  }
}
