// Orvane in the browser: the viewer. The canvas drawn from the module's own placements each
// frame (the panel editor's window, every gauge side by side, or one gauge), at a scale or
// as large as the page has room for, by day or at night; what stands under the mouse, its
// tooltip and help, and a click on a knob; fly mode's values each frame.
//
// USAGE
//   const viewer = new Viewer({ core, painter, editor, layoutCanvas, page, status, shown_values });
//   viewer.setView("layout" | "panel" | GAUGE); viewer.setScale(2 | "fit"); viewer.setNight(on)
//   viewer.hit(cx, cy)        // {key, gauge, x, y} under canvas point (CSS px), or null
//   viewer.hoverAt(cx, cy); viewer.clickAt(gauge, x, y); viewer.render(); viewer.start()
// `page` is the page's one state (app.js); the viewer reads and writes its `view`, `fly`,
// `frame` and `dirty`; `shown_values()` is called when fly mode or a click changed values.
import { flightAt } from "./flight.js";
import { panelCell, panelSize } from "./paint.js";

const fly_speed = 2; // flight seconds per second of page time
const largest_scale = 2; // what "fit" grows a small window to
const fit_below_px = 40; // what "fit" leaves under the canvas: the status line and its margin

const $ = (id) => document.getElementById(id);

export class Viewer {
  constructor({ core, painter, editor, layoutCanvas, page, status, shown_values }) {
    this.core = core;
    this.painter = painter;
    this.editor = editor;
    this.layout_canvas = layoutCanvas; // draws the editor's window (canvas.js)
    this.page = page;
    this.status = status;
    this.shown_values = shown_values;
    this.canvas = $("panel");
    this.room = null; // the room "fit" fills, while it is known: {w, h}
    window.addEventListener("resize", () => this.roomChanged());
  }

  // The panel frame of the flight state, made again when the state changed: each gauge's by
  // its name in lower case, and a number that changes with it, so a face drawn from it is
  // kept until it changes.
  liveFrame() {
    const f = this.page.frame;
    if (f.values_changed || !f.live.panel) {
      f.report = this.core.frame(this.page.state, { panel: true });
      f.live = { generation: f.live.generation + 1, panel: true, byName: new Map(f.report.map((g) => [g.gauge.toLowerCase(), g])) };
      f.values_changed = false;
    }
    return f.live;
  }

  // The canvas sized for `width` x `height` units at the view's scale, cleared.
  canvasFor(width, height) {
    const view = this.page.view;
    if (view.fit) {
      const { w: room_w, h: room_h } = this.fitRoom();
      view.scale = Math.min(largest_scale, room_w / width, room_h / height);
    }
    const w = Math.max(1, Math.ceil(width * view.scale));
    const h = Math.max(1, Math.ceil(height * view.scale));
    // A picture the command line would not draw is not drawn here either, with its words:
    // the browser's canvas goes blank past its own limits without a word.
    const refusal = this.core.pictureRefusal(w, h);
    if (refusal) {
      this.canvas.width = 1;
      this.canvas.height = 1;
      throw new Error(`${refusal} (a smaller scale, or size_mm)`);
    }
    if (this.canvas.width !== w || this.canvas.height !== h) {
      this.canvas.width = w;
      this.canvas.height = h;
    }
    const ctx = this.canvas.getContext("2d");
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, w, h);
    return ctx;
  }

  // The room "fit" fills: as wide as the view's box and as tall as the page shows below the
  // canvas's top, less the status line under it, so the whole window is in sight. Measured
  // once until the page's layout may have changed (roomChanged), not every frame: a frame
  // of a drag, whose fields have just changed, would have the browser lay the page out again
  // only to read it.
  fitRoom() {
    if (!this.room) {
      const top = this.canvas.getBoundingClientRect().top + window.scrollY;
      this.room = { w: Math.max(200, $("view-box").clientWidth), h: Math.max(200, window.innerHeight - top - fit_below_px) };
    }
    return this.room;
  }

  // What stands above or beside the canvas, or the page's size, may have changed.
  roomChanged() {
    this.room = null;
    this.page.dirty = true;
  }

  renderLayout() {
    const live = this.liveFrame();
    const size = this.editor.view?.window.size ?? [1, 1];
    const ctx = this.canvasFor(size[0], size[1]);
    const { view, editing, state } = this.page;
    this.layout_canvas.draw(ctx, view.scale, {
      night: view.night,
      lights: state.values.panel_lights !== 0,
      report: live,
      grid: editing.snap ? editing.grid : 0,
    });
  }

  render() {
    const { view, frame, state } = this.page;
    if (view.name === "layout") this.renderLayout();
    else {
      // The frame's placements as numbers (core.frame); each entry has the report's gauge and size.
      frame.report = this.core.frame(state, view.name === "panel" ? { panel: true } : { gauge: view.name });
      frame.live.panel = false;
      const all = frame.report;
      const size = view.name === "panel" ? panelSize(all) : { width: all[0].size[0], height: all[0].size[1] };
      const ctx = this.canvasFor(size.width, size.height);
      ctx.setTransform(view.scale, 0, 0, view.scale, 0, 0);
      if (view.name === "panel") this.painter.drawFramePanel(ctx, all, view.night);
      else this.painter.drawFrameGauge(ctx, all[0], view.night);
    }
    this.page.dirty = false;
  }

  // A point of the canvas (CSS pixels from its corner) in panel units or face pixels.
  canvasPoint(cx, cy) {
    const c = this.canvas;
    const scale = this.page.view.scale;
    return { x: (cx * c.width) / c.clientWidth / scale, y: (cy * c.height) / c.clientHeight / scale };
  }

  // CSS pixels of the canvas a panel unit.
  cssPerUnit() {
    return (this.canvas.clientWidth / this.canvas.width) * this.page.view.scale;
  }

  // The module's name of a gauge as a panel.cfg line writes it (in any case), or null.
  moduleGauge(name) {
    return this.core.gauges.find((g) => g.name.toLowerCase() === name.toLowerCase())?.name ?? null;
  }

  // The gauge and face pixel under a point of the canvas (CSS pixels from its corner).
  hit(cx, cy) {
    const { view, frame } = this.page;
    if (!frame.report) return null;
    const { x: px, y: py } = this.canvasPoint(cx, cy);
    if (view.name === "layout") {
      const g = this.editor.hit(px, py);
      if (!g || g.drawn !== "gauge") return g ? { key: g.key, gauge: null } : null;
      const r = this.editor.rect(g.key);
      const x = Math.floor(((px - r.x) * g.size[0]) / r.w);
      const y = Math.floor(((py - r.y) * g.size[1]) / r.h);
      return { key: g.key, gauge: this.moduleGauge(g.gauge), x, y };
    }
    const all = frame.report;
    for (let i = 0; i < all.length; ++i) {
      const cell = view.name === "panel" ? panelCell(all, i) : { x: 0, y: 0, w: all[i].size[0], h: all[i].size[1] };
      const x = Math.floor(px - cell.x);
      const y = Math.floor(py - cell.y);
      if (x >= 0 && y >= 0 && x < cell.w && y < cell.h) return { gauge: all[i].gauge, x, y };
    }
    return null;
  }

  // The tooltip and cursor for the mouse at canvas point (cx, cy); what is under it.
  hoverAt(cx, cy) {
    const tip = $("tooltip");
    const arrange = this.page.view.name === "layout" && this.page.editing.arrange;
    const h = this.hit(cx, cy);
    if (!h || !h.gauge) {
      // Another maker's box, or a gauge this module does not have: its whole line.
      this.showTip(h?.key ? this.editor.lineText(h.key) : null, cx, cy);
      this.canvas.style.cursor = h && arrange ? "move" : "default";
      return null;
    }
    let r;
    try {
      r = this.core.hover(this.page.state, h.gauge, h.x, h.y);
    } catch (e) {
      tip.hidden = true;
      throw e;
    }
    this.canvas.style.cursor = arrange ? "move" : r.clickable ? "pointer" : "default";
    this.showTip(r.tooltip ?? (r.help_id !== "0x0" ? `${h.gauge} (help ${r.help_id})` : null), cx, cy);
    return { ...h, ...r };
  }

  // The tooltip with `text` by canvas point (cx, cy); null hides it.
  showTip(text, cx, cy) {
    const tip = $("tooltip");
    tip.hidden = text === null;
    if (text === null) return;
    tip.textContent = text;
    tip.style.left = `${cx + 14}px`;
    tip.style.top = `${cy + 14}px`;
  }

  clickAt(gauge, x, y) {
    const doc = this.core.click(this.page.state, gauge, x, y);
    this.valuesChanged();
    const c = doc.clicks[0];
    const keys = doc.key_events.map((k) => `event ${k.event}${k.applied ? "" : " (not known)"}`).join(", ");
    this.status.say(`${gauge} at ${x},${y}: help ${c.help_id}` + (keys ? `; ${keys}` : "; no key event"));
    return doc;
  }

  // The flight state changed: the controls show it, the next frame is made from it.
  valuesChanged() {
    this.shown_values();
    this.page.frame.values_changed = true;
    this.page.dirty = true;
  }

  setView(name) {
    if (name !== "panel" && name !== "layout" && !this.core.gauge(name)) throw new Error(`no gauge ${name}`);
    this.page.view.name = name;
    $("view").value = name;
    document.body.classList.toggle("layout", name === "layout");
    this.editor.cancelDrag();
    this.roomChanged();
  }

  setNight(on) {
    this.page.view.night = on;
    $("night").checked = on;
    document.body.classList.toggle("night", on);
    this.page.dirty = true;
  }

  // A scale of face pixels to canvas pixels, or "fit": as large as the page has room for.
  setScale(s) {
    const view = this.page.view;
    if (s === "fit") {
      view.fit = true;
      $("scale").value = "fit";
    } else {
      if (!(s > 0 && s <= 8)) throw new Error(`scale ${s} is not above 0 and at most 8`);
      view.fit = false;
      view.scale = s;
      $("scale").value = String(s);
    }
    this.page.dirty = true;
  }

  setFly(on) {
    const fly = this.page.fly;
    fly.on = on;
    fly.start = performance.now();
    $("fly").textContent = on ? "Stop flying" : "Fly";
    $("fly").setAttribute("aria-pressed", String(on));
    if (!on) $("phase").textContent = "";
  }

  // One display frame: fly mode's values, then the picture when it is to be drawn again.
  step(now) {
    const { fly, state } = this.page;
    if (fly.on) {
      const f = flightAt(((now - fly.start) / 1000) * fly_speed);
      for (const [name, value] of Object.entries(f.values)) if (name in state.values) state.values[name] = value;
      this.valuesChanged();
      if (f.phase !== fly.phase) $("phase").textContent = f.phase;
      fly.phase = f.phase;
    }
    if (!this.page.dirty) return;
    try {
      this.render();
      this.status.drawn();
    } catch (e) {
      // The last good picture stays; the frame is still the one it was drawn from.
      this.status.cannotDraw(e.message);
      this.page.dirty = false;
    }
  }

  // Draws a frame whenever the display does.
  start() {
    const frame = (now) => {
      try {
        this.step(now);
      } catch (e) {
        this.status.refuse(e.message);
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }

  // Frames drawn per second over `ms` of page time with every frame a new state (fly mode),
  // and the time one frame's cycle and drawing take.
  measure(ms) {
    const state = this.page.state;
    return new Promise((resolve) => {
      let frames = 0;
      let busy = 0;
      const start = performance.now();
      const step = (now) => {
        const t0 = performance.now();
        Object.assign(state.values, flightAt(((now - start) / 1000) * fly_speed).values);
        this.page.frame.values_changed = true;
        this.render();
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

  // Where a gauge's face stands on the canvas, in CSS pixels from its corner.
  faceOrigin(name) {
    const all = this.page.frame.report ?? [];
    const i = all.findIndex((r) => r.gauge === name);
    if (i < 0) return null;
    const cell = this.page.view.name === "panel" ? panelCell(all, i) : { x: 0, y: 0 };
    const k = this.cssPerUnit();
    return { x: cell.x * k, y: cell.y * k, k };
  }

  // Where a gauge line's rectangle stands on the canvas, in CSS pixels from its corner,
  // and CSS pixels a panel unit.
  layoutRect(key) {
    const r = this.editor.rect(key);
    if (!r) return null;
    const k = this.cssPerUnit();
    return { x: r.x * k, y: r.y * k, w: r.w * k, h: r.h * k, k };
  }
}
