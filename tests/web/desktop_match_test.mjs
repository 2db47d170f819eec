// The page draws what the desktop draws: for a table of scenes, display modes, turns and
// zooms, reached on the page by its own controls and keys, the canvas is compared pixel by
// pixel with the desktop's snapshot tool drawing the same state at the same size.
// Different rasterisers put a few edge pixels elsewhere, so the check is that almost every
// pixel is within a few levels.
//   node desktop_match_test.mjs SNAPSHOT_TOOL SITE_DIR     (needs an X display, ImageMagick)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { serve, launch, openPage, readCanvas, settle } from "./browser.mjs";

const [snapshotTool, siteDir] = process.argv.slice(2);
const TOLERANCE = 8;           // levels per channel
const MOST_PIXELS = 0.995;     // share of pixels that must be within the tolerance

const CASES = [
  { sequence: [], mode: 0 },
  { sequence: [1], mode: 0 },                       // water over sediment
  { sequence: [1], mode: 2 },
  { sequence: [3, 2], mode: 1 },                    // displaced stripes, eroded
  { sequence: [1, 3, 4], mode: 1, turn: 3 },        // cones, stripes, turned
  { sequence: [4], mode: 0, zoom: -3, cube: false }, // cones, zoomed out, no cube
  { sequence: [2, 1, 3, 4], mode: 2, turn: -5, zoom: 2 },
  { sequence: [3, 4, 2, 1], mode: 1, turn: 4, zoom: 1 },
];
const NAMES = { 1: "sedimentation", 2: "erosion", 3: "faulting", 4: "volcano" };

const server = await serve(siteDir);
const browser = await launch();
const page = await openPage(browser, server.url);
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "stratoscope-match-"));
let failed = 0;

for (const c of CASES) {
  const { sequence, mode, turn = 0, zoom = 0, cube = true } = c;
  await page.click('button[data-control="startOver"]');
  await page.click('button[data-control="resetView"]');
  await settle(page);
  for (const code of sequence) await page.click(`button[data-control="${NAMES[code]}"]`);
  await page.click(`input[name="mode"][value="${mode}"]`);
  if (!cube) await page.click("#draw-cube");
  await page.focus("#block");
  for (let k = 0; k < Math.abs(turn); ++k) await page.keyboard.press(turn > 0 ? "ArrowRight" : "ArrowLeft");
  for (let k = 0; k < Math.abs(zoom); ++k) await page.keyboard.press(zoom > 0 ? "ArrowDown" : "ArrowUp");
  await settle(page);
  const { width, height, data: pixels } = await readCanvas(page);
  // The snapshot tool turns and zooms the view from its start-up state as the arrow keys
  // do, which is where Reset View leaves the page: turns are relative, so the page's own
  // earlier turning does not count.
  const png = path.join(tmp, "desktop.png");
  const args = ["--sequence", sequence.length ? sequence.map((k) => NAMES[k]).join(",") : "0", "--mode", String(mode),
    "--turn", String(turn), "--zoom", String(zoom), "--size", `${width}x${height}`, "-o", png];
  if (!cube) args.push("--no-cube");
  execFileSync(snapshotTool, args);
  const desktop = execFileSync("convert", [png, "-depth", "8", "rgba:-"], { maxBuffer: 1 << 28 });
  let within = 0;
  for (let i = 0; i < width * height; ++i) {
    let d = 0;
    for (let k = 0; k < 3; ++k) d = Math.max(d, Math.abs(pixels[4 * i + k] - desktop[4 * i + k]));
    if (d <= TOLERANCE) within++;
  }
  const share = within / (width * height);
  const name = JSON.stringify(c);
  if (share >= MOST_PIXELS && page.problems.length === 0) {
    console.log(`ok   ${name}: ${(100 * share).toFixed(2)}% of pixels within ${TOLERANCE} levels`);
  } else {
    failed++;
    console.log(`FAIL ${name}: ${(100 * share).toFixed(2)}% of pixels within ${TOLERANCE} levels ${page.problems.join("; ")}`);
  }
}

await browser.close();
server.close();
fs.rmSync(tmp, { recursive: true });
process.exit(failed > 0 ? 1 : 0);
