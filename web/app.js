// Orvane in the browser: the page. The panel editor (an aircraft's panel folder laid out
// with every Orvane gauge live), the whole module's gauges side by side, or one gauge, drawn
// from the module's own placements each frame; a control for every host variable in the
// unit a pilot reads off the face; lights, night, knob clicks, tooltips on hover, fly mode.
//
// USAGE
//   index.html?view=layout&scale=2&night=1&lights=1&fly=1   (every parameter optional;
//   view: layout (the default: the panel editor), panel (every gauge side by side) or a
//   gauge's name; scale: a number, or fit, the default: as large as the window has room for)
//   window.orvanePage: the page's state and actions, for scripts and tests (see `page`).
// The editor: open a panel folder (the picker, or drop it on the page; the example panel
// opens first), pick a window's tab, then select a gauge by a click, drag it, drag a corner
// to resize it, arrow keys (Shift: 10 px), the fields, Delete, Ctrl+Z and Ctrl+Shift+Z or
// Ctrl+Y; Save writes the writer's bytes through the browser's save dialog or a download.
import { loadCore } from "./orvane.js";
import { Painter, panelCell, panelSize } from "./paint.js";
import { flightAt } from "./flight.js";
import { pilotUnit } from "./units.js";
import { LayoutEditor, droppedFiles, folderFiles, handle_px, unpackFolder } from "./layout.js";
import { example_folder } from "./example-panel.js";

const fly_speed = 2; // flight seconds per second of page time

const $ = (id) => document.getElementById(id);

const params = new URLSearchParams(location.search);
const core = await loadCore();
const painter = new Painter(core);
const state = core.newState();
// scale: face pixels to canvas pixels; fit: the scale follows the room the page has.
const view = { name: "layout", scale: 1, fit: true, night: false };
const fly = { on: false, start: 0, phase: "" };
const controls = new Map(); // name -> {range, number, host, unit}
let report = null; // the last frame drawn: [{index, gauge, size, elements}]
let dirty = true; // the picture is to be drawn again
let values_changed = true; // the flight state changed since the panel report was made
// The panel frame the editor draws from: each gauge's by its name in lower case, and a
// number that changes with it, so a face drawn from it is kept until it changes.
let live = { generation: 0, byName: new Map() };
// The editor's mouse and grid: arrange (drag gauges) or operate knobs; the grid's step, px.
const editing = { arrange: true, grid: 10, snap: true };
const editor = new LayoutEditor(core, painter, {
  changed: () => {
    dirty = true;
    show_editor();
  },
  redraw: () => (dirty = true),
  problem: (message) => refuse(message),
});

function reports() {
  return report;
}

// The panel frame of the flight state, made again when the state changed.
function live_report() {
  if (values_changed || !live.panel) {
    report = core.frame(state, { panel: true });
    live = { generation: live.generation + 1, panel: true, byName: new Map(report.map((g) => [g.gauge.toLowerCase(), g])) };
    values_changed = false;
  }
  return live;
}

function render_layout() {
  const canvas = $("panel");
  const got = live_report();
  const size = editor.view?.window.size ?? [1, 1];
  if (view.fit) {
    const room = Math.max(200, $("view-box").clientWidth);
    view.scale = Math.min(2, room / size[0]);
  }
  const w = Math.max(1, Math.ceil(size[0] * view.scale));
  const h = Math.max(1, Math.ceil(size[1] * view.scale));
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
  const ctx = canvas.getContext("2d");
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, w, h);
  editor.draw(ctx, view.scale, {
    night: view.night,
    lights: state.values.panel_lights !== 0,
    report: got,
    grid: editing.snap ? editing.grid : 0,
  });
  dirty = false;
}

function render() {
  if (view.name === "layout") return render_layout();
  // The frame's placements as numbers (core.frame); each entry has the report's gauge and size.
  report = core.frame(state, view.name === "panel" ? { panel: true } : { gauge: view.name });
  live.panel = false;
  const canvas = $("panel");
  const all = reports();
  const size = view.name === "panel" ? panelSize(all) : { width: all[0].size[0], height: all[0].size[1] };
  if (view.fit) {
    const room = Math.max(200, $("view-box").clientWidth);
    view.scale = Math.min(2, room / size.width);
  }
  const w = Math.ceil(size.width * view.scale);
  const h = Math.ceil(size.height * view.scale);
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
  const ctx = canvas.getContext("2d");
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, w, h);
  ctx.setTransform(view.scale, 0, 0, view.scale, 0, 0);
  if (view.name === "panel") painter.drawFramePanel(ctx, all, view.night);
  else painter.drawFrameGauge(ctx, all[0], view.night);
  dirty = false;
}

// A point of the canvas (CSS pixels from its corner) in panel units or face pixels.
function canvas_point(cx, cy) {
  const canvas = $("panel");
  return {
    x: (cx * canvas.width) / canvas.clientWidth / view.scale,
    y: (cy * canvas.height) / canvas.clientHeight / view.scale,
  };
}

// The module's name of a gauge as a panel.cfg line writes it (in any case), or null.
function module_gauge(name) {
  return core.gauges.find((g) => g.name.toLowerCase() === name.toLowerCase())?.name ?? null;
}

// The gauge and face pixel under a point of the canvas (CSS pixels from its corner).
function hit(cx, cy) {
  if (!report) return null;
  const { x: px, y: py } = canvas_point(cx, cy);
  if (view.name === "layout") {
    const g = editor.hit(px, py);
    if (!g || g.drawn !== "gauge") return g ? { key: g.key, gauge: null } : null;
    const r = editor.rect(g.key);
    const x = Math.floor(((px - r.x) * g.size[0]) / r.w);
    const y = Math.floor(((py - r.y) * g.size[1]) / r.h);
    return { key: g.key, gauge: module_gauge(g.gauge), x, y };
  }
  const all = reports();
  for (let i = 0; i < all.length; ++i) {
    const cell = view.name === "panel" ? panelCell(all, i) : { x: 0, y: 0, w: all[i].size[0], h: all[i].size[1] };
    const x = Math.floor(px - cell.x);
    const y = Math.floor(py - cell.y);
    if (x >= 0 && y >= 0 && x < cell.w && y < cell.h) return { gauge: all[i].gauge, x, y };
  }
  return null;
}

// A number as a control shows it: at most three decimals.
function shown_number(v) {
  return Number.isFinite(v) ? String(Math.round(v * 1000) / 1000) : String(v);
}

function show_value(name) {
  const c = controls.get(name);
  if (!c) return;
  const v = state.values[name];
  const pilot = c.unit.fromHost(v, state.values);
  if (c.range) c.range.value = String(pilot);
  c.number.value = shown_number(pilot);
  if (c.unit.scale) c.host.textContent = `${shown_number(v)} ${c.unit.host_unit}`;
}

function show_values() {
  for (const name of controls.keys()) show_value(name);
}

// The largest value of an integer variable (an unsigned 32-bit number).
const max_integer = 4294967295;

// Why `value` cannot go to the module as variable `name`, or null if it can: an integer
// variable takes a whole number 0 to 4294967295, any other a number (as the host's FLOAT64).
function refusal(name, value) {
  const v = core.variables.find((x) => x.name === name);
  if (!v || !(name in state.values)) return `no variable ${name}`;
  if (typeof value !== "number") return `${name} takes a number, not ${JSON.stringify(value)}`;
  if (v.kind === "integer" && !(Number.isInteger(value) && value >= 0 && value <= max_integer))
    return `${name} takes a whole number 0 to ${max_integer}, not ${value}`;
  return null;
}

// The status line: the current state only. `say` tells what an action did; `refuse` what
// was refused (the state and the picture stay as they were); `clear_status` empties it as
// the next action starts, so no message outlives the action it was about. A picture that
// could not be drawn says so until one is drawn again.
const status = { kind: "" }; // "" | "said" | "refused" | "drawing"
function show_status(kind, text) {
  status.kind = kind;
  $("status").textContent = text;
  $("status").dataset.kind = kind;
}
function say(text) {
  show_status("said", text);
}
function refuse(message) {
  show_status("refused", `Refused: ${message}`);
}
function clear_status() {
  if (status.kind !== "") show_status("", "");
}

// `work` as an event handler: an error it throws is named in the status line, never
// left uncaught.
function guarded(work) {
  return (...args) => {
    try {
      return work(...args);
    } catch (e) {
      refuse(e.message);
      return undefined;
    }
  };
}

// `work` as the handler of a designer's action: the status line starts empty for it.
function action(work) {
  return guarded((...args) => {
    clear_status();
    return work(...args);
  });
}

function set_value(name, value) {
  const why = refusal(name, value);
  if (why) throw new Error(why);
  state.values[name] = value;
  show_values();
  if (name === "panel_lights") $("lights").checked = value !== 0;
  dirty = true;
  values_changed = true;
}

// A control's value in the pilot's unit, set as the host's.
function set_pilot_value(name, pilot) {
  const c = controls.get(name);
  set_value(name, c.unit.toHost(pilot, state.values));
}

function build_controls() {
  const box = $("controls");
  for (const v of core.variables) {
    if (v.name === "panel_lights") continue; // the lights switch
    const u = pilotUnit(v.name, v.unit);
    const row = document.createElement("div");
    row.className = "control";
    const label = document.createElement("label");
    label.textContent = v.name.replaceAll("_", " ");
    label.htmlFor = `v-${v.name}`;
    const unit = document.createElement("span");
    unit.className = "unit";
    const host = document.createElement("span");
    host.className = "host";
    const note = u.note ? `, ${u.note}` : "";
    if (u.same) unit.textContent = u.note ? `${v.unit}; ${u.note}` : v.unit;
    else if (!u.scale) unit.textContent = u.unit === v.unit ? `${u.unit}${note}` : `${u.unit}${note} (host: ${v.unit})`;
    else unit.append(`${u.unit}${note}; host: `, host);
    const [min, max, step] = u.range;
    const range = document.createElement("input");
    Object.assign(range, { type: "range", min, max, step, id: `v-${v.name}` });
    const number = document.createElement("input");
    Object.assign(number, { type: "number", step: "any" });
    number.setAttribute("aria-label", `${v.name} value`);
    range.addEventListener("input", action(() => set_pilot_value(v.name, Number(range.value))));
    number.addEventListener("change", () => {
      clear_status();
      const text = number.value.trim();
      const n = Number(text);
      const host_value = u.toHost(n, state.values);
      const why =
        text === "" || !Number.isFinite(n) ? `${v.name}: not a number` : refusal(v.name, host_value);
      if (why) {
        refuse(why);
        show_value(v.name);
      } else {
        set_value(v.name, host_value);
      }
    });
    row.append(label, range, number, unit);
    box.append(row);
    controls.set(v.name, { range, number, host, unit: u });
    show_value(v.name);
  }
}

function build_views() {
  const select = $("view");
  for (const g of core.gauges) {
    const o = document.createElement("option");
    o.value = g.name;
    o.textContent = g.name;
    select.append(o);
  }
  select.addEventListener("change", action(() => set_view(select.value)));
}

function set_view(name) {
  if (name !== "panel" && name !== "layout" && !core.gauge(name)) throw new Error(`no gauge ${name}`);
  view.name = name;
  $("view").value = name;
  document.body.classList.toggle("layout", name === "layout");
  editor.cancelDrag();
  dirty = true;
}

function set_night(on) {
  view.night = on;
  $("night").checked = on;
  document.body.classList.toggle("night", on);
  dirty = true;
}

// A scale of face pixels to canvas pixels, or "fit": as large as the page has room for.
function set_scale(s) {
  if (s === "fit") {
    view.fit = true;
    $("scale").value = "fit";
  } else {
    if (!(s > 0 && s <= 8)) throw new Error(`scale ${s} is not above 0 and at most 8`);
    view.fit = false;
    view.scale = s;
    $("scale").value = String(s);
  }
  dirty = true;
}

function set_fly(on) {
  fly.on = on;
  fly.start = performance.now();
  $("fly").textContent = on ? "Stop flying" : "Fly";
  $("fly").setAttribute("aria-pressed", String(on));
  if (!on) $("phase").textContent = "";
}

function click_at(gauge, x, y) {
  const doc = core.click(state, gauge, x, y);
  show_values();
  values_changed = true;
  const c = doc.clicks[0];
  const keys = doc.key_events.map((k) => `event ${k.event}${k.applied ? "" : " (not known)"}`).join(", ");
  say(`${gauge} at ${x},${y}: help ${c.help_id}` + (keys ? `; ${keys}` : "; no key event"));
  dirty = true;
  return doc;
}

function hover_at(cx, cy) {
  const tip = $("tooltip");
  const h = hit(cx, cy);
  if (!h || !h.gauge) {
    tip.hidden = true;
    $("panel").style.cursor = h && editing.arrange ? "move" : "default";
    return null;
  }
  let r;
  try {
    r = core.hover(state, h.gauge, h.x, h.y);
  } catch (e) {
    tip.hidden = true;
    throw e;
  }
  $("panel").style.cursor = view.name === "layout" && editing.arrange ? "move" : r.clickable ? "pointer" : "default";
  const text = r.tooltip ?? (r.help_id !== "0x0" ? `${h.gauge} (help ${r.help_id})` : null);
  tip.hidden = text === null;
  if (text !== null) {
    tip.textContent = text;
    tip.style.left = `${cx + 14}px`;
    tip.style.top = `${cy + 14}px`;
  }
  return { ...h, ...r };
}

function frame(now) {
  try {
    step_frame(now);
  } catch (e) {
    refuse(e.message);
  }
  requestAnimationFrame(frame);
}

function step_frame(now) {
  if (fly.on) {
    const f = flightAt(((now - fly.start) / 1000) * fly_speed);
    for (const [name, value] of Object.entries(f.values)) if (name in state.values) state.values[name] = value;
    show_values();
    values_changed = true;
    if (f.phase !== fly.phase) $("phase").textContent = f.phase;
    fly.phase = f.phase;
    dirty = true;
  }
  if (dirty) {
    try {
      render();
      if (status.kind === "drawing") clear_status();
    } catch (e) {
      // The last good picture stays; `report` is still the one it was drawn from.
      show_status("drawing", `Cannot draw the picture: ${e.message}`);
      dirty = false;
    }
  }
}

// Frames drawn per second over `ms` of page time with every frame a new state (fly mode),
// and the time one frame's cycle and drawing take.
function measure(ms) {
  return new Promise((resolve) => {
    let frames = 0;
    let busy = 0;
    const start = performance.now();
    const step = (now) => {
      const t0 = performance.now();
      Object.assign(state.values, flightAt(((now - start) / 1000) * fly_speed).values);
      values_changed = true;
      render();
      busy += performance.now() - t0;
      ++frames;
      if (now - start < ms) requestAnimationFrame(step);
      else {
        const seconds = (performance.now() - start) / 1000;
        resolve({ frames, fps: frames / seconds, ms_per_frame: busy / frames });
      }
    };
    requestAnimationFrame(step);
  });
}

build_views();
build_controls();
$("night").addEventListener("change", action(() => set_night($("night").checked)));
$("lights").addEventListener("change", action(() => set_value("panel_lights", $("lights").checked ? 1 : 0)));
$("scale").addEventListener(
  "change",
  action(() => set_scale($("scale").value === "fit" ? "fit" : Number($("scale").value))),
);
window.addEventListener("resize", () => (dirty = view.fit || dirty));
$("fly").addEventListener("click", action(() => set_fly(!fly.on)));
const canvas = $("panel");
// ---- the panel editor ----

// A point of the page (client pixels) on the canvas, CSS pixels from its corner.
function client_point(e) {
  const box = canvas.getBoundingClientRect();
  return { cx: e.clientX - box.left, cy: e.clientY - box.top };
}

const corner_cursors = { nw: "nwse-resize", se: "nwse-resize", ne: "nesw-resize", sw: "nesw-resize" };

// How near a corner's handle the pointer must be, in panel units.
function handle_reach() {
  return (handle_px / 2 + 2) * (canvas.width / canvas.clientWidth) / view.scale;
}

function arranging() {
  return view.name === "layout" && editing.arrange && editor.opened;
}

function start_drag(e) {
  if (e.button !== 0 || !arranging()) return;
  clear_status();
  const { cx, cy } = client_point(e);
  const p = canvas_point(cx, cy);
  const corner = editor.corner(p.x, p.y, handle_reach());
  if (corner) {
    editor.startDrag(editor.selected, corner, p.x, p.y);
  } else {
    const g = editor.hit(p.x, p.y);
    editor.select(g ? g.key : null);
    if (g) editor.startDrag(g.key, null, p.x, p.y);
  }
  canvas.focus();
  e.preventDefault();
}

function follow_drag(e) {
  if (!editor.drag) return false;
  const { cx, cy } = client_point(e);
  const p = canvas_point(cx, cy);
  editor.moveDrag(p.x, p.y, editing.snap ? editing.grid : 0);
  show_fields();
  dirty = true;
  return true;
}

function end_drag() {
  if (!editor.drag) return;
  const moved = editor.endDrag();
  if (moved) say(`${editor.selected}: ${describe_line(editor.selected)}`);
}

function hover_or_drag(e) {
  if (follow_drag(e)) {
    $("tooltip").hidden = true;
    return;
  }
  if (e.target !== canvas) return;
  const { cx, cy } = client_point(e);
  if (arranging()) {
    const p = canvas_point(cx, cy);
    const corner = editor.corner(p.x, p.y, handle_reach());
    if (corner) {
      canvas.style.cursor = corner_cursors[corner];
      $("tooltip").hidden = true;
      return;
    }
  }
  hover_at(cx, cy);
}

// A gauge line's numbers as written, for the status line.
function describe_line(key) {
  const l = editor.line(key);
  if (!l) return "";
  return [l.x, l.y, l.w, l.h].filter((v) => v !== null).join(", ");
}

// The numbers in the selection's fields: where it stands (while dragged, where the drag has it).
function show_fields() {
  const key = editor.selected;
  const r = key ? editor.rect(key) : null;
  const line = key ? editor.line(key) : null;
  const g = key ? editor.gauge(key) : null;
  $("sel-name").textContent = g ? `${g.key}: ${g.module}!${g.gauge}` : "No gauge selected";
  for (const f of ["x", "y", "w", "h"]) {
    const box = $(`sel-${f}`);
    box.disabled = !r;
    if (document.activeElement === box) continue;
    box.value = r ? String(r[f]) : "";
    if (f === "h") box.placeholder = r && line?.h === null ? `${r.h} auto` : "";
    if (f === "h" && r && line?.h === null && !editor.drag) box.value = "";
  }
  $("sel-delete").disabled = !r;
}

// A problem as the native preview names it, "file:line: error|warning: message", the file
// named inside the opened folder.
function problem_text(p) {
  const file = p.file.replace(/^\/designer\/aircraft\/panel\//, "").replace(/^\/designer\//, "");
  return `${file}:${p.line}: ${p.severity}: ${p.message}`;
}

function show_editor() {
  show_fields();
  const doc = editor.doc;
  $("undo").disabled = editor.undos.length === 0;
  $("redo").disabled = editor.redos.length === 0;
  $("save").disabled = !doc;
  const tabs = $("windows");
  tabs.replaceChildren();
  for (const w of doc?.windows ?? []) {
    const b = document.createElement("button");
    b.type = "button";
    b.setAttribute("role", "tab");
    const selected = w.number === editor.view?.window.number;
    b.setAttribute("aria-selected", String(selected));
    b.textContent = `Window${String(w.number).padStart(2, "0")}${w.title ? ` ${w.title}` : ""}`;
    b.addEventListener("click", action(() => editor.showWindow(w.number)));
    tabs.append(b);
  }
  const pages = $("vcockpits");
  pages.replaceChildren();
  for (const v of editor.view?.vcockpits ?? []) {
    const li = document.createElement("li");
    const n = v.gauges.length;
    li.textContent = `${v.section}${v.texture ? ` texture=${v.texture}` : ""}: ${n} gauge line${n === 1 ? "" : "s"}`;
    pages.append(li);
  }
  $("vcockpit-box").hidden = pages.children.length === 0;
  const list = $("problems");
  list.replaceChildren();
  for (const p of editor.view?.problems ?? doc?.problems ?? []) {
    const li = document.createElement("li");
    const b = document.createElement("button");
    b.type = "button";
    b.textContent = problem_text(p);
    const g = editor.view?.gauges.find((x) => x.line === p.line);
    if (g) b.addEventListener("click", action(() => editor.select(g.key)));
    else b.disabled = true;
    li.append(b);
    list.append(li);
  }
  $("problems-none").hidden = list.children.length > 0 || !doc;
  $("folder-name").textContent = doc ? `${editor.folder}/${editor.name}${editor.edited ? " (edited)" : ""}` : "";
}

// Opens a panel folder's files, or says why it cannot.
async function open_files(files, folder) {
  try {
    await editor.open(files, folder, state);
    set_view("layout");
    say(`Opened ${folder}/${editor.name}`);
  } catch (e) {
    refuse(e.message);
  }
}

// A place edit of the selected gauge from its fields; an empty height leaves it to follow.
function place_from_fields() {
  const key = editor.selected;
  if (!key) return;
  const at = {};
  const line = editor.line(key);
  const r = editor.rect(key);
  for (const f of ["x", "y", "w", "h"]) {
    const text = $(`sel-${f}`).value.trim();
    if (f === "h" && text === "") {
      if (line.h !== null) at.h = null;
      continue;
    }
    const n = Number(text);
    if (text === "" || !Number.isInteger(n)) throw new Error(`${f} must be a whole number, not '${shown(text)}'`);
    if (n !== (f === "w" && line.w === null ? null : r[f]) || (f === "h" && line.h === null)) at[f] = n;
  }
  if (Object.keys(at).length) editor.place(key, at);
}

function nudge(dx, dy) {
  const key = editor.selected;
  const r = editor.rect(key);
  editor.place(key, { ...(dx ? { x: r.x + dx } : {}), ...(dy ? { y: r.y + dy } : {}) });
}

function add_from_palette() {
  const name = $("palette").value;
  const g = core.gauge(name);
  if (!g) throw new Error(`no gauge ${name}`);
  const [ww, wh] = editor.view?.window.size ?? [g.size[0], g.size[1]];
  const step = editing.snap ? editing.grid : 1;
  const at = {
    x: Math.max(0, Math.round((ww - g.size[0]) / 2 / step) * step),
    y: Math.max(0, Math.round((wh - g.size[1]) / 2 / step) * step),
  };
  const key = editor.add(g.name, at);
  say(`Added ${key}=Orvane!${g.name}`);
}

async function save() {
  const bytes = editor.bytes;
  if (typeof window.showSaveFilePicker === "function") {
    let handle;
    try {
      handle = await window.showSaveFilePicker({
        suggestedName: editor.name,
        types: [{ description: "Panel configuration", accept: { "text/plain": [".cfg"] } }],
      });
    } catch (e) {
      if (e.name === "AbortError") return false;
      throw e;
    }
    const out = await handle.createWritable();
    await out.write(bytes);
    await out.close();
  } else {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    a.download = editor.name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
  say(`Saved ${editor.name} (${bytes.length} bytes)`);
  return true;
}

// `work` as an asynchronous action: the status line starts empty for it, and an error it
// throws is named there.
function action_async(work) {
  return (...args) => {
    clear_status();
    return work(...args).catch((e) => refuse(e.message));
  };
}

function on_key(e) {
  if (view.name !== "layout" || !editor.opened) return;
  const t = e.target;
  if (t instanceof HTMLInputElement || t instanceof HTMLSelectElement || t instanceof HTMLTextAreaElement) return;
  const mod = e.ctrlKey || e.metaKey;
  const key = e.key;
  const handled = (mod && "zZyY".includes(key)) || (editor.selected && !editor.drag && (key.startsWith("Arrow") || ["Delete", "Backspace", "Escape"].includes(key)));
  if (!handled) return;
  clear_status();
  if (mod && (key === "z" || key === "Z")) {
    if (e.shiftKey) editor.redo();
    else editor.undo();
  } else if (mod && (key === "y" || key === "Y")) {
    editor.redo();
  } else if (!editor.selected || editor.drag) {
    return;
  } else if (key.startsWith("Arrow")) {
    const d = e.shiftKey ? 10 : 1;
    const [dx, dy] = { ArrowLeft: [-d, 0], ArrowRight: [d, 0], ArrowUp: [0, -d], ArrowDown: [0, d] }[key] ?? [0, 0];
    nudge(dx, dy);
  } else if (key === "Delete" || key === "Backspace") {
    editor.remove(editor.selected);
  } else if (key === "Escape") {
    editor.select(null);
  } else {
    return;
  }
  e.preventDefault();
}

function build_editor() {
  const palette = $("palette");
  for (const g of core.gauges) {
    const o = document.createElement("option");
    o.value = g.name;
    o.textContent = g.name;
    palette.append(o);
  }
  $("add").addEventListener("click", action(add_from_palette));
  $("undo").addEventListener("click", action(() => editor.undo()));
  $("redo").addEventListener("click", action(() => editor.redo()));
  $("save").addEventListener("click", action_async(save));
  $("sel-delete").addEventListener("click", action(() => editor.remove(editor.selected)));
  for (const f of ["x", "y", "w", "h"]) {
    $(`sel-${f}`).addEventListener(
      "change",
      action(() => {
        try {
          place_from_fields();
        } finally {
          show_fields();
        }
      }),
    );
  }
  $("snap").addEventListener("change", () => {
    editing.snap = $("snap").checked;
    dirty = true;
  });
  $("grid").addEventListener(
    "change",
    action(() => {
      const n = Number($("grid").value);
      if (!(Number.isInteger(n) && n >= 1 && n <= 500)) {
        $("grid").value = String(editing.grid);
        throw new Error(`the grid takes a whole number of pixels 1 to 500, not '${shown($("grid").value)}'`);
      }
      editing.grid = n;
      dirty = true;
    }),
  );
  for (const r of document.querySelectorAll('input[name="mouse"]')) {
    r.addEventListener("change", () => {
      editing.arrange = $("mouse-arrange").checked;
      if (!editing.arrange) editor.cancelDrag();
    });
  }
  $("folder").addEventListener(
    "change",
    action_async(async () => {
      const list = [...$("folder").files];
      if (list.length === 0) return;
      const top = (list[0].webkitRelativePath || "").split("/")[0] || "folder";
      await open_files(await folderFiles(list), top);
      $("folder").value = "";
    }),
  );
  const box = document.body;
  box.addEventListener("dragover", (e) => {
    if (![...e.dataTransfer.types].includes("Files")) return;
    e.preventDefault();
    document.body.classList.add("dropping");
  });
  box.addEventListener("dragleave", (e) => {
    if (e.relatedTarget === null) document.body.classList.remove("dropping");
  });
  box.addEventListener(
    "drop",
    action_async(async (e) => {
      if (![...e.dataTransfer.types].includes("Files")) return;
      e.preventDefault();
      document.body.classList.remove("dropping");
      const items = [...e.dataTransfer.items];
      const entry = items.length === 1 ? items[0].webkitGetAsEntry?.() : null;
      const name = entry?.isDirectory ? entry.name : "dropped files";
      await open_files(await droppedFiles(e.dataTransfer), name);
    }),
  );
  canvas.addEventListener("mousedown", guarded(start_drag));
  window.addEventListener("mousemove", guarded(hover_or_drag));
  window.addEventListener("mouseup", guarded(end_drag));
  window.addEventListener("blur", () => editor.drag && editor.cancelDrag());
  document.addEventListener("keydown", guarded(on_key));
}

canvas.addEventListener("mouseleave", () => ($("tooltip").hidden = true));
canvas.addEventListener(
  "click",
  guarded((e) => {
    if (view.name === "layout" && editing.arrange) return; // a click selects, on mousedown
    const h = hit(e.offsetX, e.offsetY);
    if (h?.gauge) {
      clear_status();
      click_at(h.gauge, h.x, h.y);
    }
  }),
);
build_editor();
await open_files(await unpackFolder(example_folder), example_folder.name);

// A switch of the address: 1 for on, 0 for off, nothing else.
function switch_value(v) {
  if (v !== "0" && v !== "1") throw new Error(`takes 1 (on) or 0 (off), not '${v}'`);
  return v === "1";
}

// A value of the address as it is named in a message: cut to a readable length.
function shown(text) {
  return text.length <= 60 ? text : `${text.slice(0, 60)}... (${text.length} characters)`;
}

// The address's settings; one it cannot take is named in the status line and left out.
const settings = [
  ["view", (v) => set_view(v)],
  ["scale", (v) => set_scale(v === "fit" ? "fit" : Number(v))],
  ["night", (v) => set_night(switch_value(v))],
  ["lights", (v) => set_value("panel_lights", switch_value(v) ? 1 : 0)],
  ["fly", (v) => set_fly(switch_value(v))],
];
const refused = [];
for (const [name, apply] of settings) {
  if (!params.has(name)) continue;
  try {
    apply(params.get(name));
  } catch (e) {
    refused.push(`${name}: ${shown(e.message)}`);
  }
}
for (const name of new Set(params.keys())) {
  if (!settings.some(([known]) => known === name))
    refused.push(`${shown(name)}: not a setting of this page (${settings.map(([n]) => n).join(", ")})`);
}
if (refused.length) show_status("refused", `Left out of the address: ${refused.join("; ")}`);
render();
requestAnimationFrame(frame);

// The page's state and actions, for scripts and tests.
const page = {
  core,
  state,
  view,
  setValue: set_value,
  setView: set_view,
  setNight: set_night,
  setScale: set_scale,
  setFly: set_fly,
  clickAt: click_at,
  hoverAt: hover_at,
  render,
  measure,
  editor,
  editing,
  openFiles: open_files,
  save,
  flightAt,
  report: () => report,
  // Where a gauge's face stands on the canvas, in CSS pixels from its corner.
  faceOrigin(name) {
    const all = reports();
    const i = all.findIndex((r) => r.gauge === name);
    if (i < 0) return null;
    const cell = view.name === "panel" ? panelCell(all, i) : { x: 0, y: 0 };
    const k = (canvas.clientWidth / canvas.width) * view.scale;
    return { x: cell.x * k, y: cell.y * k, k };
  },
  // Where a gauge line's rectangle stands on the canvas, in CSS pixels from its corner,
  // and CSS pixels a panel unit.
  layoutRect(key) {
    const r = editor.rect(key);
    if (!r) return null;
    const k = (canvas.clientWidth / canvas.width) * view.scale;
    return { x: r.x * k, y: r.y * k, w: r.w * k, h: r.h * k, k };
  },
};
window.orvanePage = page;
document.body.dataset.ready = "1";
