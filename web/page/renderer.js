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
// The model hands over one vertex array per draw pass (cube, cones, rock, overlay; see
// draw/vertex_arrays.h for what each holds); each sits in one vertex buffer, uploaded when
// the scene changes.
import * as M from "./matrix.js";

// The vertex layout of draw/vertex_arrays.h: position 3, normal 3, colour 4, stripe 1,
// texture 1.
const FLOATS_PER_VERTEX = 12;
const LIGHT_POSITION = [-0.5, 0.4, 1.0, 0.0];

const VERTEX_SHADER = `
attribute vec3 position;
attribute vec3 normal;
attribute vec4 colour;
attribute float stripe;
attribute float texture_index;
uniform mat4 model_view;
uniform mat4 transform;  // projection * model_view, one product as the desktop's GL makes it
uniform vec3 light_direction;
uniform float lit;
varying vec4 v_colour;
varying highp float v_stripe;
varying float v_texture;
void main() {
  gl_Position = transform * vec4(position, 1.0);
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

// Two programs from one source: the striped one only in "Stripes" mode, so that the other
// modes never pay for texture lookups.
const FRAGMENT_SHADER = `
precision highp float;
uniform sampler2D base_stripes;
uniform sampler2D sediment_stripes;
varying vec4 v_colour;
varying highp float v_stripe;
varying float v_texture;
void main() {
  vec4 c = v_colour;
#ifdef STRIPES
  if (v_texture > -0.5) {
    vec2 st = vec2(v_stripe, 0.5);
    vec3 t = v_texture < 0.5 ? texture2D(base_stripes, st).rgb : texture2D(sediment_stripes, st).rgb;
    c = vec4(t, c.a);
  }
#endif
  gl_FragColor = c;
}`;

export class Renderer {
  // canvas: the drawing area. The stripe images come with the model (setStripeImages).
  constructor(canvas) {
    this.canvas = canvas;
    this.stripeImages = null;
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
    this.plain = programOf(gl, "");
    this.striped = null;  // made the first time "Stripes" is drawn
    this.textures = null;
    if (this.stripeImages) this.makeTextures();
    this.buffers = null;
    if (this.vertices) this.upload();
  }

  // After a context loss was restored: everything is made again from the kept vertices.
  restore() {
    this.lost = false;
    this.setUpContext();
  }

  // images: {base, sediment}, 32 RGB texels each.
  setStripeImages(images) {
    this.stripeImages = images;
    if (this.gl && !this.lost) this.makeTextures();
  }

  makeTextures() {
    this.textures = [this.stripeTexture(this.stripeImages.base), this.stripeTexture(this.stripeImages.sediment)];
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

  // scene: what the model's drawPassesFor returns; its passes are kept for a restored
  // context.
  setScene(scene) {
    this.vertices = scene.passes;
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
    if (!gl || this.lost || gl.isContextLost() || !this.buffers || !this.textures) return;
    startFrame(gl);
    const frame = frameOf(view);
    this.lastTransform = frame.product;

    gl.activeTexture(gl.TEXTURE0);
    gl.bindTexture(gl.TEXTURE_2D, this.textures[0]);
    gl.activeTexture(gl.TEXTURE1);
    gl.bindTexture(gl.TEXTURE_2D, this.textures[1]);

    gl.disable(gl.BLEND);
    this.use(this.plain, frame, true);
    if (view.drawCube) this.drawLines(frame, view.lineWidth || 1);
    this.drawGroup(this.plain, "cones", gl.TRIANGLES);

    if (view.mode === 1 && !this.striped) this.striped = programOf(gl, "#define STRIPES\n");
    const rock = view.mode === 1 ? this.striped : this.plain;
    this.use(rock, frame, true);
    if (view.mode === 2) gl.enable(gl.BLEND);
    this.drawGroup(rock, "rock", gl.TRIANGLES);

    gl.enable(gl.BLEND);
    this.use(this.plain, frame, false);
    this.drawGroup(this.plain, "overlay", gl.TRIANGLES);
    gl.disable(gl.BLEND);
  }

  // The cube's wire frame, `width` pixels wide: WebGL draws lines one pixel wide, so a
  // wider line is the one-pixel line drawn again at every pixel offset of a square brush,
  // before the rock, whose depth then hides the parts behind it as it hides a thin line.
  drawLines(frame, width) {
    const gl = this.gl;
    const n = Math.max(1, Math.round(width));
    if (n === 1) {
      this.drawGroup(this.plain, "cube", gl.LINES);
      return;
    }
    const [w, h] = [gl.drawingBufferWidth, gl.drawingBufferHeight];
    for (let dy = -Math.floor((n - 1) / 2); dy <= Math.ceil((n - 1) / 2); ++dy) {
      for (let dx = -Math.floor((n - 1) / 2); dx <= Math.ceil((n - 1) / 2); ++dx) {
        const shifted = M.multiply(M.translation((2 * dx) / w, (2 * dy) / h, 0), this.lastTransform);
        gl.uniformMatrix4fv(this.plain.uniforms.transform, false, new Float32Array(shifted));
        this.drawGroup(this.plain, "cube", gl.LINES);
      }
    }
    gl.uniformMatrix4fv(this.plain.uniforms.transform, false, frame.transform);
  }

  // Waits until the GPU has drawn what was asked of it: reading one pixel back does.
  finish() {
    if (!this.gl || this.lost) return;
    this.gl.readPixels(0, 0, 1, 1, this.gl.RGBA, this.gl.UNSIGNED_BYTE, new Uint8Array(4));
  }

  use(p, frame, lit) {
    const gl = this.gl;
    gl.useProgram(p.program);
    gl.uniformMatrix4fv(p.uniforms.transform, false, frame.transform);
    gl.uniformMatrix4fv(p.uniforms.model_view, false, frame.modelView);
    gl.uniform3f(p.uniforms.light_direction, ...frame.light);
    gl.uniform1f(p.uniforms.lit, lit ? 1 : 0);
    gl.uniform1i(p.uniforms.base_stripes, 0);
    gl.uniform1i(p.uniforms.sediment_stripes, 1);
  }

  // Where a model point landed in the last frame, in drawing-buffer pixels from the top
  // left; null before the first frame.
  project(point) {
    if (!this.lastTransform || !this.gl) return null;
    const clip = M.transform(this.lastTransform, [point[0], point[1], point[2], 1]);
    const gl = this.gl;
    return [((clip[0] + 1) / 2) * gl.drawingBufferWidth, ((1 - clip[1]) / 2) * gl.drawingBufferHeight];
  }

  drawGroup(p, name, primitive) {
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
    attribute(p.attributes.position, 3, 0);
    attribute(p.attributes.normal, 3, 3);
    attribute(p.attributes.colour, 4, 6);
    attribute(p.attributes.stripe, 1, 10);
    attribute(p.attributes.texture_index, 1, 11);
    gl.drawArrays(primitive, 0, group.count);
  }
}

// A frame's matrices as the shaders take them (the software renderer takes the same):
// projection times model-view in double precision (product) and in single (transform),
// the model-view in single, and the unit direction towards the light.
// What every frame drawn into the page's context starts with, the recipes' and the
// histories' alike: the whole drawing buffer, cleared to white and the far depth, depth
// test as the desktop's, list-order blending.
export function startFrame(gl) {
  gl.viewport(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
  gl.clearColor(1, 1, 1, 0);
  gl.clearDepth(1);
  gl.enable(gl.DEPTH_TEST);
  gl.depthFunc(gl.LESS);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
}

export function frameOf(view) {
  // The light is placed before the camera: fixed to the eye, turned by its own pad only.
  const light = M.transform(view.lightRotation, LIGHT_POSITION);
  const length = Math.hypot(light[0], light[1], light[2]);
  let modelView = cameraMatrix();
  modelView = M.multiply(modelView, M.translation(0.5, 0.5, 0.5));
  modelView = M.multiply(modelView, view.viewRotation);
  modelView = M.multiply(modelView, M.translation(-0.5, -0.5, -0.5));
  const product = M.multiply(projectionOf(view), modelView);
  return {
    product, transform: new Float32Array(product), modelView: new Float32Array(modelView),
    light: [light[0] / length, light[1] / length, light[2] / length],
  };
}

// The desktop's bounds hold the frame's full height only because its projection squeezes
// the block vertically; unsqueezed, 1.2 times the bounds hold the frame from the start-up
// view.
const TRUE_PROPORTIONS_ROOM = 1.2;

// The desktop's projection scales all four side bounds by the aspect ratio, so a wide
// window squeezes the block vertically; a window nearly square or taller than wide would
// crop the cones or show a magnified corner. There the page draws what a window of the
// aspect WIDE_ENOUGH shows across its width, widened about its middle to the window's
// height: the whole block stays in view, as that window draws it, and the picture is
// continuous with the desktop's at that aspect. In true proportions only the longer side
// is widened, and a unit of height takes as many pixels as a unit of width.
export const WIDE_ENOUGH = 1.3;
// The frame of the bounds holds the block with room to spare above and below, the block a
// little above its middle: the part of it the presentation view shows (its height, and
// how far its middle lies above the frame's, both as shares of the frame's height).
// Measured at 1280x720 from a ring of views at the start-up tilt, the block takes up to
// 0.81 of the frame's height with its middle 0.032 above the frame's: shown so, it takes
// about 0.93 of the height and stays whole in view.
export const PRESENTATION_ROOM = 0.87;
const PRESENTATION_RAISE = 0.032;

export function projectionOf(view) {
  const a = view.aspect;
  const [l, r, b, t, n, f] = view.bounds;
  if (!view.trueProportions) {
    const w = WIDE_ENOUGH;
    if (a >= w && view.fillHeight) {
      // The presentation view: as a window of the aspect WIDE_ENOUGH draws it, widened
      // about its middle to the screen's width, and closer in by PRESENTATION_ROOM about
      // the middle of the frame, so that the block fills the screen's height.
      const c = PRESENTATION_ROOM;
      const middle = ((l + r) / 2) * w, half = ((r - l) / 2) * a * c;
      const centre = ((b + t) / 2 + PRESENTATION_RAISE * (t - b)) * w, tall = ((t - b) / 2) * w * c;
      return M.ortho(middle - half, middle + half, centre - tall, centre + tall, n, f);
    }
    if (a >= w) return M.ortho(l * a, r * a, b * a, t * a, n, f);
    const middle = ((b + t) / 2) * w, half = ((t - b) / 2) * (w * w) / a;
    return M.ortho(l * w, r * w, middle - half, middle + half, n, f);
  }
  const c = TRUE_PROPORTIONS_ROOM;
  return a >= 1 ? M.ortho(l * c * a, r * c * a, b * c, t * c, n, f) : M.ortho(l * c, r * c, (b * c) / a, (t * c) / a, n, f);
}

// The camera of every frame: the desktop's gluLookAt.
export function cameraMatrix() {
  return M.lookAt([0.9, 0.4, 1.0], [0.7, 0.2, 0.1], [0, 1, 0]);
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

// A linked program with the locations of its attributes and uniforms.
function programOf(gl, defines) {
  const program = gl.createProgram();
  gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, VERTEX_SHADER));
  gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, defines + FRAGMENT_SHADER));
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS) && !gl.isContextLost()) {
    throw new Error("program: " + gl.getProgramInfoLog(program));
  }
  const attributes = {};
  for (const name of ["position", "normal", "colour", "stripe", "texture_index"]) {
    attributes[name] = gl.getAttribLocation(program, name);
  }
  const uniforms = {};
  for (const name of ["model_view", "transform", "light_direction", "lit", "base_stripes", "sediment_stripes"]) {
    uniforms[name] = gl.getUniformLocation(program, name);
  }
  return { program, attributes, uniforms };
}
