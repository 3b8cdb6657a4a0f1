// Orvane in the browser: the controls' units, those a pilot reads off the faces, and their
// conversion to and from the host's units at the edge of the page.
//
// USAGE
//   const u = pilotUnit("airspeed");          // {unit, range: [min, max, step], note}
//   u.toHost(100, values)                     // 100 mph as knots, the host's unit
//   u.fromHost(86.9, values)                  // knots as mph
//   pilotUnit("turn_ball")                    // the host's own unit where no face marks one
//   u.scale                                   // false where the two differ only in name
// `values`: every variable in host units, for a unit that depends on another (a tank's
// gallons depend on its capacity). A variable not in the table keeps its host unit.
// The variables, and the controls' ranges of those no face reads in a unit of its own, are
// frame/variables.def's rows (variables.js, made by the build).
import { vs_units_per_fpm, standard_rate_units } from "./flight.js";
import { control_ranges, variables } from "./variables.js";

const kt_per_mph = 0.868976241900648; // 1609.344 m / 1852 m
const oil_temp_units_per_c = 16384 / 140; // the host's raw value: 16384 stands for 140 C
const oil_press_units_per_psi = 16384 / 55; // 16384 stands for 55 on the dial (psi)
const tank_full = 8388608; // a tank's level: the fraction of its capacity times this
const seconds_per_hour = 3600;
const standard_rate_degps = 3;

// A unit as a scale (host = pilot x k + offset).
function scaled(unit, range, k, offset = 0, note = "") {
  return { unit, range, note, scale: k !== 1 || offset !== 0, toHost: (v) => v * k + offset, fromHost: (v) => (v - offset) / k };
}

// A tank's contents in gallons, through its capacity (the fraction times 8388608).
function tank(capacity_name) {
  const capacity = (values) => values[capacity_name] || 0;
  return {
    unit: "gal",
    range: [0, 30, 0.5],
    note: "of the tank's capacity",
    scale: true,
    toHost: (v, values) => (capacity(values) > 0 ? (v / capacity(values)) * tank_full : 0),
    fromHost: (v, values) => (v / tank_full) * capacity(values),
  };
}

// ORDER: the host's token table. Ranges in the pilot's unit: [min, max, step].
const table = {
  vor1_obs: scaled("degrees", [0, 359, 1], 1),
  airspeed: scaled("mph", [0, 230, 1], kt_per_mph),
  vertical_speed: scaled("ft/min", [-2000, 2000, 10], vs_units_per_fpm, 0, "positive climbing"),
  turn_rate: scaled(
    "degrees/s",
    [-4.5, 4.5, 0.05],
    standard_rate_units / standard_rate_degps,
    0,
    "positive to the right; 3 is standard rate",
  ),
  altitude: scaled("ft", [-1000, 20000, 10], 1),
  pressure_setting: scaled("inHg", [28, 31, 0.01], 1),
  pitch: scaled("degrees", [-30, 30, 0.5], 1, 0, "nose up"),
  bank: scaled("degrees", [-90, 90, 1], 1, 0, "negative to the right"),
  magnetic_heading: scaled("degrees", [0, 359, 1], 1),
  gyro_heading: scaled("degrees", [0, 359, 1], 1),
  fuel_flow: scaled("gal/h", [0, 20, 0.1], 1),
  cht: scaled("°F", [0, 600, 1], 1),
  oil_temperature: scaled("°F", [32, 300, 1], (5 / 9) * oil_temp_units_per_c, -32 * (5 / 9) * oil_temp_units_per_c),
  oil_pressure: scaled("psi", [0, 100, 1], oil_press_units_per_psi),
  left_tank_level: tank("left_tank_capacity"),
  left_tank_capacity: scaled("gal", [0, 30, 0.5], 1),
  right_tank_level: tank("right_tank_capacity"),
  right_tank_capacity: scaled("gal", [0, 30, 0.5], 1),
  suction: scaled("inHg", [0, 10, 0.1], 1),
  engine_rpm: scaled("RPM", [0, 3500, 10], 1),
  engine_time: scaled("hours", [0, 10000, 0.1], seconds_per_hour),
  ammeter: scaled("A", [-60, 60, 0.5], 1),
};

// Each unit above names a variable, and none has a control's range in the host's unit too.
const names = new Set(variables.map((v) => v.name));
for (const name of Object.keys(table)) {
  if (!names.has(name)) throw new Error(`units.js: ${name} is no variable of frame/variables.def`);
  if (name in control_ranges) throw new Error(`units.js: ${name} has a pilot's unit and a host range`);
}

// The pilot's unit of variable `name` whose host unit is `host_unit`.
export function pilotUnit(name, host_unit) {
  const u = table[name];
  if (u) return { ...u, host_unit, same: false };
  return {
    unit: host_unit,
    range: control_ranges[name] ?? [-1000, 1000, 1],
    note: "",
    scale: false,
    host_unit,
    same: true,
    toHost: (v) => v,
    fromHost: (v) => v,
  };
}
