// Orvane in the browser: a short scripted flight in the host's units and signs, for fly
// mode: take-off, climb, a standard-rate turn to the right, descent, then round again.
//
// USAGE
//   const values = flightAt(seconds);   // {airspeed: ..., altitude: ..., ...}
//   flight_seconds                      // one round of the flight, in flight time
// Signs and units as the host delivers them: bank in degrees, negative to the right;
// vertical speed in 1/256 m/s; turn rate in the turn coordinator's host units, positive
// to the right, a standard-rate turn (3 degrees a second, two minutes a turn) is 600, as the
// turn coordinator reads it; heading degrees.

// Host units per foot per minute of vertical speed (1/256 m/s).
export const vs_units_per_fpm = (0.3048 / 60) * 256;
// Turn-rate host units for a standard-rate turn: the aircraft symbol tilts 18 degrees.
export const standard_rate_units = 600;
const standard_rate_degps = 3;

// The flight's phases: from each time on, the targets the aircraft eases toward.
// ORDER: by time.
const phases = [
  { t: 0, name: "run-up", kt: 0, fpm: 0, rate: 0, pitch: 0, rpm: 1000, gph: 4 },
  { t: 4, name: "take-off roll", kt: 65, fpm: 0, rate: 0, pitch: 0, rpm: 2500, gph: 11 },
  { t: 18, name: "rotate", kt: 70, fpm: 500, rate: 0, pitch: 8, rpm: 2500, gph: 11 },
  { t: 24, name: "climb", kt: 80, fpm: 750, rate: 0, pitch: 9, rpm: 2450, gph: 10.5 },
  { t: 60, name: "standard-rate turn", kt: 95, fpm: 0, rate: 1, pitch: 2, rpm: 2300, gph: 9 },
  { t: 90, name: "descent", kt: 105, fpm: -600, rate: 0, pitch: -3, rpm: 2000, gph: 7 },
  { t: 125, name: "level", kt: 95, fpm: 0, rate: 0, pitch: 1, rpm: 2200, gph: 8.5 },
];
export const flight_seconds = 140;

const step_s = 0.1;
const ease_s = 3; // how long a change of target takes to settle

function phase_at(t) {
  let p = phases[0];
  for (const q of phases) if (t >= q.t) p = q;
  return p;
}

// The flight flown once, sample by sample, so heading and altitude are the integrals of
// the turn and of the vertical speed.
function fly() {
  const samples = [];
  let s = { kt: 0, fpm: 0, rate: 0, pitch: 0, rpm: 1000, gph: 4, heading: 90, alt: 480, slip: 0 };
  for (let t = 0; t <= flight_seconds + step_s / 2; t += step_s) {
    const p = phase_at(t);
    const k = step_s / ease_s;
    for (const key of ["kt", "fpm", "rate", "pitch", "rpm", "gph"]) s[key] += (p[key] - s[key]) * k;
    s.heading = (s.heading + s.rate * standard_rate_degps * step_s + 360) % 360;
    s.alt += (s.fpm / 60) * step_s;
    s.slip += ((p.rate ? 6 : 0) - s.slip) * k; // a little skid in the turn
    samples.push({ ...s, t, phase: p.name });
  }
  return samples;
}

const samples = fly();

// The host's variables at flight time `seconds` (taken round the flight's length).
export function flightAt(seconds) {
  const t = ((seconds % flight_seconds) + flight_seconds) % flight_seconds;
  const s = samples[Math.min(samples.length - 1, Math.round(t / step_s))];
  const bank_right = s.rate * 17; // about 17 degrees of bank at 95 knots for standard rate
  const wobble = Math.sin(seconds * 1.3) * 1.5;
  const tank = 0.75 - (0.05 * t) / flight_seconds;
  const clock_s = 10 * 3600 + 8 * 60 + seconds;
  return {
    phase: s.phase,
    values: {
      airspeed: s.kt,
      altitude: s.alt,
      vertical_speed: s.fpm * vs_units_per_fpm,
      pitch: s.pitch,
      bank: -bank_right,
      gyro_heading: s.heading,
      magnetic_heading: (s.heading + 2 + wobble + 360) % 360,
      turn_rate: s.rate * standard_rate_units,
      turn_ball: s.slip,
      engine_rpm: s.rpm,
      fuel_flow: s.gph,
      engine_time: 1234567 + seconds,
      suction: s.rpm > 1500 ? 5 : 3.5,
      oil_temperature: 9000 + (3000 * Math.min(t, 60)) / 60,
      oil_pressure: 11000 + s.rpm * 1.2,
      cht: 300 + (80 * Math.min(t, 60)) / 60,
      ammeter: s.rpm > 1500 ? 5 : 12,
      left_tank_level: tank * 8388608,
      right_tank_level: (tank - 0.02) * 8388608,
      left_tank_capacity: 26,
      right_tank_capacity: 26,
      vor1_course_deviation: Math.max(-127, Math.min(127, ((s.heading - 120) / 30) * 127)),
      vor1_glideslope_deviation: Math.max(-119, Math.min(119, (s.alt - 1200) / 5)),
      vor1_tofrom: s.heading < 120 ? 1 : 2,
      vor1_gs_flag: s.alt > 900 ? 1 : 0,
      clock_hour: Math.floor(clock_s / 3600) % 24,
      clock_minute: Math.floor(clock_s / 60) % 60,
      clock_second: Math.floor(clock_s) % 60,
    },
  };
}
