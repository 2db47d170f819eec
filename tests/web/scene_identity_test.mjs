// The scene the page receives from WebAssembly is the desktop's, bit for bit: for every
// well-formed sequence and a table of malformed ones, the three lists (corners, colours,
// materials in list order), the lattice bounds and the stripe offset equal what the
// desktop's snapshot tool writes as JSON, and the cones stand where its display list
// draws them.
//   node scene_identity_test.mjs SNAPSHOT_TOOL SITE_DIR     (needs an X display)
import { execFile } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { promisify } from "node:util";

const run = promisify(execFile);
const [snapshotTool, siteDir] = process.argv.slice(2);
const { default: createStratoscopeModel } = await import(path.resolve(siteDir, "stratoscope_model.mjs"));
const model = await createStratoscopeModel({ wasmBinary: fs.readFileSync(path.join(siteDir, "stratoscope_model.wasm")) });
model.setUp();

// Every ordering of every subset of the four processes: 65 sequences with the empty one.
function wellFormed() {
  const out = [];
  const grow = (prefix) => {
    out.push([...prefix, 0, 0, 0, 0].slice(0, 4));
    for (let p = 1; p <= 4; ++p) if (!prefix.includes(p) && prefix.length < 4) grow([...prefix, p]);
  };
  grow([]);
  return out;
}

// Repeats, gaps, codes out of range and negative ones: each builds its fallback.
const MALFORMED = [
  [1, 1, 0, 0], [2, 2, 2, 2], [0, 3, 0, 0], [1, 0, 2, 0], [3, 2, 0, 4], [5, 0, 0, 0],
  [-1, 2, 0, 0], [4, 3, 2, 9], [1, 2, 3, 1], [7, 7, 7, 7], [2, -3, 1, 0], [0, 0, 0, 4],
];

const sequences = [...wellFormed(), ...MALFORMED];
if (wellFormed().length !== 65) throw new Error("expected 65 well-formed sequences");

// Equal doubles; the snapshot tool writes a non-finite value as null.
function sameBits(a, b) {
  if (b === null) return !Number.isFinite(a);
  return Object.is(a, b) || a === b;
}

function compareList(name, fromWasm, fromJson, problems) {
  const count = fromWasm.materials.length;
  if (count !== fromJson.length) {
    problems.push(`${name}: ${count} triangles, desktop ${fromJson.length}`);
    return;
  }
  for (let t = 0; t < count; ++t) {
    const j = fromJson[t];
    const colour = [j.r, j.g, j.b, j.a];
    for (let k = 0; k < 9; ++k) {
      if (!sameBits(fromWasm.corners[9 * t + k], j.corners[k])) {
        problems.push(`${name}[${t}] corner value ${k}: ${fromWasm.corners[9 * t + k]} vs ${j.corners[k]}`);
        return;
      }
    }
    for (let k = 0; k < 4; ++k) {
      if (!sameBits(fromWasm.colours[4 * t + k], colour[k])) {
        problems.push(`${name}[${t}] colour ${k}: ${fromWasm.colours[4 * t + k]} vs ${colour[k]}`);
        return;
      }
    }
    if (fromWasm.materials[t] !== j.material) {
      problems.push(`${name}[${t}] material ${fromWasm.materials[t]} vs ${j.material}`);
      return;
    }
  }
}

// The desktop's cones are read back from GL in single precision; the page's come from
// the build's own calls.
function compareCones(cones, fromJson, problems) {
  if (cones.length / 5 !== fromJson.length) {
    problems.push(`cones: ${cones.length / 5}, desktop ${fromJson.length}`);
    return;
  }
  fromJson.forEach((c, k) => {
    const desktop = [...c.base_centre, c.base_radius, c.height];
    for (let i = 0; i < 5; ++i) {
      if (Math.abs(cones[5 * k + i] - desktop[i]) > 1e-5) problems.push(`cone ${k} value ${i}: ${cones[5 * k + i]} vs ${desktop[i]}`);
    }
  });
}

// The snapshot tool's runs go side by side, a few at a time; the page's builds in turn.
const failures = [];
for (let k = 0; k < sequences.length; k += 4) {
  const batch = sequences.slice(k, k + 4);
  const outputs = await Promise.all(batch.map((s) =>
    run(snapshotTool, ["--sequence", s.join(","), "--json", "-"], { maxBuffer: 1 << 30 }).then((r) => r.stdout)));
  outputs.forEach((stdout, i) => failures.push(...compareScene(batch[i], JSON.parse(stdout))));
}

function compareScene(sequence, desktop) {
  const scene = model.sceneFor(...sequence);
  const problems = [];
  compareList("block_list", scene.block, desktop.block_list, problems);
  compareList("shifted_list", scene.shifted, desktop.shifted_list, problems);
  compareList("overlay_list", scene.overlay, desktop.overlay_list, problems);
  compareCones(scene.cones, desktop.cones, problems);
  const b = desktop.lattice_bounds;
  [b.x_min, b.x_max, b.y_min, b.y_max, b.z_min, b.z_max].forEach((v, k) => {
    if (!sameBits(scene.bounds[k], v)) problems.push(`bound ${k}: ${scene.bounds[k]} vs ${v}`);
  });
  if (!sameBits(scene.stripeOffset, desktop.stripe_offset)) problems.push(`stripe offset ${scene.stripeOffset} vs ${desktop.stripe_offset}`);
  return problems.map((p) => `[${sequence}] ${p}`);
}

if (failures.length > 0) {
  console.error(failures.slice(0, 40).join("\n"));
  console.error(`${failures.length} differences`);
  process.exit(1);
}
console.log(`${sequences.length} sequences: the WebAssembly scenes equal the desktop's`);
