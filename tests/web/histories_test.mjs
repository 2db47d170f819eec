// The Histories panel as a user meets it, in headless Chromium: a history built by adding
// events, a parameter moved by its slider and by its number, a refused value named, the
// events reordered by mouse, touch and keyboard, removed, the link that holds it all, and
// a lost WebGL context restored;
// the canvas checked against the model: sides and slice show, pixel by pixel, the rock the
// model answers at the points drawn there; every label and control of the Histories and
// Exercises panels inside its column at 1024 and 360 px; a link's sediment colours in the
// legend.
//   node histories_test.mjs SITE_DIR
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createHash } from "node:crypto";
import { execFileSync } from "node:child_process";
import { serve, launch, openPage, readCanvas, settle } from "./browser.mjs";

const [siteDir] = process.argv.slice(2);
const server = await serve(siteDir);
const browser = await launch();

// The canvas as a short digest with its size (a failing comparison stays readable).
const pictureOf = (page) => readCanvas(page, (d, w, h) => `${w}x${h} ` + Array.from(d).join(",")).then((t) =>
  t.slice(0, t.indexOf(" ")) + " " + createHash("sha1").update(t).digest("hex"));

const linkOf = (page) => page.evaluate(() => window.stratoscope.histories.link());

async function addEvent(page, label) {
  await page.select("#history-kind", await page.evaluate((label) =>
    [...document.querySelectorAll("#history-kind option")].find((o) => o.textContent === label).value, label));
  await page.click("#history-add");
}

// Sets a parameter of event `index` (0-based) as a user types into its number.
async function typeParameter(page, index, label, value) {
  const selector = `#history-events > li:nth-child(${index + 1}) input[type=number][aria-label^="${label} "]`;
  await page.click(selector, { clickCount: 3 });
  await page.type(selector, String(value));
}

// What a lit Solid pixel shows: base rock (yellow), the first sediment (red-brown), a
// later sediment (green), volcanic rock (grey), or something else.
const CLASSIFY = `(r, g, b) => {
  if (r > 40 && Math.abs(r - g) < 14 && b < 14) return "base";
  if (r > 1.8 * g + 10 && r > 1.8 * b + 10) return "sediment0";
  if (g > 1.4 * r + 3 && g > 1.3 * b + 3) return "sediment1";
  if (Math.abs(r - g) < 8 && Math.abs(g - b) < 8 && r < 100) return "volcanic";
  return "other";
}`;

// The model's answer for each point, and what the canvas shows where it was drawn. Points
// near a boundary (the answer changes within `margin`) are left out.
async function modelAgainstCanvas(page, points, margin = 0.02) {
  return page.evaluate(async (points, margin, classify) => {
    const s = window.stratoscope;
    const name = (codes, k) => ["air", "base", codes[3 * k + 2] === 0 ? "sediment0" : "sediment1", "volcanic"][codes[3 * k]];
    const link = s.histories.link();
    const probe = [];
    for (const p of points) {
      probe.push(...p);
      for (const d of [[margin, 0, 0], [-margin, 0, 0], [0, margin, 0], [0, -margin, 0], [0, 0, margin], [0, 0, -margin]]) {
        probe.push(p[0] + d[0], p[1] + d[1], p[2] + d[2]);
      }
    }
    const rocks = s.model.historyRocks(link, probe);
    const canvas = document.getElementById("block");
    const c = document.createElement("canvas");
    c.width = canvas.width;
    c.height = canvas.height;
    const g = c.getContext("2d");
    g.drawImage(canvas, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const classOf = eval(classify);
    const out = [];
    points.forEach((p, n) => {
      const want = name(rocks.codes, 7 * n);
      for (let k = 1; k < 7; ++k) {
        const other = name(rocks.codes, 7 * n + k);
        if (other !== want && !(p[2] >= 0.999 && k === 5) && !(p[0] >= 0.999 && k === 1)) return;  // a boundary near
      }
      const [x, y] = s.histories.renderer.project(p).map(Math.round);
      const i = 4 * (y * c.width + x);
      out.push({ p, want, got: classOf(data[i], data[i + 1], data[i + 2]) });
    });
    return out;
  }, points, margin, CLASSIFY);
}

function assertAgrees(results, what, least) {
  const wrong = results.filter((r) => r.want !== r.got && r.want !== "air");
  assert.ok(results.length >= least, `${what}: only ${results.length} points away from boundaries`);
  assert.deepEqual(wrong, [], `${what}: the canvas shows other rock than the model`);
}

// The address once the page has written it (it waits a moment after the last change).
async function addressOf(page) {
  await new Promise((r) => setTimeout(r, 300));
  return page.evaluate(() => location.hash);
}

// Points of the slice at z = at, below today's surface in their column, less a margin.
async function slicePoints(page, at) {
  const tops = await page.evaluate(() => {
    const s = window.stratoscope;
    return s.model.historyDrawing(s.histories.link(), 8, 0, 0, -1, 0, 21).surfaceHeights;
  });
  const points = [];
  for (let i = 1; i < 20; ++i) for (let j = 1; j < 22; ++j) {
    const x = i / 20, y = j / 20;
    if (y < tops[Math.round(at * 20) * 21 + i] - 0.05) points.push([x, y, at]);
  }
  return points;
}

async function setSlice(page, at) {
  await page.$eval("#history-slice-at", (e, at) => { e.value = String(at); e.dispatchEvent(new Event("input")); }, at);
}

// Points on the front side (z = 1) and the right side (x = 1), below the frame's top.
function sidePoints() {
  const out = [];
  for (let i = 1; i < 10; ++i) for (let j = 1; j < 9; ++j) {
    out.push([i / 10, j / 10, 1], [1, j / 10, i / 10]);
  }
  return out;
}

// --- building, changing, refusing ------------------------------------------------------
{
  const page = await openPage(browser, server.url);
  await page.click("#histories-panel > summary");
  await page.click("#history-on");
  await addEvent(page, "Sedimentation");
  await addEvent(page, "Faulting");
  await addEvent(page, "Volcano");
  await settle(page);
  assert.equal(await linkOf(page), "sediment:0.95~fault:0,45,0.2,0.2,0~dike:0,90,0.4,0.05");
  assertAgrees(await modelAgainstCanvas(page, sidePoints()), "three events", 60);

  // The throw by its number, the strike by its slider (keyboard on the slider moves it).
  await typeParameter(page, 1, "Throw", 0.35);
  await page.focus('#history-events > li:nth-child(2) input[type=range][aria-label^="Strike "]');
  for (let k = 0; k < 30; ++k) await page.keyboard.press("ArrowRight");
  await settle(page);
  assert.equal(await linkOf(page), "sediment:0.95~fault:30,45,0.2,0.35,0~dike:0,90,0.4,0.05");
  assertAgrees(await modelAgainstCanvas(page, sidePoints()), "after the throw and strike moved", 60);

  // A value out of range: the message names the event and the drawing stays.
  await typeParameter(page, 1, "Dip", 85);
  await settle(page);
  assert.match(await page.$eval("#history-message", (e) => e.textContent), /^Event 2 \(Faulting\): Dip 85 is outside 20 to 80/);
  await typeParameter(page, 1, "Dip", 60);
  await settle(page);
  assert.equal(await page.$eval("#history-message", (e) => e.textContent), "");

  // A second sediment on top, its own colour; removed again by its button.
  await addEvent(page, "Sedimentation");
  await typeParameter(page, 3, "Top", 1.1);
  await settle(page);
  assertAgrees(await modelAgainstCanvas(page, [...sidePoints(), [0.5, 1.05, 1], [1, 1.05, 0.5]]), "two sediments", 60);
  // The legend lists every rock the history holds, each sediment its own.
  assert.deepEqual(await page.$$eval("#history-legend li", (items) => items.map((i) => i.textContent.trim())),
    ["Base rock", "Sediment 1", "Sediment 2", "Volcanic rock", "Fault", "Water"]);
  await page.click('#history-events > li:nth-child(4) button[aria-label="Remove: event 4"]');
  assert.equal((await page.$$("#history-events > li")).length, 3);
  assert.deepEqual(await page.$$eval("#history-legend li", (items) => items.map((i) => i.textContent.trim())),
    ["Base rock", "Sediment 1", "Volcanic rock", "Fault"]);

  // A process button shows the recipes' scene again, and the history steps back.
  await page.click('button[data-control="sedimentation"]');
  await settle(page);
  assert.equal(await page.$eval("#history-on", (e) => e.checked), false);
  assert.deepEqual(await page.evaluate(() => window.stratoscope.scene), [1, 0, 0, 0]);
  assert.deepEqual(page.problems, []);
  await page.close();
}

// --- reordering by mouse, touch and keyboard, and the link ------------------------------
{
  const page = await openPage(browser, server.url + "#history=sediment:0.95~fault:0,45,0.2,0.2,0~dike:90,60,0,0.1");
  assert.equal(await page.$eval("#history-on", (e) => e.checked), true);
  const order = async () => page.$$eval("#history-events > li", (items) => items.map((i) => i.querySelector(".history-head span:nth-child(2)").textContent));
  assert.deepEqual(await order(), ["1. Sedimentation", "2. Faulting", "3. Volcano"]);

  await page.$eval("#history-events", (e) => e.scrollIntoView({ block: "start" }));
  const centre = async (selector) => {
    const box = await (await page.$(selector)).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  // Mouse: the dike's handle dragged above the fault (the dike is now older, so offset).
  const [hx, hy] = await centre("#history-events > li:nth-child(3) .history-handle");
  const [, fy] = await centre("#history-events > li:nth-child(2) .history-head");
  await page.mouse.move(hx, hy);
  await page.mouse.down();
  await page.mouse.move(hx, fy - 10, { steps: 5 });
  await page.mouse.up();
  assert.deepEqual(await order(), ["1. Sedimentation", "2. Volcano", "3. Faulting"]);
  assert.equal(await linkOf(page), "sediment:0.95~dike:90,60,0,0.1~fault:0,45,0.2,0.2,0");
  await settle(page);
  assertAgrees(await modelAgainstCanvas(page, sidePoints()), "dike before the fault", 60);

  // Touch: the sediment's handle dragged below everything.
  const [sx, sy] = await centre("#history-events > li:nth-child(1) .history-handle");
  const last = await (await page.$("#history-events > li:nth-child(3)")).boundingBox();
  await page.touchscreen.touchStart(sx, sy);
  await page.touchscreen.touchMove(sx, last.y + last.height - 4);
  await page.touchscreen.touchEnd();
  assert.deepEqual(await order(), ["1. Volcano", "2. Faulting", "3. Sedimentation"]);

  // Keyboard: Alt+ArrowUp on the sediment, twice, brings it back to the bottom of the pile.
  await page.focus("#history-events > li:nth-child(3)");
  await page.keyboard.down("Alt");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.up("Alt");
  assert.deepEqual(await order(), ["1. Sedimentation", "2. Volcano", "3. Faulting"]);

  // The link holds the whole history: another page opened on it draws the same picture.
  await new Promise((r) => setTimeout(r, 300));
  const address = await page.evaluate(() => location.hash);
  assert.match(address, /history=sediment:0\.95~dike:90,60,0,0\.1~fault:0,45,0\.2,0\.2,0/);
  await settle(page);
  const picture = await pictureOf(page);
  const again = await openPage(browser, server.url + address);
  await settle(again);
  assert.equal(await pictureOf(again), picture, "the link's page draws another picture");
  assert.deepEqual([...page.problems, ...again.problems], []);
  await again.close();

  // A refused history in a link: a note names the event, and nothing is drawn of it.
  const refused = await openPage(browser, server.url + "#history=sediment:0.95~fault:0,85,0.2,0.2,0");
  assert.match(await refused.$eval("#note", (e) => e.textContent), /Event 2 \(Faulting\): Dip 85/);
  await refused.close();
  await page.close();
}

// --- the slice shows the inside ----------------------------------------------------------
{
  const page = await openPage(browser, server.url + "#history=sediment:0.9~tilt:0,20~erosion:0.75,0.1~sediment:1.05~dike:90,70,0.05,0.12~fault:0,60,0.1,0.15,0");
  await page.click("#history-slice");
  const at = 0.4;
  await setSlice(page, at);
  await settle(page);
  const results = await modelAgainstCanvas(page, await slicePoints(page, at));
  assertAgrees(results, "the slice", 120);
  assert.ok(new Set(results.map((r) => r.want)).size >= 3, "the slice meets at least three rocks");

  // A lost WebGL context, restored: the history is drawn again as it was.
  const before = await pictureOf(page);
  await page.evaluate(() => {
    window.loseContext = document.getElementById("block").getContext("webgl").getExtension("WEBGL_lose_context");
    window.loseContext.loseContext();
  });
  await new Promise((r) => setTimeout(r, 200));
  await page.evaluate(() => window.loseContext.restoreContext());
  await page.waitForFunction(() => !document.getElementById("block").getContext("webgl").isContextLost());
  await new Promise((r) => setTimeout(r, 200));
  await settle(page);
  assert.equal(await pictureOf(page), before, "the restored context draws another picture");
  assert.deepEqual(page.problems, []);
  await page.close();
}

// --- links pasted into an open tab, the slice in the link, a refused value -------------
{
  const page = await openPage(browser, server.url + "#seq=&mode=solid&history=tilt:0,20~sediment:0.95");
  const events = () => page.$$eval("#history-events > li", (items) => items.map((i) => i.querySelector(".history-head span:nth-child(2)").textContent));
  // Pasted into the open tab: followed like a link opened afresh, the slice with it.
  await page.evaluate(() => { location.hash = "#seq=&mode=stripes&history=fold:0,1,0.08,0&slice=0.3"; });
  await page.waitForFunction(() => window.stratoscope.histories.link() === "fold:0,1,0.08,0");
  assert.deepEqual(await events(), ["1. Fold"]);
  assert.equal(await page.$eval("#history-on", (e) => e.checked), true);
  assert.deepEqual(await page.$eval("#history-slice", (e) => e.checked), true);
  assert.equal(await page.$eval("#history-slice-at", (e) => e.value), "0.3");
  assert.equal(await addressOf(page), "#seq=&mode=stripes&history=fold:0,1,0.08,0&slice=0.3");
  // A pasted link without a history takes it away; one with a refused history says so.
  await page.evaluate(() => { location.hash = "#seq=1&mode=solid"; });
  await page.waitForFunction(() => !window.stratoscope.histories.active);
  assert.equal(await addressOf(page), "#seq=1&mode=solid");
  await page.evaluate(() => { location.hash = "#seq=&mode=solid&history=tilt:0,95"; });
  await page.waitForFunction(() => !document.getElementById("note").hidden);
  assert.match(await page.$eval("#note", (e) => e.textContent), /Event 1 \(Tilt\): Dip 95/);

  // The slice on and off, and its position, round-trip through the link.
  await page.evaluate(() => { location.hash = "#seq=&mode=solid&history=tilt:0,20~sediment:0.95"; });
  await page.waitForFunction(() => window.stratoscope.histories.active);
  await page.click("#history-slice");
  await setSlice(page, 0.35);
  const on = await addressOf(page);
  assert.equal(on, "#seq=&mode=solid&history=tilt:0,20~sediment:0.95&slice=0.35");
  await settle(page);
  const picture = await pictureOf(page);
  const again = await openPage(browser, server.url + on);
  await settle(again);
  assert.equal(await pictureOf(again), picture, "the slice's link draws another picture");
  await again.close();
  await page.click("#history-slice");
  assert.equal(await addressOf(page), "#seq=&mode=solid&history=tilt:0,20~sediment:0.95&slice=off:0.35");
  await page.reload();
  await page.waitForFunction(() => window.stratoscope.ready && window.stratoscope.histories.active);
  assert.deepEqual(await page.$eval("#history-slice", (e) => [e.checked, e.value]), [false, "on"]);
  assert.equal(await page.$eval("#history-slice-at", (e) => e.value), "0.35");

  // A refused value: the message names it; the address and the drawing keep the last
  // history that was not refused, the slice too, turned on after the refusal.
  // (set at once, as pasted: typed, "9" on the way would be a history that can be)
  await page.$eval('#history-events > li:nth-child(1) input[type=number][aria-label^="Dip "]', (e) => {
    e.value = "95";
    e.dispatchEvent(new Event("input"));
  });
  await page.click("#history-slice");
  await setSlice(page, 0.45);
  await settle(page);
  assert.match(await page.$eval("#history-message", (e) => e.textContent), /^Event 1 \(Tilt\): Dip 95/);
  assert.equal(await addressOf(page), "#seq=&mode=solid&history=tilt:0,20~sediment:0.95&slice=0.45");
  const results = await modelAgainstCanvas(page, await slicePoints(page, 0.45));
  assertAgrees(results, "the slice while a value is refused", 120);
  assert.ok(new Set(results.map((r) => r.want)).size >= 2, "the slice meets the base rock and the sediment");
  assert.deepEqual(page.problems, []);
  await page.close();
}

// Slices in links that cannot be: each named in the note, the page as at the start.
for (const [hash, problem] of [["#slice=0.4", /slice goes with a history/], ["#history=tilt:0,20&slice=1.5", /slice goes with a history/],
  ["#history=tilt:0,20&slice=on", /slice goes with a history/]]) {
  const page = await openPage(browser, server.url + hash);
  assert.match(await page.$eval("#note", (e) => e.textContent), problem, hash);
  assert.equal(await page.$eval("#history-on", (e) => e.checked), false, hash);
  await page.close();
}

// --- a history drawn over an open Test leaves it -----------------------------------------
{
  const page = await openPage(browser, server.url + "#test=7&mode=stripes");
  assert.match(await page.$eval("#answer-hint", (e) => e.textContent), /^Test 7: put the processes in order/);
  await page.click("#histories-panel > summary");
  await page.click("#history-on");
  await addEvent(page, "Fold");
  await settle(page);
  assert.doesNotMatch(await page.$eval("#answer-hint", (e) => e.textContent), /Test 7/);
  assert.equal(await page.$eval("#check-answer", (e) => e.disabled), true);
  assert.equal(await addressOf(page), "#seq=&mode=stripes&history=fold:0,1,0.08,0");
  await page.waitForFunction(() => window.stratoscope.described);
  assert.equal(await page.$eval("#block-description", (e) => e.textContent), "A history of your own, oldest first: Fold.");
  assert.equal(await page.evaluate(() => { window.dispatchEvent(new Event("beforeprint")); return document.getElementById("print-caption").textContent; }),
    "A history of your own: Fold, Stripes");
  // The saved picture: named after the history, and showing it as the canvas does.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "stratoscope-history-picture-"));
  const client = await page.createCDPSession();
  await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir });
  const [width, height] = await page.evaluate(() => [document.getElementById("block").width, document.getElementById("block").height]);
  await page.evaluate((width, height) => {
    document.getElementById("picture-panel").open = true;
    document.getElementById("picture-legend").checked = false;
    document.getElementById("picture-width").value = String(width);
    document.getElementById("picture-height").value = String(height);
  }, width, height);
  await page.click("#save-picture");
  const file = path.join(dir, "stratoscope-history-fold-stripes.png");
  for (let k = 0; k < 100 && !fs.existsSync(file); ++k) await new Promise((r) => setTimeout(r, 100));
  assert.deepEqual(fs.readdirSync(dir), ["stratoscope-history-fold-stripes.png"]);
  // At the canvas's size and without the legend it holds the canvas's block, moved to the
  // middle: the same colours in the same numbers, within a few pixels along edges.
  const saved = execFileSync("convert", [file, "-depth", "8", "rgba:-"], { maxBuffer: 1 << 28 });
  await settle(page);
  const shown = await readCanvas(page, (d) => Array.from(d));
  const counts = (data) => {
    const c = new Map();
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] === 255 && data[i + 1] === 255 && data[i + 2] === 255) continue;
      const key = `${data[i]},${data[i + 1]},${data[i + 2]}`;
      c.set(key, (c.get(key) || 0) + 1);
    }
    return c;
  };
  const [a, b] = [counts(saved), counts(shown)];
  let apart = 0, drawn = 0;
  for (const key of new Set([...a.keys(), ...b.keys()])) apart += Math.abs((a.get(key) || 0) - (b.get(key) || 0));
  for (const n of b.values()) drawn += n;
  assert.ok(drawn > 10000 && apart < 0.01 * drawn, `the saved picture shows another block: ${apart} of ${drawn} pixels apart`);
  fs.rmSync(dir, { recursive: true });
  // Turned off, the page speaks of the recipes' block again.
  await page.click("#history-on");
  await page.waitForFunction(() => window.stratoscope.described && document.getElementById("block-description").textContent.startsWith("A block of rock"));
  assert.deepEqual(page.problems, []);
  await page.close();
}

// --- the keyboard keeps its place; the panel's rows --------------------------------------
{
  const page = await openPage(browser, server.url + "#history=sediment:0.95~fault:0,45,0.2,0.2,0~fold:0,1,0.08,0");
  const buttons = () => page.$$eval("#history-events > li", (items) => items.map((i) =>
    [...i.querySelectorAll(".history-head button")].map((b) => (b.disabled ? "-" : "") + b.textContent).join(" ")));
  assert.deepEqual(await buttons(), ["-Up Down Remove", "Up Down Remove", "Up -Down Remove"]);
  const focused = () => page.evaluate(() => document.activeElement.getAttribute("aria-label") || document.activeElement.id || document.activeElement.tagName);
  // Up on the second event makes it the first: its Up disables, the focus goes to Down.
  await page.focus('button[aria-label="Up: event 2"]');
  await page.keyboard.press("Enter");
  assert.equal(await focused(), "Down: event 1");
  await page.keyboard.press("Enter");
  assert.equal(await focused(), "Down: event 2");
  await page.focus('button[aria-label="Down: event 2"]');
  await page.keyboard.press("Enter");
  assert.equal(await focused(), "Up: event 3");
  // Remove, again and again: the focus stays in the panel, at last on the kind to add.
  const seen = [];
  await page.focus('button[aria-label="Remove: event 1"]');
  for (let k = 0; k < 3; ++k) {
    await page.keyboard.press("Enter");
    seen.push(await focused());
  }
  assert.deepEqual(seen, ["Remove: event 1", "Remove: event 1", "history-kind"]);
  assert.equal(await linkOf(page), "");

  // Reverse is a check box; every row's slider starts where the others do.
  await addEvent(page, "Faulting");
  await addEvent(page, "Fold");
  await page.click('input[type=checkbox][aria-label="Reverse of event 1"]');
  assert.equal(await linkOf(page), "fault:0,45,0.2,0.2,1~fold:0,1,0.08,0");
  const starts = await page.$$eval("#history-events input[type=range]", (inputs) => inputs.map((i) => Math.round(i.getBoundingClientRect().left)));
  assert.equal(new Set(starts).size, 1, `sliders start at ${starts}`);
  // The legend's fault has a swatch of its own: a line, not a rock's colour.
  const fault = await page.$$eval("#history-legend li", (items) => items.filter((i) => i.textContent.trim() === "Fault").map((i) => {
    const s = i.querySelector(".swatch");
    return s ? getComputedStyle(s).backgroundImage : null;
  }));
  assert.equal(fault.length, 1);
  assert.match(String(fault[0]), /gradient/);
  assert.deepEqual(page.problems, []);
  await page.close();
}

// --- the panels fit their column --------------------------------------------------------
// Every label and control of the Histories and Exercises panels, with an event of every
// kind, a dealt exercise, its chosen-events controls and its evidence shown, stays inside
// its own box and inside the panel: at the desktop's 190 px column (1024 px) and on a phone.
for (const [width, height] of [[1024, 680], [360, 740]]) {
  const page = await openPage(browser, server.url, { width, height });
  await page.click("#histories-panel > summary");
  for (const label of ["Sedimentation", "Erosion", "Faulting", "Volcano", "Tilt", "Fold"]) await addEvent(page, label);
  await page.click("#history-slice");
  await page.click("#exercises-panel > summary");
  await page.select("#exercise-level", "chosen");
  await page.click("#exercise-new");
  await settle(page);
  await page.click("#exercise-check");
  await settle(page);
  const overflowing = await page.evaluate(() => {
    const out = [];
    for (const id of ["histories-panel", "exercises-panel"]) {
      const panel = document.getElementById(id);
      const inside = panel.getBoundingClientRect();
      for (const e of panel.querySelectorAll("summary, label, button, input, select, li, p, span")) {
        if (e.getClientRects().length === 0) continue;  // not shown
        const r = e.getBoundingClientRect();
        const name = `${e.tagName.toLowerCase()} "${(e.textContent || e.getAttribute("aria-label") || "").trim().slice(0, 40)}"`;
        if (e.scrollWidth > e.clientWidth && e.clientWidth > 0) out.push(`${id}: ${name} ${e.scrollWidth} > ${e.clientWidth}`);
        if (r.left < inside.left - 0.5 || r.right > inside.right + 0.5) out.push(`${id}: ${name} runs out of the panel`);
      }
    }
    return out;
  });
  assert.deepEqual(overflowing, [], `at ${width} px`);
  assert.ok(await page.$eval("#exercise-evidence", (e) => e.children.length > 0), "the evidence is shown and measured");
  assert.deepEqual(page.problems, []);
  await page.close();
}

// --- sediments with colours of their own -------------------------------------------------
// A link may give a sediment its colour (generated exercises do); the legend follows it,
// and a link without colours keeps the order's.
{
  const swatches = (page) => page.$$eval("#history-legend li", (items) => items.filter((i) => i.textContent.includes("ediment"))
    .map((i) => getComputedStyle(i.querySelector(".swatch")).backgroundColor));
  for (const [link, want] of [["sediment:0.9,3~sediment:1.05,0", [3, 0]], ["sediment:0.9~sediment:1.05", [0, 1]]]) {
    const page = await openPage(browser, server.url + "#history=" + link);
    await settle(page);
    const colours = await page.evaluate(() => window.stratoscope.model.historyKinds().sedimentColours
      .map((c) => `rgb(${c.map((v) => Math.round(v * 255)).join(", ")})`));
    assert.deepEqual(await swatches(page), want.map((k) => colours[k]), link);
    assert.equal(await linkOf(page), link);
    assert.deepEqual(page.problems, []);
    await page.close();
  }
}

// --- a saved picture's legend is the history's; without WebGL the panel says it cannot --
// Saves the picture at width x height with its legend, and reads it back as RGBA bytes.
async function savedPicture(page, width, height) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "stratoscope-history-legend-"));
  const client = await page.createCDPSession();
  await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir });
  await page.evaluate((width, height) => {
    document.getElementById("picture-panel").open = true;
    document.getElementById("picture-legend").checked = true;
    document.getElementById("picture-width").value = String(width);
    document.getElementById("picture-height").value = String(height);
  }, width, height);
  await page.click("#save-picture");
  for (let k = 0; k < 100 && fs.readdirSync(dir).length === 0; ++k) await new Promise((r) => setTimeout(r, 100));
  await new Promise((r) => setTimeout(r, 200));
  const [file] = fs.readdirSync(dir);
  const data = execFileSync("convert", [path.join(dir, file), "-depth", "8", "rgba:-"], { maxBuffer: 1 << 28 });
  fs.rmSync(dir, { recursive: true });
  return data;
}
{
  // Two sediments dealt colours 3 and 0 (not the order's) and a fault: the legend beside the
  // block shows each sediment's swatch in its own colour and the fault as a line.
  const page = await openPage(browser, server.url + "#history=sediment:0.9,3~sediment:1.05,0~fault:0,45,0.2,0.2,0&mode=solid");
  await settle(page);
  const [width, height] = [900, 500];
  const data = await savedPicture(page, width, height);
  const colours = await page.evaluate(() => window.stratoscope.model.historyKinds().sedimentColours
    .map((c) => c.map((v) => Math.round(v * 255))));
  // The legend's grey frame: its right edge is the picture's rightmost column holding a
  // long grey run; a column's longest run is the frame's height there.
  const scale = Math.max(0.6, Math.min(width, height) / 700);
  const grey = (i) => Math.abs(data[i] - data[i + 1]) < 4 && Math.abs(data[i + 1] - data[i + 2]) < 4 && data[i] > 50 && data[i] < 160;
  const longestRun = (x) => {
    let run = 0, longest = 0;
    for (let y = 0; y < height; ++y) {
      run = grey(4 * (y * width + x)) ? run + 1 : 0;
      longest = Math.max(longest, run);
    }
    return longest;
  };
  let right = width - 1;
  while (right > 0 && longestRun(right) < 40) --right;
  const legendX = right - Math.round(230 * scale) + 2;
  assert.ok(legendX > 0, "no legend box in the saved picture");
  // Pixels of exactly one colour right of the legend box's left edge.
  const legendPixels = (rgb) => {
    let n = 0;
    for (let y = 0; y < height; ++y) for (let x = legendX; x < width; ++x) {
      const i = 4 * (y * width + x);
      if (data[i] === rgb[0] && data[i + 1] === rgb[1] && data[i + 2] === rgb[2]) ++n;
    }
    return n;
  };
  // A swatch at this size is about 17 x 11 pixels.
  for (const [name, rgb] of [["base rock", [255, 255, 0]], ["sediment 1", colours[3]], ["sediment 2", colours[0]]]) {
    assert.ok(legendPixels(rgb) > 120, `the saved legend has no ${name} swatch (${legendPixels(rgb)} pixels of ${rgb})`);
  }
  // Four rows (base rock, two sediments, the fault), not the recipes' six: the legend's
  // box, framed in grey, is as tall as four rows.
  const longest = longestRun(right);
  const rows = Math.round((longest - 16 * scale) / (22 * scale));
  assert.equal(rows, 4, `the saved legend has ${rows} rows`);
  assert.deepEqual(page.problems, []);
  await page.close();
}
{
  // Without WebGL a history cannot be drawn: a link to one opens the recipes' block, the
  // note and the panel say why, and the panel offers nothing to turn on.
  const plain = await launch(["--disable-webgl", "--disable-3d-apis"]);
  const page = await openPage(plain, server.url + "#history=sediment:0.9~fault:0,45,0.2,0.2,0");
  await settle(page);
  const seen = await page.evaluate(() => ({
    renderer: window.stratoscope.renderer,
    active: window.stratoscope.histories.active,
    message: document.getElementById("history-message").textContent,
    note: document.getElementById("note").textContent,
    enabled: [...document.querySelectorAll("#histories-panel input, #histories-panel select, #histories-panel button")].filter((c) => !c.disabled).map((c) => c.id || c.outerHTML.slice(0, 60)),
  }));
  const why = "Histories need WebGL, and this browser gives the page none: a history cannot be shown here.";
  assert.equal(seen.renderer, "software");
  assert.equal(seen.active, false);
  assert.equal(seen.message, why);
  assert.ok(seen.note.includes(why), seen.note);
  assert.deepEqual(seen.enabled, []);
  assert.deepEqual(page.problems, []);
  await plain.close();
}

await browser.close();
server.close();
console.log("histories: built, changed, reordered and linked; the sides and the slice show the model's rocks");
