// Orvane in the browser: the module and the panel host, compiled to WebAssembly
// (orvane-core.*), behind a small interface of plain objects.
//
// USAGE
//   const core = await loadCore();                 // fetches orvane-core.{js,wasm,data}
//   core.gauges                                    // [{index, name, size, children}, ...]
//   core.variables                                 // the host's token table: {token, name, unit}
//   const state = core.newState();                 // every variable as the host starts it
//   state.values.airspeed = 100; state.values.panel_lights = 1;
//   core.evaluate(state, {gauge: "Airspeed"})      // the eval report of one gauge
//   core.evaluate(state, {panel: true})            // {"gauges": [...]}, every gauge
//   core.click(state, "Altimeter", 136, 235)       // clicks; key events change state.values
//   core.hover(state, "VOR1", 30, 225)             // {help_id, tooltip, clickable}
//   core.bitmap(0x1000)                            // {width, height, rgba} or null
//   core.evalWords(["Airspeed", "--set", "airspeed=100"])   // eval's own words
//   core.evalText(words)                           // the same report as JSON text
//   core.frame(state, {panel: true})               // the placements of one frame as numbers:
//                                                  // [{index, gauge, size, elements}], each
//                                                  // element a Float64Array (frame_field),
//                                                  // the page's own, kept as long as it likes
//   core.openFolder([{name, bytes}, ...])          // a panel folder, read beside the open file
//   core.openGaugesFolder([{name, bytes}, ...])    // the simulator's Gauges folder (the files
//                                                  // the panel names), for other makers' faces
//   core.docOpen("panel.cfg", bytes, window)       // the editor's open file, kept in the
//   core.docEdit([edit, ...], window, selection)   // module with its history: each answers
//   core.docSelected(selection)                    // {done, edited, undos, redos, page}
//   core.docUndo(window); core.docRedo(window)     // (web/wasm/document_api.cpp); undo and
//   core.docView(window); core.docSaved()          // redo also the selection to give back
//   core.docBytes()                                // its bytes as they stand, to save
//   core.pictureRefusal(w, h)                      // why a picture of w x h pixels is not
//                                                  // drawn, as the CLI's render says; null: it is
// evaluate() takes exactly the words `orvane-panel eval` takes, so its report is the one
// the command prints for the same state.
import createOrvane from "./orvane-core.js";

// The numbers of one placed element in a frame, in the order the module gives them.
export const frame_field = {
  kind: 0,
  bitmap: 1,
  bright: 2,
  x: 3,
  y: 4,
  offset_x: 5,
  offset_y: 6,
  angle: 7,
  shift_x: 8,
  shift_y: 9,
  rotation: 10,
  texture_scale_x: 11,
  texture_scale_y: 12,
  companion: 13,
  image: 14,
};
// Element kinds by number, as the module's records give them.
export const element_kind = { static: 0, needle: 1, string: 2, slider: 3, icon: 4, moving_image: 5, sprite: 6 };

// The host's starting values: every variable 0, the pressure setting standard.
const starting_values = { pressure_setting: 29.92 };

function parsed(text) {
  const doc = JSON.parse(text);
  if (doc && !Array.isArray(doc) && typeof doc.error === "string") throw new Error(doc.error);
  return doc;
}

// Bytes as base64 and back, in pieces small enough for String.fromCharCode.
export function toBase64(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 32768) text += String.fromCharCode(...bytes.subarray(i, i + 32768));
  return btoa(text);
}

export function fromBase64(text) {
  const raw = atob(text);
  const out = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; ++i) out[i] = raw.charCodeAt(i);
  return out;
}

// A section as the open file's calls name it: 2 a [Window02], "vc01" a [VCockpit01], null
// (as "") the first.
function section_word(window) {
  return window === null || window === undefined ? "" : String(window);
}

// A selection as the open file's calls take it: {key, keys}, or "" for none.
function selection_text(selection) {
  return selection ? JSON.stringify({ key: selection.key ?? null, keys: selection.keys ?? [] }) : "";
}

// A refused edit: the writer's message and the index of the edit it refused.
export class EditRefused extends Error {
  constructor(message, edit) {
    super(message);
    this.edit = edit;
  }
}

// A number as eval's --set reads it: shortest text that reads back the same double.
function number_text(v) {
  if (Number.isNaN(v)) return "nan";
  if (v === Infinity) return "inf";
  if (v === -Infinity) return "-inf";
  if (Object.is(v, -0)) return "-0";
  return String(v);
}

export class Core {
  constructor(module) {
    this.module = module;
    this.call_gauges = module.cwrap("orvane_gauges", "string", []);
    this.call_vars = module.cwrap("orvane_vars", "string", []);
    this.call_eval = module.cwrap("orvane_eval", "string", ["string"]);
    this.call_hover = module.cwrap("orvane_hover", "string", ["string"]);
    this.call_bitmap = module.cwrap("orvane_bitmap", "number", ["number"]);
    this.call_folder = this.heap_text_call("orvane_panel_folder");
    this.call_gauges_folder = this.heap_text_call("orvane_gauges_folder");
    this.call_doc_open = this.heap_text_call("orvane_doc_open", 2);
    this.call_doc_edit = this.heap_text_call("orvane_doc_edit", 3);
    this.call_doc_view = module.cwrap("orvane_doc_view", "string", ["string"]);
    this.call_doc_selected = this.heap_text_call("orvane_doc_selected");
    this.call_doc_undo = module.cwrap("orvane_doc_undo", "string", ["string"]);
    this.call_doc_redo = module.cwrap("orvane_doc_redo", "string", ["string"]);
    this.call_suggest = this.heap_text_call("orvane_suggest");
    this.call_doc_adoptions = module.cwrap("orvane_doc_adoptions", "string", ["string"]);
    this.call_doc_line = module.cwrap("orvane_doc_line", "string", ["number"]);
    this.call_picture_refusal = module.cwrap("orvane_picture_refusal", "string", ["number", "number"]);
    this.gauges = parsed(this.call_gauges());
    this.variables = parsed(this.call_vars());
    this.frame_fields = module._orvane_frame_fields();
    if (this.frame_fields !== Object.keys(frame_field).length) throw new Error("the module's frame has other fields");
    this.frame_input = module._orvane_frame_input();
  }

  // Entry `name` called with `count` texts of any length: cwrap's own string arguments go
  // on the module's small stack, which a panel folder's bitmaps (or the selection of every
  // gauge of a large window) would overrun, so the texts are put in the module's heap for
  // the call instead.
  heap_text_call(name, count = 1) {
    const m = this.module;
    const call = m.cwrap(name, "string", Array(count).fill("number"));
    return (...texts) => {
      const at = [];
      try {
        for (const text of texts) {
          const size = m.lengthBytesUTF8(text) + 1;
          const p = m._malloc(size);
          if (p === 0) throw new Error(`no memory for a request of ${size} bytes`);
          at.push(p);
          m.stringToUTF8(text, p, size);
        }
        return call(...at);
      } finally {
        for (const p of at) m._free(p);
      }
    };
  }

  // A flight state: every variable of the token table by name, and the panel cycles to run.
  newState() {
    const values = {};
    for (const v of this.variables) values[v.name] = starting_values[v.name] ?? 0;
    return { values, cycles: 1 };
  }

  // Why a picture of `w` x `h` pixels is too large to draw, in the command line's words
  // (host/drawing/picture_bounds.h), or null when it is not.
  pictureRefusal(w, h) {
    return this.call_picture_refusal(w, h) || null;
  }

  gauge(name) {
    return this.gauges.find((g) => g.name === name) ?? null;
  }

  // The eval words for a state: every variable set, in token-table order.
  words(state, target, clicks = []) {
    const words = target.panel ? ["--panel"] : [target.gauge];
    for (const v of this.variables) {
      const value = state.values[v.name];
      if (value === undefined) continue;
      words.push("--set", `${v.name}=${number_text(Number(value))}`);
    }
    for (const [x, y] of clicks) words.push("--click", `${Math.trunc(x)},${Math.trunc(y)}`);
    words.push("--cycles", String(state.cycles ?? 1));
    return words;
  }

  evalWords(words) {
    return parsed(this.evalText(words));
  }

  // The report as the module's host wrote it (JSON text), or {"error": ...}.
  evalText(words) {
    return this.call_eval(JSON.stringify(words));
  }

  evaluate(state, target) {
    return this.evalWords(this.words(state, target));
  }

  // A left click at face pixel (x, y) of a gauge: the report of that gauge after it; the
  // variables the click's key events changed are written back into the state.
  click(state, gauge, x, y) {
    const doc = this.evalWords(this.words(state, { gauge }, [[x, y]]));
    for (const v of doc.variables) {
      if (v.name in state.values && state.values[v.name] !== v.value) state.values[v.name] = v.value;
    }
    return doc;
  }

  // The placements of one frame for a state, as eval places them for the same words, with
  // no text on the way: [{index, gauge, size: [w, h], elements: [Float64Array, ...]}].
  frame(state, target) {
    const count = this.variables.length;
    const values = new Float64Array(this.module.HEAPF64.buffer, this.frame_input, count);
    const given = new Uint8Array(this.module.HEAPU8.buffer, this.frame_input + 8 * count, count);
    this.variables.forEach((v, i) => {
      const value = state.values[v.name];
      given[i] = value === undefined ? 0 : 1;
      values[i] = value === undefined ? 0 : Number(value);
    });
    let place = -1;
    if (!target.panel) {
      place = this.gauges.findIndex((g) => g.name === target.gauge);
      if (place < 0) throw new Error(`unknown gauge '${target.gauge}' (see orvane-panel list)`);
    }
    const cycles = state.cycles ?? 1;
    if (!Number.isInteger(cycles) || cycles < 1) throw new Error(`--cycles takes a whole number 1 to 1000000, not '${cycles}'`);
    const at = this.module._orvane_frame(place, cycles);
    if (at === 0) throw new Error(this.module.UTF8ToString(this.module._orvane_frame_error()));
    // The frame copied out of the module's memory: views into the heap would read another
    // call's numbers, or nothing once the heap grows (a bigger folder opened, an edit).
    const live = this.module.HEAPF64;
    let end = at / 8;
    for (let n = live[end++]; n > 0; --n) end += 4 + live[end + 3] * this.frame_fields;
    const heap = live.slice(at / 8, end);
    let i = 0;
    const out = [];
    for (let n = heap[i++]; n > 0; --n) {
      const g = this.gauges[heap[i]];
      const size = [heap[i + 1], heap[i + 2]];
      const elements = [];
      let count_left = heap[i + 3];
      i += 4;
      for (; count_left > 0; --count_left, i += this.frame_fields) elements.push(heap.subarray(i, i + this.frame_fields));
      out.push({ index: g.index, gauge: g.name, size, elements });
    }
    return out;
  }

  hover(state, gauge, x, y) {
    const request = { args: this.words(state, { gauge }), point: [Math.trunc(x), Math.trunc(y)] };
    return parsed(this.call_hover(JSON.stringify(request)));
  }

  // The panel folder the designer opened: [{name, bytes}], names inside the folder.
  openFolder(files) {
    const request = { files: files.map((f) => ({ name: f.name, data: toBase64(f.bytes) })) };
    return parsed(this.call_folder(JSON.stringify(request)));
  }

  // The simulator's Gauges folder, as much of it as the panel names: [{name, bytes}], names
  // inside the folder; [] forgets it.
  openGaugesFolder(files) {
    const request = { files: files.map((f) => ({ name: f.name, data: toBase64(f.bytes) })) };
    return parsed(this.call_gauges_folder(JSON.stringify(request)));
  }

  // The open file's answer: {done: {edits}, edited, undos, redos, page}; a refused edit
  // throws EditRefused, any other refusal an Error.
  doc_answer(text) {
    const doc = JSON.parse(text);
    if (typeof doc.error === "string") throw doc.edit !== undefined ? new EditRefused(doc.error, doc.edit) : new Error(doc.error);
    return doc;
  }

  // `bytes` opened as the editor's file `name`, and the view of its section `window` (a
  // window's number, "vc01" for a virtual cockpit, null for the first). One that cannot be
  // read leaves the file open before as it was.
  docOpen(name, bytes, window) {
    const at = this.module._orvane_doc_buffer(bytes.length);
    if (at === 0 && bytes.length > 0) throw new Error(`no memory for a file of ${bytes.length} bytes`);
    this.module.HEAPU8.set(bytes, at);
    return this.doc_answer(this.call_doc_open(name, section_word(window)));
  }

  // The open file's view of window `window` (null: the first).
  docView(window) {
    return this.doc_answer(this.call_doc_view(section_word(window)));
  }

  // The edits made by the host's writer on the open file as one step, and the new view;
  // `selection` ({key, keys}, or null for none) is kept with the step for an undo to give back.
  docEdit(edits, window, selection = null) {
    return this.doc_answer(this.call_doc_edit(JSON.stringify({ file: "", edits }), section_word(window), selection_text(selection)));
  }

  // The selection the step docEdit just made leaves, kept with it for a redo to give back
  // (after any other call, nothing is kept).
  docSelected(selection) {
    this.doc_answer(this.call_doc_selected(selection_text(selection)));
  }

  // The last step taken back, or made again: the answer's `selection` is the one kept with
  // it, from before it (undo) or as it left it (redo). No such step: no `selection`.
  docUndo(window) {
    return this.doc_answer(this.call_doc_undo(section_word(window)));
  }

  docRedo(window) {
    return this.doc_answer(this.call_doc_redo(section_word(window)));
  }

  // The swaps Adopt Orvane offers in the open file's window `window`: {section, adoptions:
  // [{key, line, module, gauge, suggested, others, misspelt, box, parameter, shaped}]},
  // weighed against this module's faces as orvane-panel adopt weighs them.
  docAdoptions(window) {
    return parsed(this.call_doc_adoptions(section_word(window)));
  }

  // Line `n` (from 1) of the open file as text, for the line editor: {line, text, lines}.
  docLine(n) {
    return parsed(this.call_doc_line(n));
  }

  // This module's gauges a gauge line's name suggests, best first: "Maker!RPM Indicator"
  // gives ["Tachometer"].
  suggestions(name) {
    return parsed(this.call_suggest(JSON.stringify({ name }))).gauges;
  }

  // The open file as it stands counts as saved.
  docSaved() {
    this.module._orvane_doc_saved();
  }

  // The open file's bytes as they stand, the page's own copy.
  docBytes() {
    const at = this.module._orvane_doc_bytes();
    return this.module.HEAPU8.slice(at, at + this.module._orvane_doc_size());
  }

  bitmap(id) {
    const at = this.call_bitmap(id);
    if (at === 0) return null;
    const heap32 = this.module.HEAP32;
    const width = heap32[at >> 2];
    const height = heap32[(at >> 2) + 1];
    const rgba = new Uint8ClampedArray(this.module.HEAPU8.buffer, at + 8, width * height * 4).slice();
    return { width, height, rgba };
  }
}

// Loads the WebAssembly module from the folder of this script.
export async function loadCore() {
  const base = new URL(".", import.meta.url);
  const module = await createOrvane({ locateFile: (file) => new URL(file, base).href });
  return new Core(module);
}
