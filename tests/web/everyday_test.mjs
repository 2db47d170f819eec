// The browser edition as students and teachers meet it, in headless Chromium: the whole
// block in any window shape, a landscape phone, links pasted into an open tab and Back,
// notes about broken links, the keyboard and a screen reader, turning and zooming by
// distance, saved pictures, quiz links, the presentation view and printing. axe-core with
// every rule it has runs on each state visited here.
//   node everyday_test.mjs SITE_DIR
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { serve, launch, openPage, readCanvas, settle, checker } from "./browser.mjs";

const [siteDir] = process.argv.slice(2);
const server = await serve(siteDir);
const browser = await launch();
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

// --- helpers ---------------------------------------------------------------------------------

const button = (name) => `button[data-control="${name}"]`;
async function press(page, selector) {
  await page.click(selector);
  await settle(page);
}
const scene = (page) => page.evaluate(() => window.stratoscope.scene);
const view = (page) => page.evaluate(() => window.stratoscope.view());

// Bounding box of the drawn (not white) pixels of the canvas, and the canvas's size.
async function drawnBox(page) {
  return readCanvas(page, (d, width, height) => {
    let x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const i = 4 * (y * width + x);
        if (d[i] < 250 || d[i + 1] < 250 || d[i + 2] < 250) {
          if (x < x0) x0 = x;
          if (x > x1) x1 = x;
          if (y < y0) y0 = y;
          if (y > y1) y1 = y;
        }
      }
    }
    return { x0, y0, x1, y1, width, height };
  });
}

// axe-core with every rule it knows, experimental ones too: no violation of any impact.
async function axeClean(page, where) {
  if (!(await page.evaluate(() => !!window.axe))) await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => {
    const tags = [...new Set(window.axe.getRules().flatMap((r) => r.tags))];
    const result = await window.axe.run(document, { runOnly: { type: "tag", values: tags } });
    return result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).slice(0, 3).join(", ")}`);
  });
  assert.deepEqual(violations, [], `axe-core on ${where}`);
}

const sections = [];
const section = (name, body) => sections.push({ name, body });

// --- window shapes -------------------------------------------------------------------------

section("the whole block is in view in every window shape", async () => {
  const sizes = [[768, 1024], [960, 1080], [820, 1180], [360, 640], [1024, 680], [1920, 1080], [640, 360], [1000, 900], [1200, 960]];
  for (const hash of ["#seq=4&mode=solid", "#seq=1,3&mode=stripes&zoom=-1"]) {
    for (const [width, height] of sizes) {
      const page = await openPage(browser, server.url + hash, { width, height });
      const b = await drawnBox(page);
      const margin = 2;
      assert.ok(b.x0 >= margin && b.y0 >= margin && b.x1 < b.width - margin && b.y1 < b.height - margin,
        `${width}x${height} ${hash}: drawn ${b.x0}..${b.x1} x ${b.y0}..${b.y1} in ${b.width}x${b.height}`);
      // Not a speck either: the block takes a good part of the narrower side.
      assert.ok(b.x1 - b.x0 > 0.4 * Math.min(b.width, b.height), `${width}x${height}: the block is large enough`);
      if (width === 768 && hash.includes("seq=4")) await axeClean(page, "a portrait tablet");
      assert.deepEqual(page.problems, []);
      await page.close();
    }
  }
});

section("a landscape phone reaches every control and leaves room to scroll", async () => {
  const [width, height] = [640, 360];
  const page = await openPage(browser, server.url, { width, height });
  const canvasBox = await page.$eval("#block", (c) => { const r = c.getBoundingClientRect(); return { w: r.width, h: r.height }; });
  assert.ok(canvasBox.w <= 0.8 * width || canvasBox.h <= 0.8 * height,
    `the drawing area (${canvasBox.w}x${canvasBox.h}) leaves part of the screen to swipe on`);
  await page.$$eval("details", (d) => d.forEach((x) => { x.open = true; }));
  const controls = await page.$$eval("button, select, input, summary", (all) => all
    .filter((e) => e.getClientRects().length > 0).map((e, k) => { e.dataset.probe = String(k); return k; }));
  for (const k of controls) {
    const seen = await page.$eval(`[data-probe="${k}"]`, (e) => {
      e.scrollIntoView({ block: "center", inline: "center" });
      const r = e.getBoundingClientRect();
      const at = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      const label = e.closest("label");
      return { name: e.id || e.textContent.trim().slice(0, 20) || e.tagName, left: r.left, right: r.right, top: r.top, bottom: r.bottom,
        reachable: at === e || e.contains(at) || (!!label && !!at && at.closest("label") === label) };
    });
    assert.ok(seen.reachable && seen.left >= 0 && seen.right <= width + 0.5 && seen.top >= 0 && seen.bottom <= height + 0.5,
      `${seen.name} is reachable at ${width}x${height}`);
  }
  // A swipe on the panels scrolls them: the page or the panel moves.
  const scrolled = await page.evaluate(() => {
    window.scrollTo(0, 0);
    const right = document.getElementById("right");
    right.scrollTop = 0;
    return [document.scrollingElement.scrollHeight > innerHeight, right.scrollHeight > right.clientHeight];
  });
  assert.ok(scrolled.some(Boolean), "something scrolls");
  await page.click(button("sedimentation"));
  await settle(page);
  assert.deepEqual(await scene(page), [1, 0, 0, 0]);
  await axeClean(page, "a landscape phone");
  assert.deepEqual(page.problems, []);
  await page.close();
});

// --- links -----------------------------------------------------------------------------------

section("a link pasted into an open tab is followed; Back returns to what was shown", async () => {
  const page = await openPage(browser, server.url);
  await press(page, button("sedimentation"));
  await press(page, button("faulting"));
  await new Promise((r) => setTimeout(r, 300));
  const lengthBefore = await page.evaluate(() => history.length);
  await page.evaluate(() => { location.hash = "#seq=4,2&mode=stripes&zoom=-2"; });
  await page.waitForFunction(() => JSON.stringify(window.stratoscope.scene) === "[4,2,0,0]", { timeout: 5000 });
  await settle(page);
  const pasted = await readCanvas(page, (d) => Array.from(d).join(","));
  const fresh = await openPage(browser, server.url + "#seq=4,2&mode=stripes&zoom=-2");
  assert.equal(await readCanvas(fresh, (d) => Array.from(d).join(",")), pasted, "the same picture as the link opened afresh");
  await fresh.close();
  assert.equal(await page.$eval('input[name="mode"]:checked', (e) => e.value), "1");
  // Clicks add no history entries; Back leaves the pasted link for the page as it was.
  await press(page, button("sedimentation"));
  await new Promise((r) => setTimeout(r, 300));
  assert.equal(await page.evaluate(() => history.length), lengthBefore + 1, "one entry for the pasted link, none for clicks");
  await page.goBack();
  await page.waitForFunction(() => JSON.stringify(window.stratoscope.scene) === "[1,3,0,0]", { timeout: 5000 });
  assert.equal(await page.$eval('input[name="mode"]:checked', (e) => e.value), "0");
  await page.goForward();
  await page.waitForFunction(() => JSON.stringify(window.stratoscope.scene) === "[4,2,1,0]", { timeout: 5000 });
  assert.deepEqual(page.problems, []);
  await page.close();
});

section("a broken link's note quotes it as typed and goes with the next action", async () => {
  const cases = [
    { hash: "#seq=1,1", quoted: "seq=1,1" },
    { hash: "#h%C3%A9llo=1", quoted: "héllo=1", problem: /"héllo" means nothing here/ },
    { hash: "#mode=pl%20aid", quoted: "mode=pl aid" },
  ];
  for (const { hash, quoted, problem } of cases) {
    const page = await openPage(browser, server.url + hash, { width: 360, height: 640 });
    const note = () => page.$eval("#note", (n) => (n.hidden ? "" : n.textContent));
    assert.ok((await note()).includes(`"${quoted}"`), `${hash}: the note quotes the link: ${await note()}`);
    if (problem) assert.match(await note(), problem);
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await page.evaluate(() => location.hash), hash, "the typo stays in the address until the next action");
    if (hash === "#seq=1,1") {
      await axeClean(page, "a broken link's note");
      await page.focus("#note button");
      await page.keyboard.press("Enter");
      await settle(page);
      assert.equal(await note(), "", "the close button takes the note away");
      assert.equal(await page.evaluate(() => document.activeElement.id), "block", "and leaves the focus on the block");
    } else {
      await press(page, button("sedimentation"));
      assert.equal(await note(), "", "a click takes the note away");
      await page.waitForFunction(() => location.hash.startsWith("#seq=1&"));
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

section("Copy link copies the address; a quiz link opens a page without the answer", async () => {
  const page = await openPage(browser, server.url);
  await browser.defaultBrowserContext().overridePermissions(server.url.replace(/\/$/, ""), ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  await page.select("#test", "5");
  await settle(page);
  await page.$eval("#help-panel", (d) => { d.open = true; });
  const copied = async () => {
    await page.click("#copy-link");
    await page.waitForFunction(() => document.getElementById("copy-status").textContent !== "");
    return page.evaluate(() => navigator.clipboard.readText());
  };
  const plain = await copied();
  assert.equal(plain, await page.evaluate(() => location.href), "the address, written at once");
  assert.match(plain, /#test=5&/);
  await press(page, "#quiz-link");
  const quiz = await copied();
  assert.match(quiz, /#test=5&.*quiz=1/);
  assert.equal(await page.$eval("#show-answer", (b) => b.getClientRects().length > 0), true, "the teacher's own page keeps the answer");
  const student = await openPage(browser, quiz);
  try {
    const offered = () => student.evaluate(() => ["#show-answer", "#quiz-link"].map((s) => document.querySelector(s).getClientRects().length > 0));
    assert.deepEqual(await offered(), [false, false], "no answer and no switch on the quiz's page");
    await student.select("#test", "9");
    await settle(student);
    assert.deepEqual(await offered(), [false, false], "nor on the next Test");
    await student.$$eval("details", (d) => d.forEach((x) => { x.open = true; }));
    await axeClean(student, "a quiz link");
    await new Promise((r) => setTimeout(r, 300));
    assert.match(await student.evaluate(() => location.hash), /quiz=1/, "the quiz stays in the address");
    assert.deepEqual(student.problems, []);
  } finally {
    await student.close();
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});

// --- keyboard and screen reader -------------------------------------------------------------

section("the keyboard: an outline on the block, focus kept, arrow keys anywhere but in fields", async () => {
  const page = await openPage(browser, server.url);
  for (let k = 0; k < 40; ++k) {
    await page.keyboard.press("Tab");
    if (await page.evaluate(() => document.activeElement.id === "block")) break;
  }
  const outline = await page.$eval("#block", (e) => ({ focused: document.activeElement === e, style: getComputedStyle(e).outlineStyle,
    width: parseFloat(getComputedStyle(e).outlineWidth) }));
  assert.ok(outline.focused && outline.style !== "none" && outline.width >= 2, `the focused block shows an outline: ${JSON.stringify(outline)}`);

  // A control that disables itself hands the focus on, never to the page's body.
  await page.focus(button("sedimentation"));
  await page.keyboard.press("Enter");
  await settle(page);
  const focusedName = () => page.evaluate(() => (document.activeElement === document.body ? "body" : document.activeElement.id || document.activeElement.dataset.control));
  assert.notEqual(await focusedName(), "body", "after a process button");
  assert.equal(await page.evaluate(() => document.activeElement.disabled), false);
  await page.focus("#undo");
  await page.keyboard.press("Enter");
  await settle(page);
  assert.notEqual(await focusedName(), "body", "after Undo to an empty history");
  assert.equal(await page.evaluate(() => document.activeElement.disabled), false);
  await page.select("#test", "3");
  await page.focus("#show-answer");
  await page.keyboard.press("Enter");
  await settle(page);
  assert.notEqual(await focusedName(), "body", "after Show the answer");
  assert.equal(await page.evaluate(() => document.activeElement.disabled), false);

  // Arrow keys turn the block with the focus on a button, not in a list or a field.
  const start = await view(page);
  await page.focus(button("resetView"));
  await page.keyboard.press("ArrowRight");
  assert.equal((await view(page)).angle, Math.fround(start.angle + Math.fround(0.05)), "a 4.5 degree step from a button");
  await page.$eval("#picture-panel", (d) => { d.open = true; });
  await page.focus("#picture-width");
  await page.keyboard.press("ArrowUp");
  await page.focus("#test");
  await page.keyboard.press("ArrowDown");
  const after = await view(page);
  assert.deepEqual(after.bounds, start.bounds, "keys in a field or a list stay there");
  assert.deepEqual(page.problems, []);
  await page.close();
});

section("screen reader: names, a live region, a heading, targets; axe-core on every state", async () => {
  const page = await openPage(browser, server.url);
  const names = await page.evaluate(() => ["undo", "redo"].map((id) => {
    const b = document.getElementById(id);
    return [b.textContent, b.getAttribute("aria-label")];
  }));
  assert.deepEqual(names.map((n) => n[0]), ["<<====", "====>>"], "the labels stay");
  const tree = await page.accessibility.snapshot({ interestingOnly: true });
  const flat = [];
  const walk = (n) => { flat.push(n); (n.children || []).forEach(walk); };
  walk(tree);
  for (const wanted of ["Undo", "Redo"]) {
    assert.ok(flat.some((n) => n.role === "button" && n.name === wanted), `a button named "${wanted}"`);
  }
  assert.equal(await page.$$eval("h1", (h) => h.length), 1, "one level-one heading");
  const live = await page.$eval(".time-label", (l) => l.closest("[aria-live]")?.getAttribute("aria-live"));
  assert.equal(live, "polite", "the time steps are a live region");
  await page.$$eval("details", (d) => d.forEach((x) => { x.open = true; }));
  const small = await page.$$eval("summary, select, button", (all) => all.filter((e) => e.getClientRects().length > 0)
    .map((e) => ({ name: e.id || e.textContent.trim().slice(0, 20), h: e.getBoundingClientRect().height, w: e.getBoundingClientRect().width }))
    .filter((r) => r.h < 24 || r.w < 24));
  assert.deepEqual(small, [], "every target at least 24 px");
  const states = [
    ["the start", async () => {}],
    ["a process pressed", async () => press(page, button("sedimentation"))],
    ["a Test open", async () => { await page.select("#test", "3"); await settle(page); }],
    ["its answer shown", async () => press(page, "#show-answer")],
    ["Stripes", async () => press(page, 'input[name="mode"][value="1"]')],
  ];
  for (const [where, reach] of states) {
    await reach();
    await axeClean(page, where);
  }
  assert.deepEqual(page.problems, []);
  await page.close();
});

section("the block in words: what the scene shows, and nothing of a Test's order", async () => {
  // Facts each description must hold (must) and must not hold (not), from the scene.
  const CASES = [
    { hash: "#seq=&mode=solid", must: [/yellow base rock\./], not: [/sediment|fault|dike|water|cone|eroded|erosion/i] },
    { hash: "#seq=1&mode=solid", must: [/sediment/, /water covers/], not: [/fault|dike|erosion|unconformity/i] },
    { hash: "#seq=2&mode=solid", must: [/top surface is uneven, worn down by erosion/], not: [/sediment|water|unconformity/i] },
    { hash: "#seq=3&mode=solid", must: [/fault crosses the block/, /dropped by about 0\.3 /, /do not line up/], not: [/dike|erosion/i] },
    { hash: "#seq=4&mode=solid", must: [/vertical dike/, /Three volcanic cones stand/], not: [/fault|cut off|sediment/i] },
    { hash: "#seq=4,3&mode=solid", must: [/The fault cuts the dike/, /Three volcanic cones/], not: [/unbroken/] },
    { hash: "#seq=3,4&mode=solid", must: [/The dike crosses the fault unbroken/], not: [/fault cuts the dike/] },
    { hash: "#seq=4,2&mode=solid", must: [/cut off at the surface: no volcanic cones/, /worn down by erosion/], not: [/cones stand/] },
    { hash: "#seq=1,4&mode=solid", must: [/dike cuts through the sediment/], not: [/lies over the top of the dike/] },
    { hash: "#seq=4,1&mode=solid", must: [/sediment lies over the top of the dike/], not: [/cuts through the sediment/] },
    { hash: "#seq=2,1&mode=solid", must: [/an unconformity/], not: [/top surface is uneven/] },
    { hash: "#seq=1,2&mode=solid", must: [/top surface is uneven/], not: [/unconformity/] },
  ];
  const page = await openPage(browser, server.url);
  const describe = async (hash) => {
    await page.evaluate((h) => { location.hash = h; }, hash);
    await page.waitForFunction(() => window.stratoscope.described === true, { timeout: 5000 });
    return page.$eval("#block-description", (d) => d.textContent);
  };
  for (const { hash, must, not } of CASES) {
    const text = await describe(hash);
    for (const fact of must) assert.match(text, fact, `${hash}: ${text}`);
    for (const fact of not) assert.doesNotMatch(text, fact, `${hash}: ${text}`);
  }
  assert.equal(await page.$eval("#block", (c) => document.getElementById(c.getAttribute("aria-describedby")).id), "block-description");
  // Test 7 is erosion, sedimentation, faulting, volcano: the description tells what the
  // rocks show, never an order of processes.
  const test = await describe("#test=7&mode=solid");
  assert.match(test, /fault/);
  assert.match(test, /unconformity/);
  assert.doesNotMatch(test, /Erosion|Sedimentation|Faulting|Volcano|first|then|oldest|newest|Time \d/i);
  assert.deepEqual(page.problems, []);
  await page.close();
});

section("the block in words agrees with the order of every sequence's processes", async () => {
  // What the rocks show follows from the order that built them (superposition and
  // cross-cutting relationships): the description, read off the scene alone, must say so.
  const { default: createModel } = await import(path.resolve(siteDir, "stratoscope_model.mjs"));
  const { describeScene } = await import(path.resolve(siteDir, "description.js"));
  const model = await createModel({ wasmBinary: fs.readFileSync(path.join(siteDir, "stratoscope_model.wasm")) });
  model.setUp();
  const sequences = [];
  const grow = (p) => { sequences.push(p); for (let k = 1; k <= 4; ++k) if (!p.includes(k) && p.length < 4) grow([...p, k]); };
  grow([]);
  const wrong = [];
  for (const seq of sequences) {
    const text = describeScene(model.sceneFor(...[...seq, 0, 0, 0, 0].slice(0, 4)));
    const at = (code) => seq.indexOf(code);  // -1: not in the sequence
    const [S, E, F, V] = [at(1), at(2), at(3), at(4)];
    const facts = [
      ["water", seq[seq.length - 1] === 1, /water covers/],
      ["a fault", F >= 0, /A fault crosses/],
      ["a dike", V >= 0, /vertical dike/],
      ["the fault cuts the dike", V >= 0 && F > V, /fault cuts the dike/],
      ["sediment over the dike", V >= 0 && S > V, /sediment lies over the top of the dike/],
      ["the dike cuts the sediment", S >= 0 && V > S, /dike cuts through the sediment/],
      ["cones eroded away", V >= 0 && E > V && !(S > V && S < E), /no volcanic cones/],
      ["cones buried", V >= 0 && S > V && !(E > V && E < S), /buried under the sediment/],
      ["an eroded top", E >= 0 && E > S, /top surface is uneven/],
      ["an unconformity", E >= 0 && S > E, /unconformity/],
    ];
    for (const [name, expected, pattern] of facts) {
      if (pattern.test(text) !== expected) wrong.push(`${seq.join(",") || "bare"}: ${expected ? "no" : "a wrong"} "${name}" in: ${text}`);
    }
    assert.doesNotMatch(text, /Sedimentation|Erosion|Faulting|Volcano|first|then|oldest|newest/, "no process and no order named");
  }
  assert.equal(sequences.length, 65);
  assert.deepEqual(wrong, []);
});

// --- pointer -----------------------------------------------------------------------------------

section("the wheel zooms by distance, a drag turns by distance, a key by one step", async () => {
  const page = await openPage(browser, server.url);
  const box = await (await page.$("#block")).boundingBox();
  const cx = box.x + box.width / 2, cy = box.y + box.height / 2;
  await page.mouse.move(cx, cy);
  const start = await view(page);
  for (let k = 0; k < 25; ++k) await page.mouse.wheel({ deltaY: 4 });  // a touchpad's small events
  await settle(page);
  assert.ok(Math.abs((await view(page)).bounds[0] - (start.bounds[0] - 0.1)) < 1e-5, "25 small events: one step");
  // The same drag in one move event or in twenty turns the same.
  const turned = [];
  for (const steps of [1, 20]) {
    const before = (await view(page)).angle;
    await page.mouse.move(cx, cy);
    await page.mouse.down();
    await page.mouse.move(cx + 100, cy, { steps });
    await page.mouse.up();
    await settle(page);
    turned.push(Math.round(((await view(page)).angle - before) * 90 * 10) / 10);
  }
  assert.equal(turned[0], turned[1], `a 100 px drag turns alike in 1 or 20 events: ${turned}`);
  assert.ok(turned[0] >= 22.5 && turned[0] <= 90, `a 100 px drag turns a sensible angle: ${turned[0]}`);
  const before = (await view(page)).angle;
  await page.focus("#block");
  await page.keyboard.press("ArrowLeft");
  assert.equal((await view(page)).angle, Math.fround(before - Math.fround(0.05)), "an arrow key is 4.5 degrees");
  assert.deepEqual(page.problems, []);
  await page.close();
});

section("a laptop and a projector: readable type, one bottom row, opened panels in view, a presentation view", async () => {
  for (const [width, height] of [[1280, 720], [1366, 768], [1920, 1080]]) {
    const page = await openPage(browser, server.url + "#seq=1,3,2,4&mode=solid", { width, height });
    const type = await page.evaluate(() => ["#right button", "#test", ".time-label", "summary", "#help-panel li"]
      .map((s) => parseFloat(getComputedStyle(document.querySelector(s)).fontSize)));
    assert.ok(type.every((px) => px >= 15), `${width}x${height}: type of ${type} px`);
    const tops = (s) => page.$$eval(s, (all) => all.map((e) => Math.round(e.getBoundingClientRect().top)));
    const [fieldsets, labels] = [await tops("#bottom fieldset"), await tops(".time-label")];
    assert.equal(new Set(fieldsets).size, 1, `${width}x${height}: the bottom panel on one row: ${fieldsets}`);
    assert.equal(new Set(labels).size, 1, `${width}x${height}: the time steps on one line: ${labels}`);
    for (const panel of ["#legend-panel", "#help-panel"]) {
      await page.click(`${panel} summary`);
      await new Promise((r) => setTimeout(r, 100));
      const box = await page.$eval(panel, (d) => { const r = d.getBoundingClientRect(); return [r.top, r.bottom]; });
      assert.ok(box[0] >= 0 && box[1] <= height + 0.5, `${width}x${height}: ${panel} opened in view: ${box}`);
      await page.click(`${panel} summary`);
    }
    const squeezed = await page.$$eval("#right button", (all) => all.filter((b) => b.getClientRects().length && b.scrollHeight > b.clientHeight + 1).length);
    assert.equal(squeezed, 0, `${width}x${height}: no button squeezed`);
    if (width === 1280) {
      await page.click("#present");
      await settle(page);
      await new Promise((r) => setTimeout(r, 300));
      const shown = await page.evaluate(() => {
        const c = document.getElementById("block").getBoundingClientRect();
        const visible = (s) => [...document.querySelectorAll(s)].some((e) => e.getClientRects().length > 0);
        return { w: c.width, h: c.height, right: visible("#right"), presets: visible("#test"), steps: visible(".time-label"),
          type: parseFloat(getComputedStyle(document.querySelector(".time-label")).fontSize), vw: innerWidth, vh: innerHeight };
      });
      assert.ok(shown.w >= shown.vw - 1 && shown.h >= 0.8 * shown.vh, `the block takes the screen: ${JSON.stringify(shown)}`);
      assert.deepEqual([shown.right, shown.presets, shown.steps], [false, false, true], "panels tucked away but for the time steps");
      assert.ok(shown.type >= 24, `large type: ${shown.type}`);
      // The block uses the height it has, and stays whole in view from a ring of views.
      const heights = [];
      for (let turn = 0; turn < 8; ++turn) {
        const b = await drawnBox(page);
        assert.ok(b.x0 > 0 && b.y0 > 0 && b.x1 < b.width - 1 && b.y1 < b.height - 1,
          `the whole block in the presentation, turned ${45 * turn} degrees: ${JSON.stringify(b)}`);
        heights.push((b.y1 - b.y0 + 1) / b.height);
        for (let k = 0; k < 10; ++k) await page.keyboard.press("ArrowRight");  // the keys still turn it
        await settle(page);
      }
      assert.ok(heights[0] >= 0.88, `the block fills the presentation's height: ${heights.map((h) => h.toFixed(2))}`);
      // The tallest scenes (cones on the sediment, water) stay whole too, turned to the
      // corner where the block is widest.
      for (const seq of ["1,4", "1", "2,1,4", "4,1,3,2"]) {
        await page.evaluate((seq) => { location.hash = `#seq=${seq}&mode=solid`; }, seq);
        await page.waitForFunction((seq) => window.stratoscope.model.historySequence().join(",") === seq, {}, seq);
        for (let turn = 0; turn < 2; ++turn) {
          await settle(page);
          const b = await drawnBox(page);
          assert.ok(b.x0 > 0 && b.y0 > 0 && b.x1 < b.width - 1 && b.y1 < b.height - 1,
            `${seq}, turned ${45 * turn} degrees: the whole block in the presentation: ${JSON.stringify(b)}`);
          for (let k = 0; k < 10; ++k) await page.keyboard.press("ArrowRight");
        }
      }
      assert.equal(await page.evaluate(() => document.body.classList.contains("presenting")), true);
      await page.evaluate(() => { location.hash = "#seq=1,3,2,4&mode=solid"; });
      await page.waitForFunction(() => window.stratoscope.model.historySequence().join(",") === "1,3,2,4");
      await settle(page);
      // What is on screen is named: the scene here, a Test's number (and no more) for a Test.
      const named = () => page.$eval("#print-caption", (e) => ({ text: e.textContent, shown: e.getClientRects().length > 0,
        px: parseFloat(getComputedStyle(e).fontSize), bottom: e.getBoundingClientRect().bottom,
        blockTop: document.getElementById("block").getBoundingClientRect().top }));
      let caption = await named();
      assert.ok(caption.shown && caption.px >= 24, `the presentation names what is shown: ${JSON.stringify(caption)}`);
      assert.match(caption.text, /Sedimentation.*Faulting.*Erosion.*Volcano.*Solid/);
      assert.ok(caption.bottom <= caption.blockTop + 0.5, "above the block, not over it");
      await page.select("#test", "7");
      await settle(page);
      caption = await named();
      assert.match(caption.text, /Test 7/);
      assert.doesNotMatch(caption.text, /Sedimentation|Erosion|Faulting|Volcano/);
      await axeClean(page, "the presentation view");
      await page.keyboard.press("Escape");
      await settle(page);
      assert.equal(await page.$eval("#right", (r) => r.getClientRects().length > 0), true, "Escape brings the panels back");
      assert.equal(await page.evaluate(() => document.activeElement.id), "present", "and the focus to the button");
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

section("printing: what the block shows, the block in proportion, the legend, no panels", async () => {
  for (const [hash, caption] of [["#test=7&mode=stripes", "Test 7, Stripes"], ["#seq=1,3&mode=solid", "Sedimentation, then Faulting, Solid"]]) {
    const page = await openPage(browser, server.url + hash);
    const pdf = path.join(os.tmpdir(), `stratoscope-print-${process.pid}.pdf`);
    await page.pdf({ path: pdf, format: "A4" });
    const text = execFileSync("pdftotext", ["-layout", pdf, "-"]).toString();
    fs.rmSync(pdf);
    assert.ok(text.includes(caption), `${hash}: the printed caption: ${text.slice(0, 80)}`);
    for (const row of ["Base rock", "Volcanic rock", "Stripes of a sediment"]) assert.ok(text.includes(row), `the legend's "${row}"`);
    for (const control of ["Randomize", "Check my answer", "Time Steps", "Presets"]) assert.ok(!text.includes(control), `no "${control}" on paper`);
    await page.emulateMediaType("print");
    const shape = await page.$eval("#block", (c) => {
      const r = c.getBoundingClientRect();
      return { shown: r.width / r.height, drawn: c.width / c.height };
    });
    assert.ok(Math.abs(shape.shown / shape.drawn - 1) < 0.02, `the block in proportion: ${JSON.stringify(shape)}`);
    await page.emulateMediaType(null);
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

// --- saved pictures --------------------------------------------------------------------------

// Saves a picture as a user does; resolves to {name, width, height, data (RGBA)}.
async function savePicture(page, dir, { width, height, legend, caption = "" }) {
  await page.$eval("#picture-panel", (d) => { d.open = true; });
  await page.$eval("#picture-width", (e, v) => { e.value = v; }, String(width));
  await page.$eval("#picture-height", (e, v) => { e.value = v; }, String(height));
  await page.$eval("#picture-legend", (e, v) => { e.checked = v; }, legend);
  await page.$eval("#picture-caption", (e, v) => { e.value = v; }, caption);
  for (const f of fs.readdirSync(dir)) fs.rmSync(path.join(dir, f));
  await page.click("#save-picture");
  let name = null;
  for (let k = 0; k < 150 && !name; ++k) {
    await new Promise((r) => setTimeout(r, 100));
    name = fs.readdirSync(dir).find((f) => f.endsWith(".png"));
  }
  assert.ok(name, "a picture was saved");
  const file = path.join(dir, name);
  await new Promise((r) => setTimeout(r, 100));
  const data = execFileSync("convert", [file, "-depth", "8", "rgba:-"], { maxBuffer: 1 << 30 });
  return { name, width, height, data };
}

// The picture's pixels with every column outside [c0, c1] made white.
function onlyColumns(picture, [c0, c1]) {
  const data = Buffer.from(picture.data);
  for (let y = 0; y < picture.height; ++y)
    for (let x = 0; x < picture.width; ++x)
      if (x < c0 || x > c1) data.fill(255, 4 * (y * picture.width + x), 4 * (y * picture.width + x) + 4);
  return data;
}

// Runs of lines (columns when `across`, else rows) holding anything but white.
function runs(picture, across) {
  const { width, height, data } = picture;
  const [n, m] = across ? [width, height] : [height, width];
  const out = [];
  for (let a = 0; a < n; ++a) {
    let inked = false;
    for (let b = 0; b < m && !inked; ++b) {
      const i = 4 * (across ? b * width + a : a * width + b);
      inked = data[i] < 250 || data[i + 1] < 250 || data[i + 2] < 250;
    }
    if (inked && out.length && out[out.length - 1][1] === a - 1) out[out.length - 1][1] = a;
    else if (inked) out.push([a, a]);
  }
  return out;
}

section("Save picture: legend beside or under, lines that scale, a centred block, a telling name, a caption", async () => {
  const page = await openPage(browser, server.url + "#test=7&mode=stripes");
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "stratoscope-everyday-"));
  const client = await page.createCDPSession();
  await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir });
  try {
    const wide = await savePicture(page, dir, { width: 1200, height: 600, legend: true });
    assert.equal(wide.name, "stratoscope-test-7-stripes.png", "named after what it shows");
    const columns = runs(wide, true);
    assert.equal(columns.length, 2, `block and legend side by side: ${JSON.stringify(columns)}`);
    assert.ok(columns[1][0] > columns[0][1] + 4, "the legend beside the block");
    const tall = await savePicture(page, dir, { width: 600, height: 1000, legend: true });
    const rows = runs(tall, false);
    assert.equal(rows.length, 2, `block and legend one under the other: ${JSON.stringify(rows)}`);
    assert.ok(rows[1][0] > rows[0][1] + 4, "the legend under the block");
    const block = runs({ ...tall, height: rows[0][1] + 1 }, true);
    assert.equal(block.length, 1);
    assert.ok(Math.abs(block[0][0] - (tall.width - 1 - block[0][1])) <= 1, `the block centred across: ${block}`);

    // Extreme shapes: the block as large as its shape allows, not squeezed flat, with the
    // legend right beside or under it. The block keeps the shape it has in the plain wide
    // and tall pictures above.
    const shapeOf = (p, [c0, c1], [r0, r1]) => (c1 - c0 + 1) / (r1 - r0 + 1);
    const plainShapes = {
      wide: shapeOf(wide, columns[0], runs({ ...wide, data: onlyColumns(wide, columns[0]) }, false)[0]),
      tall: shapeOf(tall, block[0], rows[0]),
    };
    for (const [w, h] of [[4096, 1024], [600, 2000]]) {
      const p = await savePicture(page, dir, { width: w, height: h, legend: true });
      const across = w >= h;
      const parts = runs(p, across);
      assert.equal(parts.length, 2, `${w}x${h}: block and legend ${JSON.stringify(parts)}`);
      const gap = parts[1][0] - parts[0][1];
      assert.ok(gap > 4 && gap < 0.04 * (across ? w : h), `${w}x${h}: the legend right by the block, ${gap} px off`);
      const blockCols = across ? parts[0] : runs({ ...p, height: parts[0][1] + 1 }, true)[0];
      const blockRows = across ? runs({ ...p, data: onlyColumns(p, parts[0]) }, false)[0] : parts[0];
      const fill = across ? (blockRows[1] - blockRows[0] + 1) / h : (blockCols[1] - blockCols[0] + 1) / w;
      assert.ok(fill > 0.85, `${w}x${h}: the block fills ${fill.toFixed(2)} of the picture's ${across ? "height" : "width"}`);
      const shape = shapeOf(p, blockCols, blockRows);
      const plainShape = plainShapes[across ? "wide" : "tall"];
      assert.ok(Math.abs(shape / plainShape - 1) < 0.05, `${w}x${h}: the block's shape ${shape.toFixed(2)}, not ${plainShape.toFixed(2)}`);
      // Block and legend centred together.
      const ends = across ? [parts[0][0], w - 1 - parts[1][1]] : [parts[0][0], h - 1 - parts[1][1]];
      assert.ok(Math.abs(ends[0] - ends[1]) <= 2, `${w}x${h}: centred, ${ends}`);
    }

    const captioned = await savePicture(page, dir, { width: 800, height: 600, legend: false, caption: "Test 7 for Monday" });
    const bands = runs(captioned, false);
    assert.equal(bands.length, 2, `the block and the caption's line: ${JSON.stringify(bands)}`);
    assert.ok(bands[1][0] > 0.85 * captioned.height, "the caption at the foot");

    // The cube's dark lines, counted on the bare block: four times the size, sixteen times
    // the pixels when the lines grow with the picture (four times when they stay thin).
    await page.evaluate(() => { location.hash = "#seq=&mode=solid"; });
    await page.waitForFunction(() => JSON.stringify(window.stratoscope.scene) === "[0,0,0,0]");
    const dark = (p) => {
      let n = 0;
      for (let i = 0; i < p.data.length; i += 4) if (p.data[i] < 120 && Math.abs(p.data[i] - p.data[i + 2]) < 8) n++;
      return n;
    };
    const small = await savePicture(page, dir, { width: 720, height: 720, legend: false });
    assert.equal(small.name, "stratoscope-bare-block-solid.png");
    const big = await savePicture(page, dir, { width: 2880, height: 2880, legend: false });
    const ratio = dark(big) / dark(small);
    assert.ok(ratio > 10 && ratio < 24, `lines grow with the picture: ${ratio.toFixed(1)} times the dark pixels`);
    assert.deepEqual(page.problems, []);
  } finally {
    await client.detach();
    fs.rmSync(dir, { recursive: true });
    await page.close();
  }
});

// --- small ones --------------------------------------------------------------------------------

section("labels centred and apart; loading shown; a context lost for good draws on; no canvas at all says so", async () => {
  const page = await openPage(browser, server.url);
  for (const name of ["sedimentation", "erosion", "faulting", "volcano"]) await press(page, button(name));
  const offsets = await page.$$eval("button.process", (all) => all.map((b) => {
    const range = document.createRange();
    range.setStart(b.firstChild, 0);
    range.setEnd(b.firstChild, b.textContent.trimEnd().length);
    const text = [...range.getClientRects()].filter((r) => r.width > 0);
    const left = Math.min(...text.map((r) => r.left)), right = Math.max(...text.map((r) => r.right));
    const box = b.getBoundingClientRect();
    return [b.textContent, Math.abs((left + right) / 2 - (box.left + box.right) / 2)];
  }));
  for (const [label, offset] of offsets) assert.ok(offset < 2, `"${label}" is centred (off by ${offset.toFixed(1)} px)`);
  assert.deepEqual(offsets.map((o) => o[0]), ["Sedimentation", "Erosion      ", "Faulting     ", "Volcano    "], "labels kept");
  // Whatever the font's width (another browser's, a larger one), the labels never overlap.
  await page.addStyleTag({ content: ".time-label { letter-spacing: 0.12em; }" });
  const labels = await page.$$eval(".time-label", (all) => all.map((l) => {
    const range = document.createRange();
    range.selectNodeContents(l);
    const r = range.getBoundingClientRect();
    return { text: l.textContent, left: r.left, right: r.right, top: r.top };
  }));
  for (let k = 1; k < labels.length; ++k) {
    if (labels[k].top !== labels[k - 1].top) continue;
    assert.ok(labels[k].left >= labels[k - 1].right + 4, `"${labels[k - 1].text}" and "${labels[k].text}" stand apart`);
  }

  // A context lost for good: the software renderer draws on, never a blank area.
  await page.evaluate(() => document.getElementById("block").getContext("webgl").getExtension("WEBGL_lose_context").loseContext());
  await page.waitForFunction(() => window.stratoscope.renderer === "software", { timeout: 8000 });
  assert.equal(await page.$eval("#message", (m) => m.hidden), true);
  await axeClean(page, "a context lost for good");
  await page.close();

  // A slow line: something says the block is coming before the first picture.
  const slow = await browser.newPage();
  await slow.setBypassServiceWorker(true);  // a first visit: nothing kept yet
  await slow.setViewport({ width: 1024, height: 680 });
  await slow.setRequestInterception(true);
  slow.on("request", (request) => {
    if (request.url().endsWith(".wasm")) setTimeout(() => request.continue(), 1500);
    else request.continue();
  });
  await slow.goto(server.url, { waitUntil: "domcontentloaded" });
  await new Promise((r) => setTimeout(r, 400));
  const loading = await slow.evaluate(() => {
    const l = document.getElementById("loading");
    return { frames: window.stratoscope ? window.stratoscope.frames : 0, shown: !!l && l.getClientRects().length > 0 && l.textContent };
  });
  assert.equal(loading.frames, 0);
  assert.match(String(loading.shown), /Loading/);
  await slow.waitForFunction(() => window.stratoscope && window.stratoscope.frames > 0, { timeout: 20000 });
  assert.equal(await slow.evaluate(() => document.getElementById("loading").getClientRects().length), 0, "gone with the first picture");
  await slow.close();

  // No canvas context at all, not even a 2D one: the controls are switched off with the
  // message.
  const bare = await browser.newPage();
  await bare.evaluateOnNewDocument(() => {
    HTMLCanvasElement.prototype.getContext = () => null;
  });
  await bare.goto(server.url);
  await bare.waitForFunction(() => window.stratoscope && window.stratoscope.ready);
  const live = await bare.$$eval("#right button, #right select, #right input, #bottom button, #bottom select",
    (all) => all.filter((e) => !e.disabled).map((e) => e.id || e.textContent.trim()));
  assert.deepEqual(live, [], "no control pretends to work");
  await axeClean(bare, "a browser without WebGL");
  await bare.close();
});

// --- running them ----------------------------------------------------------------------------

const check = checker({ timed: true });
const only = process.env.ONLY ? new RegExp(process.env.ONLY) : null;
for (const { name, body } of sections) {
  if (only && !only.test(name)) continue;
  await check(name, body);
}
await browser.close();
server.close();
process.exit(check.failed() > 0 ? 1 : 0);
