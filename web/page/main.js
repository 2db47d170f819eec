// Start-up of the browser edition: the model from WebAssembly, the renderer, the panels
// and the input; then a frame whenever something changed, and none while nothing does.
import createStratoscopeModel from "./stratoscope_model.mjs";
import { Renderer } from "./renderer.js";
import { View, attachViewInput, attachRotationPad } from "./view.js";
import { attachControls } from "./controls.js";

const canvas = document.getElementById("block");
const message = document.getElementById("message");

function showMessage(text) {
  message.textContent = text;
  message.hidden = false;
}

// What the tests and the bench read: frames drawn so far, the scene's triangle counts.
const status = { frames: 0, ready: false, triangles: 0, scene: [0, 0, 0, 0] };
window.stratoscope = status;

// The drawing buffer in device pixels, at least 1x1.
function bufferSize() {
  const ratio = window.devicePixelRatio || 1;
  return [Math.max(1, Math.round(canvas.clientWidth * ratio)), Math.max(1, Math.round(canvas.clientHeight * ratio))];
}

async function start() {
  // The context and its program are made while the WebAssembly module compiles, with the
  // drawing buffer at its size from the start.
  const loading = createStratoscopeModel();
  [canvas.width, canvas.height] = bufferSize();
  const renderer = new Renderer(canvas);
  if (!renderer.available) {
    showMessage("Stratoscope needs WebGL, which this browser does not offer or has switched off.");
    status.ready = true;
    return;
  }
  const model = await loading;
  model.setUp();
  renderer.setStripeImages(model.stripeImages());
  const view = new View();
  let framePending = false;
  status.project = (point) => renderer.project(point);
  // The bench's hooks: one frame drawn at once, a sequence shown, the model itself.
  status.drawNow = () => renderer.draw(view.snapshot());
  status.transform = () => [...renderer.lastTransform];
  status.show = (sequence) => showScene(sequence);
  status.model = model;
  status.view = () => ({ angle: view.angle, bounds: [...view.bounds], viewRotation: [...view.viewRotation],
    lightRotation: [...view.lightRotation], drawCube: view.drawCube, mode: view.mode });

  function frame() {
    framePending = false;
    renderer.draw(view.snapshot());
    status.frames += 1;
    if (status.frames === 1) status.firstFrameAt = performance.now();
    if (view.applyPendingReset()) changed();
  }

  function changed() {
    if (framePending) return;
    framePending = true;
    requestAnimationFrame(frame);
  }

  function showScene(sequence) {
    const scene = model.sceneFor(sequence[0], sequence[1], sequence[2], sequence[3]);
    renderer.setScene(scene);
    status.scene = [...sequence];
    status.cones = [...scene.cones];
    status.triangles = scene.block.materials.length + scene.shifted.materials.length + scene.overlay.materials.length;
  }

  function resize() {
    const [width, height] = bufferSize();
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    view.setSize(width, height);
    changed();
  }

  canvas.addEventListener("webglcontextlost", (e) => {
    e.preventDefault();  // asks the browser to restore it
    renderer.lost = true;
  });
  canvas.addEventListener("webglcontextrestored", () => {
    renderer.restore();
    changed();
  });

  // The first picture at once; the panels and the input are wired after it.
  showScene([0, 0, 0, 0]);
  view.setSize(canvas.width, canvas.height);
  frame();
  attachControls(model, view, showScene, changed);
  attachViewInput(canvas, view, changed);
  attachRotationPad(document.getElementById("view-pad"), () => view.viewRotation, (m) => { view.viewRotation = m; }, changed);
  attachRotationPad(document.getElementById("light-pad"), () => view.lightRotation, (m) => { view.lightRotation = m; }, changed);
  new ResizeObserver(resize).observe(canvas);
  status.ready = true;
}

start().catch((error) => {
  showMessage("Stratoscope could not start: " + error.message);
  status.ready = true;
});
