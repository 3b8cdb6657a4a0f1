// Orvane in the browser: the controls. One for every host variable, in the unit a pilot
// reads off the face (a slider, a number box, and the host's own unit beside it), and the
// header's: the view, the scale, the panel lights, night and fly mode.
//
// USAGE
//   const controls = new Controls({ core, page, status });
//   controls.build(viewer);            // the rows and the header's handlers
//   controls.setValue("airspeed", 95)  // throws with the reason when the host cannot take it
//   controls.showValues()              // every row shows the state's value again
// A value the host cannot take is refused in the status line; the state stays as it was.
import { pilotUnit } from "./units.js";

const $ = (id) => document.getElementById(id);

// The largest value of an integer variable (an unsigned 32-bit number).
const max_integer = 4294967295;

// A number as a control shows it: at most three decimals.
function shown_number(v) {
  return Number.isFinite(v) ? String(Math.round(v * 1000) / 1000) : String(v);
}

export class Controls {
  constructor({ core, page, status }) {
    this.core = core;
    this.page = page;
    this.status = status;
    this.rows = new Map(); // name -> {range, number, host, unit}
  }

  // Why `value` cannot go to the module as variable `name`, or null if it can: an integer
  // variable takes a whole number 0 to 4294967295, any other a number (as the host's FLOAT64).
  refusal(name, value) {
    const v = this.core.variables.find((x) => x.name === name);
    if (!v || !(name in this.page.state.values)) return `no variable ${name}`;
    if (typeof value !== "number") return `${name} takes a number, not ${JSON.stringify(value)}`;
    if (v.kind === "integer" && !(Number.isInteger(value) && value >= 0 && value <= max_integer))
      return `${name} takes a whole number 0 to ${max_integer}, not ${value}`;
    return null;
  }

  setValue(name, value) {
    const why = this.refusal(name, value);
    if (why) throw new Error(why);
    this.page.state.values[name] = value;
    if (name === "panel_lights") $("lights").checked = value !== 0;
    this.viewer.valuesChanged();
  }

  // A control's value in the pilot's unit, set as the host's.
  setPilotValue(name, pilot) {
    const c = this.rows.get(name);
    this.setValue(name, c.unit.toHost(pilot, this.page.state.values));
  }

  showValue(name) {
    const c = this.rows.get(name);
    if (!c) return;
    const values = this.page.state.values;
    const v = values[name];
    const pilot = c.unit.fromHost(v, values);
    if (c.range) c.range.value = String(pilot);
    c.number.value = shown_number(pilot);
    if (c.unit.scale) c.host.textContent = `${shown_number(v)} ${c.unit.host_unit}`;
  }

  showValues() {
    for (const name of this.rows.keys()) this.showValue(name);
  }

  row(v) {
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
    range.addEventListener("input", this.status.action(() => this.setPilotValue(v.name, Number(range.value))));
    number.addEventListener(
      "change",
      this.status.action(() => {
        const text = number.value.trim();
        const n = Number(text);
        const host_value = u.toHost(n, this.page.state.values);
        const why = text === "" || !Number.isFinite(n) ? `${v.name}: not a number` : this.refusal(v.name, host_value);
        if (why) {
          this.showValue(v.name);
          throw new Error(why);
        }
        this.setValue(v.name, host_value);
      }),
    );
    row.append(label, range, number, unit);
    this.rows.set(v.name, { range, number, host, unit: u });
    return row;
  }

  build(viewer) {
    this.viewer = viewer;
    const box = $("controls");
    for (const v of this.core.variables) {
      if (v.name === "panel_lights") continue; // the lights switch
      box.append(this.row(v));
      this.showValue(v.name);
    }
    const select = $("view");
    for (const g of this.core.gauges) {
      const o = document.createElement("option");
      o.value = g.name;
      o.textContent = g.name;
      select.append(o);
    }
    const action = this.status.action;
    select.addEventListener("change", action(() => viewer.setView(select.value)));
    $("night").addEventListener("change", action(() => viewer.setNight($("night").checked)));
    $("lights").addEventListener("change", action(() => this.setValue("panel_lights", $("lights").checked ? 1 : 0)));
    $("scale").addEventListener("change", action(() => viewer.setScale($("scale").value === "fit" ? "fit" : Number($("scale").value))));
    $("fly").addEventListener("click", action(() => viewer.setFly(!this.page.fly.on)));
    window.addEventListener("resize", () => (this.page.dirty = this.page.view.fit || this.page.dirty));
  }
}
