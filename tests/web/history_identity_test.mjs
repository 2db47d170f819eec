// The history model in WebAssembly answers as the native one, bit for bit: for a table of
// histories (every kind, several sediments and dikes, refused and malformed links), the
// check's message, the rock at a grid of points (kind, event, unit and the height it was
// laid at), the top surface's heights and a digest of every image of the drawing; and the
// generator's exercises for the same seeds.
//   node history_identity_test.mjs HISTORY_DUMP SITE_DIR
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

const [dumpTool, siteDir] = process.argv.slice(2);
const { default: createStratoscopeModel } = await import(path.resolve(siteDir, "stratoscope_model.mjs"));
const model = await createStratoscopeModel({ wasmBinary: fs.readFileSync(path.join(siteDir, "stratoscope_model.wasm")) });

const HISTORIES = [
  "",
  "sediment:0.95",
  "sediment:0.95~fault:0,45,0.2,0.2,0",
  "sediment:0.95~fault:0,45,0.2,0.2,1~erosion:0.8,0.1",
  "sediment:0.9~dike:0,90,0.4,0.05~fault:30,60,-0.1,0.25,0~erosion:0.7,0.15~sediment:1.05",
  "tilt:0,20~sediment:1",
  "sediment:0.85~tilt:135,33~erosion:0.7,0.05~sediment:1.0~fold:20,0.8,0.1,45~dike:250,55,0.1,0.08",
  "fold:0,1,0.12,0~sediment:0.95~fault:200,70,0.3,0.15,1~dike:90,60,0,0.1",
  "sediment:0.8~sediment:0.9~sediment:1.0~erosion:0.85,0.2~tilt:300,12~fault:10,25,0,0.1,0~dike:45,80,-0.2,0.03~sediment:1.1",
  "dike:0,90,0.9,0.05",
  "sediment:0.95~fault:0,85,0.2,0.2,0",
  "sediment:0.9~",
  "magma:1",
];

const points = [];
for (let i = 0; i <= 10; ++i) for (let j = 0; j <= 12; ++j) for (let k = 0; k <= 10; ++k) {
  // A lattice over the block and its frame, nudged off the round values.
  points.push(i / 10 + 0.0013 * j, (j / 12) * 1.2 - 0.0007 * k, k / 10 + 0.0011 * i);
}

// Generated exercises: a few seeds and numbers at each difficulty.
const EXERCISES = [];
for (const seed of [1, 2027, 9007199254740991]) for (const number of [0, 1, 17]) for (const difficulty of [0, 1, 2]) EXERCISES.push([seed, number, difficulty]);

const dumped = JSON.parse(execFileSync(dumpTool, { input: JSON.stringify({ histories: HISTORIES, points, exercises: EXERCISES }), maxBuffer: 1 << 28 }));
const native = dumped.histories;

function digest(h, bytes) {
  for (const b of bytes) h = Math.imul(h ^ b, 16777619) >>> 0;
  return h;
}

const failures = [];
HISTORIES.forEach((link, n) => {
  const want = native[n];
  const fail = (what) => failures.push(`[${link}] ${what}`);
  const check = model.historyCheck(link);
  if (check !== want.check) fail(`check "${check}" vs native "${want.check}"`);
  if (want.codes === undefined) return;
  const rocks = model.historyRocks(link, points);
  for (let p = 0; p < points.length / 3; ++p) {
    for (let c = 0; c < 3; ++c) {
      if (rocks.codes[3 * p + c] !== want.codes[3 * p + c]) { fail(`point ${p} code ${c}: ${rocks.codes[3 * p + c]} vs ${want.codes[3 * p + c]}`); return; }
    }
    if (!Object.is(rocks.heights[p], want.heights[p])) { fail(`point ${p} height ${rocks.heights[p]} vs ${want.heights[p]}`); return; }
  }
  let d = 2166136261;
  let surface = null;
  for (const look of [0, 1]) {
    const drawing = model.historyDrawing(link, 32, look, 15, 0, 0.37, 9);
    for (const face of drawing.faces) d = digest(d, face.rgba);
    d = digest(d, drawing.slice.rgba);
    d = digest(d, drawing.surface.rgba);
    surface = drawing.surfaceHeights;
  }
  if (d !== want.digest) fail(`drawing digest ${d} vs ${want.digest}`);
  want.surface.forEach((v, k) => { if (!Object.is(surface[k], v)) fail(`surface ${k}: ${surface[k]} vs ${v}`); });
});

EXERCISES.forEach(([seed, number, difficulty], k) => {
  const e = model.historyExercise(seed, number, difficulty);
  const want = dumped.exercises[k];
  const same = e.link === want.link && [...e.eitherOrder].join() === want.eitherOrder.join() && e.principles.join() === want.principles.join();
  if (!same) failures.push(`exercise ${seed}/${number}/${difficulty}: ${e.link} vs native ${want.link}`);
});

// The table is not vacuous: it holds every kind of rock and refused histories.
const kinds = new Set(native.flatMap((h) => (h.codes ?? []).filter((_, k) => k % 3 === 0)));
if (kinds.size !== 4) failures.push(`the table meets ${kinds.size} kinds of rock, not 4`);
if (native.filter((h) => h.check !== "").length < 3) failures.push("the table has too few refused links");

if (failures.length > 0) {
  console.error(failures.slice(0, 30).join("\n"));
  process.exit(1);
}
console.log(`${HISTORIES.length} histories, ${points.length / 3} points each, ${EXERCISES.length} exercises: WebAssembly equals native`);
