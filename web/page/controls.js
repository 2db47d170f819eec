// The panels: every acting control goes through the model's control rules (the desktop's
// own, compiled to WebAssembly); the page only shows what they leave. The display options
// and the rotation pads change the view alone, as on the desktop.
// Controls are named as the model names them (data-control, act(name)).
import { text, processText } from "./texts.js";

// afterAct() runs after every control, for the classroom tools and the address.
export function attachControls(model, view, showScene, changed, afterAct = () => {}) {
  const words = model.vocabulary();
  const testList = document.getElementById("test");
  const demoList = document.getElementById("demo");
  fillList(testList, ["?", ...Array.from({ length: 24 }, (_, k) => String(k + 1))]);
  fillList(demoList, ["---", ...Array.from({ length: 24 }, (_, k) => String.fromCharCode(65 + k))]);
  const timeLabels = [...document.querySelectorAll(".time-label")];
  const processButtons = [...document.querySelectorAll("button.process")];
  const undoButton = document.getElementById("undo");
  const redoButton = document.getElementById("redo");
  const drawCube = document.getElementById("draw-cube");
  const modes = [...document.querySelectorAll('input[name="mode"]')];

  // A fresh seed for every press of Randomize, so that two presses within one second draw
  // anew; a link brings its exercise's seed to open the same block.
  const freshSeed = () => crypto.getRandomValues(new Uint32Array(1))[0];

  // name: a control the model names ("startOver", "sedimentation", ...); seed: what
  // Randomize draws with.
  function act(name, seed = freshSeed()) {
    const id = words.controls[name];
    if (id === undefined) throw new Error(`no control is named ${name}`);
    const outcome = model.control(id, seed);
    if (outcome.startOver) view.startOver();
    if (outcome.resetView) view.resetRequested = true;
    if (outcome.scene) showScene(outcome.scene);
    timeLabels.forEach((label, k) => label.classList.toggle("hidden", k >= outcome.labelsShown));
    refresh();
    afterAct(outcome);
    changed();
    queueMicrotask(keepFocus);
  }

  // A control that the act disabled (a process used, Undo at an empty history, Show the
  // answer) hands the focus to the next usable control of its panel, else to the block,
  // so that the keyboard does not fall back to the top of the page.
  let lastFocused = null;
  document.addEventListener("focusin", (e) => { lastFocused = e.target; });
  function keepFocus() {
    const from = lastFocused;
    if (!from || !from.disabled) return;
    if (document.activeElement !== document.body && document.activeElement !== from) return;
    const group = from.closest("details, fieldset, #bottom") || document.body;
    const usable = [...group.querySelectorAll("button, select, input")]
      .filter((e) => !e.disabled && e.getClientRects().length > 0);
    const after = usable.find((e) => from.compareDocumentPosition(e) & Node.DOCUMENT_POSITION_FOLLOWING);
    const target = after || usable[usable.length - 1] || document.getElementById("block");
    target.focus();
  }

  // What the desktop's frame and sync do: buttons enabled from the flags and the stacks,
  // every control showing its live variable.
  function refresh() {
    const state = model.controlState();
    processButtons.forEach((button, k) => { button.disabled = state.processUsed[k]; });
    undoButton.disabled = state.historySize <= 0;
    redoButton.disabled = state.redoSize === 0;
    testList.value = String(state.testChoice);
    demoList.value = String(state.demoChoice);
    drawCube.checked = view.drawCube;
    modes.forEach((radio) => { radio.checked = Number(radio.value) === view.mode; });
    nameTimeLabels();
  }

  // "Time k: Process" for the processes of the history; a plain "Time k" while a Test is
  // open, whose labels are hidden anyway, or a Randomize exercise, so that nothing of its
  // answer is in the page.
  function nameTimeLabels() {
    const asked = model.openTest() !== 0 || model.exerciseSeed() >= 0;
    const sequence = asked ? [] : model.historySequence();
    timeLabels.forEach((label, k) => {
      label.textContent = k < sequence.length
        ? text("timeProcess", { k: k + 1, process: processText(sequence[k]) })
        : text("time", { k: k + 1 });
    });
  }

  for (const button of document.querySelectorAll("button[data-control]")) {
    button.addEventListener("click", () => act(button.dataset.control));
  }
  // A pick sets the list's live variable, then the control acts, as GLUI does.
  testList.addEventListener("change", () => {
    model.choose(Number(testList.value), model.controlState().demoChoice);
    act("test");
  });
  demoList.addEventListener("change", () => {
    model.choose(model.controlState().testChoice, Number(demoList.value));
    act("demo");
  });
  drawCube.addEventListener("change", () => {
    view.drawCube = drawCube.checked;
    changed();
  });
  for (const radio of modes) {
    radio.addEventListener("change", () => {
      view.mode = Number(radio.value);
      act("displayMode");
    });
  }
  refresh();
  return { refresh, act, words, context: { model, view } };
}

function fillList(select, texts) {
  texts.forEach((text, id) => {
    const option = document.createElement("option");
    option.value = String(id);
    option.textContent = text;
    select.appendChild(option);
  });
}
