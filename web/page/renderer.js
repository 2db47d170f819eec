// The page's WebGL renderer: draws a frame as the desktop's fixed-function pipeline does.
//
// - Rock (block list, then shifted list) lit by one directional light with ambient 0 and
//   diffuse 1 on colour material, plus the default global ambient 0.2; one normal per
//   triangle from its corners in single precision.
// - "Stripes": materials 0 and 1 take their 32-texel stripe texture in replace mode,
//   coordinate = height (+ stripe offset on the shifted list), linear, repeating.
//   "Transparent": the rock blended with its alpha, in list order.
// - The water (overlay list) blended and unlit in every mode; the cones lit and opaque;
//   the wire cube grey, lit with the normal of the last rock triangle, as the desktop's
//   lines take the current normal.
// Each group of the scene sits in one vertex buffer, uploaded when the scene changes.
import * as M from "./matrix.js";

const FLOATS_PER_VERTEX = 12;  // position 3, normal 3, colour 4, stripe 1, texture 1
const NO_TEXTURE = -1;
const CONE_SLICES = 20;
const CONE_STACKS = 16;
const CONE_GREY = [0.3, 0.3, 0.3, 1.0];
const CUBE_GREY = [0.5, 0.5, 0.5, 1.0];
const LIGHT_POSITION = [-0.5, 0.4, 1.0, 0.0];

const VERTEX_SHADER = `
attribute vec3 position;
attribute vec3 normal;
attribute vec4 colour;
attribute float stripe;
attribute float texture_index;
uniform mat4 model_view;
uniform mat4 projection;
uniform vec3 light_direction;
uniform float lit;
varying vec4 v_colour;
varying highp float v_stripe;
varying float v_texture;
void main() {
  gl_Position = projection * model_view * vec4(position, 1.0);
  if (lit > 0.5) {
    vec3 n = normalize(mat3(model_view) * normal);
    float d = max(dot(n, light_direction), 0.0);
    v_colour = vec4(clamp(colour.rgb * 0.2 + colour.rgb * d, 0.0, 1.0), colour.a);
  } else {
    v_colour = colour;
  }
  v_stripe = stripe;
  v_texture = texture_index;
}`;

const FRAGMENT_SHADER = `
precision highp float;
uniform sampler2D base_stripes;
uniform sampler2D sediment_stripes;
uniform float stripes_on;
varying vec4 v_colour;
varying highp float v_stripe;
varying float v_texture;
void main() {
  vec4 c = v_colour;
  if (stripes_on > 0.5 && v_texture > -0.5) {
    vec2 st = vec2(v_stripe, 0.5);
    vec3 t = v_texture < 0.5 ? texture2D(base_stripes, st).rgb : texture2D(sediment_stripes, st).rgb;
    c = vec4(t, c.a);
  }
  gl_FragColor = c;
}`;

// Vertex data of the scene's groups, independent of any GL context, so that a restored
// context gets the same buffers.
export function sceneVertices(scene) {
  const rock = [];
  const lastNormal = [0, 0, 1];
  appendLitList(rock, scene.block, 0, lastNormal);
  appendLitList(rock, scene.shifted, scene.stripeOffset, lastNormal);
  const overlay = [];
  appendOverlay(overlay, scene.overlay);
  const cones = [];
  for (let k = 0; k < scene.cones.length; k += 5) {
    const c = scene.cones;
    appendCone(cones, c[k], c[k + 1], c[k + 2], c[k + 3], c[k + 4]);
  }
  return {
    rock: new Float32Array(rock),
    overlay: new Float32Array(overlay),
    cones: new Float32Array(cones),
    cube: new Float32Array(cubeLines(lastNormal)),
  };
}

function pushVertex(out, p, n, colour, stripe, texture) {
  out.push(p[0], p[1], p[2], n[0], n[1], n[2], colour[0], colour[1], colour[2], colour[3], stripe, texture);
}

function appendLitList(out, list, stripeOffset, lastNormal) {
  const f = Math.fround;
  const c = list.corners;
  for (let t = 0; t < list.materials.length; ++t) {
    const p = [0, 1, 2].map((k) => [f(c[9 * t + 3 * k]), f(c[9 * t + 3 * k + 1]), f(c[9 * t + 3 * k + 2])]);
    const u = [f(p[1][0] - p[0][0]), f(p[1][1] - p[0][1]), f(p[1][2] - p[0][2])];
    const v = [f(p[2][0] - p[0][0]), f(p[2][1] - p[0][1]), f(p[2][2] - p[0][2])];
    const n = [f(u[1] * v[2] - u[2] * v[1]), f(u[2] * v[0] - u[0] * v[2]), f(u[0] * v[1] - u[1] * v[0])];
    const colour = [0, 1, 2, 3].map((k) => list.colours[4 * t + k]);
    const material = list.materials[t];
    const texture = material === 0 || material === 1 ? material : NO_TEXTURE;
    for (let k = 0; k < 3; ++k) {
      // The stripe coordinate is the height in double precision, then single.
      const stripe = f(c[9 * t + 3 * k + 1] + stripeOffset);
      pushVertex(out, p[k], n, colour, stripe, texture);
    }
    lastNormal.splice(0, 3, ...n);
  }
}

function appendOverlay(out, list) {
  const c = list.corners;
  for (let t = 0; t < list.materials.length; ++t) {
    const colour = [0, 1, 2, 3].map((k) => list.colours[4 * t + k]);
    for (let k = 0; k < 3; ++k) {
      pushVertex(out, [c[9 * t + 3 * k], c[9 * t + 3 * k + 1], c[9 * t + 3 * k + 2]], [0, 0, 1], colour, 0, NO_TEXTURE);
    }
  }
}

// glutSolidCone(base, height, 20, 16) with its axis turned from +z to +y, base at (x, y, z):
// side rings with normals leaning out by the cone's slope, and the base disk facing down.
function appendCone(out, x, y, z, base, height) {
  const slant = Math.hypot(base, height);
  const cosn = height / slant;
  const sinn = base / slant;
  const place = (px, py, pz) => [x + px, y + pz, z - py];  // glRotated(-90, 1, 0, 0)
  const turn = (nx, ny, nz) => [nx, nz, -ny];
  const ring = (i, j) => {
    const a = (2 * Math.PI * j) / CONE_SLICES;
    const r = base * (1 - i / CONE_STACKS);
    return {
      p: place(r * Math.cos(a), r * Math.sin(a), (height * i) / CONE_STACKS),
      n: turn(Math.cos(a) * cosn, Math.sin(a) * cosn, sinn),
    };
  };
  for (let i = 0; i < CONE_STACKS; ++i) {
    for (let j = 0; j < CONE_SLICES; ++j) {
      const a = ring(i, j), b = ring(i, j + 1), c = ring(i + 1, j), d = ring(i + 1, j + 1);
      for (const v of [a, b, d, a, d, c]) pushVertex(out, v.p, v.n, CONE_GREY, 0, NO_TEXTURE);
    }
  }
  const down = turn(0, 0, -1);
  const centre = place(0, 0, 0);
  for (let j = 0; j < CONE_SLICES; ++j) {
    const a = ring(0, j), b = ring(0, j + 1);
    for (const p of [centre, b.p, a.p]) pushVertex(out, p, down, CONE_GREY, 0, NO_TEXTURE);
  }
}

// The twelve edges of the box 0..1 x 0..1.2 x 0..1 as line segments.
function cubeLines(normal) {
  const out = [];
  const corners = [];
  for (const x of [0, 1]) for (const y of [0, 1.2]) for (const z of [0, 1]) corners.push([x, y, z]);
  for (let a = 0; a < 8; ++a) {
    for (let b = a + 1; b < 8; ++b) {
      const differing = [0, 1, 2].filter((k) => corners[a][k] !== corners[b][k]).length;
      if (differing !== 1) continue;
      pushVertex(out, corners[a], normal, CUBE_GREY, 0, NO_TEXTURE);
      pushVertex(out, corners[b], normal, CUBE_GREY, 0, NO_TEXTURE);
    }
  }
  return out;
}

export class Renderer {
  // canvas: the drawing area; stripeImages: {base, sediment}, 32 RGB texels each.
  constructor(canvas, stripeImages) {
    this.canvas = canvas;
    this.stripeImages = stripeImages;
    this.vertices = null;
    this.gl = null;
    this.lost = false;
    this.setUpContext();
  }

  // False when the browser offers no WebGL at all.
  get available() {
    return this.gl !== null;
  }

  setUpContext() {
    const options = { alpha: false, antialias: false, depth: true, preserveDrawingBuffer: true };
    const gl = this.canvas.getContext("webgl", options);
    this.gl = gl;
    if (!gl) return;
    this.program = linkProgram(gl);
    this.locations = {
      position: gl.getAttribLocation(this.program, "position"),
      normal: gl.getAttribLocation(this.program, "normal"),
      colour: gl.getAttribLocation(this.program, "colour"),
      stripe: gl.getAttribLocation(this.program, "stripe"),
      texture: gl.getAttribLocation(this.program, "texture_index"),
    };
    this.uniforms = {};
    for (const name of ["model_view", "projection", "light_direction", "lit", "stripes_on", "base_stripes", "sediment_stripes"]) {
      this.uniforms[name] = gl.getUniformLocation(this.program, name);
    }
    this.textures = [this.stripeTexture(this.stripeImages.base), this.stripeTexture(this.stripeImages.sediment)];
    this.buffers = null;
    if (this.vertices) this.upload();
  }

  // After a context loss was restored: everything is made again from the kept vertices.
  restore() {
    this.lost = false;
    this.setUpContext();
  }

  stripeTexture(image) {
    const gl = this.gl;
    const texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, image.length / 3, 1, 0, gl.RGB, gl.UNSIGNED_BYTE, image);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.REPEAT);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    return texture;
  }

  setScene(scene) {
    this.vertices = sceneVertices(scene);
    if (this.gl && !this.lost) this.upload();
  }

  upload() {
    const gl = this.gl;
    if (this.buffers) for (const b of Object.values(this.buffers)) gl.deleteBuffer(b.buffer);
    this.buffers = {};
    for (const [name, data] of Object.entries(this.vertices)) {
      const buffer = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
      gl.bufferData(gl.ARRAY_BUFFER, data, gl.STATIC_DRAW);
      this.buffers[name] = { buffer, count: data.length / FLOATS_PER_VERTEX };
    }
  }

  // One frame. view: {bounds (six floats), aspect, viewRotation, lightRotation, drawCube, mode}.
  draw(view) {
    const gl = this.gl;
    if (!gl || this.lost || gl.isContextLost() || !this.buffers) return;
    gl.viewport(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
    gl.clearColor(1, 1, 1, 0);
    gl.clearDepth(1);
    gl.enable(gl.DEPTH_TEST);
    gl.depthFunc(gl.LESS);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
    gl.useProgram(this.program);

    const a = view.aspect;
    const [l, r, b, t, n, f] = view.bounds;
    gl.uniformMatrix4fv(this.uniforms.projection, false, new Float32Array(M.ortho(l * a, r * a, b * a, t * a, n, f)));
    // The light is placed before the camera: fixed to the eye, turned by its own pad only.
    const light = M.transform(view.lightRotation, LIGHT_POSITION);
    const length = Math.hypot(light[0], light[1], light[2]);
    gl.uniform3f(this.uniforms.light_direction, light[0] / length, light[1] / length, light[2] / length);
    let modelView = M.lookAt([0.9, 0.4, 1.0], [0.7, 0.2, 0.1], [0, 1, 0]);
    modelView = M.multiply(modelView, M.translation(0.5, 0.5, 0.5));
    modelView = M.multiply(modelView, view.viewRotation);
    modelView = M.multiply(modelView, M.translation(-0.5, -0.5, -0.5));
    gl.uniformMatrix4fv(this.uniforms.model_view, false, new Float32Array(modelView));
    this.lastTransform = M.multiply(M.ortho(l * a, r * a, b * a, t * a, n, f), modelView);

    gl.activeTexture(gl.TEXTURE0);
    gl.bindTexture(gl.TEXTURE_2D, this.textures[0]);
    gl.activeTexture(gl.TEXTURE1);
    gl.bindTexture(gl.TEXTURE_2D, this.textures[1]);
    gl.uniform1i(this.uniforms.base_stripes, 0);
    gl.uniform1i(this.uniforms.sediment_stripes, 1);

    gl.disable(gl.BLEND);
    gl.uniform1f(this.uniforms.stripes_on, 0);
    gl.uniform1f(this.uniforms.lit, 1);
    if (view.drawCube) this.drawGroup("cube", gl.LINES);
    this.drawGroup("cones", gl.TRIANGLES);

    if (view.mode === 1) gl.uniform1f(this.uniforms.stripes_on, 1);
    if (view.mode === 2) gl.enable(gl.BLEND);
    this.drawGroup("rock", gl.TRIANGLES);

    gl.enable(gl.BLEND);
    gl.uniform1f(this.uniforms.stripes_on, 0);
    gl.uniform1f(this.uniforms.lit, 0);
    this.drawGroup("overlay", gl.TRIANGLES);
    gl.disable(gl.BLEND);
  }

  // Where a model point landed in the last frame, in drawing-buffer pixels from the top
  // left; null before the first frame.
  project(point) {
    if (!this.lastTransform || !this.gl) return null;
    const clip = M.transform(this.lastTransform, [point[0], point[1], point[2], 1]);
    const gl = this.gl;
    return [((clip[0] + 1) / 2) * gl.drawingBufferWidth, ((1 - clip[1]) / 2) * gl.drawingBufferHeight];
  }

  drawGroup(name, primitive) {
    const gl = this.gl;
    const group = this.buffers[name];
    if (!group || group.count === 0) return;
    gl.bindBuffer(gl.ARRAY_BUFFER, group.buffer);
    const stride = FLOATS_PER_VERTEX * 4;
    const attribute = (location, size, offset) => {
      if (location < 0) return;
      gl.enableVertexAttribArray(location);
      gl.vertexAttribPointer(location, size, gl.FLOAT, false, stride, offset * 4);
    };
    attribute(this.locations.position, 3, 0);
    attribute(this.locations.normal, 3, 3);
    attribute(this.locations.colour, 4, 6);
    attribute(this.locations.stripe, 1, 10);
    attribute(this.locations.texture, 1, 11);
    gl.drawArrays(primitive, 0, group.count);
  }
}

function compile(gl, type, source) {
  const shader = gl.createShader(type);
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS) && !gl.isContextLost()) {
    throw new Error("shader: " + gl.getShaderInfoLog(shader));
  }
  return shader;
}

function linkProgram(gl) {
  const program = gl.createProgram();
  gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, VERTEX_SHADER));
  gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, FRAGMENT_SHADER));
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS) && !gl.isContextLost()) {
    throw new Error("program: " + gl.getProgramInfoLog(program));
  }
  return program;
}
