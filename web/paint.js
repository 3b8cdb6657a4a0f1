// Orvane in the browser: placed elements drawn on a 2D canvas by the host's drawing rules
// (the same as the native host's Cairo drawing in host/drawing/render.cpp).
//
// USAGE
//   const painter = new Painter(core);
//   painter.drawGauge(ctx, report, night);          // one gauge's eval report, at the origin
//   const size = panelSize(reports);                // the panel view's face pixels
//   painter.drawPanel(ctx, reports, night);         // every gauge laid out as the host does
//   panelCell(reports, i)                           // where gauge i stands: {x, y, w, h}
//   painter.drawFrameGauge(ctx, gauge, night)       // one gauge of core.frame(), at the origin
//   painter.drawFramePanel(ctx, gauges, night)      // every gauge of core.frame()
// Rules: pure black is transparent; a moving image's strip shows only through its window
// bitmap, a sprite's texture only through its mask, where they are not pure black; at
// night an element without the bright flag is drawn at a quarter of its colours.
// The numbers it draws by (the night factor, the panel's cells and background) are the
// host's, in drawing.js, which the build makes from host/drawing/drawing.def.
import { night_factor, panel_columns, panel_margin, panel_rgb } from "./drawing.js";
import { element_kind, frame_field as f } from "./orvane.js";

const degrees = Math.PI / 180;
const pad = 1; // clear pixels round every bitmap's canvas

// Draws bitmap canvas `img` with its top-left face pixel at (x, y).
function put(ctx, img, x, y) {
  ctx.drawImage(img, x - pad, y - pad);
}

function canvas(width, height) {
  const c = document.createElement("canvas");
  c.width = width;
  c.height = height;
  return c;
}

function smooth(ctx) {
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = "low";
}

export class Painter {
  constructor(core) {
    this.core = core;
    this.images = new Map(); // "id:dark" -> canvas
    this.by_number = new Map(); // id * 2 + dark -> canvas, for the frame's numbers
    this.scratch = new Map(); // "w x h" -> canvas for masked groups
  }

  // A bitmap as a canvas, pure black transparent; `dark`: each channel at the night factor.
  image(id, dark) {
    const key = `${id}:${dark ? 1 : 0}`;
    let c = this.images.get(key);
    if (c) return c;
    const b = this.core.bitmap(id);
    if (!b) throw new Error(`no bitmap 0x${id.toString(16)} to draw`);
    if (dark) {
      for (let i = 0; i < b.rgba.length; i += 4) {
        b.rgba[i] = Math.round(b.rgba[i] * night_factor);
        b.rgba[i + 1] = Math.round(b.rgba[i + 1] * night_factor);
        b.rgba[i + 2] = Math.round(b.rgba[i + 2] * night_factor);
      }
    }
    // A clear pixel all round: the filter then fades the picture's own edge into nothing
    // where it is turned or stretched, as the host's does, instead of repeating the edge.
    c = canvas(b.width + 2 * pad, b.height + 2 * pad);
    c.getContext("2d").putImageData(new ImageData(b.rgba, b.width, b.height), pad, pad);
    c.face_width = b.width;
    c.face_height = b.height;
    this.images.set(key, c);
    return c;
  }

  // The same canvas, found by number: the frame's paint path asks for it every element.
  imageOf(id, dark) {
    const key = id * 2 + (dark ? 1 : 0);
    let c = this.by_number.get(key);
    if (!c) {
      c = this.image(id, dark);
      this.by_number.set(key, c);
    }
    return c;
  }

  // A mask: where the bitmap is not pure black (its day image's alpha).
  mask(id) {
    return this.image(id, false);
  }

  // A cleared scratch canvas for a masked group of `width` x `height` face pixels, at the
  // resolution `ctx` draws at (its scale `k`), so that a scaled view composes the group
  // in output pixels as the host does; drawing in it is in face pixels.
  group(ctx, width, height) {
    const t = ctx.getTransform();
    const k = Math.hypot(t.a, t.b) || 1;
    const w = Math.max(1, Math.ceil(width * k));
    const h = Math.max(1, Math.ceil(height * k));
    const key = `${w}x${h}`;
    let c = this.scratch.get(key);
    if (!c) {
      c = canvas(w, h);
      this.scratch.set(key, c);
    }
    const g = c.getContext("2d");
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.globalCompositeOperation = "source-over";
    g.clearRect(0, 0, w, h);
    g.setTransform(k, 0, 0, k, 0, 0);
    smooth(g);
    return [c, g, k];
  }

  // Draws the group through `mask` (both the mask's face size) at (x, y).
  masked(ctx, [c, g, k], mask, x, y) {
    g.setTransform(k, 0, 0, k, 0, 0);
    g.globalCompositeOperation = "destination-in";
    put(g, mask, 0, 0);
    g.globalCompositeOperation = "source-over";
    ctx.drawImage(c, x, y, c.width / k, c.height / k);
  }

  element(ctx, p, night) {
    const dark = night && !p.bright;
    const id = parseInt(p.bitmap, 16);
    const [x, y] = p.position;
    switch (p.kind) {
      case "needle":
        ctx.save();
        ctx.translate(x, y);
        ctx.rotate((p.angle - 90) * degrees);
        put(ctx, this.image(id, dark), -p.ofs[0], -p.ofs[1]);
        ctx.restore();
        break;
      case "slider":
        put(ctx, this.image(id, dark), x + p.slide[0], y + p.slide[1]);
        break;
      case "icon":
        put(ctx, this.image(id + p.image, dark), x, y);
        break;
      case "moving image": {
        const mask = this.mask(parseInt(p.window, 16));
        const group = this.group(ctx, mask.face_width, mask.face_height);
        put(group[1], this.image(id, dark), p.strip_offset[0], p.strip_offset[1]);
        this.masked(ctx, group, mask, x, y);
        break;
      }
      case "sprite": {
        const mask = this.mask(parseInt(p.mask, 16));
        const texture = this.image(id, dark);
        const group = this.group(ctx, mask.face_width, mask.face_height);
        const g = group[1];
        g.translate(p.ofs[0], p.ofs[1]);
        g.rotate(-p.rotation * degrees);
        g.translate(p.shift[0], p.shift[1]);
        g.scale(p.texture_scale[0], p.texture_scale[1]);
        put(g, texture, -texture.face_width / 2, -texture.face_height / 2);
        this.masked(ctx, group, mask, x, y);
        break;
      }
      default:
        put(ctx, this.image(id, dark), x, y);
        break;
    }
  }

  // One element of a frame (core.frame), drawn as element() draws its report.
  frameElement(ctx, e, night) {
    const dark = night && e[f.bright] === 0;
    const id = e[f.bitmap];
    const x = e[f.x];
    const y = e[f.y];
    switch (e[f.kind]) {
      case element_kind.needle:
        ctx.save();
        ctx.translate(x, y);
        ctx.rotate((e[f.angle] - 90) * degrees);
        put(ctx, this.imageOf(id, dark), -e[f.offset_x], -e[f.offset_y]);
        ctx.restore();
        break;
      case element_kind.slider:
        put(ctx, this.imageOf(id, dark), x + e[f.shift_x], y + e[f.shift_y]);
        break;
      case element_kind.icon:
        put(ctx, this.imageOf(id + e[f.image], dark), x, y);
        break;
      case element_kind.moving_image: {
        const mask = this.imageOf(e[f.companion], false);
        const group = this.group(ctx, mask.face_width, mask.face_height);
        put(group[1], this.imageOf(id, dark), e[f.shift_x], e[f.shift_y]);
        this.masked(ctx, group, mask, x, y);
        break;
      }
      case element_kind.sprite: {
        const mask = this.imageOf(e[f.companion], false);
        const texture = this.imageOf(id, dark);
        const group = this.group(ctx, mask.face_width, mask.face_height);
        const g = group[1];
        g.translate(e[f.offset_x], e[f.offset_y]);
        g.rotate(-e[f.rotation] * degrees);
        g.translate(e[f.shift_x], e[f.shift_y]);
        g.scale(e[f.texture_scale_x], e[f.texture_scale_y]);
        put(g, texture, -texture.face_width / 2, -texture.face_height / 2);
        this.masked(ctx, group, mask, x, y);
        break;
      }
      default:
        put(ctx, this.imageOf(id, dark), x, y);
        break;
    }
  }

  drawFrameGauge(ctx, gauge, night) {
    smooth(ctx);
    for (const e of gauge.elements) this.frameElement(ctx, e, night);
  }

  drawFramePanel(ctx, gauges, night) {
    this.panelOf(ctx, gauges, (g) => this.drawFrameGauge(ctx, g, night));
  }

  drawGauge(ctx, report, night) {
    smooth(ctx);
    for (const p of report.elements) this.element(ctx, p, night);
  }

  drawPanel(ctx, reports, night) {
    this.panelOf(ctx, reports, (r) => this.drawGauge(ctx, r, night));
  }

  // The panel's background, then `draw(gauge)` in each gauge's cell.
  panelOf(ctx, gauges, draw) {
    const { width, height } = panelSize(gauges);
    ctx.save();
    ctx.fillStyle = `rgb(${panel_rgb.join(",")})`;
    ctx.fillRect(0, 0, width, height);
    gauges.forEach((g, i) => {
      const cell = panelCell(gauges, i);
      ctx.save();
      ctx.translate(cell.x, cell.y);
      draw(g);
      ctx.restore();
    });
    ctx.restore();
  }
}

function cellSize(reports) {
  let w = 1;
  let h = 1;
  for (const r of reports) {
    w = Math.max(w, r.size[0] + 2 * panel_margin);
    h = Math.max(h, r.size[1] + 2 * panel_margin);
  }
  return [w, h];
}

export function panelSize(reports) {
  const [w, h] = cellSize(reports);
  const count = Math.max(1, reports.length);
  const columns = Math.min(panel_columns, count);
  const rows = Math.ceil(count / panel_columns);
  return { width: columns * w, height: rows * h };
}

// The face of gauge i on the panel: its top-left corner and its size, in panel pixels.
export function panelCell(reports, i) {
  const [w, h] = cellSize(reports);
  const r = reports[i];
  const col = i % panel_columns;
  const row = Math.floor(i / panel_columns);
  return {
    x: col * w + Math.trunc((w - r.size[0]) / 2),
    y: row * h + Math.trunc((h - r.size[1]) / 2),
    w: r.size[0],
    h: r.size[1],
  };
}
