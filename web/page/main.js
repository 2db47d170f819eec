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

async function start() {
  const model = await createStratoscopeModel();
  model.setUp();
  const renderer = new Renderer(canvas, model.stripeImages());
  if (!renderer.available) {
    showMessage("Stratoscope needs WebGL, which this browser does not offer or has switched off.");
    status.ready = true;
    return;
  }
  const view = new View();
  let framePending = false;
  status.project = (point) => renderer.project(point);
  status.view = () => ({ angle: view.angle, bounds: [...view.bounds], viewRotation: [...view.viewRotation],
    lightRotation: [...view.lightRotation], drawCube: view.drawCube, mode: view.mode });

  function frame() {
    framePending = false;
    renderer.draw(view.snapshot());
    status.frames += 1;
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
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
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

  showScene([0, 0, 0, 0]);
  attachControls(model, view, showScene, changed);
  attachViewInput(canvas, view, changed);
  attachRotationPad(document.getElementById("view-pad"), () => view.viewRotation, (m) => { view.viewRotation = m; }, changed);
  attachRotationPad(document.getElementById("light-pad"), () => view.lightRotation, (m) => { view.lightRotation = m; }, changed);
  new ResizeObserver(resize).observe(canvas);
  resize();
  status.ready = true;
}

start().catch((error) => {
  showMessage("Stratoscope could not start: " + error.message);
  status.ready = true;
});
