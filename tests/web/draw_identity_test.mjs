// The draw arrays the page uploads are bit for bit the native ones (draw/vertex_arrays),
// so that a renderer or tool drawing natively draws what the page draws: for every scene
// and a few malformed sequences, each pass's vertex count and a digest of its bytes.
//   node draw_identity_test.mjs DRAW_DUMP SITE_DIR
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

const [dumpTool, siteDir] = process.argv.slice(2);
const { default: createStratoscopeModel } = await import(path.resolve(siteDir, "stratoscope_model.mjs"));
const model = await createStratoscopeModel({ wasmBinary: fs.readFileSync(path.join(siteDir, "stratoscope_model.wasm")) });
model.setUp();

const sequences = [];
const grow = (prefix) => {
  sequences.push([...prefix, 0, 0, 0, 0].slice(0, 4));
  for (let p = 1; p <= 4; ++p) if (!prefix.includes(p)) grow([...prefix, p]);
};
grow([]);
sequences.push([1, 1, 0, 0], [0, 3, 0, 0], [7, 2, 0, 0], [4, 4, 4, 4]);

const digest = (array) => {
  const bytes = new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
  let h = 2166136261;
  for (const b of bytes) h = Math.imul(h ^ b, 16777619) >>> 0;
  return h.toString(16).padStart(8, "0");
};

const native = execFileSync(dumpTool, sequences.map((s) => s.join(",")), { maxBuffer: 1 << 24 }).toString().trim().split("\n");
let failed = 0;
sequences.forEach((s, k) => {
  const p = model.drawPassesFor(...s).passes;
  const line = [s.join(","), ...["cube", "cones", "rock", "overlay"].map((name) => `${p[name].length / 12}:${digest(p[name])}`)].join(" ");
  if (line !== native[k]) {
    failed++;
    console.log(`FAIL ${s.join(",")}\n     page    ${line}\n     native  ${native[k]}`);
  }
});
if (failed > 0) {
  console.log(`${failed} of ${sequences.length} sequences differ`);
  process.exit(1);
}
console.log(`all ${sequences.length} sequences' draw arrays are the native ones`);
