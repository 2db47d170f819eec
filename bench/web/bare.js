// The bench's baseline: the least a WebGL page can do to show the same triangles. It
// fetches them ready-made (?scene=FILE, 12 floats a vertex, as the page's renderer lays them
// out), puts them into one buffer and draws them with one lit call, nothing else.
const canvas = document.getElementById("block");
const status = { frames: 0, ready: false };
window.bare = status;

const VERTEX = `
attribute vec3 position; attribute vec3 normal; attribute vec4 colour;
uniform mat4 transform; uniform vec3 light_direction;
varying vec4 v_colour;
void main() {
  gl_Position = transform * vec4(position, 1.0);
  float d = max(dot(normalize(normal), light_direction), 0.0);
  v_colour = vec4(colour.rgb * (0.2 + d), colour.a);
}`;
const FRAGMENT = `precision mediump float; varying vec4 v_colour; void main() { gl_FragColor = v_colour; }`;

const gl = canvas.getContext("webgl", { alpha: false, antialias: false, preserveDrawingBuffer: true });
canvas.width = canvas.clientWidth;
canvas.height = canvas.clientHeight;
const program = gl.createProgram();
for (const [type, source] of [[gl.VERTEX_SHADER, VERTEX], [gl.FRAGMENT_SHADER, FRAGMENT]]) {
  const s = gl.createShader(type);
  gl.shaderSource(s, source);
  gl.compileShader(s);
  gl.attachShader(program, s);
}
gl.linkProgram(program);
gl.useProgram(program);

const file = new URLSearchParams(location.search).get("scene") || "scene.bin";
const data = new Float32Array(await (await fetch(file)).arrayBuffer());
const buffer = gl.createBuffer();
gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
gl.bufferData(gl.ARRAY_BUFFER, data, gl.STATIC_DRAW);
const stride = 48;
for (const [name, size, offset] of [["position", 3, 0], ["normal", 3, 12], ["colour", 4, 24]]) {
  const at = gl.getAttribLocation(program, name);
  gl.enableVertexAttribArray(at);
  gl.vertexAttribPointer(at, size, gl.FLOAT, false, stride, offset);
}
// The page's own projection and view (transform.json), so both fill the same pixels.
const transform = await (await fetch("transform.json")).json();
gl.uniformMatrix4fv(gl.getUniformLocation(program, "transform"), false, new Float32Array(transform));
gl.uniform3f(gl.getUniformLocation(program, "light_direction"), -0.4, 0.32, 0.86);

function draw() {
  gl.viewport(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight);
  gl.clearColor(1, 1, 1, 1);
  gl.enable(gl.DEPTH_TEST);
  gl.enable(gl.BLEND);
  gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
  gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
  gl.drawArrays(gl.TRIANGLES, 0, data.length / 12);
}
status.drawNow = draw;
// The first frame as soon as the triangles are there, as the page draws its first, stamped
// once the GPU has drawn it.
draw();
gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));  // drawn, not just asked for
status.frames = 1;
status.firstFrameAt = performance.now();
status.ready = true;
