// The browser edition as a user meets it, in headless Chromium: every control clicked as a
// user clicks it, the picture checked on the canvas's pixels, the panels on what they show,
// turning and zooming by mouse, wheel, keys and touch, and bad input (rapid clicks, a 1x1
// drawing area, a lost WebGL context, a browser without WebGL). No section may leave an
// exception or a console error behind. With --no-webgl, Chromium offers the page no WebGL
// and every section but the WebGL context's own runs on the software renderer.
//   node page_test.mjs SITE_DIR [PICTURE_DIR] [--no-webgl]
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { serve, launch, openPage, readCanvas, settle } from "./browser.mjs";

const withoutWebgl = process.argv.includes("--no-webgl");
const [siteDir, pictureDir] = process.argv.slice(2).filter((a) => !a.startsWith("--"));
const server = await serve(siteDir);
const browser = await launch(withoutWebgl ? ["--disable-webgl", "--disable-3d-apis"] : []);

// --- what the page shows ---------------------------------------------------------------

// Pixels of the drawing area by what they are: the base rock's yellow, the sediment's
// red-brown or red, the water's blue, the volcanic grey, the white background.
async function census(page) {
  return readCanvas(page, (d, width, height) => {
    const n = { yellow: 0, red: 0, blue: 0, grey: 0, white: 0, other: 0, total: width * height };
    for (let i = 0; i < d.length; i += 4) {
      const [r, gr, b] = [d[i], d[i + 1], d[i + 2]];
      if (r > 250 && gr > 250 && b > 250) n.white++;
      else if (r > 40 && Math.abs(r - gr) < 12 && b < 12) n.yellow++;
      else if (b > r + 20 && b > 60) n.blue++;
      else if (r > 2 * gr + 20 && r > 2 * b + 20) n.red++;
      else if (Math.abs(r - gr) < 6 && Math.abs(gr - b) < 6 && r < 120) n.grey++;
      else n.other++;
    }
    return n;
  });
}

// The pixel where a model point was drawn; with `spread`, the darkest of the square of
// pixels that far around it (for one-pixel lines).
async function pixelAt(page, point, spread = 0) {
  return readCanvas(page, (d, width, height, [p, spread]) => {
    const at = window.stratoscope.project(p);
    const x0 = Math.round(at[0]) - spread, y0 = Math.round(at[1]) - spread;
    let best = null;
    for (let y = Math.max(y0, 0); y <= Math.min(y0 + 2 * spread, height - 1); ++y)
      for (let x = Math.max(x0, 0); x <= Math.min(x0 + 2 * spread, width - 1); ++x) {
        const i = 4 * (y * width + x);
        const px = [d[i], d[i + 1], d[i + 2]];
        if (!best || px[0] + px[1] + px[2] < best[0] + best[1] + best[2]) best = px;
      }
    return best;
  }, [point, spread]);
}

// The whole canvas as one string of pixels, to compare two pictures.
async function canvasPixels(page) {
  return readCanvas(page, (d) => Array.from(d).join(","));
}

async function panels(page) {
  return page.evaluate(() => {
    const disabled = (sel) => document.querySelector(sel).disabled;
    return {
      processDisabled: [...document.querySelectorAll("button.process")].map((b) => b.disabled),
      undoDisabled: disabled("#undo"),
      redoDisabled: disabled("#redo"),
      labelsShown: [...document.querySelectorAll(".time-label")].filter((l) => getComputedStyle(l).visibility !== "hidden").map((l) => l.textContent),
      test: document.querySelector("#test").selectedOptions[0].textContent,
      demo: document.querySelector("#demo").selectedOptions[0].textContent,
      cube: document.querySelector("#draw-cube").checked,
      mode: document.querySelector('input[name="mode"]:checked').parentElement.textContent.trim(),
      scene: window.stratoscope.scene,
    };
  });
}

// The model's history, oldest first: what the panels follow (an exercise hides it from the page).
const history = (page) => page.evaluate(() => [...window.stratoscope.model.historySequence()]);

// A control by the name the model gives it (its data-control).
async function press(page, name) {
  await page.click(`button[data-control="${name}"]`);
  await settle(page);
}
async function pick(page, list, text) {
  await page.evaluate((list, text) => {
    const select = document.getElementById(list);
    select.value = [...select.options].find((o) => o.textContent === text).value;
    select.dispatchEvent(new Event("change"));
  }, list, text);
  await settle(page);
}
async function mode(page, value) {
  await page.click(`input[name="mode"][value="${value}"]`);
  await settle(page);
}
const view = (page) => page.evaluate(() => window.stratoscope.view());

async function picture(page, name) {
  if (pictureDir) await page.screenshot({ path: path.join(pictureDir, name + ".png") });
}

// --- the sections ------------------------------------------------------------------------

const sections = [];
const section = (name, body, { needsWebgl = false } = {}) => {
  if (!(needsWebgl && withoutWebgl)) sections.push({ name, body });
};

section("start-up shows the bare yellow block and the panels at rest", async (page) => {
  const n = await census(page);
  assert.ok(n.yellow > n.total * 0.1, "yellow rock fills the block");
  assert.equal(n.red + n.blue, 0, "nothing but the base rock");
  assert.ok(n.grey < 4000, "grey only in the cube's lines");
  assert.deepEqual(await panels(page), {
    processDisabled: [false, false, false, false], undoDisabled: true, redoDisabled: true, labelsShown: [],
    test: "?", demo: "---", cube: true, mode: "Solid", scene: [0, 0, 0, 0],
  });
  const labels = await page.$$eval("button.process", (b) => b.map((x) => x.textContent));
  assert.deepEqual(labels, ["Sedimentation", "Erosion      ", "Faulting     ", "Volcano    "]);
  await picture(page, "start");
});

// The model is the one source of the page's words: every control the page names is one
// of the model's, the process buttons follow the desktop's rule (code = id - Demo's id),
// and the labels and the legend's colours are the model's.
section("the page's names and colours are the model's", async (page) => {
  const found = await page.evaluate(() => {
    const words = window.stratoscope.model.vocabulary();
    const rgb = (c) => `rgb(${c.slice(0, 3).map((v) => Math.round(v * 255)).join(", ")})`;
    return {
      controls: { ...words.controls },
      processes: [...words.processes].map((p) => ({ ...p })),
      modes: [...words.displayModes].map((m) => ({ ...m })),
      named: [...document.querySelectorAll("[data-control]")].map((e) => e.dataset.control),
      buttons: [...document.querySelectorAll("button.process")].map((b) => [b.dataset.control, b.textContent.trim()]),
      radios: [...document.querySelectorAll('input[name="mode"]')].map((r) => [Number(r.value), r.parentElement.textContent.trim()]),
      swatches: [...document.querySelectorAll(".legend .swatch")].map((s) => [s.dataset.colour, getComputedStyle(s).backgroundImage, getComputedStyle(s).backgroundColor]),
      colours: Object.fromEntries(Object.entries(words.colours).map(([k, c]) => [k, typeof c[0] === "number" ? rgb(c) : [...c].map(rgb)])),
    };
  });
  for (const name of found.named) assert.ok(name in found.controls, `the model names no control ${name}`);
  // Every acting control the model names is reachable in the page (Quit has no button; the
  // list boxes and the radio group act under their own names).
  const reached = new Set([...found.named, "test", "demo", "displayMode", "quit"]);
  assert.deepEqual(Object.keys(found.controls).filter((n) => !reached.has(n)), []);
  assert.deepEqual(found.buttons, found.processes.map((p) => [p.control, p.word]));
  for (const p of found.processes) assert.equal(found.controls[p.control] - found.controls.demo, p.code, p.word);
  assert.deepEqual(found.radios, found.modes.map((m) => [m.value, m.label]));
  assert.equal(found.swatches.length, 6);
  for (const [name, image, colour] of found.swatches) {
    const model = found.colours[name];
    assert.ok(model, `the model has no colour ${name}`);
    if (typeof model === "string") assert.equal(colour, model, name);
    else for (const c of model) assert.ok(image.includes(c), `${name}: ${image} lacks ${c}`);
  }
  // The colours a user sees in the rock: the base rock is yellow, the volcanic rock grey.
  assert.equal(found.colours.baseRock, "rgb(255, 255, 0)");
  assert.deepEqual(found.colours.baseStripes, ["rgb(0, 0, 0)", "rgb(255, 255, 0)"]);
});

// Nothing of the page writes a control's id as a number: the page's own files in the site
// hold none of the model's ids.
section("no control id is written in the page's files", async (page) => {
  const ids = Object.values(await page.evaluate(() => ({ ...window.stratoscope.model.vocabulary().controls })));
  const files = fs.readdirSync(siteDir).filter((f) => /\.(js|html|css)$/.test(f));
  assert.ok(files.includes("index.html") && files.includes("controls.js"));
  for (const file of files) {
    const text = fs.readFileSync(path.join(siteDir, file), "utf8");
    for (const id of ids) assert.ok(!new RegExp(`(?<![\\w.#-])${id}(?![\\w.%])`).test(text), `${file} writes ${id}`);
  }
});

section("processes, undo and redo; water only while sedimentation is the last", async (page) => {
  await press(page, "sedimentation");
  let n = await census(page);
  assert.ok(n.red > 1000 && n.blue > 1000, "sediment under water");
  let p = await panels(page);
  assert.deepEqual(p.processDisabled, [true, false, false, false]);
  assert.deepEqual(p.labelsShown, ["Time 1: Sedimentation"]);
  assert.equal(p.undoDisabled, false);

  await press(page, "erosion");
  n = await census(page);
  assert.equal(n.blue, 0, "no water once erosion follows");
  assert.deepEqual((await panels(page)).labelsShown, ["Time 1: Sedimentation", "Time 2: Erosion"]);

  await press(page, "undo");
  p = await panels(page);
  assert.deepEqual(p.scene, [1, 0, 0, 0]);
  assert.deepEqual(p.processDisabled, [true, false, false, false], "erosion usable again");
  assert.equal(p.redoDisabled, false);
  assert.ok((await census(page)).blue > 1000, "water back");

  await press(page, "redo");
  p = await panels(page);
  assert.deepEqual(p.scene, [1, 2, 0, 0]);
  assert.equal(p.redoDisabled, true);

  await press(page, "undo");
  await press(page, "faulting");  // a new process forgets the redo
  p = await panels(page);
  assert.deepEqual(p.scene, [1, 3, 0, 0]);
  assert.equal(p.redoDisabled, true);

  await press(page, "volcano");
  await press(page, "erosion");
  p = await panels(page);
  assert.deepEqual(p.processDisabled, [true, true, true, true]);
  assert.deepEqual(p.labelsShown, ["Time 1: Sedimentation", "Time 2: Faulting", "Time 3: Volcano", "Time 4: Erosion"]);
  await press(page, "erosion");  // a greyed button does nothing
  assert.deepEqual((await panels(page)).scene, [1, 3, 4, 2]);
  const greyed = await page.$eval('button[data-control="sedimentation"]', (b) => getComputedStyle(b).color);
  const live = await page.$eval('button[data-control="resetView"]', (b) => getComputedStyle(b).color);
  assert.notEqual(greyed, live, "used processes look greyed");
});

section("cones stand on the volcano's dike", async (page) => {
  const bare = await census(page);
  await press(page, "volcano");
  const n = await census(page);
  assert.ok(n.grey > bare.grey + 500, "grey dike and cones");
  const cones = await page.evaluate(() => window.stratoscope.cones);
  assert.equal(cones.length, 15, "three cones");
  // Just below each tip, above the block's top, only a cone can be grey.
  for (let k = 0; k < cones.length; k += 5) {
    const [x, y, z, , height] = cones.slice(k, k + 5);
    const tip = await pixelAt(page, [x, y + height * 0.8, z]);
    assert.ok(tip[0] < 160 && Math.abs(tip[0] - tip[2]) < 8, `cone ${k / 5} near its tip: ${tip}`);
  }
  await picture(page, "volcano");
});

section("the three display modes; the hanging wall's stripes are displaced", async (page) => {
  await press(page, "faulting");
  // The front face z = 1: footwall at small x, hanging wall (dropped) at large x.
  // The hanging wall's front face lies at x = 0.95 between the fault (y = 0.25) and its
  // dropped top (y = 0.45); the footwall's at x = 0.12 at the same heights.
  const rows = Array.from({ length: 16 }, (_, k) => 0.27 + k * 0.01);
  const compareSides = async () => {
    let differing = 0;
    for (const y of rows) {
      const a = await pixelAt(page, [0.12, y, 1]);
      const b = await pixelAt(page, [0.95, y, 1]);
      if (Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) > 60) differing++;
    }
    return differing;
  };
  assert.equal(await compareSides(), 0, "in Solid both sides are the same yellow");
  const solid = await pixelAt(page, [0.3, 0.3, 1]);
  await mode(page, 1);
  assert.equal((await panels(page)).mode, "Stripes");
  assert.ok(await compareSides() > rows.length / 3, "stripes do not line up across the fault");
  await picture(page, "stripes");
  await press(page, "startOver");
  await mode(page, 1);
  assert.equal(await compareSides(), 0, "without a fault the stripes line up");
  await press(page, "faulting");
  await mode(page, 2);
  const transparent = await pixelAt(page, [0.3, 0.3, 1]);
  assert.equal(solid[2], 0, "solid yellow has no blue");
  assert.ok(transparent[2] > 20, `the white page shows through the rock: ${transparent}`);
  await mode(page, 0);
  assert.deepEqual(await pixelAt(page, [0.3, 0.3, 1]), solid);
});

section("tests, demos and Randomize load their rows by the desktop's rules", async (page) => {
  // Test 7 is Erosion, Sedimentation, Faulting, Volcano: the same picture as those four
  // pressed in turn (the page keeps the sequence of an open test to itself).
  for (const name of ["erosion", "sedimentation", "faulting", "volcano"]) await press(page, name);
  const built = await canvasPixels(page);
  await press(page, "startOver");
  await press(page, "sedimentation");
  await pick(page, "test", "7");
  let p = await panels(page);
  assert.equal(p.scene, null, "nothing of the test's sequence is told");
  assert.ok(await canvasPixels(page) === built, "Test 7 shows Erosion, Sedimentation, Faulting, Volcano");
  assert.deepEqual(p.processDisabled, [true, true, true, true]);
  assert.equal(p.undoDisabled, true, "nothing to undo in a test");
  assert.equal(p.redoDisabled, true);
  assert.deepEqual(p.labelsShown, []);
  await pick(page, "demo", "A");
  p = await panels(page);
  assert.deepEqual(p.scene, [4, 3, 1, 2]);
  assert.equal(p.test, "?", "a demo resets the test list");
  assert.deepEqual(p.labelsShown, ["Time 1: Volcano", "Time 2: Faulting", "Time 3: Sedimentation", "Time 4: Erosion"]);
  await press(page, "undo");
  p = await panels(page);
  assert.deepEqual(p.scene, [4, 3, 1, 0]);
  assert.deepEqual(p.processDisabled, [true, false, true, true]);
  await pick(page, "test", "?");
  p = await panels(page);
  assert.equal(p.demo, "---", "a test resets the demo list");
  assert.deepEqual(p.scene, [0, 0, 0, 0]);
  const n = await census(page);
  assert.equal(n.red + n.blue, 0, "test ? is the bare block");
  await pick(page, "demo", "---");
  p = await panels(page);
  assert.deepEqual(p.labelsShown, []);
  assert.deepEqual(p.processDisabled, [true, true, true, true]);
  for (let k = 0; k < 3; ++k) {
    await pick(page, "test", "5");
    await press(page, "randomize");
    p = await panels(page);
    assert.deepEqual([...(await history(page))].sort(), [1, 2, 3, 4], "Randomize loads a whole row");
    assert.equal(p.scene, null, "an exercise, like a test: nothing of its order is told");
    assert.equal(p.test, "?");
    assert.equal(p.demo, "---");
    assert.equal(p.undoDisabled, false);
    assert.deepEqual(p.labelsShown, ["Time 1", "Time 2", "Time 3", "Time 4"]);
  }
});

section("Start Over resets all but the zoom; Reset View resets the view but not the light", async (page) => {
  await page.click("#draw-cube");
  await mode(page, 2);
  await page.focus("#block");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.press("ArrowRight");
  await dragPad(page, "#light-pad");
  const before = await view(page);
  assert.notDeepEqual(before.lightRotation, identity());
  await press(page, "startOver");
  const p = await panels(page);
  assert.deepEqual(p, { ...p, cube: true, mode: "Solid", scene: [0, 0, 0, 0], test: "?", demo: "---", labelsShown: [] });
  assert.deepEqual(p.processDisabled, [false, false, false, false]);
  const after = await view(page);
  assert.deepEqual(after.viewRotation, identity());
  assert.deepEqual(after.lightRotation, identity());
  assert.deepEqual(after.bounds, before.bounds, "the zoom stays");

  await page.keyboard.press("ArrowLeft");
  await dragPad(page, "#light-pad");
  const light = (await view(page)).lightRotation;
  await press(page, "resetView");
  await settle(page);
  const reset = await view(page);
  assert.deepEqual(reset.viewRotation, identity());
  assert.deepEqual(reset.bounds, [-0.9, 0.5, -0.5, 0.9, -1.7, 1.7].map(Math.fround));
  assert.deepEqual(reset.lightRotation, light);
});

section("Draw cube shows and hides the wire frame", async (page) => {
  const edge = [0.5, 1.2, 0];  // middle of the back top edge, above the block
  const on = await pixelAt(page, edge, 2);
  await page.click("#draw-cube");
  await settle(page);
  const off = await pixelAt(page, edge, 2);
  assert.ok(on[0] < 200, `a grey line with the cube: ${on}`);
  assert.deepEqual(off, [255, 255, 255]);
  await page.click("#draw-cube");
  await settle(page);
});

// The angle after `steps` turning steps of the desktop's 4.5 degrees, in single precision.
function turned(angle, steps) {
  for (let k = 0; k < Math.abs(steps); ++k) angle = Math.fround(angle + Math.sign(steps) * Math.fround(0.05));
  return angle;
}

section("mouse, wheel and keys turn and zoom by the desktop's steps", async (page) => {
  const box = await (await page.$("#block")).boundingBox();
  const cx = box.x + box.width / 2, cy = box.y + box.height / 2;
  const start = await view(page);
  const drawnBefore = await census(page);
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  await page.mouse.move(cx - 85, cy);  // one event: a step per 10 px
  await page.mouse.up();
  await settle(page);
  let v = await view(page);
  assert.equal(v.angle, turned(start.angle, -8));
  assert.notDeepEqual(await census(page), drawnBefore, "the block turned");
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  await page.mouse.move(cx, cy + 60, { steps: 3 });  // straight down: no turn
  await page.mouse.up();
  assert.equal((await view(page)).angle, v.angle);

  const area = async () => { const n = await census(page); return n.total - n.white; };
  const big = await area();
  await page.mouse.move(cx, cy);
  await page.mouse.down({ button: "right" });
  await page.mouse.move(cx, cy - 40, { steps: 4 });  // four events up: four steps out
  await page.mouse.up({ button: "right" });
  await settle(page);
  v = await view(page);
  assert.ok(Math.abs(v.bounds[0] - (start.bounds[0] - 0.4)) < 1e-5, `zoomed out: ${v.bounds[0]}`);
  assert.ok(await area() < big, "the block looks smaller");

  for (let k = 0; k < 10; ++k) await page.mouse.wheel({ deltaY: -100 });
  await settle(page);
  v = await view(page);
  assert.ok(Math.abs(v.bounds[0] - -0.7) < 1e-5, `the wheel zooms in up to the limit: ${v.bounds[0]}`);

  await page.focus("#block");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.press("F1");
  await settle(page);
  const keys = await view(page);
  assert.equal(keys.angle, Math.fround(Math.fround(v.angle + Math.fround(0.05)) + Math.fround(0.05)));
  assert.ok(Math.abs(keys.bounds[0] - -0.8) < 1e-5);
  await dragPad(page, "#view-pad");
  assert.notDeepEqual((await view(page)).viewRotation, keys.viewRotation, "the View pad turns the block");
});

section("touch: one finger turns, two fingers pinch", async (page) => {
  const box = await (await page.$("#block")).boundingBox();
  const cx = box.x + box.width / 2, cy = box.y + box.height / 2;
  const client = await page.createCDPSession();
  const touch = (type, points) => client.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  const start = await view(page);
  await touch("touchStart", [[cx, cy]]);
  await touch("touchMove", [[cx + 15, cy]]);
  await touch("touchMove", [[cx + 25, cy]]);
  await touch("touchEnd", []);
  await settle(page);
  let v = await view(page);
  assert.equal(v.angle, turned(start.angle, 2), "a 25 px swipe: two steps");
  await touch("touchStart", [[cx - 20, cy], [cx + 20, cy]]);
  await touch("touchMove", [[cx - 30, cy], [cx + 30, cy]]);
  await touch("touchMove", [[cx - 25, cy], [cx + 25, cy]]);
  await touch("touchMove", [[cx - 10, cy], [cx + 10, cy]]);
  await touch("touchEnd", []);
  await settle(page);
  const after = await view(page);
  assert.ok(Math.abs(after.bounds[0] - (v.bounds[0] - 0.1)) < 1e-5, `spread in, then closed: ${v.bounds[0]} -> ${after.bounds[0]}`);
  assert.equal(after.angle, v.angle, "pinching does not turn");
  await client.detach();
});

section("the page idles while nothing changes", async (page) => {
  await settle(page);
  const frames = await page.evaluate(() => window.stratoscope.frames);
  await new Promise((r) => setTimeout(r, 600));
  assert.equal(await page.evaluate(() => window.stratoscope.frames), frames);
});

section("rapid clicking keeps the desktop's rules", async (page) => {
  const names = ["sedimentation", "erosion", "faulting", "volcano", "redo", "undo", "startOver", "randomize", "resetView"];
  await page.evaluate((names) => {
    let seed = 7;
    for (let k = 0; k < 600; ++k) {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      const name = names[seed % names.length];
      document.querySelector(`button[data-control="${name}"]`).click();
    }
  }, names);
  for (let k = 0; k < 20; ++k) await page.click(`button[data-control="${names[k % names.length]}"]`, { delay: 0 });
  await settle(page);
  const p = await panels(page);
  const inScene = await history(page);
  assert.equal(new Set(inScene).size, inScene.length, "each process at most once");
  // Without tests and demos the panels follow the history alone: one label per process in
  // it, undo while it is not empty, a process greyed exactly while it is in it.
  assert.equal(p.labelsShown.length, inScene.length);
  assert.equal(p.undoDisabled, inScene.length === 0);
  assert.deepEqual(p.processDisabled, [1, 2, 3, 4].map((c) => inScene.includes(c)));
});

section("a 1x1 drawing area and back", async (page) => {
  const before = await census(page);
  await page.evaluate(() => { const d = document.getElementById("drawing"); d.style.width = "1px"; d.style.height = "1px"; d.style.flex = "none"; });
  await new Promise((r) => setTimeout(r, 200));
  await settle(page);
  assert.deepEqual(await page.evaluate(() => [document.getElementById("block").width, document.getElementById("block").height]), [1, 1]);
  await page.evaluate(() => { const d = document.getElementById("drawing"); d.style.width = ""; d.style.height = ""; });
  await new Promise((r) => setTimeout(r, 200));
  await settle(page);
  assert.deepEqual(await census(page), before);
});

section("a lost WebGL context is restored and the scene drawn again", async (page) => {
  await press(page, "sedimentation");
  await settle(page);
  const before = await census(page);
  await page.evaluate(() => {
    const gl = document.getElementById("block").getContext("webgl");
    window.loseContext = gl.getExtension("WEBGL_lose_context");
    window.loseContext.loseContext();
  });
  await new Promise((r) => setTimeout(r, 200));
  await press(page, "erosion");  // controls keep working while it is lost
  await press(page, "undo");
  await page.evaluate(() => window.loseContext.restoreContext());
  await page.waitForFunction(() => !document.getElementById("block").getContext("webgl").isContextLost());
  await new Promise((r) => setTimeout(r, 200));
  await settle(page);
  assert.deepEqual(await census(page), before);
}, { needsWebgl: true });

// --- running them --------------------------------------------------------------------------

function identity() {
  return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1];
}

async function dragPad(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width * 0.8, box.y + box.height * 0.3, { steps: 5 });
  await page.mouse.up();
  await settle(page);
}

let failed = 0;
const page = await openPage(browser, server.url);
for (const { name, body } of sections) {
  try {
    // Every section starts from the start-up state, but for the turning, which the
    // desktop's Reset View and Start Over leave alone too.
    await press(page, "startOver");
    await press(page, "resetView");
    await settle(page);
    await body(page);
    assert.deepEqual(page.problems, []);
    console.log(`ok   ${name}`);
  } catch (error) {
    failed++;
    console.log(`FAIL ${name}\n     ${error.message.split("\n").join("\n     ")}`);
    page.problems.length = 0;
  }
}

// A browser without WebGL (a canvas that gives no WebGL context), and a WebGL context
// lost for good: the page draws the block with the software renderer, says so once,
// quietly, and its controls go on working.
async function softwareNote(p) {
  return p.evaluate(() => [...document.querySelectorAll("#software-note:not([hidden]), #message:not([hidden])")]
    .map((n) => n.textContent));
}
const endings = [
  ["without WebGL the page draws in software and says so", async () => {
    const bare = await browser.newPage();
    await bare.evaluateOnNewDocument(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return /webgl/.test(type) ? null : original.call(this, type, ...rest);
      };
    });
    return bare;
  }, async () => {}],
  ["a WebGL context lost for good gives way to the software renderer", async () => browser.newPage(), async (p) => {
    await p.evaluate(() => document.getElementById("block").getContext("webgl").getExtension("WEBGL_lose_context").loseContext());
    await p.waitForFunction(() => window.stratoscope.renderer === "software", { timeout: 10000 });
    await settle(p);
  }],
];
for (const [name, open, lose] of endings) {
  if (withoutWebgl && lose.length > 0) continue;
  try {
    const p = await open();
    p.problems = [];
    p.on("pageerror", (e) => p.problems.push(e.message));
    await p.setViewport({ width: 1024, height: 680, deviceScaleFactor: 1 });
    await p.goto(server.url);
    await p.waitForFunction(() => window.stratoscope && window.stratoscope.ready && window.stratoscope.frames > 0);
    await settle(p);
    const before = await census(p);
    await lose(p);
    assert.equal(await p.evaluate(() => window.stratoscope.renderer), "software");
    assert.deepEqual(await softwareNote(p), ["Drawn without graphics acceleration."]);
    const drawn = await census(p);
    assert.ok(Math.abs(drawn.yellow - before.yellow) < before.yellow * 0.01, `the same block: ${before.yellow} ${drawn.yellow}`);
    await press(p, "sedimentation");
    assert.ok((await census(p)).blue > 1000, "the controls draw");
    await p.focus("#block");
    await p.keyboard.press("ArrowRight");
    assert.notEqual((await p.evaluate(() => window.stratoscope.view())).angle, 0, "the block takes the keys");
    assert.deepEqual(p.problems, []);
    await p.close();
    console.log(`ok   ${name}`);
  } catch (error) {
    failed++;
    console.log(`FAIL ${name}\n     ${error.message}`);
  }
}

await browser.close();
server.close();
if (failed > 0) {
  console.log(`${failed} sections failed`);
  process.exit(1);
}
console.log("all sections passed");
