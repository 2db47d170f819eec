// The page's state in its address, so that a link shows exactly what the page showed:
//   #seq=1,3,4&mode=stripes&zoom=-2&view=16 numbers&light=16 numbers&true=1
//   #test=7&mode=stripes
//   #random=1735891234&mode=solid
// seq: the processes in time order (1 sedimentation, 2 erosion, 3 faulting, 4 volcano);
// test: an open Test (its processes are not in the link); random: an open Randomize
// exercise, as the time Randomize was seeded with (which draws the same block again, and
// spells out no order); mode: solid, stripes or
// transparent; zoom: accepted zoom steps (in minus out) from the start; view and light:
// the rotation matrices, column-major, when not the identity; cube=0: no wire frame;
// true: true proportions; quiz=1: a quiz, which does not offer the answer; history: a
// history of the Histories panel, in the history model's link format (checked by the
// model when it is opened); slice: the Histories panel's slice with a history, its
// position across z from 0.02 to 0.98 when it is on, "off:" before it when it is off but
// moved (absent: off at 0.5); lang: the page's language (en, es, fr, de, pt) when one was
// chosen; exercise, level and n: a generated exercise by its series' seed, its difficulty
// (easy, medium, hard) and its number in the series (a teacher's link gives the first two,
// n defaults to 1); events (3 to 6) and folds=1 in place of level: a series of that many
// events, with tilts and folds.
// Anything else, or any value out of its range, makes the whole link unreadable.

import { LANGUAGES, text as wording } from "./texts.js";

export const MODES = ["solid", "stripes", "transparent"];
export const EXERCISE_LEVELS = ["easy", "medium", "hard"];
const KEYS = new Set(["seq", "test", "random", "mode", "zoom", "view", "light", "cube", "true", "quiz", "history", "slice", "lang",
  "exercise", "level", "n", "events", "folds"]);
// A series of chosen events travels in state.level as CHOSEN + 2 * events + folds, the
// model's series code.
export const CHOSEN = 100;
const MAX_ZOOM_IN = 2;
const MAX_ZOOM_OUT = 32;
const MAX_LENGTH = 2000;
// The slice's position: where it starts and its range, the panel's slider's.
export const SLICE_AT = 0.5;
const SLICE_LEAST = 0.02, SLICE_MOST = 0.98;

export function defaultState() {
  return { seq: [], test: 0, random: -1, mode: 0, zoom: 0, view: null, light: null, drawCube: true, trueProportions: false, quiz: false,
    history: null, slice: null, lang: null, exercise: null, level: 0, n: 1 };
}

// The address part (without "#") for a state.
export function encode(state) {
  const parts = [];
  if (state.test > 0) parts.push(`test=${state.test}`);
  else if (state.random >= 0) parts.push(`random=${state.random}`);
  else parts.push(`seq=${state.seq.join(",")}`);
  parts.push(`mode=${MODES[state.mode]}`);
  if (state.zoom !== 0) parts.push(`zoom=${state.zoom}`);
  if (state.view) parts.push(`view=${matrixText(state.view)}`);
  if (state.light) parts.push(`light=${matrixText(state.light)}`);
  if (!state.drawCube) parts.push("cube=0");
  if (state.trueProportions) parts.push("true=1");
  if (state.quiz) parts.push("quiz=1");
  if (state.history !== null && state.history !== undefined) {
    parts.push(`history=${state.history}`);
    const slice = state.slice;
    if (slice && (slice.on || slice.at !== SLICE_AT)) parts.push(`slice=${slice.on ? "" : "off:"}${slice.at}`);
  }
  if (state.lang) parts.push(`lang=${state.lang}`);
  if (state.exercise !== null && state.exercise !== undefined) {
    parts.push(`exercise=${state.exercise}`);
    if (state.level >= CHOSEN) {
      parts.push(`events=${(state.level - CHOSEN) >> 1}`);
      if ((state.level - CHOSEN) & 1) parts.push("folds=1");
    } else {
      parts.push(`level=${EXERCISE_LEVELS[state.level]}`);
    }
    parts.push(`n=${state.n}`);
  }
  return parts.join("&");
}

// Nine significant digits bring every single-precision number back exactly.
function matrixText(m) {
  return Array.from(m, (v) => Number(Math.fround(v).toPrecision(9)).toString()).join(",");
}

// {state} for a readable address part, {state: null, problem} otherwise; an empty one is
// the start-up state.
export function decode(text) {
  const state = defaultState();
  if (text === "") return { state };
  if (text.length > MAX_LENGTH) return { state: null, problem: wording("linkTooLong") };
  const seen = new Set();
  for (const part of text.split("&")) {
    const at = part.indexOf("=");
    const key = asTyped(at < 0 ? part : part.slice(0, at));
    let value = at < 0 ? "" : part.slice(at + 1);
    try {
      value = decodeURIComponent(value);
    } catch {
      return { state: null, problem: wording("linkGarbled") };
    }
    if (!KEYS.has(key)) return { state: null, problem: wording("linkUnknown", { key: shorten(key) }) };
    if (seen.has(key)) return { state: null, problem: wording("linkTwice", { key }) };
    seen.add(key);
    const problem = readPart(state, key, value);
    if (problem) return { state: null, problem };
  }
  if ([seen.has("seq"), seen.has("test"), seen.has("random")].filter(Boolean).length > 1) {
    return { state: null, problem: wording("linkOne") };
  }
  if (["level", "n", "events", "folds"].some((k) => seen.has(k)) && !seen.has("exercise")) {
    return { state: null, problem: wording("linkSeriesNeeded") };
  }
  if (seen.has("level") && seen.has("events")) return { state: null, problem: wording("linkLevelOrEvents") };
  if (seen.has("folds") && !seen.has("events")) return { state: null, problem: wording("linkFoldsEvents") };
  if (seen.has("slice") && !seen.has("history")) return { state: null, problem: wording("linkSlice") };
  if (seen.has("events")) state.level = CHOSEN + 2 * state.events + (state.folds ? 1 : 0);
  delete state.events;
  delete state.folds;
  return { state };
}

function readPart(state, key, value) {
  switch (key) {
    case "seq": {
      if (value === "") return null;
      if (!/^[1-4](,[1-4]){0,3}$/.test(value)) return wording("linkSequence");
      const codes = value.split(",").map(Number);
      if (new Set(codes).size !== codes.length) return wording("linkSequenceTwice");
      state.seq = codes;
      return null;
    }
    case "test":
      if (!/^([1-9]|1[0-9]|2[0-4])$/.test(value)) return wording("linkTest");
      state.test = Number(value);
      return null;
    case "random":
      if (!/^[0-9]{1,10}$/.test(value) || Number(value) > 4294967295) return wording("linkRandom");
      state.random = Number(value);
      return null;
    case "mode":
      if (!MODES.includes(value)) return wording("linkMode");
      state.mode = MODES.indexOf(value);
      return null;
    case "zoom":
      if (!/^-?[0-9]{1,2}$/.test(value) || Number(value) > MAX_ZOOM_IN || Number(value) < -MAX_ZOOM_OUT) {
        return wording("linkZoom", { out: MAX_ZOOM_OUT, in: MAX_ZOOM_IN });
      }
      state.zoom = Number(value);
      return null;
    case "view":
    case "light": {
      const m = readRotation(value);
      if (!m) return wording("linkRotation", { key });
      state[key] = m;
      return null;
    }
    case "cube":
      if (value !== "0" && value !== "1") return wording("linkCube");
      state.drawCube = value === "1";
      return null;
    case "quiz":
      if (value !== "0" && value !== "1") return wording("linkQuiz");
      state.quiz = value === "1";
      return null;
    case "true":
      if (value !== "0" && value !== "1") return wording("linkTrue");
      state.trueProportions = value === "1";
      return null;
    case "history":
      if (!/^[a-z0-9.:,~+-]*$/.test(value)) return wording("linkHistory");
      state.history = value;
      return null;
    case "slice": {
      const m = /^(off:)?(0?\.[0-9]{1,2}|0)$/.exec(value);
      const at = m ? Number(m[2]) : NaN;
      if (!(at >= SLICE_LEAST && at <= SLICE_MOST)) return wording("linkSlice");
      state.slice = { on: !m[1], at };
      return null;
    }
    case "exercise":
      if (!/^[0-9]{1,10}$/.test(value) || Number(value) > 4294967295) return wording("linkExercise");
      state.exercise = Number(value);
      return null;
    case "level":
      if (!EXERCISE_LEVELS.includes(value)) return wording("linkLevel");
      state.level = EXERCISE_LEVELS.indexOf(value);
      return null;
    case "events":
      if (!/^[3-6]$/.test(value)) return wording("linkEvents");
      state.events = Number(value);
      return null;
    case "folds":
      if (value !== "0" && value !== "1") return wording("linkFolds");
      state.folds = value === "1";
      return null;
    case "n":
      if (!/^[1-9][0-9]{0,4}$/.test(value)) return wording("linkNumber");
      state.n = Number(value);
      return null;
    case "lang":
      if (!Object.hasOwn(LANGUAGES, value)) return wording("linkLanguage", { languages: Object.keys(LANGUAGES).join(", ") });
      state.lang = value;
      return null;
    default:
      return "unknown";
  }
}

// 16 numbers forming a rotation: orthonormal columns, right-handed, nothing translated.
function readRotation(text) {
  const items = text.split(",");
  if (items.length !== 16 || !items.every((s) => /^-?[0-9]*\.?[0-9]+(e-?[0-9]+)?$/.test(s))) return null;
  const m = items.map(Number);
  if (!m.every(Number.isFinite)) return null;
  if (m[3] !== 0 || m[7] !== 0 || m[11] !== 0 || m[12] !== 0 || m[13] !== 0 || m[14] !== 0 || m[15] !== 1) return null;
  const column = (j) => [m[4 * j], m[4 * j + 1], m[4 * j + 2]];
  const dot = (a, b) => a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  for (let i = 0; i < 3; ++i) {
    for (let j = 0; j < 3; ++j) {
      if (Math.abs(dot(column(i), column(j)) - (i === j ? 1 : 0)) > 1e-4) return null;
    }
  }
  const [a, b, c] = [column(0), column(1), column(2)];
  const det = dot(a, [b[1] * c[2] - b[2] * c[1], b[2] * c[0] - b[0] * c[2], b[0] * c[1] - b[1] * c[0]]);
  if (det < 0) return null;
  return new Float32Array(m);
}

// A link's text as its sender typed it: %-escapes decoded where they can be.
export function asTyped(text) {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

function shorten(text) {
  return text.length > 20 ? text.slice(0, 20) + "..." : text;
}
