// The browser edition's classroom tools, used as a student and a teacher use them, in
// headless Chromium: an answer to a Test checked and then shown step by step, with no
// answer in the page before; links that bring back what the page showed, and bad links
// that bring the bare block and a note; a saved picture; true proportions measured on the
// canvas; the page on a phone and on a projector; the keyboard alone; an accessibility
// check with axe-core. With --no-webgl, in a Chromium that offers no WebGL, only what
// touches every control and every drawing path: the answer, the saved picture, true
// proportions and the keyboard alone.
//   node classroom_test.mjs SITE_DIR [--no-webgl]
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { serve, launch, openPage, readCanvas, settle, checker } from "./browser.mjs";

const withoutWebgl = process.argv.includes("--no-webgl");
const [siteDir] = process.argv.slice(2).filter((a) => !a.startsWith("--"));
const server = await serve(siteDir);
const browser = await launch(withoutWebgl ? ["--disable-webgl", "--disable-3d-apis"] : []);
const IN_BOTH_MODES = [/^a Test's answer/, /^Save picture/, /^true proportions/, /^the keyboard alone/];
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

// --- helpers ---------------------------------------------------------------------------------

// The canvas's pixels, read in the page: its size and a hash of its RGBA bytes, or with
// `full` the bytes themselves.
async function canvas(page, full = false) {
  return readCanvas(page, (data, width, height, full) => {
    let hash = 2166136261;
    for (let i = 0; i < data.length; ++i) hash = Math.imul(hash ^ data[i], 16777619) >>> 0;
    return { width, height, hash, data: full ? Array.from(data) : null };
  }, full);
}

function hashOf(bytes) {
  let hash = 2166136261;
  for (let i = 0; i < bytes.length; ++i) hash = Math.imul(hash ^ bytes[i], 16777619) >>> 0;
  return hash;
}

const samePicture = (a, b) => a.width === b.width && a.height === b.height && a.hash === b.hash;

// Bounding box of the pixels a test picks (x right, y down).
function box(picture, pick) {
  let x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
  for (let y = 0; y < picture.height; ++y) {
    for (let x = 0; x < picture.width; ++x) {
      const i = 4 * (y * picture.width + x);
      if (pick(picture.data[i], picture.data[i + 1], picture.data[i + 2])) {
        x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
      }
    }
  }
  return { x0, y0, x1, y1, width: x1 - x0 + 1, height: y1 - y0 + 1 };
}
const yellow = (r, g, b) => r > 150 && g > 150 && b < 60;

async function press(page, selector) {
  await page.click(selector);
  await settle(page);
}
const button = (name) => `button[data-control="${name}"]`;
async function choose(page, selector, value) {
  await page.select(selector, value);
  await settle(page);
}
async function marks(page) {
  return page.$$eval("#answer-order .mark", (m) => m.map((x) => x.textContent));
}
async function address(page) {
  await page.waitForFunction(() => window.stratoscope.address === location.hash);
  await new Promise((r) => setTimeout(r, 200));
  await page.waitForFunction(() => window.stratoscope.address === location.hash);
  return page.evaluate(() => location.href);
}
// The start-up state: Start Over and Reset View as on the desktop, and the classroom's
// own switch off.
async function startOver(page) {
  await page.bringToFront();
  if (await page.$eval("#true-proportions", (e) => e.checked)) {
    await page.$eval("#picture-panel", (d) => { d.open = true; });
    await page.click("#true-proportions");
  }
  await press(page, button("startOver"));
  await press(page, button("resetView"));
  await settle(page);
}

const sections = [];
const section = (name, body) => sections.push({ name, body });

// --- the sections ----------------------------------------------------------------------------

section("a Test's answer: wrong, then right, then shown step by step; none in the page before", async (page) => {
  await choose(page, "#test", "7");  // Erosion, Sedimentation, Faulting, Volcano
  const before = await page.evaluate(() => ({
    text: document.body.innerText, html: document.documentElement.outerHTML, href: location.href,
    status: JSON.stringify({ ...window.stratoscope, model: undefined }),
  }));
  for (const where of [before.text, before.html, before.href, before.status]) {
    assert.doesNotMatch(where, /Time \d: /, "no time step names a process");
    assert.doesNotMatch(where, /2,\s*1,\s*3,\s*4/, "the codes are nowhere");
    assert.doesNotMatch(where, /Erosion\W+Sedimentation\W+Faulting\W+Volcano/, "the names are nowhere in order");
  }
  assert.match(await address(page), /#test=7&/);
  assert.deepEqual(await marks(page), ["", "", "", ""]);

  const places = await page.$$("select.answer-place");
  const order = async (codes) => { for (let k = 0; k < 4; ++k) await places[k].select(String(codes[k])); };
  await order([1, 2, 3, 4]);
  await press(page, "#check-answer");
  assert.deepEqual(await marks(page), ["wrong", "wrong", "right", "right"]);
  await order([2, 1, 3, 4]);
  await press(page, "#check-answer");
  assert.deepEqual(await marks(page), ["right", "right", "right", "right"]);

  const test = await canvas(page);
  await press(page, "#show-answer");
  const step = () => page.$eval("#answer-step", (e) => e.textContent);
  const labels = () => page.$$eval(".time-label", (l) => l.filter((x) => !x.classList.contains("hidden")).map((x) => x.textContent));
  assert.equal(await step(), "Step 1 of 4");
  assert.deepEqual(await labels(), ["Time 1: Erosion"]);
  for (const k of [2, 3, 4]) await press(page, "#answer-on");
  assert.equal(await step(), "Step 4 of 4");
  assert.deepEqual(await labels(), ["Time 1: Erosion", "Time 2: Sedimentation", "Time 3: Faulting", "Time 4: Volcano"]);
  assert.ok(samePicture(await canvas(page), test), "the last step is the test's block");
  await press(page, "#answer-back");
  assert.equal(await step(), "Step 3 of 4");
  assert.deepEqual((await page.evaluate(() => window.stratoscope.scene)), [2, 1, 3, 0]);
});

section("links bring back what the page showed", async (page) => {
  const states = [
    async () => { for (const name of ["sedimentation", "faulting", "volcano"]) await press(page, button(name)); await press(page, 'input[name="mode"][value="1"]'); },
    async () => { await choose(page, "#test", "12"); await press(page, 'input[name="mode"][value="2"]'); },
    async () => {
      await press(page, button("erosion"));
      await page.focus("#block");
      for (const key of ["ArrowRight", "ArrowRight", "ArrowUp", "ArrowUp", "ArrowUp"]) await page.keyboard.press(key);
      await page.focus("#light-pad");
      await page.keyboard.press("ArrowLeft");
      await page.keyboard.press("ArrowDown");
    },
    async () => {
      await press(page, button("faulting"));
      await page.$eval("#picture-panel", (d) => { d.open = true; });
      await press(page, "#face-front");
      await press(page, "#true-proportions");
      await press(page, "#draw-cube");
    },
  ];
  for (const reach of states) {
    await startOver(page);
    await reach();
    await settle(page);
    const url = await address(page);
    const shown = await canvas(page);
    const other = await openPage(browser, url);
    try {
      await settle(other);
      assert.ok(samePicture(await canvas(other), shown), `the same picture from ${url}`);
      assert.equal(await address(other), url, "and the same address");
      assert.deepEqual(other.problems, []);
      assert.equal(await other.$eval("#note", (n) => n.hidden), true);
    } finally {
      await other.close();
    }
    await page.bringToFront();
  }
});

section("bad and hand-edited links show the bare block and a note", async () => {
  const fresh = await openPage(browser, server.url);
  await settle(fresh);
  const bare = await canvas(fresh);
  await fresh.close();
  const links = ["#seq=5", "#seq=1,1", "#seq=1,2,3,4,1", "#test=0", "#test=25", "#test=99999999999999999999",
    "#mode=plaid", "#zoom=3", "#zoom=-33", "#zoom=1e9", "#view=1,2,3", "#view=" + "2,".repeat(15) + "2",
    "#light=NaN,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1", "#seq=1&test=3", "#seq=1&seq=2", "#%E0%A4%A", "#hello",
    "#" + "x".repeat(5000), "#true=2", "#cube=no", "#view=-1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1",
    "#random=x", "#random=4294967296", "#random=-1", "#random=5&test=3", "#random=5&seq=1"];
  for (const hash of links) {
    const other = await openPage(browser, server.url + hash);
    try {
      await settle(other);
      const note = await other.$eval("#note", (n) => (n.hidden ? "" : n.textContent));
      assert.match(note, /could not be read/, `a note for ${hash.slice(0, 40)}`);
      assert.ok(samePicture(await canvas(other), bare), `the bare block for ${hash.slice(0, 40)}`);
      assert.deepEqual(other.problems, [], hash.slice(0, 40));
    } finally {
      await other.close();
    }
  }
});

section("Save picture writes a PNG of the asked size with the canvas's block, centred", async (page) => {
  for (const name of ["sedimentation", "faulting"]) await press(page, button(name));
  await press(page, 'input[name="mode"][value="1"]');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "stratoscope-picture-"));
  const client = await page.createCDPSession();
  await client.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir });
  const saved = async (width, height, legend) => {
    await page.evaluate(() => document.getElementById("picture-panel").open = true);
    await page.$eval("#picture-width", (e, v) => { e.value = v; }, String(width));
    await page.$eval("#picture-height", (e, v) => { e.value = v; }, String(height));
    await page.$eval("#picture-legend", (e, v) => { e.checked = v; }, legend);
    for (const f of fs.readdirSync(dir)) fs.rmSync(path.join(dir, f));
    await page.click("#save-picture");
    const file = path.join(dir, "stratoscope-sedimentation-faulting-stripes.png");
    for (let k = 0; k < 100 && !fs.existsSync(file); ++k) await new Promise((r) => setTimeout(r, 100));
    const size = execFileSync("identify", ["-format", "%w %h", file]).toString().split(" ").map(Number);
    const data = execFileSync("convert", [file, "-depth", "8", "rgba:-"], { maxBuffer: 1 << 28 });
    return { width: size[0], height: size[1], hash: hashOf(data), data };
  };
  const shown = await canvas(page, true);
  const plain = await saved(shown.width, shown.height, false);
  // Without the legend: the canvas's block, pixel for pixel, moved by whole pixels to the
  // middle of the picture.
  const drawn = (r, g, b) => r < 255 || g < 255 || b < 255;
  const [a, b] = [box(shown, drawn), box(plain, drawn)];
  assert.deepEqual([b.width, b.height], [a.width, a.height], "the block as large as on the canvas");
  assert.ok(Math.abs(b.x0 - (plain.width - 1 - b.x1)) <= 1 && Math.abs(b.y0 - (plain.height - 1 - b.y1)) <= 1,
    `the block centred: ${JSON.stringify(b)}`);
  let differing = 0;
  for (let y = a.y0; y <= a.y1; ++y) {
    for (let x = a.x0; x <= a.x1; ++x) {
      const i = 4 * (y * shown.width + x), j = 4 * ((y - a.y0 + b.y0) * plain.width + (x - a.x0 + b.x0));
      if (shown.data[i] !== plain.data[j] || shown.data[i + 1] !== plain.data[j + 1] || shown.data[i + 2] !== plain.data[j + 2]) differing++;
    }
  }
  assert.equal(differing, 0, "the canvas's pixels");
  const big = await saved(640, 1000, true);
  assert.deepEqual([big.width, big.height], [640, 1000]);
  const withoutLegend = await saved(640, 1000, false);
  assert.ok(!samePicture(big, withoutLegend), "the legend is in the picture");
  await client.detach();
  fs.rmSync(dir, { recursive: true });
});

// --- sections with a page of their own size ------------------------------------------------

async function trueProportions() {
  for (const [width, height] of [[1500, 640], [900, 900], [700, 1100]]) {
    const page = await openPage(browser, server.url + "#seq=3&mode=solid&true=1", { width, height });
    await page.$eval("#picture-panel", (d) => { d.open = true; });
    await press(page, "#face-front");
    const picture = await canvas(page, true);
    // The front face of the faulted block: yellow, 1 wide, 0.75 high (the footwall's top).
    const block = box(picture, yellow);
    const ratio = (block.height - 1) / (block.width - 1);
    assert.ok(Math.abs(ratio - 0.75) < 0.01, `${width}x${height}: height / width ${ratio.toFixed(4)}`);
    // Above the hanging wall's top (0.45) the footwall ends at the fault, x + y = 1.2.
    const edge = (y) => {
      let last = -1;
      for (let x = 0; x < picture.width; ++x) {
        const i = 4 * (y * picture.width + x);
        if (yellow(picture.data[i], picture.data[i + 1], picture.data[i + 2])) last = x;
      }
      return last;
    };
    const unit = block.width - 1;
    const yA = Math.round(block.y0 + 0.05 * unit), yB = Math.round(block.y0 + 0.25 * unit);  // heights 0.70, 0.50
    const angle = (Math.atan2(edge(yA) - edge(yB), yB - yA) * 180) / Math.PI;
    assert.ok(Math.abs(Math.abs(angle) - 45) < 1.5, `${width}x${height}: the fault rises at ${angle.toFixed(2)} degrees`);
    if (width > height) {
      await press(page, "#true-proportions");
      const squashed = box(await canvas(page, true), yellow);
      assert.ok((squashed.height - 1) / (squashed.width - 1) < 0.7, "the desktop's look squashes a wide window");
    }
    assert.deepEqual(page.problems, []);
    await page.close();
  }
}

async function everyControlOnScreen() {
  for (const [width, height] of [[360, 640], [1920, 1080]]) {
    const page = await openPage(browser, server.url, { width, height });
    await page.$$eval("details", (d) => d.forEach((x) => { x.open = true; }));
    // Every control that is shown (the answer's step buttons show only with the answer).
    const controls = await page.$$eval("button, select, input, summary, canvas", (all) => all
      .filter((e) => e.getClientRects().length > 0)
      .map((e, k) => {
        e.dataset.probe = String(k);
        return k;
      }));
    for (const k of controls) {
      const handle = await page.$(`[data-probe="${k}"]`);
      await handle.evaluate((e) => e.scrollIntoView({ block: "center", inline: "center" }));
      const seen = await handle.evaluate((e) => {
        const r = e.getBoundingClientRect();
        const at = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
        return { label: e.id || e.textContent.trim().slice(0, 20) || e.tagName, width: r.width, height: r.height, left: r.left,
          right: r.right, reachable: at === e || e.contains(at) || (at && at.closest("label") === e.closest("label") && !!e.closest("label")) };
      });
      assert.ok(seen.width >= 12 && seen.height >= 12, `${width}x${height}: ${seen.label} is big enough to use`);
      assert.ok(seen.left >= 0 && seen.right <= width + 0.5, `${width}x${height}: ${seen.label} is inside the screen`);
      assert.ok(seen.reachable, `${width}x${height}: ${seen.label} is not covered`);
    }
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `${width}x${height}: no sideways scrolling`);
    // And a control is used there: a process by a tap or a click.
    await page.click(button("sedimentation"));
    await settle(page);
    assert.deepEqual(await page.evaluate(() => window.stratoscope.scene), [1, 0, 0, 0]);
    assert.deepEqual(page.problems, []);
    await page.close();
  }
}

async function keyboardAlone() {
  const page = await openPage(browser, server.url);
  await page.$$eval("details", (d) => d.forEach((x) => { x.open = true; }));
  const wanted = await page.$$eval("button, select, input, summary, canvas",
    (all) => all.filter((e) => !e.disabled && e.getClientRects().length > 0).map((e) => e.id || e.dataset.id || e.name + ":" + e.value || e.textContent.trim()));
  const reached = new Set();
  for (let k = 0; k < 120; ++k) {
    await page.keyboard.press("Tab");
    const name = await page.evaluate(() => {
      const e = document.activeElement;
      return e.id || e.dataset.id || e.name + ":" + e.value || e.textContent.trim();
    });
    reached.add(name);
  }
  const missing = wanted.filter((w) => !reached.has(w) && !w.startsWith("mode:"));
  assert.deepEqual(missing, [], "every control takes the focus by Tab");
  assert.ok(reached.has("mode:0"), "the display modes too");

  await page.focus(button("sedimentation"));
  await page.keyboard.press("Enter");
  await page.focus(button("faulting"));
  await page.keyboard.press("Space");
  await settle(page);
  assert.deepEqual(await page.evaluate(() => window.stratoscope.scene), [1, 3, 0, 0], "buttons by Enter and Space");
  await page.focus("#demo");
  await page.keyboard.press("ArrowDown");
  await settle(page);
  assert.deepEqual(await page.evaluate(() => window.stratoscope.scene), [4, 3, 1, 2], "Demo A by the arrow key");
  const before = await page.evaluate(() => window.stratoscope.view());
  await page.focus("#view-pad");
  await page.keyboard.press("ArrowRight");
  await page.focus("#block");
  await page.keyboard.press("ArrowUp");
  const after = await page.evaluate(() => window.stratoscope.view());
  assert.notDeepEqual(after.viewRotation, before.viewRotation, "the View pad by the arrow keys");
  assert.notDeepEqual(after.bounds, before.bounds, "the zoom by the arrow keys");
  assert.deepEqual(page.problems, []);
  await page.close();
}

async function accessibility() {
  for (const hash of ["", "#test=3&mode=stripes"]) {
    const page = await openPage(browser, server.url + hash);
    await page.$$eval("details", (d) => d.forEach((x) => { x.open = true; }));
    await page.evaluate(axeSource);
    // Every rule axe-core has, experimental ones too, and violations of any impact.
    const violations = await page.evaluate(async () => {
      const tags = [...new Set(window.axe.getRules().flatMap((r) => r.tags))];
      return (await window.axe.run(document, { runOnly: { type: "tag", values: tags } })).violations
        .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).slice(0, 3).join(", ")}`);
    });
    assert.deepEqual(violations, [], `axe-core on ${hash || "the start"}`);
    await page.close();
  }
}

// --- running them ----------------------------------------------------------------------------

const check = checker({ timed: true });
let run = 0;
const report = async (name, body) => {
  if (withoutWebgl && !IN_BOTH_MODES.some((r) => r.test(name))) return;
  run++;
  await check(name, body);
};

const page = await openPage(browser, server.url);
for (const { name, body } of sections) {
  await report(name, async () => {
    await startOver(page);
    await body(page);
    assert.deepEqual(page.problems, []);
  });
  page.problems.length = 0;
}
await report("true proportions: a unit of height is a unit of width, the fault rises at 45 degrees", trueProportions);
await report("on a phone and on a projector every control is on the screen and usable", everyControlOnScreen);
await report("the keyboard alone reaches and uses every control", keyboardAlone);
await report("axe-core finds no accessibility violation of any impact", accessibility);

await browser.close();
server.close();
const total = run;
const failed = check.failed();
console.log(failed > 0 ? `${failed} of ${total} sections failed` : `all ${total} sections passed`);
process.exit(failed > 0 ? 1 : 0);
