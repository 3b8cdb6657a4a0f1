// Orvane in the browser: the panel editor's canvas, the window the edit model holds drawn as the simulator shows it.
//
// USAGE
//   const canvas = new LayoutCanvas(editor, painter, hooks);   // editor: a LayoutEditor (layout.js)
//   canvas.draw(ctx, scale, {night, lights, report, grid})     // the window, in panel units times `scale`
// hooks: {redraw()} when a background the browser was decoding is ready, {problem(message)}
// when it cannot decode one. A window's background comes from the folder's files as the editor
// holds them; its gauges from the live frame (`report`), drawn by the painter (paint.js).
// The night factor and the sky are the host's (host/drawing/drawing.def).
import { night_factor, sky } from "./drawing.js";

export const handle_px = 8; // a corner handle's size, canvas pixels
// Boxes of the gauges the page does not draw, in the native preview's colours: another
// module's, an unknown gauge of this one, and one the simulator will not load.
const box_rgb = { outline: "rgb(242, 191, 51)", unknown: "rgb(242, 64, 191)", "not loaded": "rgb(179, 179, 179)" };
const label_px = 11; // their labels, panel units
const dimmed = 0.55; // the opacity of a label's module name
const hatch_step = 8; // between the stripes of a gauge not loaded, panel units
const largest_face_px = 4096; // a face drawn larger is drawn straight onto the window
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

// `text` as far as it fits in `room` pixels of the context's font, its beginning given up
// first: the whole text, or "…" and as much of its end as fits.
export function shortened_left(ctx, text, room) {
  if (ctx.measureText(text).width <= room) return text;
  const chars = [...text];
  // The fewest characters dropped from the front that make it fit.
  let lo = 1;
  let hi = chars.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (ctx.measureText(`…${chars.slice(mid).join("")}`).width <= room) hi = mid;
    else lo = mid + 1;
  }
  return `…${chars.slice(lo).join("")}`;
}

export class LayoutCanvas {
  constructor(editor, painter, hooks = {}) {
    this.editor = editor;
    this.painter = painter;
    this.hooks = hooks;
    this.backgrounds = new Map(); // folder file name -> {day, night} | "pending" | "failed"
    this.other_faces = new Map(); // "module!gauge" -> {bytes, images: {day, night} | "pending" | "failed"}
    this.backgrounds_of = null; // the folder's files the backgrounds were decoded from
    // "gauge:w x h:night" -> {generation, canvas}: a face drawn at a size, kept while the
    // frame it was drawn from is the live one; every line of that gauge at that size shares it.
    this.faces = new Map();
  }

  // The background of the window shown, decoded by the browser, or null while it is not.
  background() {
    const path = this.editor.view?.window.background;
    const name = path ? folder_name(path) : null;
    if (!name) return null;
    if (this.backgrounds_of !== this.editor.files) {
      this.backgrounds.clear();
      this.backgrounds_of = this.editor.files;
    }
    const got = this.backgrounds.get(name);
    if (got === undefined) {
      const file = this.editor.files.find((f) => f.name === name);
      if (!file) return null;
      this.backgrounds.set(name, "pending");
      const of = this.backgrounds_of;
      // Kept only while the same folder is open: another one opened meanwhile has its own.
      const still = () => of === this.backgrounds_of;
      background_images(file.bytes).then(
        (images) => {
          if (!still()) return;
          this.backgrounds.set(name, images);
          this.hooks.redraw?.();
        },
        (e) => {
          if (!still()) return;
          this.backgrounds.set(name, "failed");
          this.hooks.problem?.(`${name}: the browser cannot show it (${e.message})`);
        },
      );
      return null;
    }
    return typeof got === "object" ? got : null;
  }

  // Another maker's face, decoded by the browser as a background is, or null while it is not.
  otherFace(g) {
    const key = `${g.module}!${g.gauge}`.toLowerCase();
    const bytes = this.editor.faces.get(key);
    if (!bytes) return null;
    const got = this.other_faces.get(key);
    if (got && got.bytes === bytes) return typeof got.images === "object" ? got.images : null;
    const entry = { bytes, images: "pending" };
    this.other_faces.set(key, entry);
    background_images(bytes).then(
      (images) => {
        entry.images = images;
        this.faces_decoded = (this.faces_decoded ?? 0) + 1; // the still layer shows it anew
        this.hooks.redraw?.();
      },
      () => {
        entry.images = "failed";
        this.hooks.problem?.(`${g.module}!${g.gauge}: the browser cannot decode its face`);
      },
    );
    return null;
  }

  // A gauge the page does not run: another maker's face stretched to its box as the native
  // preview stretches it (its pure black see-through, darkened at night as the background
  // is), else its box.
  drawOther(ctx, g, r, dark) {
    const images = g.drawn === "face" ? this.otherFace(g) : null;
    if (!images) return this.drawOutline(ctx, g, r);
    const image = dark ? images.night : images.day;
    const kx = r.w / (image.width - 2);
    const ky = r.h / (image.height - 2);
    ctx.save();
    ctx.beginPath();
    ctx.rect(r.x, r.y, r.w, r.h); // no further than its box, as the native preview draws it
    ctx.clip();
    ctx.imageSmoothingEnabled = true;
    ctx.drawImage(image, r.x - kx, r.y - ky, r.w + 2 * kx, r.h + 2 * ky);
    ctx.restore();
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
    const view = this.editor.view;
    if (!view) return;
    if (view.gauges.length > LayoutCanvas.layered_gauges) return this.drawLayered(ctx, scale, { night, lights, report, grid });
    ctx.save();
    this.drawGround(ctx, scale, { night, lights, grid });
    view.gauges.forEach((g) => {
      const r = this.editor.rectOf(g);
      if (g.drawn === "gauge") this.drawFace(ctx, scale, g, r, report, night);
      else this.drawOther(ctx, g, r, night && !lights);
    });
    ctx.restore();
    this.drawSelection(ctx, scale);
  }

  // The large window: the still layer, made again only when what it shows changes, then the
  // faces and whatever the drag moves.
  drawLayered(ctx, scale, { night, lights, report, grid }) {
    const view = this.editor.view;
    const [ww, wh] = view.window.size;
    const moving = this.editor.drag && !this.editor.drag.band ? (this.editor.drag.group ? this.editor.selection : new Set([this.editor.drag.key])) : new Set();
    const key = [this.editor.doc_generation, scale, night, lights, grid, this.background() ? 1 : 0, this.faces_decoded ?? 0, [...moving].join(",")].join(":");
    if (this.layer?.key !== key) {
      const c = this.layer?.canvas ?? document.createElement("canvas");
      c.width = Math.max(1, Math.ceil(ww * scale));
      c.height = Math.max(1, Math.ceil(wh * scale));
      const g = c.getContext("2d");
      g.save();
      this.drawGround(g, scale, { night, lights, grid });
      for (const x of view.gauges) if (x.drawn !== "gauge" && !moving.has(x.key)) this.drawOther(g, x, this.editor.rectOf(x), night && !lights);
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
      for (const x of view.gauges) if (x.drawn === "gauge" && !moving.has(x.key)) this.drawFace(g, scale, x, this.editor.rectOf(x), report, night);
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
      if (x.drawn === "gauge") this.drawFace(ctx, scale, x, this.editor.rectOf(x), report, night);
      else this.drawOther(ctx, x, this.editor.rectOf(x), night && !lights);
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

  // The sky through the background's black (or, with no background, its background_color),
  // the background and the grid, clipped to the window; the transform left at `scale` panel units.
  drawGround(ctx, scale, { night, lights, grid }) {
    const [ww, wh] = this.editor.view.window.size;
    const k = night ? night_factor : 1;
    ctx.setTransform(scale, 0, 0, scale, 0, 0);
    ctx.beginPath();
    ctx.rect(0, 0, ww, wh);
    ctx.clip();
    const { background, background_color } = this.editor.view.window;
    if (!background && background_color) {
      // No background: its background_color fills the window, at night as an unlit
      // background darkens, each channel a whole byte as the native host's.
      const c = night && !lights ? night_factor : 1;
      const [r, g, b] = background_color.map((v) => Math.round(v * c));
      ctx.fillStyle = `rgb(${r}, ${g}, ${b})`;
    } else {
      const gradient = ctx.createLinearGradient(0, 0, 0, wh);
      for (const [at, [r, g, b]] of sky) gradient.addColorStop(at, `rgb(${r * k * 255}, ${g * k * 255}, ${b * k * 255})`);
      ctx.fillStyle = gradient;
    }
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
    // The gauge's name first, then its module, dimmed; a box too narrow for both shows the
    // name alone, and one too narrow for that its end, where the names of a radio stack
    // differ ("…Nav-Comm 2"); the whole line shows on hover.
    const own = g.drawn === "unknown" ? `${g.gauge} ?` : g.gauge;
    const room = r.w - 6;
    const name = ctx.measureText(`${own} ${g.module}`).width <= room ? [[own, false], [` ${g.module}`, true]] : [[shortened_left(ctx, own, room), false]];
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
    for (const { a, b } of this.editor.overlaps()) {
      for (const r of [a, b]) ctx.strokeRect(Math.round(r.x * scale) + 0.5, Math.round(r.y * scale) + 0.5, Math.round(r.w * scale) - 1, Math.round(r.h * scale) - 1);
    }
    // The others selected with it: dashed, without handles.
    ctx.strokeStyle = "#fff";
    ctx.setLineDash([2, 2]);
    for (const key of this.editor.selection) {
      if (key === this.editor.selected) continue;
      const r = this.editor.rect(key);
      if (r) ctx.strokeRect(Math.round(r.x * scale) + 0.5, Math.round(r.y * scale) + 0.5, Math.round(r.w * scale) - 1, Math.round(r.h * scale) - 1);
    }
    const band = this.editor.drag?.band;
    if (band) {
      ctx.setLineDash([4, 3]);
      ctx.strokeStyle = "#e8b04a";
      ctx.strokeRect(Math.min(band.x0, band.x1) * scale + 0.5, Math.min(band.y0, band.y1) * scale + 0.5, Math.abs(band.x1 - band.x0) * scale, Math.abs(band.y1 - band.y0) * scale);
    }
    ctx.setLineDash([]);
    ctx.restore();
    const r = this.editor.selected ? this.editor.rect(this.editor.selected) : null;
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
}
