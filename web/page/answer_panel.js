// The answer panel: a student's order of the four processes for an open Test or a
// Randomize exercise, judged by the model (fair marks: an order whose block looks the same
// is not plain wrong, and the marks name the mode that tells them apart), the evidence for
// every pair put the wrong way round, "Compare with my answer" and "Show the answer". The
// asked order stays in the model until the student asks to compare or to see the answer.
import { OrderDrawer, differenceOutline } from "./compare.js";
import { attachViewInput } from "./view.js";
import { text as wording, processText, listOf } from "./texts.js";

// The model's names of the process controls, by process code.
const PROCESS_CONTROLS = ["", "sedimentation", "erosion", "faulting", "volcano"];

const OUTLINE = [255, 0, 255];  // magenta: in no scene's colours

// What the student reads under the marks: the verdict in words, with the modes that tell
// the two blocks apart and where to look in them. The model judges and names the evidence
// rule to look at (look) and whether what shows it lies under later rock (lookThrough);
// the words are the page's language's.
export function summaryText(result, modeWord) {
  switch (result.verdict) {
    case "incomplete": return wording("summary.incomplete");
    case "right": return wording("summary.right");
    case "same-block": return wording("summary.sameBlock");
    case "wrong":
      return result.evidence.length === 1 ? wording("summary.wrong.one") : wording("summary.wrong.many", { n: result.evidence.length });
    case "some-modes": {
      const modes = (apart) => result.toldApart.map((a, m) => (a === apart ? modeWord(m) : null)).filter(Boolean);
      const telling = modes(true);
      const look = result.look ? (result.lookThrough ? "Through" : "Look") : "";
      return wording(`summary.someModes.${telling.length === 1 ? "one" : "many"}${look}`,
        { same: listOf(modes(false)), telling: listOf(telling), where: result.look ? wording(`look.${result.look}`) : "" });
    }
  }
  return "";
}

// panel: {act(name), refresh(), words, context: {view}} of the controls; changed(): a
// frame of the page is wanted. Returns {update() after every control, redraw(view) in
// every frame}.
export function attachAnswerCheck(model, panel, changed = () => {}) {
  const $ = (id) => document.getElementById(id);
  const places = [...document.querySelectorAll(".answer-place")];
  const marks = [...document.querySelectorAll("#answer-order .mark")];
  const hint = $("answer-hint");
  const order = $("answer-order");
  const check = $("check-answer");
  const summary = $("answer-summary");
  const evidence = $("answer-evidence");
  const compareButton = $("compare-answer");
  const show = $("show-answer");
  const shown = $("answer-shown");
  const steps = $("answer-steps");
  const stepText = $("answer-step");
  const back = $("answer-back");
  const on = $("answer-on");
  const words = panel.words;
  const word = (code) => processText(code) || "—";
  const modeWord = (mode) => wording(["solid", "stripes", "transparent"][mode] || "solid");
  let asked = "";         // "test 7", "exercise 1735891234" or "" when nothing is asked
  let checked = null;     // the order last checked, while its marks stand
  let showing = null;     // {demo, answer} while the answer is stepped through
  const compare = attachCompare(model, panel.context.view, changed, modeWord);

  for (const select of places) {
    [{ code: 0, word: "—" }, ...words.processes].forEach(({ code, word: text }) => {
      const option = document.createElement("option");
      option.value = String(code);
      option.textContent = text;
      select.appendChild(option);
    });
  }

  function clearVerdict() {
    for (const mark of marks) {
      mark.textContent = "";
      mark.className = "mark";
    }
    summary.hidden = true;
    summary.textContent = "";
    evidence.hidden = true;
    evidence.replaceChildren();
    checked = null;
    compareButton.disabled = true;
    compare.close();
  }

  // A place changed: its mark, and the verdict on the whole order, no longer hold.
  places.forEach((select) => select.addEventListener("change", () => clearVerdict()));

  function askedNow() {
    const test = model.openTest();
    if (test !== 0) return { key: `test ${test}`, text: wording("askedTest", { test }) };
    const seed = model.exerciseSeed();
    return seed >= 0 ? { key: `exercise ${seed}`, text: wording("askedRandom") } : { key: "", text: "" };
  }

  // The stepping through the answer lasts while the page shows that demo and its
  // history is the answer's beginning: a process pressed or another preset ends it.
  function stillShowing(state) {
    if (!showing || state.demoChoice !== showing.demo) return false;
    const history = model.historySequence();
    return history.length > 0 && history.every((code, k) => code === showing.answer[k]);
  }

  // After every control: something newly asked starts a fresh answer.
  function update() {
    const now = askedNow();
    if (now.key !== asked) {
      if (now.key !== "") {
        places.forEach((p) => { p.value = "0"; });
        showing = null;
      }
      clearVerdict();
      asked = now.key;
    }
    const state = model.controlState();
    if (showing && !stillShowing(state)) showing = null;
    for (const control of [...places, check, show]) control.disabled = asked === "";
    if (asked === "") compareButton.disabled = true;
    hint.textContent = asked === ""
      ? wording(showing ? "answerShown" : "answerPick")
      : wording("answerAsked", { asked: now.text });
    // The lists' words in the page's language.
    for (const select of places) {
      for (const option of select.options) option.textContent = word(Number(option.value));
    }
    steps.hidden = !showing;
    shown.hidden = !showing;
    order.hidden = Boolean(showing);  // the student's order stands in the table beside the answer
    if (showing) {
      stepText.textContent = wording("answerStep", { n: state.historySize });
      back.disabled = state.historySize <= 1;
      // A process pressed by hand that is the answer's next one keeps the stepping (and
      // empties the desktop's redo): Step on then presses the answer's next process.
      on.disabled = state.redoSize === 0 && state.historySize >= showing.answer.length;
    }
  }

  function markText(result, k) {
    if (result.marks[k]) return [wording("right"), "right"];
    if (result.verdict === "same-block") return [wording("alsoRight"), "right"];
    if (result.verdict === "some-modes") {
      const telling = result.toldApart.map((t, m) => (t ? modeWord(m) : null)).filter(Boolean);
      return [wording("wrongIn", { modes: listOf(telling) }), "alike"];
    }
    return [wording("wrong"), "wrong"];
  }

  check.addEventListener("click", () => {
    const answer = places.map((p) => Number(p.value));
    const result = model.judge(...answer);
    clearVerdict();
    if (!result) return;
    if (result.verdict !== "incomplete") {
      result.marks.forEach((_, k) => {
        const [text, kind] = markText(result, k);
        marks[k].textContent = text;
        marks[k].className = "mark " + kind;
      });
    }
    summary.textContent = summaryText(result, modeWord);
    summary.className = result.verdict;
    summary.hidden = false;
    const lines = result.verdict === "wrong" || result.verdict === "some-modes"
      ? [...result.evidence.map((rule) => wording(`evidence.${rule.key}`)), result.lastProcess && wording(`evidence.${result.lastProcess}`)]
        .filter(Boolean)
      : [];
    for (const line of lines) {
      const item = document.createElement("li");
      item.textContent = line;
      evidence.appendChild(item);
    }
    evidence.hidden = lines.length === 0;
    checked = result.verdict === "incomplete" ? null : answer;
    compareButton.disabled = !checked || result.verdict === "right";
  });

  compareButton.addEventListener("click", () => {
    if (checked) compare.open(model.askedAnswer(), checked);
  });

  // The answer as a demo of the same row, from its first process on: Step on and Step
  // back are the desktop's redo and undo. The student's order stays in the places and
  // stands beside the answer.
  show.addEventListener("click", () => {
    const row = model.askedRow();
    if (row === 0) return;
    const answer = model.askedAnswer();
    const mine = places.map((p) => Number(p.value));
    compare.close();
    const demo = 25 - row;
    model.choose(0, demo);
    panel.act("demo");
    for (let k = 0; k < 3; ++k) panel.act("undo");
    showing = { demo, answer };
    const rows = answer.map((code, k) => {
      const tr = document.createElement("tr");
      [`${k + 1}`, word(mine[k]), word(code)].forEach((text, column) => {
        const cell = document.createElement(column === 0 ? "th" : "td");
        if (column === 0) cell.scope = "row";
        cell.textContent = text;
        tr.appendChild(cell);
      });
      if (mine[k] !== code) tr.className = "differs";
      return tr;
    });
    shown.tBodies[0].replaceChildren(...rows);
    update();
  });
  back.addEventListener("click", () => panel.act("undo"));
  on.addEventListener("click", () => {
    const state = model.controlState();
    if (state.redoSize > 0) panel.act("redo");
    else if (showing && state.historySize < showing.answer.length) panel.act(PROCESS_CONTROLS[showing.answer[state.historySize]]);
  });
  return { update, redraw: (view) => compare.redraw(view) };
}

// "Compare with my answer": the asked block and the student's drawn side by side (one above
// the other on a phone) with the page's view, so that they turn together with it, and the
// places where the two drawings differ outlined on both.
function attachCompare(model, view, changed, modeWord) {
  const box = document.getElementById("compare");
  const figures = [...box.querySelectorAll(".compare-block")].map((figure) => ({
    canvas: figure.querySelector("canvas.compare-drawing"),
    overlay: figure.querySelector("canvas.compare-outline"),
  }));
  const note = document.getElementById("compare-note");
  let orders = null;
  let drawers = null;
  const status = window.stratoscope || {};

  for (const { canvas } of figures) attachViewInput(canvas, view, changed);
  document.getElementById("compare-close").addEventListener("click", () => close());

  // The comparison opens where the block is: on a phone the student is far down at the
  // answer, so it is brought into view and takes the focus (and gives it back on closing).
  let opener = null;
  function open(asked, mine) {
    orders = [asked, mine];
    box.hidden = false;
    document.body.classList.add("comparing");
    changed();
    opener = document.activeElement;
    box.scrollIntoView({ block: "start" });
    box.focus({ preventScroll: true });
  }

  function close() {
    if (!orders) return;
    orders = null;
    const hadFocus = box.contains(document.activeElement);
    box.hidden = true;
    if (hadFocus && opener && opener.isConnected && !opener.disabled) opener.focus();
    opener = null;
    document.body.classList.remove("comparing");
    status.compare = null;
  }

  function redraw(snapshot) {
    if (!orders) return;
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(figures[0].canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(figures[0].canvas.clientHeight * ratio));
    for (const f of figures) {
      for (const c of [f.canvas, f.overlay]) {
        if (c.width !== width || c.height !== height) [c.width, c.height] = [width, height];
      }
    }
    if (!drawers) drawers = figures.map((f) => new OrderDrawer(model, f.canvas));
    const frame = { ...snapshot, aspect: Math.fround(width / height) };
    const pixels = drawers.map((drawer, k) => {
      drawer.draw(orders[k], frame);
      return drawer.pixels();
    });
    const differs = model.drawingsDiffer(pixels[0], pixels[1], width, height);
    const mask = differs ? model.differenceMask(pixels[0], pixels[1], width, height) : new Uint8Array(width * height);
    const { outline, count } = differenceOutline(mask, width, height, Math.max(2, Math.round(2 * ratio)));
    for (const f of figures) {
      const g = f.overlay.getContext("2d");
      const image = g.createImageData(width, height);
      for (let i = 0; i < outline.length; ++i) {
        if (!outline[i]) continue;
        image.data.set([...OUTLINE, 255], 4 * i);
      }
      g.putImageData(image, 0, 0);
    }
    note.textContent = wording(differs ? "compare.differ" : "compare.same", { mode: modeWord(snapshot.mode) });
    status.compare = { differs, outlinePixels: count };
  }

  return { open, close, redraw };
}
