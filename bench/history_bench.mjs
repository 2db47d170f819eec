// The Histories panel's redraw figure, in headless Chromium: an eight-event history with
// the slice on, each redraw after a parameter moved (the model's images at 256 x 256 per
// side and slice and the 65 x 65 top surface, made in WebAssembly, uploaded and drawn, a
// one-pixel read waiting for the GPU), against the same images made natively
// (history_redraw_probe), alternating. Prints a table: the page's redraw, the WebAssembly
// evaluation alone, the native one, the ratio, and the native figure per texel and event.
//   node history_bench.mjs SITE_DIR HISTORY_REDRAW_PROBE [--rounds N]
import { execFileSync } from "node:child_process";
import { serve, launch } from "../tests/web/browser.mjs";

const args = process.argv.slice(2);
const [siteDir, probe] = args;
const roundsAt = args.indexOf("--rounds");
const rounds = roundsAt >= 0 ? Number(args[roundsAt + 1]) : 9;
export const EIGHT_EVENTS = "sediment:0.85~fault:20,60,0.1,0.15,0~dike:90,70,0.05,0.08~erosion:0.75,0.1~" +
  "tilt:30,12~sediment:1~fold:0,1.2,0.06,30~fault:200,55,-0.1,0.1,0";
const LIMIT_MS = 16;

const median = (v) => { const s = [...v].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const site = await serve(siteDir);
const browser = await launch();
const page = await browser.newPage();
await page.setViewport({ width: 1024, height: 680, deviceScaleFactor: 1 });
await page.goto(site.url + "#history=" + EIGHT_EVENTS);
await page.waitForFunction(() => window.stratoscope && window.stratoscope.ready && window.stratoscope.histories);
await page.click("#history-slice");

const redraw = [], wasm = [], native = [];
let perTexelEvent = 0;
for (let k = 0; k < rounds + 1; ++k) {
  const [r, w] = await page.evaluate(async () => {
    const s = window.stratoscope;
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const gl = document.getElementById("block").getContext("webgl");
    const pixel = new Uint8Array(4);
    // A slider moved: the throw of the newest fault, back and forth.
    const input = document.querySelector('#history-events > li:nth-child(8) input[type=range][aria-label^="Throw "]');
    const times = [], evaluations = [];
    for (let i = 0; i < 5; ++i) {
      const t0 = performance.now();
      input.value = i % 2 ? "0.1" : "0.12";
      input.dispatchEvent(new Event("input"));
      s.histories.drawNow();
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      times.push(performance.now() - t0);
      const t1 = performance.now();
      s.model.historyDrawing(s.histories.link(), 256, 0, 15, 1, 0.5, 65);
      evaluations.push(performance.now() - t1);
    }
    times.sort((a, b) => a - b);
    evaluations.sort((a, b) => a - b);
    return [times[2], evaluations[2]];
  });
  const [ms, ns] = execFileSync(probe, [EIGHT_EVENTS.replace("fault:200,55,-0.1,0.1,0", "fault:200,55,-0.1,0.12,0"), "256", "5"]).toString().trim().split(" ").map(Number);
  if (k >= 1) { redraw.push(r); wasm.push(w); native.push(ms); perTexelEvent = ns; }
}
await browser.close();
site.close();

const [r, w, n] = [median(redraw), median(wasm), median(native)];
console.log("| figure | ms | limit |");
console.log("|---|---:|---:|");
console.log(`| page redraw after a slider moved (8 events, 256x256 per side and slice, slice on) | ${r.toFixed(2)} | ${LIMIT_MS} |`);
console.log(`| the model's images in WebAssembly alone | ${w.toFixed(2)} | |`);
console.log(`| the same natively | ${n.toFixed(2)} | |`);
console.log(`| ratio WebAssembly / native | ${(w / n).toFixed(2)} | |`);
console.log(`| native per texel and event (ns) | ${perTexelEvent.toFixed(2)} | |`);
