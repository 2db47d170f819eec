// The Exercises panel: generated blocks to read, every student a block of their own.
//
// - An exercise is named by its series (a seed), its number in the series and its
//   difficulty; the model generates it, draws it and checks an answer. The page never
//   holds the exercise's history, so neither the page nor its address spells out the
//   answer: the address holds the series, the difficulty and the number only.
// - "New exercise" starts a new series at the chosen difficulty; "Next" moves along the
//   series, so a class given one link (a teacher's link: series and difficulty) opens the
//   same exercises, and neighbours can be given different numbers.
// - The student puts the event cards in time order (Up and Down, or Alt+ArrowUp and
//   Alt+ArrowDown on a card) and checks: marks per place, the verdict, and the evidence
//   for each pair put the wrong way round. Moving a card clears the marks.
// - "Compare with my answer" draws the block beside the block of the student's order, in
//   the page's view and turning with it, the places where the two drawings differ
//   outlined on both (found from the two drawings' pixels by the model's pixel rule, as
//   the Tests' comparison finds them).
import { HistoryRenderer, sidesSeen, problemText } from "./histories.js";
import { CHOSEN } from "./address.js";
import { differenceOutline, canvasPixels } from "./compare.js";
import { text as wording, worded } from "./texts.js";

const IMAGE_SIZE = 256;
const SURFACE_STATIONS = 65;
export const LEVELS = ["easy", "medium", "hard"];
const SEDIMENT_SWATCHES = { red: "#a62929", green: "#40804d", ochre: "#b38c33", violet: "#7359a6" };
const MAX_SEED = 2 ** 32 - 1;
const OUTLINE = [255, 0, 255];

// Draws histories into a canvas of its own and reads the pixels back, rows from the top.
class Snapshotter {
  constructor(width, height) {
    this.canvas = document.createElement("canvas");
    this.canvas.width = width;
    this.canvas.height = height;
    this.renderer = new HistoryRenderer(this.canvas);
  }
  picture(drawing, view) {
    this.renderer.setDrawing(drawing, { on: false, at: 0.5 });
    this.renderer.draw(view);
    return canvasPixels(this.renderer.gl, this.canvas, Uint8ClampedArray);
  }
}
const COMPARE_WIDTH = 480, COMPARE_HEIGHT = 360;

// A card's picture of which fault or dike it is: the block seen from above (the front
// edge at the bottom), the plane's trace at mid-height, a tick on the side it dips to.
function tracePicture(card) {
  const size = 44;
  const c = document.createElement("canvas");
  c.width = c.height = size;
  c.className = "trace";
  const g = c.getContext("2d");
  g.fillStyle = "#fff";
  g.fillRect(0, 0, size, size);
  g.strokeStyle = "#555";
  g.strokeRect(0.5, 0.5, size - 1, size - 1);
  const a = (card.strike * Math.PI) / 180;
  const along = [Math.sin(a), Math.cos(a)];
  const dip = [Math.cos(a), -Math.sin(a)];
  const centre = [0.5 + card.position * dip[0], 0.5 + card.position * dip[1]];
  const at = (x, z) => [x * size, (1 - z) * size];
  g.save();
  g.beginPath();
  g.rect(0, 0, size, size);
  g.clip();
  g.strokeStyle = card.kind === 4 ? "#333" : "#c00";
  g.lineWidth = 3;
  g.beginPath();
  g.moveTo(...at(centre[0] - 2 * along[0], centre[1] - 2 * along[1]));
  g.lineTo(...at(centre[0] + 2 * along[0], centre[1] + 2 * along[1]));
  g.stroke();
  g.lineWidth = 2;
  g.beginPath();
  g.moveTo(...at(centre[0], centre[1]));
  g.lineTo(...at(centre[0] + 0.15 * dip[0], centre[1] + 0.15 * dip[1]));
  g.stroke();
  g.restore();
  const what = wording(card.kind === 4 ? "exerciseDike" : "exerciseFault");
  c.setAttribute("role", "img");
  c.setAttribute("aria-label", wording("exerciseTrace", { what, strike: Math.round(card.strike) }));
  return c;
}

// The principles an accepted answer rests on, and the pairs that go either way round, in
// the page's language.
export function principlesText(marks) {
  const principles = [...marks.principleIds].map((id) => wording(id));
  const either = [...(marks.eitherWayWords ?? [])].map(worded).join("; ");
  return wording(either ? "exercisePrinciplesEither" : "exercisePrinciples", { principles: principles.join(", "), either });
}

// Wires the panel in `root`. context: {model, canvas, view, changed}. Returns what main.js
// asks of it: whether an exercise is shown, its address parts, a frame, opening a link's.
export function attachExercises(root, context) {
  const { model, changed } = context;
  const renderer = new HistoryRenderer(context.canvas);
  const state = { active: false, seed: 0, number: 1, level: 0, cards: [], order: [], marks: null };

  root.innerHTML = `
    <summary>${wording("exercisePanel")}</summary>
    <label>${wording("exerciseLevel")} <select id="exercise-level">
      <option value="0">${wording("exerciseEasy")}</option><option value="1">${wording("exerciseMedium")}</option><option value="2">${wording("exerciseHard")}</option>
      <option value="chosen">${wording("exerciseChosen")}</option></select></label>
    <div id="exercise-choice" hidden>
      <label>${wording("exerciseEvents")} <input type="number" id="exercise-events" min="3" max="6" value="4"></label>
      <label><input type="checkbox" id="exercise-folds"> ${wording("exerciseFolds")}</label>
    </div>
    <button type="button" id="exercise-new">${wording("exerciseNew")}</button>
    <p id="exercise-title" aria-live="polite"></p>
    <ol id="exercise-cards" aria-label="${wording("exerciseCards")}"></ol>
    <button type="button" id="exercise-check">${wording("exerciseCheck")}</button>
    <button type="button" id="exercise-compare-button" hidden>${wording("compareOpen")}</button>
    <button type="button" id="exercise-next">${wording("exerciseNext")}</button>
    <p id="exercise-result" role="status"></p>
    <ul id="exercise-evidence"></ul>
    <p id="exercise-key"></p>`;
  const levelSelect = root.querySelector("#exercise-level");
  const choice = root.querySelector("#exercise-choice");
  const eventsInput = root.querySelector("#exercise-events");
  const foldsBox = root.querySelector("#exercise-folds");
  levelSelect.addEventListener("change", () => { choice.hidden = levelSelect.value !== "chosen"; });
  // The series code of the panel's settings, and the words of a code.
  const chosenCode = () => {
    if (levelSelect.value !== "chosen") return Number(levelSelect.value);
    const events = Math.min(6, Math.max(3, Math.round(Number(eventsInput.value)) || 4));
    return CHOSEN + 2 * events + (foldsBox.checked ? 1 : 0);
  };
  const codeWords = (code) => code >= CHOSEN
    ? wording((code - CHOSEN) & 1 ? "exerciseCodeFolds" : "exerciseCode", { n: (code - CHOSEN) >> 1 })
    : wording(["exerciseEasy", "exerciseMedium", "exerciseHard"][code]);
  const title = root.querySelector("#exercise-title");
  const list = root.querySelector("#exercise-cards");
  const result = root.querySelector("#exercise-result");
  const evidence = root.querySelector("#exercise-evidence");
  const keyNote = root.querySelector("#exercise-key");
  const checkButton = root.querySelector("#exercise-check");
  const nextButton = root.querySelector("#exercise-next");
  const compareButton = root.querySelector("#exercise-compare-button");

  // The comparison, over the drawing area: the block and the student's, side by side (one
  // above the other on a phone), with a Close button.
  const compare = document.createElement("div");
  compare.id = "exercise-compare";
  compare.hidden = true;
  compare.innerHTML = `
    <figure><canvas width="${COMPARE_WIDTH}" height="${COMPARE_HEIGHT}" aria-label="${wording("exerciseBlockLabel")}"></canvas>
      <figcaption>${wording("exerciseBlock")}</figcaption></figure>
    <figure><canvas width="${COMPARE_WIDTH}" height="${COMPARE_HEIGHT}" aria-label="${wording("compareYours")}"></canvas>
      <figcaption id="exercise-compare-caption">${wording("exerciseYours")}</figcaption></figure>
    <p>${wording("exerciseOutlined")}</p>
    <button type="button" id="exercise-compare-close">${wording("compareClose")}</button>`;
  context.canvas.parentElement.append(compare);
  const [leftCanvas, rightCanvas] = compare.querySelectorAll("canvas");
  const compareCaption = compare.querySelector("#exercise-compare-caption");
  let snapshotter = null;
  let comparison = null;  // the last drawings compared: {a, b, mask, outline}, for the tests
  let compareCache = null;

  function drawComparison(view) {
    if (compare.hidden) return;
    if (!snapshotter) snapshotter = new Snapshotter(COMPARE_WIDTH, COMPARE_HEIGHT);
    const look = view.mode === 1 ? 1 : 0;
    const v = { ...view, aspect: Math.fround(COMPARE_WIDTH / COMPARE_HEIGHT) };
    // The two drawings are made once per look; turning only draws them again.
    if (!compareCache || compareCache.look !== look) {
      compareCache = {
        look,
        ours: model.exerciseDrawing(state.seed, state.number, state.level, IMAGE_SIZE, look, 15, SURFACE_STATIONS),
        theirs: model.answerDrawing(state.seed, state.number, state.level, state.order, IMAGE_SIZE, look, SURFACE_STATIONS),
      };
    }
    const a = snapshotter.picture(compareCache.ours, v);
    const theirs = compareCache.theirs;
    const paint = (canvas, pixels, outline) => {
      const g = canvas.getContext("2d");
      const image = new ImageData(new Uint8ClampedArray(pixels), COMPARE_WIDTH, COMPARE_HEIGHT);
      if (outline) for (let k = 0; k < outline.length; ++k) if (outline[k]) image.data.set(OUTLINE, 4 * k);
      g.putImageData(image, 0, 0);
    };
    if (theirs.problem !== undefined) {
      compareCaption.textContent = wording("exerciseNoBlock", { problem: problemText(theirs.problemId, theirs.problemValues) });
      paint(leftCanvas, a, null);
      rightCanvas.getContext("2d").clearRect(0, 0, COMPARE_WIDTH, COMPARE_HEIGHT);
      comparison = { a, b: null, mask: null, outline: null };
      return;
    }
    compareCaption.textContent = wording("exerciseYours");
    const b = snapshotter.picture(theirs, v);
    // The model's pixel rule, as the Tests' comparison uses it.
    const mask = model.differenceMask(new Uint8Array(a.buffer), new Uint8Array(b.buffer), COMPARE_WIDTH, COMPARE_HEIGHT);
    const { outline } = differenceOutline(mask, COMPARE_WIDTH, COMPARE_HEIGHT);
    paint(leftCanvas, a, outline);
    paint(rightCanvas, b, outline);
    comparison = { a, b, mask, outline };
  }
  compareButton.addEventListener("click", () => {
    compare.hidden = false;
    compareCache = null;
    drawComparison(context.view.snapshot());
    compare.querySelector("#exercise-compare-close").focus();
  });
  compare.querySelector("#exercise-compare-close").addEventListener("click", () => {
    compare.hidden = true;
    compareButton.focus();
  });

  let drawnLook = -1;
  function redraw() {
    drawnLook = context.view.mode === 1 ? 1 : 0;
    const drawing = model.exerciseDrawing(state.seed, state.number, state.level, IMAGE_SIZE, drawnLook, 15, SURFACE_STATIONS);
    renderer.setDrawing(drawing, { on: false, at: 0.5 });
  }

  function clearMarks() {
    state.marks = null;
    compareButton.hidden = true;
    compare.hidden = true;
    result.textContent = "";
    evidence.replaceChildren();
    keyNote.textContent = "";
  }

  function move(from, to) {
    if (to < 0 || to >= state.order.length || from === to) return;
    const [c] = state.order.splice(from, 1);
    state.order.splice(to, 0, c);
    clearMarks();
    build();
    list.children[to].focus();
  }

  function build() {
    list.replaceChildren();
    state.order.forEach((cardIndex, place) => {
      const card = state.cards[cardIndex];
      const item = document.createElement("li");
      item.className = "exercise-card";
      item.tabIndex = 0;
      item.dataset.letter = card.letter;
      const label = wording(`kind.${card.word}`);
      const whichWords = card.whichId ? wording(card.whichId) : "";
      const name = `${label}${whichWords ? " (" + whichWords + ")" : ""}`;
      item.setAttribute("aria-label", wording("exerciseCardLabel", { n: place + 1, letter: card.letter, name }));
      const head = document.createElement("span");
      head.className = "card-name";
      head.textContent = `${card.letter}. ${label}`;
      item.append(head);
      if (card.which) {
        const which = document.createElement("span");
        which.className = "card-which";
        const swatch = SEDIMENT_SWATCHES[card.which];
        if (swatch) {
          const s = document.createElement("span");
          s.className = "swatch";
          s.style.background = swatch;
          which.append(s, " ");
        }
        which.append(whichWords);
        item.append(which);
      }
      if (card.picture) item.append(tracePicture(card));
      for (const [label, act] of [[wording("historyUp"), () => move(place, place - 1)], [wording("historyDown"), () => move(place, place + 1)]]) {
        const b = document.createElement("button");
        b.type = "button";
        b.textContent = label;
        b.setAttribute("aria-label", wording("exerciseButtonLabel", { action: label, letter: card.letter }));
        b.addEventListener("click", act);
        item.append(b);
      }
      const mark = document.createElement("span");
      mark.className = "mark";
      if (state.marks) {
        const right = state.marks.placeRight[place];
        mark.textContent = right ? " \u2713" : " \u2717";
        mark.classList.add(right ? "right" : "wrong");
        mark.setAttribute("aria-label", wording(right ? "right" : "wrong"));
      }
      item.append(mark);
      item.addEventListener("keydown", (event) => {
        if (!event.altKey || (event.key !== "ArrowUp" && event.key !== "ArrowDown")) return;
        event.preventDefault();
        move(place, place + (event.key === "ArrowUp" ? -1 : 1));
      });
      list.append(item);
    });
  }

  function show(seed, number, level) {
    Object.assign(state, { active: true, seed, number, level });
    const cards = model.exerciseCards(seed, number, level);
    state.cards = [];
    for (let k = 0; k < cards.length; ++k) state.cards.push(cards[k]);
    state.order = state.cards.map((_, k) => k);
    if (level >= CHOSEN) {
      levelSelect.value = "chosen";
      eventsInput.value = String((level - CHOSEN) >> 1);
      foldsBox.checked = ((level - CHOSEN) & 1) === 1;
    } else {
      levelSelect.value = String(level);
    }
    choice.hidden = level < CHOSEN;
    title.textContent = wording("exerciseTitle", { number, seed, level: codeWords(level) });
    root.open = true;
    clearMarks();
    build();
    redraw();
    changed();
  }

  root.querySelector("#exercise-new").addEventListener("click", () => {
    const seed = Math.floor(Math.random() * MAX_SEED);
    show(seed, 1, chosenCode());
  });
  nextButton.addEventListener("click", () => {
    if (state.active) show(state.seed, state.number + 1, state.level);
  });
  checkButton.addEventListener("click", () => {
    if (!state.active) return;
    const marks = model.exerciseCheck(state.seed, state.number, state.level, state.order);
    state.marks = marks;
    result.textContent = worded(marks.summaryWords);
    evidence.replaceChildren();
    for (let k = 0; k < marks.evidenceWords.length; ++k) {
      const li = document.createElement("li");
      li.textContent = worded(marks.evidenceWords[k]);
      evidence.append(li);
    }
    keyNote.textContent = marks.accepted ? principlesText(marks) : "";
    compareButton.hidden = marks.exact || !marks.complete;
    build();
  });

  return {
    get active() { return state.active; },
    // The address parts of the exercise shown: series, difficulty, number.
    addressParts() {
      return state.active ? { exercise: state.seed, level: state.level, n: state.number } : null;
    },
    // Opens an exercise of a link; a teacher's link without a number opens the first.
    open(seed, level, number) {
      if (!Number.isInteger(seed) || seed < 0 || seed > MAX_SEED) return false;
      show(seed, number || 1, level);
      return true;
    },
    close() {
      state.active = false;
      compare.hidden = true;
      changed();
    },
    comparison: () => comparison,
    marks: () => state.marks,
    draw(view) {
      if ((view.mode === 1 ? 1 : 0) !== drawnLook) redraw();
      renderer.draw(view);
      drawComparison(view);
    },
    sidesSeen,
  };
}
