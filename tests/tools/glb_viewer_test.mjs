// The snapshot tool's Stripes model as a viewer shows it: three.js (the npm package pinned
// at the top of the repository) renders the .glb in headless Chromium, and its dark base
// rock bands must cover the share of the base rock they cover in the program's own
// picture of the same scene, within a few per cent. A viewer filters a texture in linear
// light, the program on display values, so a plain 32-texel stripe image comes out with
// its dark bands a fifth as wide in a viewer.
//   glb_viewer_test.mjs SNAPSHOT_TOOL
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve, launch } from "../web/browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const [snapshot] = process.argv.slice(2);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "glb_viewer_"));
const fail = (message) => {
  console.error("FAIL: " + message);
  process.exitCode = 1;
};

// The largest difference allowed between the two shares, in per cent of the base rock.
const TOLERANCE = 4;

const cases = [["s,f", "sedimentation, faulting"], ["e,v", "erosion, volcano"]];
let browser, server;
try {
  fs.symlinkSync(path.resolve(here, "../../node_modules/three"), path.join(work, "three"));
  fs.writeFileSync(path.join(work, "index.html"), `<!doctype html>
<script type="importmap">{"imports": {"three": "./three/build/three.module.js",
  "three/addons/": "./three/examples/jsm/"}}</script>
<link rel="icon" href="data:,">
<body style="margin:0">
<script type="module">
import * as THREE from "three";
import { GLTFLoader } from "three/addons/loaders/GLTFLoader.js";
// The share, in per cent, of the base rock's pixels (on the way from black to yellow)
// that are dark (under a quarter of the way).
window.darkShare = (data) => {
  let base = 0, dark = 0;
  for (let i = 0; i < data.length; i += 4) {
    const r = data[i], g = data[i + 1], b = data[i + 2];
    if (b > 70 || Math.abs(r - g) > 60) continue;
    base += 1;
    if ((r + g) / 2 < 64) dark += 1;
  }
  return { base, dark: base ? (100 * dark) / base : 0 };
};
window.render = async (model) => {
  const renderer = new THREE.WebGLRenderer({ antialias: false, preserveDrawingBuffer: true });
  renderer.setSize(800, 600);
  renderer.setClearColor(0xffffff);
  document.body.appendChild(renderer.domElement);
  const gltf = await new GLTFLoader().loadAsync(model);
  const scene = new THREE.Scene();
  scene.add(gltf.scene);
  scene.add(new THREE.AmbientLight(0xffffff, 1));
  const camera = new THREE.OrthographicCamera(-0.8, 0.8, 0.6, -0.6, 0.01, 10);
  camera.position.set(0.9, 0.9, 1.8);
  camera.lookAt(0, 0.45, 0);
  renderer.render(scene, camera);
  const gl = renderer.getContext();
  const pixels = new Uint8Array(800 * 600 * 4);
  gl.readPixels(0, 0, 800, 600, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
  renderer.domElement.remove();
  return window.darkShare(pixels);
};
window.picture = async (file) => {
  const image = new Image();
  image.src = file;
  await image.decode();
  const c = document.createElement("canvas");
  c.width = image.width;
  c.height = image.height;
  const g = c.getContext("2d");
  g.drawImage(image, 0, 0);
  return window.darkShare(g.getImageData(0, 0, c.width, c.height).data);
};
window.ready = true;
</script>`);
  for (const [sequence] of cases) {
    const stem = sequence.replace(",", "");
    execFileSync(snapshot, ["-s", sequence, "--mode", "stripes", "--no-cube", "--png", path.join(work, stem + ".png"),
      "--glb", path.join(work, stem + ".glb")]);
  }
  server = await serve(work);
  browser = await launch();
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("console", (m) => m.type() === "error" && problems.push(m.text()));
  await page.goto(server.url, { waitUntil: "load" });
  await page.waitForFunction(() => window.ready === true, { timeout: 20000 });
  for (const [sequence, name] of cases) {
    const stem = sequence.replace(",", "");
    const program = await page.evaluate((f) => window.picture(f), stem + ".png");
    const viewer = await page.evaluate((f) => window.render(f), stem + ".glb");
    const line = `${name}: dark bands ${program.dark.toFixed(1)} % of the base rock in the program, ` +
      `${viewer.dark.toFixed(1)} % in three.js (${program.base} and ${viewer.base} base rock pixels)`;
    console.log(line);
    if (program.base < 10000 || viewer.base < 10000) fail(line + ": too little base rock to compare");
    if (program.dark < 10) fail(line + ": the program's picture shows no dark bands");
    if (Math.abs(program.dark - viewer.dark) > TOLERANCE) fail(line);
  }
  if (problems.length) fail("the page reported: " + problems.join("; "));
} catch (error) {
  fail(error.stack || String(error));
} finally {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
