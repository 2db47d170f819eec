// The block in words, for a screen reader: what a sighted student sees of a scene, read
// off the model's own lists (materials, corners, the cones), never from the sequence that
// built it, so that it says nothing of an order but what the rocks themselves show.
import { text, language } from "./texts.js";

const BASE = 0, SEDIMENT = 1, PLAIN = 3;
const VOLCANIC_GREY = 0.3;
// An upward-facing surface holding more distinct heights than this is uneven: worn down
// by erosion. Flat tops and the steps along a fault or a dike hold a few dozen at most.
const UNEVEN_HEIGHTS = 40;

// Per list and material: how many triangles, the highest corner, and the distinct
// heights of the upward-facing triangles.
function survey(list) {
  const out = new Map();
  const n = list.materials.length;
  for (let i = 0; i < n; ++i) {
    let material = list.materials[i];
    if (material === PLAIN && Math.abs(list.colours[4 * i] - VOLCANIC_GREY) > 0.01) continue;  // not rock
    const c = list.corners.subarray ? list.corners.subarray(9 * i, 9 * i + 9) : list.corners.slice(9 * i, 9 * i + 9);
    if (!out.has(material)) out.set(material, { count: 0, top: -Infinity, upHeights: new Set() });
    const m = out.get(material);
    m.count++;
    m.top = Math.max(m.top, c[1], c[4], c[7]);
    const u = [c[3] - c[0], c[4] - c[1], c[5] - c[2]], v = [c[6] - c[0], c[7] - c[1], c[8] - c[2]];
    const normal = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]];
    const length = Math.hypot(normal[0], normal[1], normal[2]);
    if (length > 0 && Math.abs(normal[1]) / length > 0.9) {
      for (const y of [c[1], c[4], c[7]]) m.upHeights.add(Math.round(y * 1000));
    }
  }
  return out;
}

// The dike's parts, one per list (a fault moves the part above it), each with the box
// of its footprint (x and z) and its top.
function dikeParts(scene) {
  const parts = [];
  for (const list of [scene.block, scene.shifted]) {
    const part = { x0: Infinity, x1: -Infinity, z0: Infinity, z1: -Infinity, top: -Infinity };
    for (let i = 0; i < list.materials.length; ++i) {
      if (list.materials[i] !== PLAIN || Math.abs(list.colours[4 * i] - VOLCANIC_GREY) > 0.01) continue;
      for (let k = 0; k < 3; ++k) {
        const [x, y, z] = [list.corners[9 * i + 3 * k], list.corners[9 * i + 3 * k + 1], list.corners[9 * i + 3 * k + 2]];
        part.x0 = Math.min(part.x0, x); part.x1 = Math.max(part.x1, x);
        part.z0 = Math.min(part.z0, z); part.z1 = Math.max(part.z1, z);
        part.top = Math.max(part.top, y);
      }
    }
    if (part.top > -Infinity) parts.push(part);
  }
  return parts;
}

// True when sediment lies wholly above a part of the dike, inside its footprint, by more
// than the relief of an eroded surface: the sediment is younger than the dike. A dike
// that cut the sediment reaches its surface.
const COVER_DEPTH = 0.05;
function sedimentCoversDike(scene) {
  const parts = dikeParts(scene);
  for (const list of [scene.block, scene.shifted]) {
    const c = list.corners;
    for (let i = 0; i < list.materials.length; ++i) {
      if (list.materials[i] !== SEDIMENT) continue;
      const x = (c[9 * i] + c[9 * i + 3] + c[9 * i + 6]) / 3, z = (c[9 * i + 2] + c[9 * i + 5] + c[9 * i + 8]) / 3;
      const low = Math.min(c[9 * i + 1], c[9 * i + 4], c[9 * i + 7]);
      for (const p of parts) {
        if (x > p.x0 + 0.001 && x < p.x1 - 0.001 && z > p.z0 && z < p.z1 && low > p.top + COVER_DEPTH) return true;
      }
    }
  }
  return false;
}

// How many cones have sediment wholly above their tips: buried, seen only in Transparent.
function buriedCones(scene) {
  let buried = 0;
  for (let k = 0; k < scene.cones.length; k += 5) {
    const [cx, cy, cz, radius, height] = scene.cones.slice(k, k + 5);
    let covered = false;
    for (const list of [scene.block, scene.shifted]) {
      const c = list.corners;
      for (let i = 0; i < list.materials.length && !covered; ++i) {
        if (list.materials[i] !== SEDIMENT) continue;
        const x = (c[9 * i] + c[9 * i + 3] + c[9 * i + 6]) / 3, z = (c[9 * i + 2] + c[9 * i + 5] + c[9 * i + 8]) / 3;
        if (Math.hypot(x - cx, z - cz) > radius) continue;
        if (Math.min(c[9 * i + 1], c[9 * i + 4], c[9 * i + 7]) > cy + height) covered = true;
      }
    }
    if (covered) buried++;
  }
  return buried;
}

const uneven = (m) => !!m && m.upHeights.size > UNEVEN_HEIGHTS;
const round = (v) => Math.round(v * 100) / 100;

// scene: what the model's sceneFor returns. One sentence per fact, in plain words.
export function describeScene(scene) {
  const footwall = survey(scene.block);
  const hanging = survey(scene.shifted);
  const has = (material) => footwall.has(material) || hanging.has(material);
  const top = (material) => Math.max(footwall.get(material)?.top ?? -Infinity, hanging.get(material)?.top ?? -Infinity);
  const cones = scene.cones.length / 5;
  const faulted = scene.shifted.materials.length > 0;
  const sentences = [];

  const rocks = [text("descBase")];
  if (has(SEDIMENT)) rocks.push(text("descSediment"));
  if (has(PLAIN)) rocks.push(text("descVolcanic"));
  const listed = rocks.length > 1 ? rocks.slice(0, -1).join(", ") + text("descAnd") + rocks[rocks.length - 1] : rocks[0];
  sentences.push(text("descBlock", { rocks: listed }));

  if (scene.overlay.materials.length > 0) sentences.push(text("descWater"));

  if (faulted) {
    const drop = round((footwall.get(BASE)?.top ?? 0) - (hanging.get(BASE)?.top ?? 0));
    sentences.push(text("descFault", { drop: new Intl.NumberFormat(language()).format(drop) }));
  }

  if (has(PLAIN)) {
    sentences.push(text("descDike"));
    if (faulted) sentences.push(text(hanging.has(PLAIN) ? "descDikeCut" : "descDikeWhole"));
    if (has(SEDIMENT)) sentences.push(text(sedimentCoversDike(scene) ? "descDikeCovered" : "descDikeThrough"));
    if (cones === 0) sentences.push(text("descNoCones"));
  }
  if (cones > 0) {
    const buried = buriedCones(scene);
    const number = (n) => text("descNumbers").split(",")[n] || String(n);
    const standing = cones - buried;
    if (standing > 0) sentences.push(text(standing === 1 ? "descConeStands" : "descConesStand", { n: number(standing) }));
    if (buried > 0) sentences.push(text(buried === 1 ? "descConeBuried" : "descConesBuried", { n: number(buried) }));
  }

  // Uneven surfaces: worn down by erosion. The uppermost rock's is the block's top; a
  // lower one's lies buried under younger rock, an unconformity.
  const highest = has(SEDIMENT) ? SEDIMENT : BASE;
  const worn = (material) => uneven(footwall.get(material)) || uneven(hanging.get(material));
  if (worn(highest)) sentences.push(text("descUneven"));
  if (highest === SEDIMENT && worn(BASE)) sentences.push(text("descUnconformity"));
  return sentences.join(" ");
}
