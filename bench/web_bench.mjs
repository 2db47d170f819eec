// The browser edition's figures, each a ratio of two medians taken side by side in one
// run of headless Chromium:
// - frame: the page drawing the heaviest scene, against a bare WebGL page drawing the same
//   triangles from one buffer with one call;
// - rebuild: the heaviest sequence rebuilt in WebAssembly in the page, against the same
//   build natively (model_rebuild_probe), alternating;
// - first picture: opening the page until its first frame of the block, against opening
//   the bare page until its first frame of the same triangles, alternating.
// - click: a script of a user's clicks (every order of the four processes, each after
//   Start Over and followed by undo, undo, redo), each timed from the click to its next
//   frame drawn (the GPU finished), in the page and on the desktop (click_probe: the
//   program's callback to its main window's finished frame). Both meet the caches as the
//   click before left them; the idle wait for the page's next animation frame is left out.
//   node web_bench.mjs SITE_DIR MODEL_REBUILD_PROBE CLICK_PROBE [--rounds N]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve, launch } from "../tests/web/browser.mjs";
import { everySequence } from "../tests/web/software_pictures.mjs";

const args = process.argv.slice(2);
const siteDir = path.resolve(args[0]);
const probe = args[1];
const clickProbe = args[2];
const roundsAt = args.indexOf("--rounds");
const rounds = roundsAt >= 0 ? Number(args[roundsAt + 1]) : 15;
const here = path.dirname(fileURLToPath(import.meta.url));

const { default: createStratoscopeModel } = await import(path.join(siteDir, "stratoscope_model.mjs"));
const model = await createStratoscopeModel({ wasmBinary: fs.readFileSync(path.join(siteDir, "stratoscope_model.wasm")) });
model.setUp();

// Triangles drawn: the rock's, the water's and the cones' (as the page draws them).
const triangles = (seq) => {
  const p = model.drawPassesFor(...seq).passes;
  return (p.rock.length + p.overlay.length + p.cones.length) / (12 * 3);
};
const heaviest = everySequence().reduce((best, seq) => (triangles(seq) > triangles(best) ? seq : best));

// The bare page's triangles: the page's own vertex data of the scene, cube lines left out.
function bareScene(sequence) {
  const v = model.drawPassesFor(...sequence).passes;
  const all = new Float32Array(v.rock.length + v.overlay.length + v.cones.length);
  all.set(v.rock, 0);
  all.set(v.overlay, v.rock.length);
  all.set(v.cones, v.rock.length + v.overlay.length);
  return all;
}
const bareDir = fs.mkdtempSync(path.join(os.tmpdir(), "stratoscope-bare-"));
for (const f of ["bare.html", "bare.js"]) fs.copyFileSync(path.join(here, "web", f), path.join(bareDir, f));
fs.writeFileSync(path.join(bareDir, "heaviest.bin"), bareScene(heaviest));
fs.writeFileSync(path.join(bareDir, "first.bin"), bareScene([0, 0, 0, 0]));
const writeTransform = (t) => fs.writeFileSync(path.join(bareDir, "transform.json"), JSON.stringify(t));

const median = (v) => { const s = [...v].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const site = await serve(siteDir);
const bare = await serve(bareDir);
const browser = await launch();

async function open(url, flag, size) {
  const page = await browser.newPage();
  await page.setViewport({ ...size, deviceScaleFactor: 1 });
  await page.goto(url);
  await page.waitForFunction((flag) => window[flag] && window[flag].ready && window[flag].frames > 0, {}, flag);
  return page;
}

// Frames drawn and waited for (a one-pixel read waits for the GPU), in milliseconds: the
// median of a batch, taken once the tab has settled in front.
async function timedFrames(page, flag) {
  await page.bringToFront();
  return page.evaluate(async (flag) => {
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    const gl = document.getElementById("block").getContext("webgl");
    const pixel = new Uint8Array(4);
    const times = [];
    for (let k = 0; k < 7; ++k) {
      const t0 = performance.now();
      window[flag].drawNow();
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      times.push(performance.now() - t0);
    }
    times.sort((a, b) => a - b);
    return times[3];
  }, flag);
}

const rows = [];
let canvasSize = null;  // the page's drawing area, which the bare page is given

// Frame.
{
  const page = await open(site.url, "stratoscope", { width: 1024, height: 680 });
  const size = await page.$eval("#block", (c) => ({ width: c.width, height: c.height }));
  canvasSize = size;
  await page.evaluate((s) => window.stratoscope.show(s), heaviest);
  writeTransform(await page.evaluate(() => { window.stratoscope.drawNow(); return window.stratoscope.transform(); }));
  const base = await open(bare.url + "bare.html?scene=heaviest.bin", "bare", size);
  const a = [], b = [];
  for (let k = 0; k < rounds + 1; ++k) {
    // Each measured as the tab in front, as a user's page would be.
    const x = await timedFrames(page, "stratoscope");
    const y = await timedFrames(base, "bare");
    if (k >= 1) { a.push(x); b.push(y); }
  }
  const tri = triangles(heaviest);
  rows.push([`frame, heaviest scene (${heaviest.join(",")}: ${tri} triangles with the cones), ${size.width}x${size.height}`, median(a), median(b), "bare WebGL page, one buffer, one call", 1.2]);

  // Rebuild: the same sequence in the page's WebAssembly and natively, alternating, each
  // the time of a batch of builds over their number: the page's clock counts in steps of
  // 0.1 ms, about half a build.
  const count = 40;
  const wasm = [], native = [];
  for (let k = 0; k < 7; ++k) {
    wasm.push(await page.evaluate((s, n) => {
      const m = window.stratoscope.model;
      m.rebuild(...s);
      const t0 = performance.now();
      for (let i = 0; i < n; ++i) m.rebuild(...s);
      return (performance.now() - t0) / n;
    }, heaviest, count));
    native.push(Number(execFileSync(probe, [heaviest.join(","), String(count)]).toString()) * 1000);
  }
  const handOver = await page.evaluate((s, n) => {
    const m = window.stratoscope.model;
    const t = [];
    for (let i = 0; i < n; ++i) { const t0 = performance.now(); m.drawPassesFor(...s); t.push(performance.now() - t0); }
    t.sort((x, y) => x - y);
    return t[t.length >> 1];
  }, heaviest, count);
  rows.push([`rebuild of ${heaviest.join(",")} in WebAssembly (with its draw arrays made and handed to JavaScript: ${handOver.toFixed(2)} ms)`, median(wasm), median(native), "the same build, native", 1.5]);
  await page.close();
  await base.close();
}

// Click: the same script on both sides, side by side in one run.
{
  const orders = [];
  const permute = (prefix, rest) => {
    if (rest.length === 0) orders.push(prefix);
    rest.forEach((p, k) => permute([...prefix, p], [...rest.slice(0, k), ...rest.slice(k + 1)]));
  };
  permute([], model.vocabulary().processes.map((p) => p.control));
  const script = orders.flatMap((order) => ["startOver", ...order, "undo", "undo", "redo"]);
  const controls = model.vocabulary().controls;
  const page = await open(site.url, "stratoscope", { width: 1024, height: 680 });
  await page.bringToFront();
  const pageClicks = await page.evaluate(async (script) => {
    const s = window.stratoscope;
    const gl = document.getElementById("block").getContext("webgl");
    const pixel = new Uint8Array(4);
    const nextFrame = () => new Promise((r) => requestAnimationFrame(r));
    const times = [];
    for (const name of script) {
      await nextFrame();
      await nextFrame();
      const frames = s.frames;
      const t0 = performance.now();
      document.querySelector(`button[data-control="${name}"]`).click();
      const t1 = performance.now();
      await nextFrame();  // after the page's own frame of this animation frame
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      const t2 = performance.now();
      if (s.frames !== frames + 1) throw new Error(`${name} drew ${s.frames - frames} frames`);
      times.push([t1 - t0, t2 - s.lastFrameStartedAt]);
    }
    return times;
  }, script);
  await page.close();
  const handlers = pageClicks.map(([h]) => h), frames = pageClicks.map(([, f]) => f);
  const desktopClicks = execFileSync(clickProbe, script.map((name) => String(controls[name])))
    .toString().trim().split("\n").map((line) => Number(line) * 1000);
  rows.push([`click to its next frame, median of ${script.length} clicks (Start Over, the four processes, undo, undo, redo in every order; ` +
    `in the page the click's handler ${median(handlers).toFixed(2)} ms, its frame ${median(frames).toFixed(2)} ms)`,
    median(pageClicks.map(([h, f]) => h + f)), median(desktopClicks), "the desktop program's click to its finished frame", 8]);
}

// First picture: a fresh tab each time, the page and the bare page in turn.
{
  const a = [], b = [];
  for (let k = 0; k < Math.max(5, Math.min(rounds, 9)); ++k) {
    const p = await open(site.url, "stratoscope", { width: 1024, height: 680 });
    a.push(await p.evaluate(() => window.stratoscope.firstFrameAt));
    await p.close();
    const q = await open(bare.url + "bare.html?scene=first.bin", "bare", canvasSize);
    b.push(await q.evaluate(() => window.bare.firstFrameAt));
    await q.close();
  }
  rows.push(["first picture of the block after opening", median(a), median(b), "bare WebGL page's first frame", 2]);
}

await browser.close();
site.close();
bare.close();
fs.rmSync(bareDir, { recursive: true });

console.log("| figure | browser edition (ms) | baseline (ms) | baseline | ratio | limit |");
console.log("|---|---:|---:|---|---:|---:|");
for (const [what, subject, baseline, against, limit] of rows) {
  console.log(`| ${what} | ${subject.toFixed(3)} | ${baseline.toFixed(3)} | ${against} | ${(subject / baseline).toFixed(2)} | ${limit} |`);
}
