// Start-up of the browser edition: the model from WebAssembly, the renderer, the panels
// and the input; then a frame whenever something changed, and none while nothing does.
import { loadModel } from "./loader.js";
import { Renderer } from "./renderer.js";
import { SoftwareRenderer } from "./software_renderer.js";
import { View, INITIAL_BOUNDS, attachViewInput, attachRotationPad } from "./view.js";
import { attachControls } from "./controls.js";
import { attachPictureSaving, frontFacingRotation } from "./classroom.js";
import { attachAnswerCheck } from "./answer_panel.js";
import * as address from "./address.js";
import { IDENTITY } from "./matrix.js";
import { paintLegend, processWord } from "./vocabulary.js";
import { describeScene } from "./description.js";
import { attachHistories } from "./histories.js";
import { LANGUAGES, chooseLanguage, setLanguage, language, text, processText, listOf } from "./texts.js";
import { attachExercises } from "./exercises.js";

let canvas = document.getElementById("block");  // replaced when WebGL is lost for good
const message = document.getElementById("message");
const note = document.getElementById("note");
const loadingNote = document.getElementById("loading");
const quizLink = document.getElementById("quiz-link");
const description = document.getElementById("block-description");
const LOST_FOR_GOOD_MS = 3000;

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

// The language a link or the page's choice asked for; null: the browser's.
let chosenLanguage = null;

// The page in the language a link asks for, else the browser's, with the choice offered.
function setUpLanguage() {
  const asked = address.decode(location.hash.replace(/^#/, ""));
  chosenLanguage = asked.state ? asked.state.lang : null;
  setLanguage(chooseLanguage(chosenLanguage, navigator.languages || [navigator.language]));
  const choice = document.getElementById("language");
  for (const [code, name] of Object.entries(LANGUAGES)) {
    const option = document.createElement("option");
    option.value = code;
    option.textContent = name;
    option.lang = code;
    choice.append(option);
  }
  choice.value = language();
}

async function start() {
  setUpLanguage();
  // The context and its program are made while the WebAssembly module compiles, with the
  // drawing buffer at its size from the start.
  const loading = loadModel();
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
    cannotStart(text("cannotDraw"));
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

  let answers = null;  // the answer panel, once it is attached
  // The first picture is stamped once the GPU has drawn it, not when it was asked for;
  // lastFrameStartedAt is what the bench times a click's frame from.
  let histories = null;  // the Histories panel, once wired
  let exercises = null;  // the Exercises panel, once wired
  function frame() {
    framePending = false;
    status.lastFrameStartedAt = performance.now();
    // The panels filled in at start-up can move the drawing area's edge before the
    // resize observer reports it: every frame is drawn at the area's size of the moment.
    const [width, height] = bufferSize();
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    view.setSize(width, height);
    if (exercises && exercises.active) exercises.draw(view.snapshot());
    else if (histories && histories.active) histories.draw(view.snapshot());
    else {
      renderer.draw(view.snapshot());
      if (answers) answers.redraw(view.snapshot());
    }
    status.frames += 1;
    if (status.frames === 1) {
      renderer.finish();
      status.firstFrameAt = performance.now();
      loadingNote.hidden = true;
    }
    if (view.applyPendingReset()) changed();
  }

  function changed() {
    followAddress();
    describeHistory();
    if (updateCaption) updateCaption();
    if (framePending) return;
    framePending = true;
    requestAnimationFrame(frame);
  }

  let followAddress = () => {};  // the address follows the page once it is set up
  let updateCaption = null;      // and the printed sheet's caption

  let currentScene = null;
  function showScene(sequence) {
    if (histories && histories.active) histories.hide();
    const scene = model.drawPassesFor(sequence[0], sequence[1], sequence[2], sequence[3]);
    currentScene = scene;
    renderer.setScene(scene);
    // What the tests read; nothing of an open Test's answer.
    const testOpen = model.openTest() !== 0 || model.exerciseSeed() >= 0;
    status.scene = testOpen ? null : [...sequence];
    status.cones = testOpen ? null : [...scene.cones];
    describeLater(sequence);
  }
  // The block in words, written once the picture is up: it takes a second build.
  let describing = 0;
  let described = [0, 0, 0, 0];
  function describeLater(sequence) {
    described = sequence;
    clearTimeout(describing);
    status.described = false;
    describing = setTimeout(() => {
      historyDescribed = "";
      if (histories && histories.active) describeHistory();
      else description.textContent = describeScene(model.sceneFor(sequence[0], sequence[1], sequence[2], sequence[3]));
      status.described = true;
    }, 40);
  }
  // While a history is shown the description speaks of it; when it steps back, of the
  // recipes' block again.
  let historyDescribed = "";
  function describeHistory() {
    if (!histories) return;
    if (histories.active) {
      const labels = histories.labels();
      const words = labels.length ? text("historyDescribed", { events: listOf(labels) }) : text("historyDescribedBare");
      if (words !== historyDescribed) description.textContent = historyDescribed = words;
    } else if (historyDescribed !== "") {
      historyDescribed = "";
      describeLater(described);
    }
  }
  // A history shown leaves an open Test or Randomize block as Start Over does, and an
  // open exercise; the view stays as it is.
  function leaveForHistory() {
    if (exercises && exercises.active) exercises.close();
    if (model.openTest() === 0 && model.exerciseSeed() < 0) return;
    const kept = { viewRotation: view.viewRotation, lightRotation: view.lightRotation, drawCube: view.drawCube, mode: view.mode };
    panel.act("startOver");
    Object.assign(view, kept);
    panel.refresh();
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
    message.hidden = true;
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
  const typed = location.hash.replace(/^#/, "");
  const link = address.decode(typed);
  showScene([0, 0, 0, 0]);
  view.setSize(canvas.width, canvas.height);
  const plainStart = link.state && address.encode(link.state) === address.encode(address.defaultState());
  if (plainStart) frame();
  // A process, Test or demo picked shows the recipes' block again: it ends an exercise.
  const panel = attachControls(model, view, showScene, changed, (outcome) => {
    if (answers) answers.update();
    if (outcome && outcome.scene && exercises && exercises.active) exercises.close();
  });
  answers = attachAnswerCheck(model, panel, () => changed());
  histories = attachHistories(document.getElementById("histories-panel"), { model, canvas, view, changed, showing: leaveForHistory });
  status.histories = histories;
  exercises = attachExercises(document.getElementById("exercises-panel"), { model, canvas, view, changed });
  status.exercises = exercises;
  paintLegend(panel.words);
  // The printed sheet's legend: the page's, painted, under a class of its own so that the
  // picture's legend still reads the page's rows alone.
  const printLegend = document.querySelector("#right .legend").cloneNode(true);
  printLegend.className = "print-legend";
  document.getElementById("print-sheet").appendChild(printLegend);
  const caption = document.getElementById("print-caption");
  updateCaption = () => { caption.textContent = printCaption(model, view, panel.words, histories); };
  window.addEventListener("beforeprint", updateCaption);
  if (!link.state) showNote(typed, link.problem, "noteBare");
  else if (!plainStart) applyLink(link.state, panel);
  if (link.state && link.state.history !== null && !histories.open(link.state.history, link.state.slice)) {
    showNote(typed, histories.problem(link.state.history), "noteHistory");
  }
  if (link.state && link.state.exercise !== null) exercises.open(link.state.exercise, link.state.level, link.state.n);
  if (!plainStart) frame();
  attachViewInput(canvas, view, changed);
  attachRotationPad(document.getElementById("view-pad"), () => view.viewRotation, (m) => { view.viewRotation = m; }, changed);
  attachRotationPad(document.getElementById("light-pad"), () => view.lightRotation, (m) => { view.lightRotation = m; }, changed);
  resizeObserver.observe(canvas);

  attachClassroomSwitches(view, changed);
  attachLinkSharing(() => followAddress(0));
  attachPresentation(view, changed);
  keepOpenedPanelsInView();
  // Another language: every text again, and the link carries the choice.
  document.getElementById("language").addEventListener("change", (e) => {
    chosenLanguage = e.target.value;
    setLanguage(chosenLanguage);
    panel.refresh();
    answers.update();
    describeLater(described);
    changed();
  });
  attachPictureSaving((target, lineWidth) => {
    if (histories.active && !software) {
      histories.drawInto(target, { ...view.snapshot(), aspect: Math.fround(target.width / target.height), lineWidth });
      return;
    }
    const offscreen = rendererFor(target);
    offscreen.setStripeImages(model.stripeImages());
    offscreen.setScene(currentScene);
    offscreen.draw({ ...view.snapshot(), aspect: Math.fround(target.width / target.height), lineWidth });
  }, panel.words, () => pictureName(model, view, panel.words, histories),
  () => (histories.active ? histories.legendRows() : null));
  answers.update();
  followAddress = addressFollower(model, view);
  followAddress(0);
  updateCaption();

  // A link pasted into the open tab, or Back and Forward between such links: the page
  // goes where it points, from the start-up state as when the link is opened afresh.
  window.addEventListener("hashchange", () => {
    if (location.hash === status.address) return;
    const text = location.hash.replace(/^#/, "");
    const pasted = address.decode(text);
    if (!pasted.state) {
      showNote(text, pasted.problem, "noteKept");
      return;
    }
    hideNote();
    panel.act("startOver");
    view.viewRotation = IDENTITY;
    view.bounds = [...INITIAL_BOUNDS];
    view.zoomSteps = 0;
    view.resetRequested = false;
    applyLink(pasted.state, panel);
    if (pasted.state.history !== null) {
      if (!histories.open(pasted.state.history, pasted.state.slice)) {
        showNote(text, histories.problem(pasted.state.history), "noteHistory");
      }
    } else if (histories.active) {
      histories.hide();
    }
    if (pasted.state.exercise !== null) exercises.open(pasted.state.exercise, pasted.state.level, pasted.state.n);
    else if (exercises.active) exercises.close();
    document.getElementById("true-proportions").checked = view.trueProportions;
    answers.update();
    changed();
    followAddress(0);
  });
  status.ready = true;
  keepForOffline();
}

// The service worker (sw.js) keeps the site's files for use without the network. Browsers
// offer it only to pages from https or this machine, never to a frame of opaque origin;
// without it the page works as before, online.
function keepForOffline() {
  try {
    if (!window.isSecureContext || !("serviceWorker" in navigator)) return;
    navigator.serviceWorker.register("sw.js").catch(() => {});
  } catch {
    // a frame whose origin is opaque may not even ask
  }
}

// Writes the page's state into its address, `delay` ms after the last call (browsers limit
// how often a page may rewrite it).
function addressFollower(model, view) {
  let timer = 0;
  const isIdentity = (m) => Array.from(m).every((v, k) => v === IDENTITY[k]);
  function write() {
    const test = model.openTest();
    const random = test === 0 ? model.exerciseSeed() : -1;
    const state = {
      seq: test === 0 && random < 0 ? model.historySequence() : [], test, random, mode: view.mode, zoom: view.zoomSteps,
      view: isIdentity(view.viewRotation) ? null : view.viewRotation,
      light: isIdentity(view.lightRotation) ? null : view.lightRotation,
      drawCube: view.drawCube, trueProportions: view.trueProportions, quiz: quizLink.checked,
      history: status.histories && status.histories.active ? status.histories.link() : null,
      slice: status.histories && status.histories.active ? status.histories.slice : null,
      lang: chosenLanguage,
      exercise: null,
    };
    // An exercise shown: its series, difficulty and number, never its history.
    const shown = status.exercises && status.exercises.addressParts();
    if (shown) Object.assign(state, { exercise: shown.exercise, level: shown.level, n: shown.n, history: null });
    const hash = "#" + address.encode(state);
    // A broken link stays in the address, as typed, while its note is up.
    if (!noteShown()) {
      if (location.hash !== hash) history.replaceState(null, "", hash);
    }
    status.address = hash;
  }
  status.writeAddress = write;
  return (delay = 150) => {
    clearTimeout(timer);
    if (delay === 0) write();
    else timer = setTimeout(write, delay);
  };
}

// What the block shows, for a picture's file name: "test-7-stripes" while a Test is open
// and "randomize-stripes" for a Randomize exercise (nothing of their order), else the
// processes in time order, "bare-block" before any; a history shown: "history-" and its
// events in time order.
function pictureName(model, view, words, histories) {
  const { test, exercise, processes, mode } = whatIsShown(model, view, words);
  if (histories.active) {
    return ["history", ...histories.words(), mode.toLowerCase()].join("-");
  }
  const shown = test !== 0 ? [`test-${test}`] : exercise ? ["randomize"]
    : processes.length ? processes.map((p) => p.toLowerCase()) : ["bare-block"];
  return [...shown, mode.toLowerCase()].join("-");
}

// The open Test (0 for none), whether a Randomize exercise is open, the processes of the
// block in time order (none while either is open) and the display mode's label.
function whatIsShown(model, view, words) {
  const test = model.openTest();
  const exercise = test === 0 && model.exerciseSeed() >= 0;
  const processes = test !== 0 || exercise ? [] : model.historySequence().map((code) => processWord(words, code));
  const label = words.displayModes.find((m) => m.value === view.mode);
  return { test, exercise, processes, mode: label ? label.label.trim() : address.MODES[view.mode] };
}

// The printed page's heading: what the block shows ("Test 7, Stripes").
function printCaption(model, view, words, histories) {
  const modeText = text(["solid", "stripes", "transparent"][view.mode]);
  if (histories.active) {
    const labels = histories.labels();
    const shown = labels.length ? text("captionHistory", { events: labels.join(text("captionThen")) }) : text("captionHistoryBare");
    return text("captionShown", { shown, mode: modeText });
  }
  const { test, exercise } = whatIsShown(model, view, words);
  const processes = test !== 0 || exercise ? [] : model.historySequence().map(processText);
  const shown = test !== 0 ? text("captionTest", { test }) : exercise ? text("captionRandom")
    : processes.length ? processes.join(text("captionThen")) : text("captionBare");
  return text("captionShown", { shown, mode: text(["solid", "stripes", "transparent"][view.mode]) });
}

// "Copy link" puts the page's address, written at once, on the clipboard; "Quiz link" adds
// to it that the page it opens offers no answer.
function attachLinkSharing(writeNow) {
  const said = document.getElementById("copy-status");
  quizLink.addEventListener("change", writeNow);
  document.getElementById("copy-link").addEventListener("click", async () => {
    writeNow();
    try {
      await navigator.clipboard.writeText(location.href);
      said.textContent = text("linkCopied");
    } catch {
      // In a learning platform's frame there is no address bar of the page's own.
      said.textContent = window.top === window ? text("copyFailed") : text("copyFailedFrame", { link: location.href });
    }
    setTimeout(() => { said.textContent = ""; }, 4000);
  });
}

// The presentation view for a projector: full screen where the browser allows it, the
// panels tucked away, large type; Escape, the Leave button or leaving full screen ends it.
function attachPresentation(view, changed) {
  const enter = document.getElementById("present");
  const leave = document.getElementById("present-leave");
  const set = (on) => {
    if (document.body.classList.contains("presenting") === on) return;
    document.body.classList.toggle("presenting", on);
    view.fillHeight = on;
    changed();
    (on ? leave : enter).focus();
    if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
  };
  enter.addEventListener("click", () => {
    set(true);
    if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  });
  leave.addEventListener("click", () => set(false));
  document.addEventListener("keydown", (e) => { if (e.key === "Escape") set(false); });
  document.addEventListener("fullscreenchange", () => { if (!document.fullscreenElement) set(false); });
}

// A panel opened low in the right-hand column is scrolled into view with what it holds.
function keepOpenedPanelsInView() {
  for (const panel of document.querySelectorAll("#right details")) {
    panel.addEventListener("toggle", () => {
      if (panel.open) panel.scrollIntoView({ block: "nearest" });
    });
  }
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

// The note about a link that could not be read: it quotes the link as its sender typed
// it, and goes with the next action or its close button; until then the address keeps
// the broken link, so the typo can still be seen and mended.
const NEXT_ACTIONS = ["pointerdown", "keydown", "wheel", "change"];
let noteGoesWith = null;  // the listener that takes the note away at the next action

function showNote(typed, problem, outcome) {
  stopWaitingForAction();
  const quoted = address.asTyped(typed);
  note.textContent = text("noteLink", { problem, outcome: text(outcome), link: quoted.length > 80 ? quoted.slice(0, 80) + "..." : quoted });
  const close = document.createElement("button");
  close.type = "button";
  close.textContent = text("close");
  close.setAttribute("aria-label", text("closeNote"));
  close.addEventListener("click", () => {
    hideNote();
    canvas.focus();
  });
  note.appendChild(close);
  note.hidden = false;
  noteGoesWith = (e) => {
    if (e.type === "keydown" && ["Tab", "Shift", "Control", "Alt", "Meta"].includes(e.key)) return;
    if (note.contains(e.target)) return;  // the close button does it
    hideNote();
  };
  for (const type of NEXT_ACTIONS) document.addEventListener(type, noteGoesWith, { capture: true });
}

function stopWaitingForAction() {
  if (noteGoesWith) for (const type of NEXT_ACTIONS) document.removeEventListener(type, noteGoesWith, { capture: true });
  noteGoesWith = null;
}

// Takes the note away and lets the address follow the page again at once.
function hideNote() {
  stopWaitingForAction();
  if (note.hidden) return;
  note.hidden = true;
  note.textContent = "";
  if (window.stratoscope.writeAddress) window.stratoscope.writeAddress();
}

const noteShown = () => !note.hidden;

// A link's state, reached the way a user reaches it: the processes pressed in order or
// the test picked, then the display options and the view.
function applyLink(state, panel) {
  const { model, view } = panel.context;
  if (state.test > 0) {
    model.choose(state.test, 0);
    panel.act("test");
  }
  if (state.random >= 0) panel.act("randomize", state.random);
  for (const code of state.seq) panel.act(panel.words.processes.find((p) => p.code === code).control);
  view.mode = state.mode;
  for (let k = 0; k < Math.abs(state.zoom); ++k) (state.zoom > 0 ? view.zoomIn() : view.zoomOut());
  if (state.view) view.viewRotation = state.view;
  if (state.light) view.lightRotation = state.light;
  view.drawCube = state.drawCube;
  view.trueProportions = state.trueProportions;
  if (state.lang) {
    chosenLanguage = state.lang;
    setLanguage(state.lang);
    document.getElementById("language").value = state.lang;
  }
  // A quiz link decides for the page it opens: no answer offered, no switch to offer it.
  quizLink.checked = state.quiz;
  document.body.classList.toggle("quiz", state.quiz);
  panel.refresh();
}

// A page that cannot start says why, and no control pretends to work.
function cannotStart(text) {
  loadingNote.hidden = true;
  showMessage(text);
  for (const control of document.querySelectorAll("#app button, #app select, #app input")) control.disabled = true;
  status.ready = true;
}

start().catch((error) => cannotStart(text("startFailed", { why: error.message })));
