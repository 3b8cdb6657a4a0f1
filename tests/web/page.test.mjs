// Orvane page tests: the page in headless Chromium against the native panel host. For a
// table of flight states the page's eval reports equal `orvane-panel eval`, and its
// drawing of every gauge matches `orvane-panel render`; knobs clicked with the mouse
// change what the native host changes; hover shows the host's help ids and tooltips;
// fly mode moves the instruments. Every case runs over the gauges the module has.
import assert from "node:assert/strict";
import { mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { canvasPixels, compare, launch, native, native_text, open_page, out_dir, readPng, root, serve, web_dir } from "./harness.mjs";

// Pictures match when at most `max_share` of the pixels differ by more than `threshold`
// in a channel (premultiplied), and no channel anywhere differs by more than `largest`.
// Chromium's and Cairo's bilinear filters round the edges of turned needles and cards a
// little differently; everything placed on whole pixels is drawn the same.
const tolerance = { threshold: 8, max_share: 0.001, largest: 32 };
// Scaled up, the filters also differ a little where a drum's strip is stretched.
const scaled_tolerance = { threshold: 8, max_share: 0.002, largest: 64 };

// The state the previews are drawn with, read as scripts/previews.sh reads it: the preview
// column of frame/variables.def, 0 setting nothing.
function previews_state() {
  const text = readFileSync(path.join(root, "frame/variables.def"), "utf8");
  const values = {};
  for (const m of text.matchAll(/^ORVANE_VARIABLE\([0-9]+, [A-Z0-9_]+, "([a-z0-9_]+)", "[^"]*", (-?[0-9.]+)\)$/gm))
    if (Number(m[2]) !== 0) values[m[1]] = Number(m[2]);
  assert.ok(Object.keys(values).length > 10, "the previews' state sets the flight variables");
  return values;
}

const previews = previews_state();

// Flight states, in the host's units and signs. `pictures`: drawn and compared as well.
const states = [
  { name: "host start", values: {}, pictures: [{ night: false }] },
  {
    name: "previews",
    values: previews,
    pictures: [
      { night: false },
      { night: true },
      { night: true, lights: true },
      { night: false, scale: 2, tolerance: scaled_tolerance },
    ],
  },
  {
    name: "climb-out",
    values: {
      airspeed: 80, altitude: 1200, vertical_speed: 975, pitch: 9, bank: 0, gyro_heading: 90,
      magnetic_heading: 93, engine_rpm: 2450, fuel_flow: 10.5, left_tank_level: 6000000,
      left_tank_capacity: 26, right_tank_level: 5800000, right_tank_capacity: 26,
      clock_hour: 15, clock_minute: 42, clock_second: 7, pressure_setting: 30.12, panel_lights: 1,
    },
    pictures: [{ night: false }, { night: true }],
  },
  {
    name: "standard-rate turn to the right",
    values: { ...previews, bank: -17, turn_rate: 600, turn_ball: 6, gyro_heading: 123.4, vor1_tofrom: 2 },
    pictures: [{ night: false }],
  },
  {
    name: "beyond the dials",
    values: {
      airspeed: 260, altitude: -350, vertical_speed: -4000, pitch: -40, bank: 120, turn_rate: -1200,
      turn_ball: -200, clock_hour: 27, clock_minute: 75, clock_second: -3, left_tank_level: 9000000,
      left_tank_capacity: 30, right_tank_level: -5, right_tank_capacity: 26, ammeter: -5,
      engine_rpm: 4000, suction: 12, vor1_course_deviation: 200, vor1_glideslope_deviation: -150,
      vor1_tofrom: 7, vor1_gs_flag: 3, vor1_obs: 725, pressure_setting: 27.5,
    },
    pictures: [{ night: false }],
  },
  { name: "not a number", values: { airspeed: NaN, altitude: NaN, left_tank_level: NaN }, pictures: [] },
  { name: "negative zero", values: { airspeed: -0, altitude: -0, bank: -0, vor1_obs: -0 }, pictures: [] },
];

// Knobs: a click at a face point changes one variable from one value to another. A case
// runs when its gauge is in the module.
const knobs = [
  { gauge: "Altimeter", point: [136, 235], variable: "pressure_setting", from: 29.92, to: 29.93 },
  { gauge: "Altimeter", point: [104, 235], variable: "pressure_setting", from: 29.92, to: 29.91 },
  { gauge: "Altimeter", point: [136, 235], variable: "pressure_setting", from: 31, to: 31 },
  { gauge: "Heading Indicator", point: [136, 235], variable: "gyro_heading", from: 60, to: 61 },
  { gauge: "Heading Indicator", point: [104, 235], variable: "gyro_heading", from: 0, to: 359 },
  { gauge: "VOR1", point: [30, 225], variable: "vor1_obs", from: 45, to: 46 },
  { gauge: "VOR1", point: [30, 195], variable: "vor1_obs", from: 45, to: 44 },
];

let server;
let browser;
let page;
let gauges = [];

before(async () => {
  mkdirSync(out_dir, { recursive: true });
  server = await serve(web_dir);
  browser = await launch();
  page = await open_page(browser, server.url);
  gauges = await page.evaluate(() => orvanePage.core.gauges);
});

after(async () => {
  const errors = page?.errors ?? [];
  await browser?.close();
  await server?.close();
  assert.deepEqual(errors, [], "the page logged errors");
});

// Runs `work` on a page of its own, with the module freshly loaded as `orvane-panel eval`
// loads it, for cases whose clicks change what the module keeps (the attitude
// indicator's bar stays where a knob put it for as long as the module is loaded).
async function on_fresh_page(work) {
  const shared = page;
  page = await open_page(browser, server.url);
  try {
    await work();
    assert.deepEqual(page.errors, [], "the page logged errors");
  } finally {
    await page.close();
    page = shared;
  }
}

// Puts the page in a state: the host's starting values, then `values`, set as the
// controls set them.
async function set_state(values, view = {}) {
  await page.evaluate(
    (values, view) => {
      const p = window.orvanePage;
      p.setFly(false);
      const fresh = p.core.newState();
      for (const [name, v] of Object.entries(fresh.values)) p.setValue(name, v);
      for (const [name, v] of Object.entries(values)) p.setValue(name, Number(v));
      if (view.lights) p.setValue("panel_lights", 1);
      p.setNight(Boolean(view.night));
      p.setScale(view.scale ?? 1);
      p.setView(view.gauge ?? "panel");
      p.render();
    },
    // Values cross to the page as texts, so that NaN and -0 arrive as they are.
    Object.fromEntries(Object.entries(values).map(([k, v]) => [k, Object.is(v, -0) ? "-0" : String(v)])),
    view,
  );
}

// The page's eval words for its state and target, and its report for them. The report
// crosses from the page as the module's own JSON text, so that -0 and the like arrive as
// they are.
async function page_report(target) {
  const got = await page.evaluate((target) => {
    const p = window.orvanePage;
    const words = p.core.words(p.state, target);
    return { words, text: p.core.evalText(words) };
  }, target);
  return { words: got.words, doc: JSON.parse(got.text) };
}

function file_name(text) {
  return text.toLowerCase().replace(/[^a-z0-9]+/g, "-").replace(/^-|-$/g, "");
}

describe("placements equal the native host's eval report", () => {
  for (const s of states) {
    test(`${s.name}: the whole panel`, async () => {
      await set_state(s.values);
      const { words, doc } = await page_report({ panel: true });
      assert.ok(words.includes("--panel"));
      assert.deepStrictEqual(doc, await native(["eval", ...words]));
      assert.equal(doc.gauges.length, gauges.length);
    });
  }

  test("a tank level that is not a number reads E, not F", async () => {
    const needle_at = async (level) => {
      await set_state({ left_tank_level: level, left_tank_capacity: 26 });
      const { doc } = await page_report({ gauge: "Left Fuel Quantity" });
      return doc.elements[1];
    };
    const none = await needle_at(NaN);
    assert.equal(none.value, null);
    assert.equal(none.angle, (await needle_at(0)).angle, "at E, where an empty tank reads");
    assert.notEqual(none.angle, (await needle_at(8388608)).angle, "not at F");
  });

  test("each gauge on its own, the previews' state, three cycles", async () => {
    await set_state(previews);
    await page.evaluate(() => (window.orvanePage.state.cycles = 3));
    try {
      for (const g of gauges) {
        const { words, doc } = await page_report({ gauge: g.name });
        assert.deepStrictEqual(doc, await native(["eval", ...words]), g.name);
        assert.equal(doc.cycles, 3);
      }
    } finally {
      await page.evaluate(() => (window.orvanePage.state.cycles = 1));
    }
  });
});

describe("each gauge drawn as the native host draws it", () => {
  const tmp = path.join(os.tmpdir(), `orvane-web-${process.pid}`);
  const figures = [];
  before(() => mkdirSync(tmp, { recursive: true }));
  after(() =>
    writeFileSync(path.join(out_dir, "pictures.json"), JSON.stringify({ tolerance, scaled_tolerance, figures }, null, 1)),
  );

  for (const s of states) {
    for (const look of s.pictures) {
      const label = `${s.name}, ${look.night ? "night" : "day"}${look.lights ? ", lights on" : ""}${look.scale ? `, scale ${look.scale}` : ""}`;
      test(label, async () => {
        for (const g of gauges) {
          await set_state(s.values, { ...look, gauge: g.name });
          const { words } = await page_report({ gauge: g.name });
          const file = path.join(tmp, `${file_name(g.name)}.png`);
          const args = ["render", ...words, "--scale", String(look.scale ?? 1), "-o", file];
          if (look.night) args.push("--night");
          await native_text(args);
          const expected = readPng(readFileSync(file));
          const got = await canvasPixels(page);
          const allowed = look.tolerance ?? tolerance;
          const c = compare(got, expected, allowed.threshold);
          figures.push({ state: label, gauge: g.name, ...c });
          const where = `${g.name}: ${c.differing} of ${c.pixels} pixels differ, largest ${c.largest}`;
          assert.ok(c.differing <= allowed.max_share * c.pixels, where);
          assert.ok(c.largest <= allowed.largest, where);
        }
      });
    }
  }

  test("the whole panel, the previews' state, by day and at night with the lights on", async () => {
    for (const look of [{ night: false }, { night: true, lights: true }]) {
      await set_state(previews, look);
      const { words } = await page_report({ panel: true });
      const file = path.join(tmp, "panel.png");
      const args = ["render", ...words, "--scale", "1", "-o", file];
      if (look.night) args.push("--night");
      await native_text(args);
      const expected = readPng(readFileSync(file));
      const got = await canvasPixels(page);
      const c = compare(got, expected, tolerance.threshold);
      figures.push({ state: `previews panel${look.night ? ", night" : ""}`, gauge: "panel", ...c });
      assert.ok(c.differing <= tolerance.max_share * c.pixels, `${c.differing} of ${c.pixels} differ`);
      assert.ok(c.largest <= tolerance.largest, `largest difference ${c.largest}`);
      // The panel's own background, as the host paints it, in a corner.
      assert.deepEqual([...got.rgba.subarray(0, 4)], [...expected.rgba.subarray(0, 4)]);
    }
  });
});

describe("knobs", () => {
  for (const k of knobs) {
    test(`${k.gauge}: a click at ${k.point} takes ${k.variable} from ${k.from} to ${k.to}`, async (t) => {
      if (!gauges.some((g) => g.name === k.gauge)) {
        t.skip(`the module has no ${k.gauge} gauge yet`);
        return;
      }
      await on_fresh_page(async () => {
      const scale = 2; // a scaled view: the click goes through the page's own mapping
      await set_state({ ...previews, [k.variable]: k.from }, { gauge: k.gauge, scale });
      const before_click = await page_report({ gauge: k.gauge });
      const box = await (await page.$("#panel")).boundingBox();
      await page.mouse.click(box.x + (k.point[0] + 0.5) * scale, box.y + (k.point[1] + 0.5) * scale);
      const after_click = await page.evaluate(() => {
        const p = window.orvanePage;
        return { value: p.state.values, status: document.getElementById("status").textContent };
      });
      assert.ok(Math.abs(after_click.value[k.variable] - k.to) < 1e-9, `${k.variable} is ${after_click.value[k.variable]}`);
      // The native host, clicked at the same point in the same state, changes the same.
      const n = await native(["eval", ...before_click.words, "--click", k.point.join(",")]);
      const shown = n.variables.find((v) => v.name === k.variable).value;
      assert.equal(after_click.value[k.variable], shown);
      // The next frame shows what the native host shows after the click.
      const now = await page_report({ gauge: k.gauge });
      const again = await native(["eval", ...now.words]);
      assert.deepStrictEqual(now.doc.elements, again.elements);
      if (k.from !== k.to) assert.notDeepStrictEqual(now.doc.elements, before_click.doc.elements, "nothing moved");
      });
    });
  }

  test("every clickable area of every gauge: the report as the native host's", async () => {
    for (const g of gauges) {
      for (const child of g.children) {
        // The middle of the part of the area that lies on the face.
        const [x, y, w, h] = child.box;
        const x1 = Math.min(x + w, g.size[0]);
        const y1 = Math.min(y + h, g.size[1]);
        if (x1 <= x || y1 <= y) continue;
        const point = [x + Math.floor((x1 - x) / 2), y + Math.floor((y1 - y) / 2)];
        await on_fresh_page(async () => {
        await set_state(previews);
        const got = await page.evaluate(
          (name, point) => {
            const p = window.orvanePage;
            const words = p.core.words(p.state, { gauge: name }, [point]);
            return { words, text: p.core.evalText(words) };
          },
          g.name,
          point,
        );
        const n = await native(["eval", ...got.words]);
        assert.deepStrictEqual(JSON.parse(got.text), n, `${g.name} at ${point}`);
        });
      }
    }
  });
});

describe("hover", () => {
  test("help ids and tooltips as the native host's, at the centre and on each area", async () => {
    await set_state(previews);
    for (const g of gauges) {
      const points = [[Math.floor(g.size[0] / 2), Math.floor(g.size[1] / 2)]];
      for (const c of g.children) points.push([c.box[0] + Math.floor(c.box[2] / 2), c.box[1] + Math.floor(c.box[3] / 2)]);
      for (const point of points) {
        if (point[0] >= g.size[0] || point[1] >= g.size[1]) continue;
        const got = await page.evaluate((name, point) => {
          const p = window.orvanePage;
          return { words: p.core.words(p.state, { gauge: name }), hover: p.core.hover(p.state, name, ...point) };
        }, g.name, point);
        const n = await native(["eval", ...got.words, "--click", point.join(",")]);
        const click = n.clicks[0];
        assert.equal(got.hover.help_id, click.help_id, `${g.name} at ${point}`);
        assert.equal(got.hover.clickable, click.child !== null, `${g.name} at ${point}`);
        if (click.child === null) assert.equal(got.hover.tooltip, click.tooltip, `${g.name} at ${point}`);
      }
    }
  });

  test("the mouse over a gauge shows its help, or its tooltip, beside the pointer", async () => {
    await set_state(previews, { gauge: gauges[0].name, scale: 1 });
    const box = await (await page.$("#panel")).boundingBox();
    await page.mouse.move(box.x + gauges[0].size[0] / 2, box.y + gauges[0].size[1] / 2);
    const shown = await page.evaluate(() => {
      const tip = document.getElementById("tooltip");
      return { hidden: tip.hidden, text: tip.textContent };
    });
    const n = await native(["eval", gauges[0].name, "--click", `${Math.floor(gauges[0].size[0] / 2)},${Math.floor(gauges[0].size[1] / 2)}`]);
    const click = n.clicks[0];
    if (click.tooltip) assert.equal(shown.text, click.tooltip);
    else if (click.help_id !== "0x0") assert.ok(shown.text.includes(click.help_id), shown.text);
    else assert.equal(shown.hidden, true);
  });

  test("the VOR1 knob's tooltip shows the selected course", async (t) => {
    const vor = gauges.find((g) => g.name === "VOR1");
    if (!vor) {
      t.skip("the module has no VOR1 gauge yet");
      return;
    }
    await set_state({ vor1_obs: 45 }, { gauge: "VOR1", scale: 1 });
    const box = await (await page.$("#panel")).boundingBox();
    await page.mouse.move(box.x + 30.5, box.y + 200.5);
    const text = await page.evaluate(() => document.getElementById("tooltip").textContent);
    assert.equal(text, "Omni Bearing Selector Knob (Nav1) (045 Degrees)");
  });
});

describe("fly mode", () => {
  test("the instruments move by themselves, the flight's phase shown", async () => {
    await set_state({}, { scale: 1 });
    await page.evaluate(() => window.orvanePage.setFly(true));
    const samples = [];
    for (let i = 0; i < 3; ++i) {
      await new Promise((r) => setTimeout(r, 1200));
      samples.push(
        await page.evaluate(() => {
          const p = window.orvanePage;
          return { values: { ...p.state.values }, phase: document.getElementById("phase").textContent };
        }),
      );
    }
    await page.evaluate(() => window.orvanePage.setFly(false));
    assert.ok(samples.every((s) => s.phase !== ""), "the flight's phase is shown");
    assert.notEqual(samples[0].phase, samples[2].phase, "the flight stays in one phase");
    assert.notEqual(samples[0].values.airspeed, samples[2].values.airspeed, "airspeed stands still");
    assert.notEqual(samples[0].values.engine_time, samples[2].values.engine_time, "the hour meter stands still");
  });

  test("over the flight every instrument moves, each frame placed as the native host places it", async () => {
    const times = [0, 12, 30, 50, 75, 100, 130]; // run-up, roll, climb, turn, descent, level
    const frames = [];
    for (const t of times) {
      const f = await page.evaluate((t) => window.orvanePage.flightAt(t), t);
      await set_state(f.values);
      const { words, doc } = await page_report({ panel: true });
      assert.deepStrictEqual(doc, await native(["eval", ...words]), `${f.phase} at ${t} s`);
      frames.push(doc);
    }
    for (let i = 0; i < gauges.length; ++i) {
      const moving = frames[0].gauges[i].elements.some((e) => e.kind !== "static image");
      if (!moving) continue;
      const seen = new Set(frames.map((f) => JSON.stringify(f.gauges[i].elements)));
      assert.ok(seen.size > 1, `${gauges[i].name} stood still over the flight`);
    }
  });
});

describe("refused input", () => {
  const cases = [
    { words: ["--panel", "--set", "no_such_thing=1"], error: /unknown variable 'no_such_thing'/ },
    { words: ["No Such Gauge"], error: /unknown gauge 'No Such Gauge'/ },
    { words: ["--panel", "--set", "airspeed=fast"], error: /--set airspeed takes a number, not 'fast'/ },
    { words: ["--panel", "--set", "vor1_tofrom=1.5"], error: /whole number/ },
    { words: ["--panel", "--cycles", "0"], error: /--cycles takes a whole number/ },
  ];
  for (const c of cases) {
    test(c.words.join(" "), async () => {
      const got = await page.evaluate((words) => {
        try {
          window.orvanePage.core.evalWords(words);
          return null;
        } catch (e) {
          return e.message;
        }
      }, c.words);
      assert.match(got ?? "no error", c.error);
      await assert.rejects(native(["eval", ...c.words]), (e) => e.code === 2 && c.error.test(e.stderr));
    });
  }

  // Number texts the page's host reads exactly as the native host reads them, or refuses
  // as it refuses them.
  const numbers = ["-0", "1e-5", "2.5E+2", ".5", "5.", "inf", "-Infinity", "nan", "1e999", "0x10", " 5", "5 ", "--5", "", "1e"];
  test(`number texts: ${numbers.map((n) => JSON.stringify(n)).join(" ")}`, async () => {
    for (const text of numbers) {
      const words = ["Airspeed", "--set", `airspeed=${text}`];
      let got = JSON.parse(await page.evaluate((words) => window.orvanePage.core.evalText(words), words));
      if (!got.error) got = { doc: got };
      let expected;
      try {
        expected = { doc: await native(["eval", ...words]) };
      } catch (e) {
        expected = { error: e.stderr.trim().replace(/^orvane-panel: /, "") };
      }
      assert.deepStrictEqual(got, expected, JSON.stringify(text));
    }
  });

  test("a point outside the gauge and words that are not texts are refused, and the page goes on", async () => {
    const got = await page.evaluate((g) => {
      const p = window.orvanePage;
      const errors = [];
      for (const f of [() => p.core.click(p.state, g.name, g.size[0], 0), () => p.core.hover(p.state, g.name, -1, 0), () => p.core.evalWords([1, 2])]) {
        try {
          f();
          errors.push(null);
        } catch (e) {
          errors.push(e.message);
        }
      }
      return { errors, after: p.core.evaluate(p.state, { panel: true }).gauges.length };
    }, gauges[0]);
    assert.match(got.errors[0], /lies outside the gauge/);
    assert.match(got.errors[1], /lies outside the gauge/);
    assert.match(got.errors[2], /every argument must be a text/);
    assert.equal(got.after, gauges.length);
  });
});

describe("controls refuse what the module cannot take", () => {
  // Typed into a variable's number box; a refused text leaves the variable, the box and
  // the picture as they were, and says so in the status line.
  const cases = [
    { name: "vor1_tofrom", text: "1.5", refused: /vor1_tofrom takes a whole number 0 to 4294967295, not 1.5/ },
    { name: "vor1_tofrom", text: "-1", refused: /vor1_tofrom takes a whole number 0 to 4294967295, not -1/ },
    { name: "vor1_tofrom", text: "1e10", refused: /vor1_tofrom takes a whole number 0 to 4294967295, not 10000000000/ },
    { name: "vor1_tofrom", text: "abc", refused: /vor1_tofrom: not a number/ },
    // The airspeed box speaks miles per hour (the face's unit): 50 knots show as 57.539.
    { name: "airspeed", text: "", refused: /airspeed: not a number/, box: "57.539" },
    { name: "vor1_tofrom", text: "2", value: 2 },
    { name: "airspeed", text: "1e10", value: 1e10 * 0.868976241900648 },
    { name: "airspeed", text: "115.078", value: 115.078 * 0.868976241900648 },
  ];
  test(cases.map((c) => `${c.name}=${JSON.stringify(c.text)}`).join(" "), async () => {
    await on_fresh_page(async () => {
      for (const c of cases) {
        const got = await page.evaluate(
          async (c) => {
            const p = window.orvanePage;
            p.setView("VOR1");
            p.setValue("vor1_tofrom", 1);
            p.setValue("airspeed", 50);
            p.render();
            const status = document.getElementById("status");
            status.textContent = "";
            const box = document.querySelector(`input[aria-label="${c.name} value"]`);
            box.value = c.text;
            box.dispatchEvent(new Event("change"));
            await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
            // The page goes on: it draws, and hover and click over the knob answer.
            p.render();
            const origin = p.faceOrigin("VOR1");
            const hover = p.hoverAt(origin.x + 30 * origin.k, origin.y + 225 * origin.k);
            return { status: status.textContent, value: p.state.values[c.name], box: box.value, hover: hover?.tooltip ?? null };
          },
          { name: c.name, text: c.text },
        );
        if (c.refused) {
          assert.match(got.status, c.refused, c.text);
          assert.equal(got.value, c.name === "vor1_tofrom" ? 1 : 50, c.text);
          assert.equal(got.box, c.box ?? String(got.value), c.text);
        } else {
          assert.ok(Math.abs(got.value - c.value) <= Math.abs(c.value) * 1e-12, `${c.text}: ${got.value}`);
        }
        assert.match(got.hover ?? "", /Omni Bearing Selector Knob/, c.text);
      }
    });
  });

  test("the page's own interface refuses a value of the wrong kind", async () => {
    const got = await page.evaluate(() => {
      const p = window.orvanePage;
      const refused = [];
      for (const [name, value] of [["vor1_tofrom", 0.5], ["vor1_tofrom", -1], ["vor1_tofrom", 2 ** 32], ["airspeed", "fast"], ["no_such", 1]]) {
        try {
          p.setValue(name, value);
          refused.push(null);
        } catch (e) {
          refused.push(e.message);
        }
      }
      return { refused, tofrom: p.state.values.vor1_tofrom, gauges: p.core.evaluate(p.state, { panel: true }).gauges.length };
    });
    assert.deepEqual(got.refused, [
      "vor1_tofrom takes a whole number 0 to 4294967295, not 0.5",
      "vor1_tofrom takes a whole number 0 to 4294967295, not -1",
      "vor1_tofrom takes a whole number 0 to 4294967295, not 4294967296",
      'airspeed takes a number, not "fast"',
      "no variable no_such",
    ]);
    assert.equal(got.gauges, gauges.length);
  });
});

describe("the page's address", () => {
  test("switches take 1 or 0, and a setting the page does not have is named", async () => {
    const p = await open_page(browser, server.url, "?night=true&lights=2&fly=yes&nite=1&view=Clock");
    try {
      const shown = await p.evaluate(() => ({
        status: document.getElementById("status").textContent,
        night: window.orvanePage.view.night,
        lights: window.orvanePage.state.values.panel_lights,
        view: window.orvanePage.view.name,
      }));
      assert.match(shown.status, /night: takes 1 \(on\) or 0 \(off\), not 'true'/);
      assert.match(shown.status, /lights: takes 1 \(on\) or 0 \(off\), not '2'/);
      assert.match(shown.status, /fly: takes 1 \(on\) or 0 \(off\), not 'yes'/);
      assert.match(shown.status, /nite: not a setting of this page \(view, scale, night, lights, fly\)/);
      assert.deepEqual(shown, { ...shown, night: false, lights: 0, view: "Clock" });
    } finally {
      await p.close();
    }
  });

  test("a long value is named at a readable length", async () => {
    const p = await open_page(browser, server.url, `?view=${"x".repeat(5000)}`);
    try {
      const status = await p.evaluate(() => document.getElementById("status").textContent);
      assert.match(status, /\(5009 characters\)/);
      assert.ok(status.length < 200, status);
    } finally {
      await p.close();
    }
  });

  test("settings it cannot take are named, and the page starts without them", async () => {
    const p = await open_page(browser, server.url, "?view=No+Such+Gauge&scale=99&night=1");
    try {
      const shown = await p.evaluate(() => ({
        status: document.getElementById("status").textContent,
        view: window.orvanePage.view.name,
        night: window.orvanePage.view.night,
      }));
      assert.match(shown.status, /view: no gauge No Such Gauge/);
      assert.match(shown.status, /scale: scale 99 is not above 0 and at most 8/);
      assert.equal(shown.view, "layout"); // the panel editor, the page's first view
      assert.equal(shown.night, true);
      assert.deepEqual(p.errors, []);
    } finally {
      await p.close();
    }
  });

  test("a gauge, a scale, night and lights from the address", async () => {
    const g = gauges[gauges.length - 1];
    const p = await open_page(browser, server.url, `?view=${encodeURIComponent(g.name)}&scale=2&night=1&lights=1`);
    try {
      const shown = await p.evaluate(() => {
        const c = document.getElementById("panel");
        const o = window.orvanePage;
        return { view: o.view.name, night: o.view.night, lights: o.state.values.panel_lights, size: [c.width, c.height] };
      });
      assert.deepEqual(shown, { view: g.name, night: true, lights: 1, size: [g.size[0] * 2, g.size[1] * 2] });
    } finally {
      await p.close();
    }
  });
});

describe("figures", () => {
  test("sizes, the whole panel's frame rate and a picture of the page", async () => {
    const size = (dir) => readdirSync(dir).reduce((n, f) => n + statSync(path.join(dir, f)).size, 0);
    await set_state(previews, { scale: 1 });
    const rate = await page.evaluate(() => window.orvanePage.measure(3000));
    await set_state(previews, { scale: "fit" });
    await page.mouse.move(0, 0); // no tooltip in the picture
    await page.screenshot({ path: path.join(out_dir, "page.png") });
    const figures = {
      wasm_bytes: statSync(path.join(web_dir, "orvane-core.wasm")).size,
      page_bytes: size(web_dir),
      gauges: gauges.length,
      panel_frames_per_second: Math.round(rate.fps * 10) / 10,
      panel_ms_per_frame: Math.round(rate.ms_per_frame * 100) / 100,
    };
    writeFileSync(path.join(out_dir, "figures.json"), JSON.stringify(figures, null, 1) + "\n");
    console.log(`web figures: ${JSON.stringify(figures)}`);
    assert.ok(rate.frames > 0);
  });
});
