// The answer check used as a student uses it, in headless Chromium: an order whose block
// looks the same is not marked plain wrong and the mode that tells them apart is named; a
// wrong order gets the evidence for each pair the wrong way round; "Compare with my answer"
// outlines only where the two drawings differ; Randomize is an exercise that hides its
// order and can be checked; no mark or answer outlives what it was about. A sample of the
// look-alike table is measured again and must agree.
//   node fair_answers_test.mjs SITE_DIR LOOKALIKES_FILE
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import { serve, launch, openPage, settle } from "./browser.mjs";
import { measure, testOrders, orderText } from "../../scripts/lib/lookalikes.mjs";

const [siteDir, tableFile] = process.argv.slice(2);
const server = await serve(siteDir);
const browser = await launch();

// The table as committed: "E,F,S,V F,E,S,V same same apart" per look-alike pair.
const listed = fs.readFileSync(tableFile, "utf8").split("\n").filter((l) => l && !l.startsWith("#")).map((line) => {
  const [a, b, ...modes] = line.trim().split(/\s+/);
  return { a, b, apart: modes.map((m) => m === "apart") };
});
const MODES = ["Solid", "Stripes", "Transparent"];
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

// axe-core's findings on the page as it stands, at every level.
async function axeFindings(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => (await window.axe.run()).violations
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).slice(0, 3).join(", ")}`));
}

// --- helpers ---------------------------------------------------------------------------------

const control = (name) => `button[data-control="${name}"]`;
async function press(page, selector) {
  await page.click(selector);
  await settle(page);
}
async function pickTest(page, n) {
  await page.select("#test", String(n));
  await settle(page);
}
async function answer(page, codes) {
  const places = await page.$$("select.answer-place");
  for (let k = 0; k < 4; ++k) await places[k].select(String(codes[k]));
}
async function checked(page, codes) {
  await answer(page, codes);
  await press(page, "#check-answer");
  return panel(page);
}
function panel(page) {
  return page.evaluate(() => ({
    marks: [...document.querySelectorAll("#answer-order .mark")].map((m) => m.textContent),
    summary: document.getElementById("answer-summary").hidden ? "" : document.getElementById("answer-summary").textContent,
    evidence: [...document.querySelectorAll("#answer-evidence li")].map((li) => li.textContent),
    evidenceShown: !document.getElementById("answer-evidence").hidden,
    labels: [...document.querySelectorAll(".time-label")].map((l) => l.textContent),
    compareEnabled: !document.getElementById("compare-answer").disabled,
  }));
}
const codesOf = (text) => text.split(",").map((initial) => "SEFV".indexOf(initial) + 1);

// The two compare drawings, their outline layers and the model's difference mask of the
// drawings, read in the page.
function compareCanvases(page) {
  return page.evaluate(() => {
    const read = (canvas) => {
      const c = document.createElement("canvas");
      [c.width, c.height] = [canvas.width, canvas.height];
      const g = c.getContext("2d");
      g.drawImage(canvas, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    };
    const drawings = [...document.querySelectorAll("canvas.compare-drawing")].map(read);
    const outlines = [...document.querySelectorAll("canvas.compare-outline")].map(read);
    const { width, height } = document.querySelector("canvas.compare-drawing");
    const mask = window.stratoscope.model.differenceMask(drawings[0], drawings[1], width, height);
    let outlined = 0, outsideMask = 0, layersDiffer = 0, drawingsDiffer = 0;
    for (let i = 0; i < width * height; ++i) {
      const on = outlines[0][4 * i + 3] > 0;
      if (on !== outlines[1][4 * i + 3] > 0) layersDiffer += 1;
      if (on) outlined += 1;
      if (on && !mask[i]) outsideMask += 1;
      if (mask[i]) drawingsDiffer += 1;
    }
    return { width, height, outlined, outsideMask, layersDiffer, drawingsDiffer };
  });
}

const sections = [];
const section = (name, body) => sections.push({ name, body });

// --- the sections ----------------------------------------------------------------------------

section("the look-alike table agrees with the drawings of a sample", async (page) => {
  const orders = await testOrders(page);
  // Both orders of the first listed pair, with two orders it lists with nothing: each pair
  // among them must be listed (with the same modes) exactly when it is measured alike.
  const first = listed[0];
  const sample = [first.a, first.b, "S,E,F,V", "V,F,E,S"].map(codesOf);
  for (const order of sample) assert.ok(orders.some((o) => orderText(o) === orderText(order)));
  for (const [i, j, apart] of await measure(page, sample)) {
    const [a, b] = [orderText(sample[i]), orderText(sample[j])];
    const row = listed.find((r) => (r.a === a && r.b === b) || (r.a === b && r.b === a));
    assert.deepEqual(apart, row ? row.apart : [true, true, true], `${a} against ${b}`);
  }
});

section("a look-alike order is not plain wrong: the marks name the mode that tells it apart", async (page) => {
  const orders = await testOrders(page);
  for (const { a, b, apart } of listed) {
    for (const [truth, given] of [[a, b], [b, a]]) {
      await pickTest(page, orders.findIndex((o) => orderText(o) === truth) + 1);
      const p = await checked(page, codesOf(given));
      const telling = MODES.filter((_, m) => apart[m]);
      const differing = codesOf(given).map((code, k) => code !== codesOf(truth)[k]);
      p.marks.forEach((mark, k) => {
        assert.notEqual(mark, "wrong", `${given} for ${truth}: place ${k + 1} is not plain wrong`);
        if (!differing[k]) assert.equal(mark, "right");
        else if (telling.length === 0) assert.equal(mark, "also right");
        else assert.equal(mark, `wrong in ${telling.join(" and ")}`);
      });
      if (telling.length === 0) {
        assert.match(p.summary, /both orders give this block/);
      } else {
        for (const mode of telling) assert.match(p.summary, new RegExp(`${mode} shows? the difference`));
        assert.match(p.summary, /look (through the rock above )?at \w/);
      }
    }
  }
});

section("a plainly wrong order gets the evidence of each pair put the wrong way round", async (page) => {
  // Test 7 is Erosion, Sedimentation, Faulting, Volcano: its cones stand on the sediment,
  // so the line for Erosion before Volcano says so, not that they stand on the worn surface.
  const truth = [2, 1, 3, 4];
  const rules = await page.evaluate((truth) => {
    const out = {};
    for (let i = 0; i < 4; ++i)
      for (let j = i + 1; j < 4; ++j)
        out[`${truth[i]}-${truth[j]}`] = window.stratoscope.model.evidenceRuleFor(...truth, truth[i], truth[j]).sentence;
    return out;
  }, truth);
  const sentence = (earlier, later) => rules[`${earlier}-${later}`];
  assert.match(sentence(2, 4), /cones stand whole on the sediment/);
  // Cases: every pair reversed; one swap; sedimentation put last when it was not (the
  // water says it was not).
  const cases = [
    { given: [4, 3, 1, 2], pairs: [[2, 1], [2, 3], [2, 4], [1, 3], [1, 4], [3, 4]], water: false },
    { given: [2, 1, 4, 3], pairs: [[3, 4]], water: false },
    { given: [2, 3, 4, 1], pairs: [[1, 3], [1, 4]], water: true },
  ];
  await pickTest(page, 7);
  for (const c of cases) {
    const p = await checked(page, c.given);
    assert.equal(p.marks.filter((m) => m === "wrong").length, c.given.filter((code, k) => code !== [2, 1, 3, 4][k]).length);
    const expected = c.pairs.map(([a, b]) => sentence(a, b));
    assert.deepEqual(p.evidence.slice(0, expected.length), expected, `evidence for ${c.given}`);
    assert.equal(p.evidence.length, expected.length + (c.water ? 1 : 0));
    if (c.water) assert.match(p.evidence.at(-1), /No water stands on the sediment/);
    for (const line of p.evidence) assert.match(line, /\((cross-cutting relationships|superposition|original horizontality)[^)]*\)\.$/);
    assert.match(p.summary, c.pairs.length === 1 ? /One pair/ : new RegExp(`${c.pairs.length} pairs`));
  }
  const right = await checked(page, [2, 1, 3, 4]);
  assert.deepEqual(right.marks, ["right", "right", "right", "right"]);
  assert.deepEqual(right.evidence, []);
  assert.equal(right.compareEnabled, false, "nothing to compare with the very order");
  // Test 12 (Erosion, Faulting, Volcano, Sedimentation) answered with Test 15's order: the
  // sediment hides the cones and the fault's face, so each line names the mode that shows it.
  await pickTest(page, 12);
  const hidden = await checked(page, [3, 4, 2, 1]);
  assert.equal(hidden.evidence.length, 2, hidden.evidence.join(" | "));
  for (const line of hidden.evidence) assert.match(line, /^Only Transparent shows it: under the sediment /);
  assert.ok(!hidden.evidence.some((line) => /scarp is sharp|cones stand whole on the worn surface and/.test(line)), hidden.evidence.join(" | "));
});

section("Compare with my answer draws both blocks and outlines only where the drawings differ", async (page) => {
  await pickTest(page, 7);
  let p = await checked(page, [1, 2, 3, 4]);
  assert.ok(p.compareEnabled);
  await press(page, "#compare-answer");
  let c = await compareCanvases(page);
  assert.ok(c.width > 100 && c.height > 100);
  assert.deepEqual(await axeFindings(page), [], "axe-core with the evidence and the comparison shown");
  assert.ok(c.drawingsDiffer > 500 && c.outlined > 100, "the differences are outlined");
  assert.equal(c.outsideMask, 0, "no outline where the drawings do not differ");
  assert.equal(c.layersDiffer, 0, "the same outline on both blocks");
  // Turning one block turns both: the drawings change and the outline still holds.
  await page.focus("canvas.compare-drawing");
  for (let k = 0; k < 10; ++k) await page.keyboard.press("ArrowRight");
  await settle(page);
  const turned = await compareCanvases(page);
  assert.notEqual(turned.outlined, c.outlined);
  assert.equal(turned.outsideMask, 0);
  assert.equal(turned.layersDiffer, 0);
  await press(page, "#compare-close");

  // A look-alike order, from the start-up view: no outline in a mode where the blocks look
  // the same, outlines in the mode that tells them apart.
  await press(page, control("resetView"));
  const orders = await testOrders(page);
  const pair = listed.find((r) => !r.apart[0] && r.apart[2]);
  await pickTest(page, orders.findIndex((o) => orderText(o) === pair.a) + 1);
  await checked(page, codesOf(pair.b));
  await press(page, "#compare-answer");
  c = await compareCanvases(page);
  assert.equal(c.outlined, 0, `${pair.a} and ${pair.b} look the same in Solid`);
  assert.match(await page.$eval("#compare-note", (e) => e.textContent), /look the same/);
  await press(page, 'input[name="mode"][value="2"]');
  c = await compareCanvases(page);
  assert.ok(c.outlined > 0 && c.outsideMask === 0, "Transparent shows the difference, outlined");
  // A changed place ends the comparison with the verdict.
  await (await page.$$("select.answer-place"))[0].select("0");
  await settle(page);
  assert.equal(await page.$eval("#compare", (e) => e.hidden), true);
});

section("on a phone the two blocks stand one above the other", async () => {
  const phone = await openPage(browser, server.url + "#test=7&mode=solid", { width: 390, height: 844 });
  await checked(phone, [1, 2, 3, 4]);
  await press(phone, "#compare-answer");
  const boxes = await phone.$$eval("canvas.compare-drawing", (cs) => cs.map((c) => c.getBoundingClientRect().toJSON()));
  assert.ok(boxes[1].top >= boxes[0].bottom - 1, "the second below the first");
  assert.ok(boxes.every((b) => b.width > 300 && b.height > 150 && b.right <= 390));
  const c = await compareCanvases(phone);
  assert.ok(c.outlined > 0 && c.outsideMask === 0);
  assert.deepEqual(phone.problems, []);
  await phone.close();
});

section("on a small phone the comparison opens in view and takes the focus", async () => {
  const phone = await openPage(browser, server.url + "#test=7&mode=solid", { width: 360, height: 640 });
  await checked(phone, [1, 2, 3, 4]);
  await phone.$eval("#compare-answer", (b) => b.scrollIntoView({ block: "center" }));
  const before = await phone.evaluate(() => window.scrollY);
  await press(phone, "#compare-answer");
  const seen = await phone.evaluate(() => {
    const box = document.getElementById("compare").getBoundingClientRect();
    const first = document.querySelector("canvas.compare-drawing").getBoundingClientRect();
    return { top: box.top, firstBottom: first.bottom, focusInside: document.getElementById("compare").contains(document.activeElement) };
  });
  assert.ok(before > 640, `the answer lies below the first screen (${before})`);
  assert.ok(seen.top >= -1 && seen.top < 640 && seen.firstBottom <= 640 + 1, JSON.stringify(seen));
  assert.ok(seen.focusInside, "the focus moves to the comparison");
  await press(phone, "#compare-close");
  assert.equal(await phone.evaluate(() => document.activeElement.id), "compare-answer", "and back on closing");
  assert.deepEqual(phone.problems, []);
  await phone.close();
});

section("Randomize is an exercise: no names, no order in the address, and it can be checked", async (page) => {
  // Each press draws anew, however quickly they follow (a clock's second used to seed
  // them all alike): a fresh seed every time, and more than one block over eight presses.
  const draws = [];
  for (let k = 0; k < 8; ++k) {
    await press(page, control("randomize"));
    draws.push(await page.evaluate(() => ({ seed: window.stratoscope.model.exerciseSeed(),
                                            order: window.stratoscope.model.askedAnswer().join(",") })));
  }
  assert.equal(new Set(draws.map((d) => d.seed)).size, draws.length, JSON.stringify(draws));
  assert.ok(new Set(draws.map((d) => d.order)).size > 1, JSON.stringify(draws));
  await press(page, control("randomize"));
  const order = await page.evaluate(() => window.stratoscope.model.askedAnswer());
  const words = ["Sedimentation", "Erosion", "Faulting", "Volcano"];
  await new Promise((r) => setTimeout(r, 400));  // the address follows after a moment
  await page.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
  const seen = await page.evaluate(() => ({
    text: document.getElementById("bottom").innerText, caption: document.getElementById("print-caption").textContent,
    href: location.href,
    status: JSON.stringify({ ...window.stratoscope, model: undefined }) }));
  assert.match(seen.href, /#random=\d+&/);
  for (const where of [seen.text, seen.href, seen.status]) {
    assert.doesNotMatch(where, /Time \d: /);
    assert.doesNotMatch(where, new RegExp(order.join(",\\s*")));
    assert.doesNotMatch(where, new RegExp(order.map((c) => words[c - 1]).join("\\W+")));
  }
  assert.doesNotMatch(seen.href, /seq=/);
  assert.doesNotMatch(seen.caption, /Sedimentation|Erosion|Faulting|Volcano/, "the printed caption names no process");
  let p = await panel(page);
  assert.deepEqual(p.labels, ["Time 1", "Time 2", "Time 3", "Time 4"]);
  p = await checked(page, [...order].reverse());
  assert.ok(p.marks.includes("wrong") && p.evidence.length >= 6);
  p = await checked(page, order);
  assert.deepEqual(p.marks, ["right", "right", "right", "right"]);

  // The link opens the same block as the same exercise.
  const block = await page.screenshot({ clip: { x: 0, y: 0, width: 400, height: 300 } });
  const again = await openPage(browser, seen.href);
  assert.ok(block.equals(await again.screenshot({ clip: { x: 0, y: 0, width: 400, height: 300 } })), "the same block");
  assert.deepEqual((await panel(again)).labels, ["Time 1", "Time 2", "Time 3", "Time 4"]);
  assert.deepEqual((await checked(again, order)).marks, ["right", "right", "right", "right"]);
  // Its answer can be shown, as a Test's: the right order beside the student's.
  await press(again, "#show-answer");
  const shownRight = await again.$$eval("#answer-shown tbody tr", (rows) => rows.map((r) => r.cells[2].textContent));
  assert.deepEqual(shownRight, order.map((c) => words[c - 1]));
  assert.deepEqual(again.problems, []);
  await again.close();
  await page.bringToFront();
});

section("no stale mark, no stale answer: both answers side by side, readable", async (page) => {
  await pickTest(page, 7);
  let p = await checked(page, [1, 2, 3, 4]);
  assert.equal(p.marks[0], "wrong");
  await (await page.$$("select.answer-place"))[0].select("2");
  p = await panel(page);
  assert.deepEqual(p.marks, ["", "", "", ""], "a changed place leaves no mark standing");
  assert.equal(p.summary, "");
  assert.equal(p.evidenceShown, false);

  await answer(page, [1, 2, 4, 3]);
  await press(page, "#show-answer");
  const table = () => page.evaluate(() => {
    const t = document.getElementById("answer-shown");
    const panelBox = document.getElementById("answer-panel").getBoundingClientRect();
    return {
      hidden: t.hidden,
      rows: [...t.tBodies[0].rows].map((r) => [...r.cells].map((c) => c.textContent)),
      cut: [...t.querySelectorAll("td, th")].some((c) => c.scrollWidth > c.clientWidth + 1 ||
        c.getBoundingClientRect().right > panelBox.right + 0.5),
      grey: [...t.querySelectorAll("td")].some((c) => getComputedStyle(c).opacity !== "1"),
    };
  });
  let t = await table();
  assert.equal(t.hidden, false);
  assert.deepEqual(t.rows, [["1", "Sedimentation", "Erosion"], ["2", "Erosion", "Sedimentation"],
    ["3", "Volcano", "Faulting"], ["4", "Faulting", "Volcano"]]);
  assert.equal(t.cut, false, "no name is cut off");
  assert.equal(t.grey, false);
  assert.deepEqual(await page.$$eval("select.answer-place", (s) => s.map((x) => x.value)), ["1", "2", "4", "3"],
    "the student's answer is kept");

  // A process pressed beside the answer ends the stepping and takes the answer away.
  await press(page, control("volcano"));
  const gone = () => page.evaluate(() => ({
    shown: !document.getElementById("answer-shown").hidden, steps: !document.getElementById("answer-steps").hidden,
    text: document.getElementById("answer-panel").innerText,
  }));
  let g = await gone();
  assert.deepEqual([g.shown, g.steps], [false, false]);
  assert.doesNotMatch(g.text, /The answer, oldest first|Step \d of 4/);

  // So does another demo.
  await pickTest(page, 7);
  await press(page, "#show-answer");
  await press(page, "#answer-on");
  t = await table();
  assert.equal(t.hidden, false);
  await page.select("#demo", "3");
  await settle(page);
  g = await gone();
  assert.deepEqual([g.shown, g.steps], [false, false]);
});

section("Step on keeps stepping after the answer's next process is pressed by hand", async (page) => {
  // Test 3 is Sedimentation, Erosion, Volcano, Faulting.
  await pickTest(page, 3);
  await press(page, "#show-answer");
  await press(page, control("erosion"));
  const steps = () => page.evaluate(() => ({
    text: document.getElementById("answer-step").textContent, on: !document.getElementById("answer-on").disabled,
    history: window.stratoscope.model.historySequence().join(","),
  }));
  let s = await steps();
  assert.deepEqual(s, { text: "Step 2 of 4", on: true, history: "1,2" });
  await press(page, "#answer-on");
  assert.deepEqual(await steps(), { text: "Step 3 of 4", on: true, history: "1,2,4" });
  await press(page, "#answer-back");
  await press(page, "#answer-on");
  await press(page, "#answer-on");
  s = await steps();
  assert.deepEqual(s, { text: "Step 4 of 4", on: false, history: "1,2,4,3" });
});

// --- running them ----------------------------------------------------------------------------

let failed = 0;
const page = await openPage(browser, server.url);
for (const { name, body } of sections) {
  const t0 = Date.now();
  try {
    await page.bringToFront();
    await press(page, control("startOver"));
    await press(page, control("resetView"));
    await body(page);
    assert.deepEqual(page.problems, []);
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed++;
    console.log(`FAIL ${name}\n     ${error.message.split("\n").join("\n     ")}`);
  }
  page.problems.length = 0;
}
await browser.close();
server.close();
console.log(failed > 0 ? `${failed} of ${sections.length} sections failed` : `all ${sections.length} sections passed`);
process.exit(failed > 0 ? 1 : 0);
