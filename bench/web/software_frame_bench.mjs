// The browser edition drawing without WebGL, in headless Chromium, in one run:
// - frame: the heaviest scene (V,S) drawn by the software renderer at 1024x680 in a
//   Chromium started without WebGL, against the WebGL renderer's frame of the same scene
//   at the same size in a Chromium with WebGL; medians of batches, taken in turn;
// - match: the share of pixels of the software picture within 3 levels per channel of the
//   WebGL picture (and the share equal to the level), over all 65 scenes in all 3 modes.
//   node software_frame_bench.mjs SITE_DIR [--rounds N]
import path from "node:path";
import { serve, launch, openPage } from "../../tests/web/browser.mjs";
import { everySequence, compareRenderers, installPictureHash, summary, MODES } from "../../tests/web/software_pictures.mjs";

const args = process.argv.slice(2);
const siteDir = path.resolve(args[0]);
const roundsAt = args.indexOf("--rounds");
const rounds = roundsAt >= 0 ? Number(args[roundsAt + 1]) : 15;
const WIDTH = 1024, HEIGHT = 680;
const HEAVIEST = [4, 1, 0, 0];  // Volcano, Sedimentation: the most triangles of the 65
const LIMIT_MS = 50;

const median = (v) => { const s = [...v].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
const site = await serve(siteDir);
const withWebgl = await launch();
const withoutWebgl = await launch(["--disable-webgl", "--disable-3d-apis"]);

// A page with the heaviest scene and an offscreen canvas of WIDTH x HEIGHT drawn by the
// page's own renderer of that browser; window.timedFrames() then gives the median of a
// batch of frames, each waited for (a one-pixel read).
async function framePage(browser) {
  const page = await openPage(browser, site.url, { width: WIDTH, height: HEIGHT });
  await page.evaluate(async (sequence, width, height) => {
    const s = window.stratoscope;
    const { Renderer } = await import("./renderer.js");
    const { SoftwareRenderer } = await import("./software_renderer.js");
    s.show(sequence);
    const target = document.createElement("canvas");
    target.width = width;
    target.height = height;
    const software = s.renderer === "software";
    const r = software ? new SoftwareRenderer(target, s.model) : new Renderer(target);
    r.setStripeImages(s.model.stripeImages());
    r.setScene(s.model.drawPassesFor(...sequence));
    const view = { ...s.snapshot(), aspect: Math.fround(width / height) };
    const wait = software
      ? () => target.getContext("2d").getImageData(0, 0, 1, 1)
      : (() => { const gl = target.getContext("webgl"); const p = new Uint8Array(4); return () => gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, p); })();
    window.timedFrames = () => {
      const times = [];
      for (let k = 0; k < 7; ++k) {
        const t0 = performance.now();
        r.draw(view);
        wait();
        times.push(performance.now() - t0);
      }
      times.sort((a, b) => a - b);
      return times[3];
    };
    window.timedFrames();
  }, HEAVIEST, WIDTH, HEIGHT);
  return page;
}

const soft = await framePage(withoutWebgl);
const heaviest = await soft.evaluate((sequences) => {
  const m = window.stratoscope.model;
  const count = (q) => { const s = m.sceneFor(...q); return s.block.materials.length + s.shifted.materials.length + s.overlay.materials.length; };
  return sequences.reduce((best, q) => (count(q) > count(best) ? q : best));
}, everySequence());
if (heaviest.join() !== HEAVIEST.join()) throw new Error(`the heaviest scene is ${heaviest}, not ${HEAVIEST}`);
const gl = await framePage(withWebgl);
const rendererOf = (p) => p.evaluate(() => window.stratoscope.renderer);
if ((await rendererOf(soft)) !== "software" || (await rendererOf(gl)) !== "webgl") throw new Error("the renderers are not the ones measured");
const a = [], b = [];
for (let k = 0; k < rounds; ++k) {
  await soft.bringToFront();
  a.push(await soft.evaluate(() => window.timedFrames()));
  await gl.bringToFront();
  b.push(await gl.evaluate(() => window.timedFrames()));
}

const matchPage = await openPage(withWebgl, site.url);
await installPictureHash(matchPage);
const close = summary(await compareRenderers(matchPage, everySequence(), 3));
const exact = summary(await compareRenderers(matchPage, everySequence(), 0));

await withWebgl.close();
await withoutWebgl.close();
site.close();

const softMs = median(a), glMs = median(b);
console.log("| figure | software renderer | WebGL renderer | ratio | limit |");
console.log("|---|---:|---:|---:|---:|");
console.log(`| frame of ${HEAVIEST.join(",")} at ${WIDTH}x${HEIGHT} (ms) | ${softMs.toFixed(2)} | ${glMs.toFixed(2)} | ${(softMs / glMs).toFixed(2)} | ${LIMIT_MS} ms |`);
console.log();
console.log(`Match over ${close.pictures} pictures (65 scenes x ${MODES.join(", ")}), the page's canvas in a 1024x680 window:`);
console.log(`- within 3 levels per channel: ${(close.share * 100).toFixed(3)}% of the pixels; worst picture ${close.worst.sequence.join(",")} ${MODES[close.worst.mode]} ${((close.worst.within / close.worst.total) * 100).toFixed(3)}%`);
console.log(`- the same to the level: ${(exact.share * 100).toFixed(3)}% of the pixels`);
if (softMs > LIMIT_MS) {
  console.log(`the software frame takes ${softMs.toFixed(1)} ms, more than ${LIMIT_MS} ms`);
  process.exit(1);
}
