// The Histories panel: a history of the user's own (the base rock and up to eight events),
// built, changed and reordered in the panel and drawn from the history model's images.
//
// - The kinds, their parameters, ranges and the check come from the model
//   (model.historyKinds, model.historyCheck): the page keeps no list of its own.
// - A history is held as its link text, the one format of the model, the address and the
//   tools; every change redraws the block from model.historyDrawing. A history the model
//   refuses stays in the panel, to be mended, with the message; the drawing and the link
//   keep the last history that was not refused.
// - Reordering: drag an event's handle (mouse or touch, one pointer), its Up and Down
//   buttons, or Alt+ArrowUp / Alt+ArrowDown on the event.
// - Drawing: the four sides and the slice as textured quads, the top surface as a
//   textured height field, the standing cones and the water, in the page's camera and
//   light; with the slice on, everything in front of it is cut away. A change makes the
//   images of the sides in view only; a side the view turns to is made when first seen.
import * as M from "./matrix.js";
import { cameraMatrix, frameOf, startFrame } from "./renderer.js";
import { text as wording, language } from "./texts.js";

const IMAGE_SIZE = 256;    // texels across each side and the slice
const SURFACE_STATIONS = 65;
const WATER = [0.4, 0.7, 0.8, 0.5];
const VOLCANIC = [0.3, 0.3, 0.3, 1.0];
const CUBE_GREY = [0.5, 0.5, 0.5, 1.0];
const CONE_SLICES = 20;

const VERTEX_SHADER = `
attribute vec3 position;
attribute vec3 normal;
attribute vec2 uv;
uniform mat4 transform;
uniform mat4 model_view;
uniform vec3 light_direction;
varying vec2 v_uv;
varying float v_light;
varying vec3 v_position;
void main() {
  gl_Position = transform * vec4(position, 1.0);
  vec3 n = normalize(mat3(model_view) * normal);
  v_light = 0.2 + max(dot(n, light_direction), 0.0);
  v_uv = uv;
  v_position = position;
}`;

const FRAGMENT_SHADER = `
precision highp float;
uniform sampler2D image;
uniform float textured;
uniform float lit;
uniform vec4 colour;
uniform vec4 cut;  // a point p is cut away where dot(cut, (p, 1)) > 0
varying vec2 v_uv;
varying float v_light;
varying vec3 v_position;
void main() {
  if (dot(cut, vec4(v_position, 1.0)) > 0.0) discard;
  vec4 c = textured > 0.5 ? texture2D(image, v_uv) : colour;
  if (c.a < 0.5 && textured > 0.5) discard;  // air above today's surface
  if (lit > 0.5) c.rgb = clamp(c.rgb * v_light, 0.0, 1.0);
  gl_FragColor = c;
}`;

// ---- The drawing ----------------------------------------------------------------------------

export class HistoryRenderer {
  constructor(canvas) {
    // The page's own context (the same options, so the same one is handed back).
    this.gl = canvas.getContext("webgl", { alpha: false, antialias: false, depth: true, preserveDrawingBuffer: true });
    this.program = null;
    this.parts = [];
    this.textures = {};
  }

  // After a lost context was restored: program, buffers and textures are made again.
  reset() {
    this.program = null;
    this.parts = [];
    this.textures = {};
  }

  setUp() {
    const gl = this.gl;
    const shader = (type, source) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, source);
      gl.compileShader(s);
      if (!gl.getShaderParameter(s, gl.COMPILE_STATUS) && !gl.isContextLost()) throw new Error("shader: " + gl.getShaderInfoLog(s));
      return s;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER, VERTEX_SHADER));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER, FRAGMENT_SHADER));
    gl.linkProgram(program);
    const a = {}, u = {};
    for (const name of ["position", "normal", "uv"]) a[name] = gl.getAttribLocation(program, name);
    for (const name of ["transform", "model_view", "light_direction", "image", "textured", "lit", "colour", "cut"]) {
      u[name] = gl.getUniformLocation(program, name);
    }
    this.program = { program, a, u };
  }

  // The texture of `slot` (a side 0..3, "slice" or "surface") holds `image`; one texture
  // per slot, filled again on every change.
  texture(slot, image) {
    const gl = this.gl;
    if (!this.textures[slot]) this.textures[slot] = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, this.textures[slot]);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, image.width, image.height, 0, gl.RGBA, gl.UNSIGNED_BYTE, image.rgba);
    for (const [k, v] of [[gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE],
      [gl.TEXTURE_MAG_FILTER, gl.NEAREST], [gl.TEXTURE_MIN_FILTER, gl.NEAREST]]) gl.texParameteri(gl.TEXTURE_2D, k, v);
    return this.textures[slot];
  }

  // A part of the drawing in its own buffer: 8 floats a vertex (position, normal, uv).
  add(data, mode, options) {
    const gl = this.gl;
    const buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.bufferData(gl.ARRAY_BUFFER, data, gl.STATIC_DRAW);
    this.parts.push({ buffer, count: data.length / 8, mode, ...options });
  }

  // A vertical quad textured with image: corner(u, y) gives its points, y from 0 to the top.
  quad(slot, corner, normal, image, options = {}) {
    const top = this.top;
    const v = [];
    for (const [u, y] of [[0, 0], [1, 0], [1, 1], [0, 0], [1, 1], [0, 1]]) v.push(...corner(u, y * top), ...normal, u, 1 - y);
    this.add(new Float32Array(v), this.gl.TRIANGLES, { texture: this.texture(slot, image), ...options });
  }

  // The side `face` (u along x for 0 and 2, along z for 1 and 3); row 0 of its image is
  // the top, at t = 0. A side the drawing left out (null) is not drawn until it is given.
  setFace(face, image) {
    this.parts = this.parts.filter((p) => p.face !== face || (this.gl.deleteBuffer(p.buffer), false));
    if (!image) return;
    const corner = [(u, y) => [u, y, 0], (u, y) => [1, y, u], (u, y) => [u, y, 1], (u, y) => [0, y, u]][face];
    const normal = [[0, 0, -1], [1, 0, 0], [0, 0, 1], [-1, 0, 0]][face];
    this.quad(face, corner, normal, image, { face });
  }

  hasFace(face) {
    return this.parts.some((p) => p.face === face);
  }

  // drawing: model.historyDrawing's answer; slice: {on, at} (the slice across z).
  setDrawing(drawing, slice) {
    const gl = this.gl;
    if (!this.program) this.setUp();
    for (const p of this.parts) gl.deleteBuffer(p.buffer);
    this.parts = [];
    this.slice = slice;
    const top = (this.top = drawing.blockTop);
    drawing.faces.forEach((image, face) => this.setFace(face, image));
    if (slice.on && drawing.slice) this.quad("slice", (u, y) => [u, y, slice.at], [0, 0, 1], drawing.slice);
    // The top surface: a height field, each station's texel at its centre.
    const h = drawing.surfaceHeights;
    const n = Math.round(Math.sqrt(h.length));
    const vertices = new Float32Array(n * n * 8);
    for (let j = 0; j < n; ++j) {
      for (let i = 0; i < n; ++i) {
        const dx = ((h[j * n + Math.min(i + 1, n - 1)] - h[j * n + Math.max(i - 1, 0)]) * (n - 1)) / 2;
        const dz = ((h[Math.min(j + 1, n - 1) * n + i] - h[Math.max(j - 1, 0) * n + i]) * (n - 1)) / 2;
        const l = Math.hypot(dx, 1, dz);
        vertices.set([i / (n - 1), h[j * n + i], j / (n - 1), -dx / l, 1 / l, -dz / l, (i + 0.5) / n, (j + 0.5) / n], 8 * (j * n + i));
      }
    }
    const surface = new Float32Array((n - 1) * (n - 1) * 6 * 8);
    let at = 0;
    for (let j = 0; j + 1 < n; ++j) {
      for (let i = 0; i + 1 < n; ++i) {
        for (const [di, dj] of [[0, 0], [0, 1], [1, 1], [0, 0], [1, 1], [1, 0]]) {
          const from = 8 * ((j + dj) * n + i + di);
          surface.set(vertices.subarray(from, from + 8), at);
          at += 8;
        }
      }
    }
    this.add(surface, gl.TRIANGLES, { texture: this.texture("surface", drawing.surface) });
    const cones = [];
    for (let k = 0; k < drawing.cones.length; k += 5) {
      const [x, y, z, r, height] = drawing.cones.slice(k, k + 5);
      const slant = Math.hypot(r, height);
      for (let s = 0; s < CONE_SLICES; ++s) {
        const a0 = (2 * Math.PI * s) / CONE_SLICES, a1 = (2 * Math.PI * (s + 1)) / CONE_SLICES;
        const rim = (a) => [x + r * Math.cos(a), y, z + r * Math.sin(a), (Math.cos(a) * height) / slant, r / slant, (Math.sin(a) * height) / slant, 0, 0];
        const tip = [x, y + height, z, ...rim((a0 + a1) / 2).slice(3, 6), 0, 0];
        cones.push(...rim(a0), ...tip, ...rim(a1));
      }
    }
    this.add(new Float32Array(cones), gl.TRIANGLES, { colour: VOLCANIC });
    if (drawing.water >= 0) {
      const y = drawing.water + 0.001;
      const w = [[0, y, 0], [1, y, 0], [1, y, 1], [0, y, 1]];
      const v = [];
      for (const k of [0, 2, 1, 0, 3, 2]) v.push(...w[k], 0, 1, 0, 0, 0);
      this.add(new Float32Array(v), gl.TRIANGLES, { colour: WATER, blend: true, unlit: true });
    }
    const lines = [];
    const corners = [];
    for (const x of [0, 1]) for (const y of [0, top]) for (const z of [0, 1]) corners.push([x, y, z]);
    for (let a = 0; a < 8; ++a) {
      for (let b = a + 1; b < 8; ++b) {
        if ([0, 1, 2].filter((k) => corners[a][k] !== corners[b][k]).length !== 1) continue;
        lines.push(...corners[a], 0, 1, 0, 0, 0, ...corners[b], 0, 1, 0, 0, 0);
      }
    }
    this.add(new Float32Array(lines), gl.LINES, { colour: CUBE_GREY, cube: true, uncut: true });
  }

  // One frame, in the page's camera: view as View.snapshot() gives it.
  draw(view) {
    const gl = this.gl;
    if (!gl || gl.isContextLost() || !this.program) return;
    const p = this.program;
    startFrame(gl);
    const frame = frameOf(view);
    this.lastTransform = frame.product;
    gl.useProgram(p.program);
    // The recipes' renderer shares the context: an attribute array it left enabled, its
    // buffer since deleted with its scene, would make every draw call here fail.
    const attributes = this.attributeCount ??= gl.getParameter(gl.MAX_VERTEX_ATTRIBS);
    for (let k = 0; k < attributes; ++k) gl.disableVertexAttribArray(k);
    gl.uniformMatrix4fv(p.u.transform, false, frame.transform);
    gl.uniformMatrix4fv(p.u.model_view, false, frame.modelView);
    gl.uniform3f(p.u.light_direction, ...frame.light);
    gl.uniform1i(p.u.image, 0);
    gl.activeTexture(gl.TEXTURE0);
    const slice = this.slice && this.slice.on;
    for (const part of this.parts) {
      if (part.cube && !view.drawCube) continue;
      // Stripes are shown unshaded, as the recipes' stripe textures replace the colour.
      const lit = !part.unlit && !(part.texture && view.mode === 1);
      gl.uniform1f(p.u.lit, lit ? 1 : 0);
      gl.uniform1f(p.u.textured, part.texture ? 1 : 0);
      gl.uniform4fv(p.u.colour, part.colour || [0, 0, 0, 1]);
      gl.uniform4f(p.u.cut, 0, 0, slice && !part.uncut ? 1 : 0, slice && !part.uncut ? -this.slice.at - 1e-4 : -1);
      if (part.texture) gl.bindTexture(gl.TEXTURE_2D, part.texture);
      if (part.blend) gl.enable(gl.BLEND);
      gl.bindBuffer(gl.ARRAY_BUFFER, part.buffer);
      const attribute = (location, size, offset) => {
        if (location < 0) return;
        gl.enableVertexAttribArray(location);
        gl.vertexAttribPointer(location, size, gl.FLOAT, false, 32, offset * 4);
      };
      attribute(p.a.position, 3, 0);
      attribute(p.a.normal, 3, 3);
      attribute(p.a.uv, 2, 6);
      gl.drawArrays(part.mode, 0, part.count);
      gl.disable(gl.BLEND);
    }
  }

  project(point) {
    if (!this.lastTransform) return null;
    const clip = M.transform(this.lastTransform, [point[0], point[1], point[2], 1]);
    const gl = this.gl;
    return [((clip[0] + 1) / 2) * gl.drawingBufferWidth, ((1 - clip[1]) / 2) * gl.drawingBufferHeight];
  }
}

// The sides that face the camera in `view` (bit f for side f), less those the slice cuts
// away whole (the side z = 1 when the slice is on): the ones a frame needs images of.
export function sidesSeen(view, sliceOn) {
  const eye = M.multiply(cameraMatrix(), view.viewRotation);
  const normals = [[0, 0, -1], [1, 0, 0], [0, 0, 1], [-1, 0, 0]];
  let mask = 0;
  normals.forEach((n, f) => {
    if (M.transform(eye, [...n, 0])[2] > 0) mask |= 1 << f;
  });
  return sliceOn ? mask & ~4 : mask;
}

// ---- The history as data --------------------------------------------------------------------

// [{kind (code), values}] <-> link text, in the model's format.
export function linkOf(events, kinds) {
  return events.map((e) => `${kinds[e.kind - 1].word}:${e.values.map((v) => Number(v.toPrecision(9))).join(",")}`).join("~");
}

// The words of the model's finding on a history ({id, values} from historyProblem, or
// answerDrawing's problemId and problemValues) in the page's language; "" for none.
export function problemText(id, values = {}) {
  if (!id) return "";
  const number = (v) => (Number.isFinite(Number(v))
    ? new Intl.NumberFormat(language(), { maximumSignificantDigits: 9, useGrouping: false }).format(Number(v)) : v);
  const event = values.kind === undefined ? values.event
    : wording("check.event", { event: values.event, kind: wording(`kind.${values.kind}`) });
  return wording(`check.${id}`, {
    event,
    most: values.most,
    parameter: values.parameter === undefined ? "" : wording(`parameter.${values.parameter}`),
    value: number(values.value), min: number(values.min), max: number(values.max), throw: number(values.throw),
    colour: values.colour,
  });
}

// Why a history link is refused, in the page's language; "" when it is a possible history.
export function historyProblemText(model, link) {
  const p = model.historyProblem(link);
  return p.id === undefined ? "" : problemText(p.id, p.values);
}

export function eventsOf(link, kinds) {
  if (link === "") return [];
  return link.split("~").map((item) => {
    const [word, numbers] = item.split(":");
    const kind = kinds.find((k) => k.word === word);
    return { kind: kind.code, values: numbers.split(",").map(Number) };
  });
}

// ---- The panel ------------------------------------------------------------------------------

// Wires the panel in `root`. context: {model, canvas, view, changed, showing}; showing()
// is called as the history is about to be shown (the page leaves an open Test for it).
// Returns what main.js asks of it: whether a history is shown, its link and slice, a frame,
// opening a link's history, its words for the description, the caption and file names.
export function attachHistories(root, context) {
  const { model, changed } = context;
  const kinds = [];
  const catalogue = model.historyKinds();
  // The model's kinds with their labels and their parameters' in the page's language.
  for (let k = 0; k < catalogue.length; ++k) {
    const kind = catalogue[k];
    kinds.push({ ...kind, label: wording(`kind.${kind.word}`),
      parameters: kind.parameters.map((p) => ({ ...p, label: wording(`parameter.${p.label}`) })) });
  }
  const renderer = new HistoryRenderer(context.canvas);
  // shown: the link of the history drawn, the last the model did not refuse.
  const state = { active: false, events: [], slice: { on: false, at: 0.5 }, message: "", shown: "" };

  root.innerHTML = `
    <summary>${wording("historyPanel")}</summary>
    <label><input type="checkbox" id="history-on"> ${wording("historyOn")}</label>
    <ol id="history-events" aria-label="${wording("historyEvents")}"></ol>
    <label>${wording("historyAddLabel")} <select id="history-kind"></select></label>
    <button type="button" id="history-add">${wording("historyAdd")}</button>
    <label><input type="checkbox" id="history-slice"> ${wording("historySlice")}</label>
    <label>${wording("historySliceAt")} <input type="range" id="history-slice-at" min="0.02" max="0.98" step="0.01" value="0.5"></label>
    <p id="history-message" role="status"></p>
    <ul id="history-legend" aria-label="${wording("historyLegend")}"></ul>`;
  const on = root.querySelector("#history-on");
  const list = root.querySelector("#history-events");
  const kindSelect = root.querySelector("#history-kind");
  const message = root.querySelector("#history-message");
  const sliceOn = root.querySelector("#history-slice");
  const sliceAt = root.querySelector("#history-slice-at");
  for (const k of kinds) kindSelect.add(new Option(k.label, String(k.code)));
  // Without WebGL no history can be drawn: the panel says so and offers nothing to turn on.
  const drawable = renderer.gl !== null;
  if (!drawable) {
    for (const control of root.querySelectorAll("input, select, button")) control.disabled = true;
    message.textContent = state.message = wording("historyNoWebgl");
  }

  const typed = () => linkOf(state.events, kinds);
  const link = () => state.shown;
  const legend = root.querySelector("#history-legend");

  // Every rock the history holds (each sediment its own colour), its faults and water.
  function paintHistoryLegend() {
    const rgb = (c) => `rgb(${c.map((v) => Math.round(v * 255)).join(",")})`;
    const items = [[wording("baseRock"), "rgb(255,255,0)"]];
    let sediments = 0;
    for (const e of state.events) {
      // A sediment's own colour (a link's second number) or its place's.
      if (e.kind === 1) {
        const colour = e.values.length > 1 ? e.values[1] : sediments;
        items.push([wording("historySediment", { n: ++sediments }), rgb(catalogue.sedimentColours[colour % 4])]);
      }
    }
    if (state.events.some((e) => e.kind === 4)) items.push([wording("volcanicRock"), "rgb(77,77,77)"]);
    if (state.events.some((e) => e.kind === 3)) items.push([wording("historyFault"), "line"]);
    if (state.events.length > 0 && state.events[state.events.length - 1].kind === 1) items.push([wording("water"), "rgb(102,179,204)"]);
    legend.replaceChildren(...items.map(([label, colour]) => {
      const li = document.createElement("li");
      if (colour) {
        const swatch = document.createElement("span");
        swatch.className = colour === "line" ? "swatch line-swatch" : "swatch";
        if (colour !== "line") swatch.style.background = colour;
        li.append(swatch, " ");
      }
      li.append(label);
      return li;
    }));
  }

  // The drawing follows every change; a refused history says why, and the last history
  // that was not refused stays drawn (with the slice as it is now) and in the link.
  let drawnLook = -1;
  function redraw() {
    const text = typed();
    drawnLook = context.view.mode === 1 ? 1 : 0;
    const problem = drawable ? historyProblemText(model, text) : wording("historyNoWebgl");
    message.textContent = problem;
    state.message = problem;
    if (problem === "") state.shown = text;
    paintHistoryLegend();
    // Only the sides the view shows; the others when it turns to them (draw).
    const sides = sidesSeen(context.view.snapshot(), state.slice.on);
    const drawing = model.historyDrawing(state.shown, IMAGE_SIZE, drawnLook, sides, 1, state.slice.at, SURFACE_STATIONS);
    drawing.blockTop = kinds.blockTop;
    if (drawable) renderer.setDrawing(drawing, { ...state.slice });
    if (state.active) changed();
  }
  kinds.blockTop = catalogue.blockTop;

  // Moves an event; the focus goes with it, to the same button when a button moved it
  // (or to its other one, when the event reached the end that disables this one).
  function move(from, to, button = null) {
    if (to < 0 || to >= state.events.length || from === to) return;
    const [e] = state.events.splice(from, 1);
    state.events.splice(to, 0, e);
    build();
    redraw();
    const item = list.children[to];
    const [up, down] = item.querySelectorAll(".history-head button");
    const target = button === "up" ? (up.disabled ? down : up) : button === "down" ? (down.disabled ? up : down) : item;
    target.focus();
  }

  // Removes an event; the focus goes to the Remove button of the event that takes its
  // place, else of the one before, else to the kind to add.
  function remove(index) {
    state.events.splice(index, 1);
    build();
    redraw();
    const item = list.children[Math.min(index, state.events.length - 1)];
    (item ? item.querySelector(".history-head button:last-of-type") : kindSelect).focus();
  }

  function build() {
    list.replaceChildren();
    state.events.forEach((e, index) => {
      const kind = kinds[e.kind - 1];
      const item = document.createElement("li");
      item.className = "history-event";
      item.tabIndex = 0;
      item.setAttribute("aria-label", wording("historyEventLabel", { n: index + 1, kind: kind.label }));
      const head = document.createElement("div");
      head.className = "history-head";
      const handle = document.createElement("span");
      handle.className = "history-handle";
      handle.textContent = "\u2630";
      handle.title = wording("historyDrag");
      const name = document.createElement("span");
      name.textContent = `${index + 1}. ${kind.label}`;
      head.append(handle, name);
      for (const [label, act, disabled] of [[wording("historyUp"), () => move(index, index - 1, "up"), index === 0],
        [wording("historyDown"), () => move(index, index + 1, "down"), index === state.events.length - 1],
        [wording("historyRemove"), () => remove(index), false]]) {
        const b = document.createElement("button");
        b.type = "button";
        b.disabled = disabled;
        b.textContent = label;
        b.setAttribute("aria-label", wording("historyButtonLabel", { action: label, n: index + 1 }));
        b.addEventListener("click", act);
        head.append(b);
      }
      item.append(head);
      for (let p = 0; p < kind.parameters.length; ++p) {
        const range = kind.parameters[p];
        const row = document.createElement("label");
        row.className = "history-parameter";
        const name = document.createElement("span");
        name.className = "history-name";
        name.textContent = range.label + " ";
        const inputs = document.createElement("span");
        inputs.className = "history-inputs";
        row.append(name, inputs);
        // A choice of two (0 or 1, as Reverse) is a check box.
        if (range.min === 0 && range.max === 1 && range.step === 1) {
          const box = document.createElement("input");
          box.type = "checkbox";
          box.checked = e.values[p] === 1;
          box.setAttribute("aria-label", wording("historyParameterLabel", { parameter: range.label, n: index + 1 }));
          box.addEventListener("change", () => {
            e.values[p] = box.checked ? 1 : 0;
            redraw();
          });
          inputs.append(box);
          item.append(row);
          continue;
        }
        const slider = document.createElement("input");
        const number = document.createElement("input");
        slider.type = "range";
        number.type = "number";
        for (const input of [slider, number]) {
          input.min = range.min;
          input.max = range.max;
          input.step = range.step;
          input.value = e.values[p];
          input.setAttribute("aria-label", wording("historyParameterLabel", { parameter: range.label, n: index + 1 }));
          input.addEventListener("input", () => {
            const v = Number(input.value);
            if (!Number.isFinite(v) || input.value === "") return;
            e.values[p] = v;
            (input === slider ? number : slider).value = input.value;
            redraw();
          });
        }
        inputs.append(slider, number);
        item.append(row);
      }
      item.addEventListener("keydown", (event) => {
        if (!event.altKey || (event.key !== "ArrowUp" && event.key !== "ArrowDown")) return;
        event.preventDefault();
        move(index, index + (event.key === "ArrowUp" ? -1 : 1));
      });
      // One pointer (mouse, pen or finger) drags the event by its handle to where it is let go.
      handle.addEventListener("pointerdown", (down) => {
        down.preventDefault();
        handle.setPointerCapture(down.pointerId);
        item.classList.add("dragging");
        const drop = (up) => {
          handle.removeEventListener("pointerup", drop);
          handle.removeEventListener("pointercancel", drop);
          item.classList.remove("dragging");
          if (up.type === "pointercancel") return;
          let to = 0;
          [...list.children].forEach((other, k) => {
            const r = other.getBoundingClientRect();
            if (k !== index && up.clientY > r.top + r.height / 2) to = k < index ? k + 1 : k;
          });
          move(index, to);
        };
        handle.addEventListener("pointerup", drop);
        handle.addEventListener("pointercancel", drop);
      });
      list.append(item);
    });
    root.querySelector("#history-add").disabled = !drawable || state.events.length >= catalogue.maxEvents;
  }

  root.querySelector("#history-add").addEventListener("click", () => {
    const kind = kinds[Number(kindSelect.value) - 1];
    state.events.push({ kind: kind.code, values: kind.parameters.map((p) => p.initial) });
    build();
    redraw();
  });
  on.addEventListener("change", () => {
    if (on.checked && context.showing) context.showing();
    state.active = on.checked;
    redraw();
    changed();
  });
  sliceOn.addEventListener("change", () => {
    state.slice.on = sliceOn.checked;
    redraw();
  });
  sliceAt.addEventListener("input", () => {
    state.slice.at = Number(sliceAt.value);
    redraw();
  });

  context.canvas.addEventListener("webglcontextrestored", () => {
    renderer.reset();
    drawnLook = -1;  // the next frame makes the images again
  });

  // The names of the events drawn, oldest first, in the page's language; `words`: the
  // model's own names, one word each (a saved picture's file name).
  const labels = () => eventsOf(state.shown, kinds).map((e) => kinds[e.kind - 1].label);
  const words = () => eventsOf(state.shown, kinds).map((e) => catalogue[e.kind - 1].label.toLowerCase());

  build();
  return {
    get active() { return state.active; },
    get message() { return state.message; },
    // Why a link's history is not shown: the model's refusal, or no WebGL to draw it.
    problem(text) { return drawable ? historyProblemText(model, text) : wording("historyNoWebgl"); },
    link,
    // The slice as the link holds it: {on, at}.
    get slice() { return { ...state.slice }; },
    labels,
    words,
    renderer,
    // The panel's legend as a saved picture draws it: [css colour or "line", text] a row.
    legendRows() {
      return [...legend.children].map((li) => {
        const swatch = li.querySelector(".swatch");
        return [swatch.classList.contains("line-swatch") ? "line" : swatch.style.background, li.textContent.trim()];
      });
    },
    // The history of a link (address part "history") with its slice ({on, at}, or null:
    // off at the start), shown at once; false if it does not read or is refused.
    open(text, slice = null) {
      if (!drawable || model.historyCheck(text) !== "") return false;
      if (context.showing) context.showing();
      state.events = eventsOf(text, kinds);
      state.slice = slice ? { ...slice } : { on: false, at: 0.5 };
      sliceOn.checked = state.slice.on;
      sliceAt.value = String(state.slice.at);
      state.active = true;
      on.checked = true;
      root.open = true;
      build();
      redraw();
      return true;
    },
    redraw,
    // A recipe's scene is shown again (a process, a Test or a Demo): the history steps back.
    hide() {
      state.active = false;
      on.checked = false;
    },
    // A frame at once in the page's current view (the tests and benchmarks).
    drawNow() { this.draw(context.view.snapshot()); },
    // A picture of the history on another canvas (a saved picture), all its sides made.
    drawInto(target, view) {
      const other = new HistoryRenderer(target);
      if (!other.gl) return;
      const drawing = model.historyDrawing(state.shown, IMAGE_SIZE, view.mode === 1 ? 1 : 0, 15, 1, state.slice.at, SURFACE_STATIONS);
      drawing.blockTop = kinds.blockTop;
      other.setDrawing(drawing, { ...state.slice });
      other.draw(view);
    },
    // A frame; when the look changed (Solid or Stripes) the images are made again first.
    draw(view) {
      if (!drawable) return;
      if ((view.mode === 1 ? 1 : 0) !== drawnLook) redraw();
      const wanted = sidesSeen(view, state.slice.on);
      let missing = 0;
      for (let f = 0; f < 4; ++f) if ((wanted >> f) & 1 && !renderer.hasFace(f)) missing |= 1 << f;
      if (missing !== 0) {
        const faces = model.historyDrawing(state.shown, IMAGE_SIZE, drawnLook, missing, -1, 0, 0).faces;
        for (let f = 0; f < 4; ++f) if ((missing >> f) & 1) renderer.setFace(f, faces[f]);
      }
      renderer.draw(view);
    },
  };
}
