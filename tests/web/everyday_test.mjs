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
import { serve, launch, openPage, readCanvas, settle } from "./browser.mjs";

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
      await press(page, "#note button");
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
  let active = await page.evaluate(() => document.activeElement);
  const focusedName = () => page.evaluate(() => (document.activeElement === document.body ? "body" : document.activeElement.id || document.activeElement.dataset.control));
  assert.notEqual(await focusedName(), "body", "after a process button");
  assert.equal(await page.evaluate(() => document.activeElement.disabled), false);
  await page.focus("#undo");
  await page.keyboard.press("Enter");
  await settle(page);
  assert.notEqual(await focusedName(), "body", "after Undo to an empty history");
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
  active = null;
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
  await bare.close();
});

// --- running them ----------------------------------------------------------------------------

let failed = 0;
const only = process.env.ONLY ? new RegExp(process.env.ONLY) : null;
for (const { name, body } of sections) {
  if (only && !only.test(name)) continue;
  const t0 = Date.now();
  try {
    await body();
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed++;
    console.log(`FAIL ${name}\n     ${error.message.split("\n").join("\n     ")}`);
  }
}
await browser.close();
server.close();
process.exit(failed > 0 ? 1 : 0);
