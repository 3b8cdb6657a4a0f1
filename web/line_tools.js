// Orvane in the browser: the editor's controls for the lines no gauge or window field
// reaches: the window keys that say how the simulator shows a window (its bitmaps for each
// screen width, its place and size on the screen, its z-order, nomenu, its background
// colour), the selected gauge's place in the draw order, a line editor for any line of the
// file (from the problem list, for the lines the reader cannot read too), and the keys of
// [Views], [Default View] and [Color] as a table. Each is an edit of the host's writer, as
// `orvane-panel window|order|set-line|section-key` makes it.
//
// USAGE
//   const tools = new LineTools({ core, editor, status });
//   tools.build();                    // the handlers, once
//   tools.show();                     // the controls show the editor's state again
//   tools.editLine(12);               // the line editor opened on line 12

const $ = (id) => document.getElementById(id);

// The window keys with a text field each (win-KEY), as the writer takes them.
export const window_text_keys = ["file_640", "file_800", "file_1024", "file_1280", "file_1600", "window_size", "window_pos", "window_size_ratio", "zorder", "background_color"];

// The sections of the key table, as the writer spells them.
export const key_section_names = ["Views", "Default View", "Color"];

// "#rrggbb" from "r,g,b" (0 to 255 each), or null.
export function colourOf(rgb) {
  const m = /^\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*$/.exec(rgb ?? "");
  if (!m) return null;
  const parts = m.slice(1).map(Number);
  if (parts.some((n) => n > 255)) return null;
  return `#${parts.map((n) => n.toString(16).padStart(2, "0")).join("")}`;
}

// "r,g,b" from "#rrggbb".
export function rgbOf(colour) {
  return [1, 3, 5].map((i) => parseInt(colour.slice(i, i + 2), 16)).join(",");
}

const order_words = {
  forward: (key, now) => `${key} brought forward: now ${now}, drawn over one more gauge`,
  back: (key, now) => `${key} sent back: now ${now}, drawn under one more gauge`,
  front: (key, now) => `${key} brought to the front: now ${now}, drawn over every other gauge`,
  bottom: (key, now) => `${key} sent to the bottom: now ${now}, drawn under every other gauge`,
};

export class LineTools {
  constructor({ core, editor, status }) {
    this.core = core;
    this.editor = editor;
    this.status = status;
    this.line = 0; // the line the line editor has open
  }

  build() {
    const action = this.status.action;
    for (const f of window_text_keys)
      $(`win-${f}`).addEventListener(
        "change",
        action(() => {
          try {
            this.setWindow(f, $(`win-${f}`).value);
          } finally {
            // The field shows what the file says, after a refused value too.
            $(`win-${f}`).value = this.editor.doc?.settings?.[f] ?? "";
            this.refresh();
          }
        }),
      );
    const shown_after = (work) => () => {
      try {
        work();
      } finally {
        this.refresh();
      }
    };
    $("win-nomenu").addEventListener("change", action(shown_after(() => this.setWindow("nomenu", $("win-nomenu").checked ? "1" : "0"))));
    $("win-background_pick").addEventListener("change", action(shown_after(() => this.setWindow("background_color", rgbOf($("win-background_pick").value)))));
    for (const order of Object.keys(order_words)) $(`order-${order}`).addEventListener("click", action(() => this.order(order)));
    $("line-dialog").addEventListener("close", action(() => this.lineClosed()));
    $("keys-add").addEventListener(
      "click",
      action(() => {
        const key = $("keys-new-key").value.trim();
        const value = $("keys-new-value").value.trim();
        if (key === "") throw new Error("name the key to add");
        this.setKey($("keys-section").value, key, value);
        $("keys-new-key").value = "";
        $("keys-new-value").value = "";
      }),
    );
  }

  // A window key of the window shown set to `value` ("": dropped), by the writer.
  setWindow(setting, value) {
    const editor = this.editor;
    const text = value.trim();
    editor.apply([{ op: "window", window: editor.window, setting, value: text === "" ? null : text }]);
    this.status.say(text === "" ? `Dropped ${setting} from ${editor.view.window.section}` : `${editor.view.window.section}: ${setting}=${text}`);
  }

  // The selected gauge moved in the draw order; it stays selected under its new key.
  order(order) {
    const editor = this.editor;
    const key = editor.selected;
    const [done] = editor.apply([{ op: "order", window: editor.window, key, order }], (d) => d[0].key);
    this.status.say(order_words[order](key, done.key));
  }

  // The line editor opened on line `n` of the file.
  editLine(n) {
    const { line, text, lines } = this.core.docLine(n);
    this.line = line;
    $("line-title").textContent = `Line ${line} of ${this.editor.name} (of ${lines})`;
    $("line-text").value = text;
    $("line-dialog").returnValue = "";
    $("line-dialog").showModal();
    $("line-text").focus();
  }

  // The line written as the field has it, when the dialog was closed by Write.
  lineClosed() {
    if ($("line-dialog").returnValue !== "write") return;
    const text = $("line-text").value;
    const line = this.line;
    const before = this.core.docLine(line).text;
    if (text === before) {
      this.status.say(`Line ${line} is as it was`);
      return;
    }
    this.editor.apply([{ op: "set-line", line, text: text === "" ? null : text }]);
    this.status.say(`Wrote line ${line}`);
  }

  // A key of one of the key sections set (value "": dropped).
  setKey(section, key, value) {
    this.editor.apply([{ op: "section-key", section, setting: key, value: value === "" ? null : value }]);
    this.status.say(value === "" ? `Dropped ${key} from [${section}]` : `[${section}] ${key}=${value}`);
  }

  // Every control shown again as the reading has it.
  refresh() {
    this.shown_doc = undefined;
    this.shown_sections = undefined;
    this.show();
  }

  // Shown again only when the reading or the selection changed (not on every frame of a
  // drag, which changes neither).
  show() {
    const editor = this.editor;
    if (this.shown_doc === editor.doc && this.shown_key === editor.selected) return;
    this.shown_doc = editor.doc;
    this.shown_key = editor.selected;
    const st = editor.doc?.settings;
    if (st) {
      for (const f of window_text_keys) {
        const box = $(`win-${f}`);
        if (document.activeElement !== box) box.value = st[f] ?? "";
      }
      $("win-nomenu").checked = st.nomenu === "1";
      $("win-background_pick").value = colourOf(st.background_color) ?? "#000000";
    }
    // A gauge goes forward while a gauge has the next number, back while one has the one
    // before (the simulator reads the numbers up to the first gap).
    const key = editor.selected;
    const number = (k) => Number(/(\d+)$/.exec(k)?.[1]);
    const n = key ? number(key) : NaN;
    let next = false;
    let before = false;
    if (key)
      for (const l of editor.doc?.lines ?? []) {
        const m = number(l.key);
        next ||= m === n + 1;
        before ||= m === n - 1;
      }
    $("order-forward").disabled = $("order-front").disabled = !next;
    $("order-back").disabled = $("order-bottom").disabled = !before;
    this.showKeys();
  }

  // The key table: every key of the three sections, each value a field, each a Remove.
  showKeys() {
    const sections = this.editor.doc?.key_sections;
    const body = $("keys-table");
    if (this.shown_sections === sections) return;
    this.shown_sections = sections;
    // The value field that has the focus keeps it in the new table.
    const focused = body.contains(document.activeElement) ? document.activeElement.dataset : null;
    const refocus = focused?.key ? [focused.section, focused.key] : null;
    body.replaceChildren();
    $("keys-box").hidden = !sections;
    if (!sections) return;
    for (const section of key_section_names) {
      for (const k of sections[section] ?? []) {
        const tr = document.createElement("tr");
        const name = document.createElement("td");
        name.textContent = `[${section}]`;
        const key = document.createElement("td");
        key.textContent = k.key;
        const cell = document.createElement("td");
        const value = document.createElement("input");
        value.type = "text";
        value.size = 24;
        value.value = k.value;
        value.setAttribute("aria-label", `${section} ${k.key}`);
        value.dataset.section = section;
        value.dataset.key = k.key;
        value.addEventListener(
          "change",
          this.status.action(() => {
            try {
              this.setKey(section, k.key, value.value.trim());
            } catch (e) {
              value.value = k.value; // the file's, after a refused value
              throw e;
            }
          }),
        );
        cell.append(value);
        const tools = document.createElement("td");
        const remove = document.createElement("button");
        remove.type = "button";
        remove.textContent = "Remove";
        remove.className = "key-remove";
        remove.addEventListener("click", this.status.action(() => this.setKey(section, k.key, "")));
        const raw = document.createElement("button");
        raw.type = "button";
        raw.textContent = "Edit line";
        raw.addEventListener("click", this.status.action(() => this.editLine(k.line)));
        tools.append(remove, raw);
        tr.append(name, key, cell, tools);
        body.append(tr);
        if (refocus?.[0] === section && refocus[1] === k.key) value.focus();
      }
    }
  }
}
