// Orvane in the browser: the page, wired. The panel editor (an aircraft's panel folder laid
// out with every Orvane gauge live), the whole module's gauges side by side, or one gauge;
// a control for every host variable in the unit a pilot reads off the face; lights, night,
// knob clicks, tooltips on hover, fly mode. This file holds the page's one state, the status
// line, the address's settings and the hook for scripts; the viewer (viewer.js), the
// controls (controls.js) and the editor's interface (editor_ui.js) do the rest.
//
// USAGE
//   index.html?view=layout&scale=2&night=1&lights=1&fly=1   (every parameter optional;
//   view: layout (the default: the panel editor), panel (every gauge side by side) or a
//   gauge's name; scale: a number, or fit, the default: as large as the window has room for)
//   window.orvanePage: the page's state and actions, for scripts and tests (see `hook`).
// The editor: open a panel folder (the picker, or drop it on the page; the example panel
// opens first), pick a window's tab, then select a gauge by a click, drag it, drag a corner
// to resize it, arrow keys (Shift: 10 px), the fields, Delete, Ctrl+Z and Ctrl+Shift+Z or
// Ctrl+Y; Save writes the writer's bytes in place where the browser granted the folder (the
// original kept as panel.cfg.orig the first time), else through its save dialog or a
// download; Download downloads them whatever Save does.
import { loadCore } from "./orvane.js";
import { Painter } from "./paint.js";
import { flightAt } from "./flight.js";
import { LayoutEditor } from "./layout.js";
import { LayoutCanvas } from "./canvas.js";
import { unpackFolder } from "./folder.js";
import { example_folder } from "./example-panel.js";
import { Viewer } from "./viewer.js";
import { Controls } from "./controls.js";
import { EditorUi, shown } from "./editor_ui.js";

const $ = (id) => document.getElementById(id);

const core = await loadCore();

// The page's one state: every part reads and writes its own fields of it.
const page = {
  state: core.newState(), // the flight state: every host variable, and the cycles to run
  // The view: its name (layout, panel or a gauge's), face pixels to canvas pixels, whether
  // the scale follows the room the page has, and night.
  view: { name: "layout", scale: 1, fit: true, night: false },
  fly: { on: false, start: 0, phase: "" }, // fly mode: since when, and the phase shown
  editing: { arrange: true, grid: 10, snap: true }, // the mouse arranges or operates; the grid, px
  // The last frame drawn ([{index, gauge, size, elements}]); the panel frame the editor draws
  // from, by gauge name, with a generation that changes with it; whether the flight state
  // changed since the panel frame was made.
  frame: { report: null, live: { generation: 0, panel: false, byName: new Map() }, values_changed: true },
  dirty: true, // the picture is to be drawn again
};

// The status line: the current state only. `say` tells what an action did; `refuse` what
// was refused (the state and the picture stay as they were); each action starts with it
// empty, so no message outlives the action it was about. A picture that could not be drawn
// says so until one is drawn again.
const status = {
  kind: "", // "" | "said" | "refused" | "drawing"
  show(kind, text) {
    this.kind = kind;
    $("status").textContent = text;
    $("status").dataset.kind = kind;
  },
  say(text) {
    this.show("said", text);
  },
  refuse(message) {
    this.show("refused", `Refused: ${this.naming(message)}`);
  },
  naming: (message) => message, // a message as it names the designer's files
  clear() {
    if (this.kind !== "") this.show("", "");
  },
  cannotDraw(message) {
    this.show("drawing", `Cannot draw the picture: ${message}`);
  },
  drawn() {
    if (this.kind === "drawing") this.clear();
  },
  // `work` as an event handler: an error it throws is named in the status line, never
  // left uncaught.
  guarded(work) {
    return (...args) => {
      try {
        return work(...args);
      } catch (e) {
        status.refuse(e.message);
        return undefined;
      }
    };
  },
  // `work` as the handler of a designer's action: the status line starts empty for it.
  action(work) {
    return status.guarded((...args) => {
      status.clear();
      return work(...args);
    });
  },
  actionAsync(work) {
    return (...args) => {
      status.clear();
      return work(...args).catch((e) => status.refuse(e.message));
    };
  },
};

const painter = new Painter(core);
const controls = new Controls({ core, page, status });
const editor = new LayoutEditor(core, {
  changed: () => {
    page.dirty = true;
    ui.show();
    viewer.roomChanged(); // the tabs and fields above the canvas may have grown or shrunk
  },
});
const layoutCanvas = new LayoutCanvas(editor, painter, {
  redraw: () => (page.dirty = true),
  problem: (message) => status.refuse(message),
});
const ui = new EditorUi({ core, editor, page, status });
status.naming = (message) => ui.inFolder(message);
const viewer = new Viewer({ core, painter, editor, layoutCanvas, page, status, shown_values: () => controls.showValues() });
controls.build(viewer);
ui.build(viewer);
await ui.openFiles(await unpackFolder(example_folder), example_folder.name);

// A switch of the address: 1 for on, 0 for off, nothing else.
function switch_value(v) {
  if (v !== "0" && v !== "1") throw new Error(`takes 1 (on) or 0 (off), not '${v}'`);
  return v === "1";
}

// The address's settings; one it cannot take is named in the status line and left out.
const settings = [
  ["view", (v) => viewer.setView(v)],
  ["scale", (v) => viewer.setScale(v === "fit" ? "fit" : Number(v))],
  ["night", (v) => viewer.setNight(switch_value(v))],
  ["lights", (v) => controls.setValue("panel_lights", switch_value(v) ? 1 : 0)],
  ["fly", (v) => viewer.setFly(switch_value(v))],
];
const params = new URLSearchParams(location.search);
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
if (refused.length) status.show("refused", `Left out of the address: ${refused.join("; ")}`);
viewer.render();
viewer.start();

// The page's state and actions, for scripts and tests.
const hook = {
  core,
  page,
  state: page.state,
  view: page.view,
  editing: page.editing,
  editor,
  layoutCanvas,
  flightAt,
  setValue: (name, value) => controls.setValue(name, value),
  setView: (name) => viewer.setView(name),
  setNight: (on) => viewer.setNight(on),
  setScale: (s) => viewer.setScale(s),
  setFly: (on) => viewer.setFly(on),
  clickAt: (gauge, x, y) => viewer.clickAt(gauge, x, y),
  hoverAt: (cx, cy) => viewer.hoverAt(cx, cy),
  render: () => viewer.render(),
  measure: (ms) => viewer.measure(ms),
  openFiles: (files, folder, root) => ui.openFiles(files, folder, root),
  openHandle: (dir) => ui.openHandle(dir),
  save: () => ui.save(),
  editLine: (n) => ui.lines.editLine(n),
  report: () => page.frame.report,
  faceOrigin: (name) => viewer.faceOrigin(name),
  layoutRect: (key) => viewer.layoutRect(key),
};
window.orvanePage = hook;
document.body.dataset.ready = "1";
