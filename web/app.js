// Orvane in the browser: the page. A view of the whole panel or of one gauge, drawn from
// the module's own placements each frame; a control for every host variable; lights,
// night, knob clicks, tooltips on hover, and fly mode.
//
// USAGE
//   index.html?view=Altimeter&scale=2&night=1&lights=1&fly=1   (every parameter optional;
//   scale: a number, or fit, the default: as large as the window has room for)
//   window.orvanePage: the page's state and actions, for scripts and tests (see `page`).
import { loadCore } from "./orvane.js";
import { Painter, panelCell, panelSize } from "./paint.js";
import { flightAt } from "./flight.js";

// Control ranges in the host's units: [min, max, step]. ORDER: the host's token table.
const ranges = {
  clock_hour: [0, 23, 1],
  clock_minute: [0, 59, 1],
  clock_second: [0, 59, 1],
  vor1_course_deviation: [-127, 127, 1],
  vor1_glideslope_deviation: [-119, 119, 1],
  vor1_tofrom: [0, 2, 1],
  vor1_gs_flag: [0, 1, 1],
  vor1_obs: [0, 359, 1],
  airspeed: [0, 200, 1],
  vertical_speed: [-2601, 2601, 1],
  turn_ball: [-127, 127, 1],
  turn_rate: [-900, 900, 1],
  altitude: [-1000, 20000, 10],
  pressure_setting: [28, 31, 0.01],
  pitch: [-30, 30, 0.5],
  bank: [-90, 90, 1],
  magnetic_heading: [0, 359, 1],
  gyro_heading: [0, 359, 1],
  fuel_flow: [0, 20, 0.1],
  cht: [0, 600, 1],
  oil_temperature: [0, 20000, 1],
  oil_pressure: [0, 30000, 1],
  left_tank_level: [0, 8388608, 1],
  left_tank_capacity: [0, 30, 0.5],
  right_tank_level: [0, 8388608, 1],
  right_tank_capacity: [0, 30, 0.5],
  suction: [0, 10, 0.1],
  engine_rpm: [0, 3500, 10],
  engine_time: [0, 36000000, 1],
  ammeter: [-10, 30, 0.5],
};
// What the controls say beside the host's own unit, where the sign or scale needs it.
const notes = {
  bank: "negative to the right",
  vertical_speed: "256 per m/s; 1.3 per ft/min",
  turn_rate: "positive to the right",
};
const fly_speed = 2; // flight seconds per second of page time

const $ = (id) => document.getElementById(id);

const params = new URLSearchParams(location.search);
const core = await loadCore();
const painter = new Painter(core);
const state = core.newState();
// scale: face pixels to canvas pixels; fit: the scale follows the room the page has.
const view = { name: "panel", scale: 1, fit: true, night: false };
const fly = { on: false, start: 0, phase: "" };
const controls = new Map(); // name -> {range, number}
let report = null; // the last frame drawn: [{index, gauge, size, elements}]
let dirty = true;

function reports() {
  return report;
}

function render() {
  // The frame's placements as numbers (core.frame); each entry has the report's gauge and size.
  report = core.frame(state, view.name === "panel" ? { panel: true } : { gauge: view.name });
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

// The gauge and face pixel under a point of the canvas (CSS pixels from its corner).
function hit(cx, cy) {
  if (!report) return null;
  const canvas = $("panel");
  const px = (cx * canvas.width) / canvas.clientWidth / view.scale;
  const py = (cy * canvas.height) / canvas.clientHeight / view.scale;
  const all = reports();
  for (let i = 0; i < all.length; ++i) {
    const cell = view.name === "panel" ? panelCell(all, i) : { x: 0, y: 0, w: all[i].size[0], h: all[i].size[1] };
    const x = Math.floor(px - cell.x);
    const y = Math.floor(py - cell.y);
    if (x >= 0 && y >= 0 && x < cell.w && y < cell.h) return { gauge: all[i].gauge, x, y };
  }
  return null;
}

function show_value(name) {
  const c = controls.get(name);
  if (!c) return;
  const v = state.values[name];
  if (c.range) c.range.value = String(v);
  c.number.value = Number.isFinite(v) ? String(Math.round(v * 1000) / 1000) : String(v);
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

// The status line says what was refused; the state and the picture stay as they were.
function refuse(message) {
  $("status").textContent = `Refused: ${message}`;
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

function set_value(name, value) {
  const why = refusal(name, value);
  if (why) throw new Error(why);
  state.values[name] = value;
  show_value(name);
  if (name === "panel_lights") $("lights").checked = value !== 0;
  dirty = true;
}

function build_controls() {
  const box = $("controls");
  for (const v of core.variables) {
    if (v.name === "panel_lights") continue; // the lights switch
    const row = document.createElement("div");
    row.className = "control";
    const label = document.createElement("label");
    label.textContent = v.name.replaceAll("_", " ");
    label.htmlFor = `v-${v.name}`;
    const unit = document.createElement("span");
    unit.className = "unit";
    unit.textContent = notes[v.name] ? `${v.unit}; ${notes[v.name]}` : v.unit;
    const [min, max, step] = ranges[v.name] ?? [-1000, 1000, 1];
    const range = document.createElement("input");
    Object.assign(range, { type: "range", min, max, step, id: `v-${v.name}` });
    const number = document.createElement("input");
    Object.assign(number, { type: "number", step: "any" });
    number.setAttribute("aria-label", `${v.name} value`);
    range.addEventListener("input", guarded(() => set_value(v.name, Number(range.value))));
    number.addEventListener("change", () => {
      const text = number.value.trim();
      const n = Number(text);
      const why =
        text === "" || !Number.isFinite(n) ? `${v.name}: not a number` : refusal(v.name, n);
      if (why) {
        refuse(why);
        show_value(v.name);
      } else {
        set_value(v.name, n);
      }
    });
    row.append(label, range, number, unit);
    box.append(row);
    controls.set(v.name, { range, number });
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
  select.addEventListener("change", guarded(() => set_view(select.value)));
}

function set_view(name) {
  if (name !== "panel" && !core.gauge(name)) throw new Error(`no gauge ${name}`);
  view.name = name;
  $("view").value = name;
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
  for (const name of controls.keys()) show_value(name);
  const c = doc.clicks[0];
  const keys = doc.key_events.map((k) => `event ${k.event}${k.applied ? "" : " (not known)"}`).join(", ");
  $("status").textContent = `${gauge} at ${x},${y}: help ${c.help_id}` + (keys ? `; ${keys}` : "; no key event");
  dirty = true;
  return doc;
}

function hover_at(cx, cy) {
  const tip = $("tooltip");
  const h = hit(cx, cy);
  if (!h) {
    tip.hidden = true;
    $("panel").style.cursor = "default";
    return null;
  }
  let r;
  try {
    r = core.hover(state, h.gauge, h.x, h.y);
  } catch (e) {
    tip.hidden = true;
    throw e;
  }
  $("panel").style.cursor = r.clickable ? "pointer" : "default";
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
    for (const name of controls.keys()) show_value(name);
    if (f.phase !== fly.phase) $("phase").textContent = f.phase;
    fly.phase = f.phase;
    dirty = true;
  }
  if (dirty) {
    try {
      render();
    } catch (e) {
      // The last good picture stays; `report` is still the one it was drawn from.
      $("status").textContent = e.message;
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
$("night").addEventListener("change", guarded(() => set_night($("night").checked)));
$("lights").addEventListener("change", guarded(() => set_value("panel_lights", $("lights").checked ? 1 : 0)));
$("scale").addEventListener(
  "change",
  guarded(() => set_scale($("scale").value === "fit" ? "fit" : Number($("scale").value))),
);
window.addEventListener("resize", () => (dirty = view.fit || dirty));
$("fly").addEventListener("click", guarded(() => set_fly(!fly.on)));
const canvas = $("panel");
canvas.addEventListener("mousemove", guarded((e) => hover_at(e.offsetX, e.offsetY)));
canvas.addEventListener("mouseleave", () => ($("tooltip").hidden = true));
canvas.addEventListener(
  "click",
  guarded((e) => {
    const h = hit(e.offsetX, e.offsetY);
    if (h) click_at(h.gauge, h.x, h.y);
  }),
);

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
if (refused.length) $("status").textContent = `Left out of the address: ${refused.join("; ")}`;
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
};
window.orvanePage = page;
document.body.dataset.ready = "1";
