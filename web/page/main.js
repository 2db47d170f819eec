// Start-up of the browser edition: the model from WebAssembly, the renderer, the panels
// and the input; then a frame whenever something changed, and none while nothing does.
import createStratoscopeModel from "./stratoscope_model.mjs";
import { Renderer } from "./renderer.js";
import { SoftwareRenderer } from "./software_renderer.js";
import { View, attachViewInput, attachRotationPad } from "./view.js";
import { attachControls } from "./controls.js";
import { attachAnswerCheck, attachPictureSaving, frontFacingRotation } from "./classroom.js";
import * as address from "./address.js";
import { IDENTITY } from "./matrix.js";

let canvas = document.getElementById("block");  // replaced when WebGL is lost for good
const message = document.getElementById("message");
const note = document.getElementById("note");

function showMessage(text) {
  message.textContent = text;
  message.hidden = false;
}

// What the tests and the bench read: frames drawn so far, the sequence shown (none while a
// Test is open), the address last written, and the hooks start() adds.
const status = { frames: 0, ready: false, scene: [0, 0, 0, 0] };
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
  let renderer = new Renderer(canvas);
  const model = await loading;
  model.setUp();
  // Without WebGL the module draws the frames itself, into a 2D canvas.
  let software = !renderer.available;
  const rendererFor = (target) => (software ? new SoftwareRenderer(target, model) : new Renderer(target));
  if (software) useSoftware();
  else status.renderer = "webgl";
  if (!renderer.available) {
    showMessage("Stratoscope cannot draw here: this browser offers neither WebGL nor a 2D canvas.");
    status.ready = true;
    return;
  }
  renderer.setStripeImages(model.stripeImages());
  const view = new View();
  let framePending = false;
  status.project = (point) => renderer.project(point);
  // The bench's hooks: one frame drawn at once, a sequence shown, the model itself.
  status.drawNow = () => renderer.draw(view.snapshot());
  status.transform = () => [...renderer.lastTransform];
  status.show = (sequence) => showScene(sequence);
  status.model = model;
  status.snapshot = () => view.snapshot();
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
    followAddress();
    if (framePending) return;
    framePending = true;
    requestAnimationFrame(frame);
  }

  let followAddress = () => {};  // the address follows the page once it is set up

  let currentScene = null;
  function showScene(sequence) {
    const scene = model.sceneFor(sequence[0], sequence[1], sequence[2], sequence[3]);
    currentScene = scene;
    renderer.setScene(scene);
    // What the tests read; nothing of an open Test's answer.
    const testOpen = model.openTest() !== 0;
    status.scene = testOpen ? null : [...sequence];
    status.cones = testOpen ? null : [...scene.cones];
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

  // A lost context is asked back; one the browser has not given back after a while is
  // lost for good, and a fresh canvas takes the software renderer.
  let lostForGood = 0;
  canvas.addEventListener("webglcontextlost", (e) => {
    e.preventDefault();  // asks the browser to restore it
    renderer.lost = true;
    clearTimeout(lostForGood);
    lostForGood = setTimeout(switchToSoftware, LOST_FOR_GOOD_MS);
  });
  canvas.addEventListener("webglcontextrestored", () => {
    clearTimeout(lostForGood);
    renderer.restore();
    changed();
  });
  const resizeObserver = new ResizeObserver(resize);

  function useSoftware() {
    renderer = new SoftwareRenderer(canvas, model);
    status.renderer = "software";
    document.getElementById("software-note").hidden = false;
  }

  function switchToSoftware() {
    if (software || !renderer.lost) return;
    software = true;
    const fresh = canvas.cloneNode(false);
    const focused = document.activeElement === canvas;
    resizeObserver.unobserve(canvas);
    canvas.replaceWith(fresh);
    canvas = fresh;
    useSoftware();
    renderer.setScene(currentScene);
    attachViewInput(canvas, view, changed);
    resizeObserver.observe(canvas);
    if (focused) canvas.focus();
    resize();
  }

  // The first picture at once (the link's scene, or the bare block); the panels and the
  // input are wired after it.
  const link = address.decode(location.hash.replace(/^#/, ""));
  showScene([0, 0, 0, 0]);
  view.setSize(canvas.width, canvas.height);
  const plainStart = link.state && address.encode(link.state) === address.encode(address.defaultState());
  if (plainStart) frame();
  let answers = null;
  const panel = attachControls(model, view, showScene, changed, () => answers && answers.update());
  answers = attachAnswerCheck(model, panel);
  if (!link.state) showNote(`This link could not be read (${link.problem}): showing the bare block.`);
  else if (!plainStart) applyLink(link.state, panel);
  if (!plainStart) frame();
  attachViewInput(canvas, view, changed);
  attachRotationPad(document.getElementById("view-pad"), () => view.viewRotation, (m) => { view.viewRotation = m; }, changed);
  attachRotationPad(document.getElementById("light-pad"), () => view.lightRotation, (m) => { view.lightRotation = m; }, changed);
  resizeObserver.observe(canvas);

  attachClassroomSwitches(view, changed);
  attachPictureSaving((target) => {
    const offscreen = rendererFor(target);
    offscreen.setStripeImages(model.stripeImages());
    offscreen.setScene(currentScene);
    offscreen.draw({ ...view.snapshot(), aspect: Math.fround(target.width / target.height) });
  });
  answers.update();
  followAddress = addressFollower(model, view);
  followAddress(0);
  status.ready = true;
}

// How long a lost WebGL context may take to come back before the page draws without it.
const LOST_FOR_GOOD_MS = 3000;

// Writes the page's state into its address, `delay` ms after the last call (browsers limit
// how often a page may rewrite it).
function addressFollower(model, view) {
  let timer = 0;
  const isIdentity = (m) => Array.from(m).every((v, k) => v === IDENTITY[k]);
  function write() {
    const test = model.openTest();
    const state = {
      seq: test === 0 ? model.historySequence() : [], test, mode: view.mode, zoom: view.zoomSteps,
      view: isIdentity(view.viewRotation) ? null : view.viewRotation,
      light: isIdentity(view.lightRotation) ? null : view.lightRotation,
      drawCube: view.drawCube, trueProportions: view.trueProportions,
    };
    const hash = "#" + address.encode(state);
    if (location.hash !== hash) history.replaceState(null, "", hash);
    status.address = hash;
  }
  return (delay = 150) => {
    clearTimeout(timer);
    if (delay === 0) write();
    else timer = setTimeout(write, delay);
  };
}

// "True proportions" and "Face the front".
function attachClassroomSwitches(view, changed) {
  const trueProportions = document.getElementById("true-proportions");
  trueProportions.checked = view.trueProportions;
  trueProportions.addEventListener("change", () => {
    view.trueProportions = trueProportions.checked;
    changed();
  });
  document.getElementById("face-front").addEventListener("click", () => {
    view.viewRotation = frontFacingRotation();
    changed();
  });
}

function showNote(text) {
  note.textContent = text;
  note.hidden = false;
}

// A link's state, reached the way a user reaches it: the processes pressed in order or
// the test picked, then the display options and the view.
function applyLink(state, panel) {
  const { model, view } = panel.context;
  if (state.test > 0) {
    model.choose(state.test, 0);
    panel.act(104);
  }
  for (const code of state.seq) panel.act(105 + code);
  view.mode = state.mode;
  for (let k = 0; k < Math.abs(state.zoom); ++k) (state.zoom > 0 ? view.zoomIn() : view.zoomOut());
  if (state.view) view.viewRotation = state.view;
  if (state.light) view.lightRotation = state.light;
  view.drawCube = state.drawCube;
  view.trueProportions = state.trueProportions;
  panel.refresh();
}

start().catch((error) => {
  showMessage("Stratoscope could not start: " + error.message);
  status.ready = true;
});
