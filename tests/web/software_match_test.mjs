// Drawing without WebGL: every scene in every mode, in headless Chromium.
// - In a browser with WebGL, the software renderer's picture against the WebGL renderer's:
//   nearly every pixel within a few levels, in every picture.
// - In a browser started without WebGL (--disable-webgl --disable-3d-apis), the page
//   takes the software renderer by itself, says so once, and draws exactly those pictures.
//   node software_match_test.mjs SITE_DIR
import assert from "node:assert/strict";
import { serve, launch, openPage, checker } from "./browser.mjs";
import { everySequence, compareRenderers, installPictureHash, pageHashes, summary, MODES } from "./software_pictures.mjs";

const TOLERANCE = 3;         // levels per channel
const LEAST_SHARE = 0.9995;  // of all pixels
const LEAST_PICTURE = 0.999; // of each picture's pixels

const [siteDir] = process.argv.slice(2);
const server = await serve(siteDir);
const sequences = everySequence();
assert.equal(sequences.length, 65);
const check = checker();

let results = null;
const withWebgl = await launch();
await check("the software picture matches the WebGL picture in every scene and mode", async () => {
  const page = await openPage(withWebgl, server.url);
  assert.equal(await page.evaluate(() => window.stratoscope.renderer), "webgl");
  await installPictureHash(page);
  results = await compareRenderers(page, sequences, TOLERANCE);
  const { share, worst, pictures } = summary(results);
  console.log(`     ${(share * 100).toFixed(3)}% of the pixels of ${pictures} pictures within ${TOLERANCE} levels;` +
    ` worst ${worst.sequence.join(",")} ${MODES[worst.mode]}: ${((worst.within / worst.total) * 100).toFixed(3)}%`);
  assert.ok(share >= LEAST_SHARE, `share ${share}`);
  for (const r of results) {
    assert.ok(r.within / r.total >= LEAST_PICTURE, `${r.sequence.join(",")} ${MODES[r.mode]}: ${r.within / r.total}`);
  }
  assert.deepEqual(page.problems, []);
});
await withWebgl.close();

const withoutWebgl = await launch(["--disable-webgl", "--disable-3d-apis"]);
await check("without WebGL the page draws every scene in every mode as measured", async () => {
  const page = await openPage(withoutWebgl, server.url);
  const state = await page.evaluate(() => ({
    renderer: window.stratoscope.renderer,
    webgl: document.createElement("canvas").getContext("webgl") !== null,
    note: [...document.querySelectorAll("#software-note:not([hidden])")].map((n) => n.textContent),
    message: document.getElementById("message").hidden,
  }));
  assert.deepEqual(state, { renderer: "software", webgl: false, note: ["Drawn without graphics acceleration."], message: true });
  await installPictureHash(page);
  const hashes = await pageHashes(page, sequences);
  assert.ok(results, "the pictures of the WebGL browser");
  const differing = results.filter((r, k) => r.hash !== hashes[k]).map((r) => `${r.sequence.join(",")} ${MODES[r.mode]}`);
  assert.deepEqual(differing, []);
  assert.deepEqual(page.problems, []);
});
await withoutWebgl.close();
server.close();

if (check.failed() > 0) process.exit(1);
console.log("all passed");
