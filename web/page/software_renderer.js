// The page's renderer where the browser gives it no WebGL: the model's WebAssembly module
// draws the frame (softDraw: the same draw arrays, light, stripes and blending as the WebGL
// renderer) and the picture goes into a 2D canvas. The same methods as the WebGL renderer.
import * as M from "./matrix.js";
import { frameOf } from "./renderer.js";

export class SoftwareRenderer {
  // canvas: the drawing area, without a context yet; model: the started module.
  constructor(canvas, model) {
    this.canvas = canvas;
    this.model = model;
    this.context = canvas.getContext("2d", { alpha: false });
    this.scene = null;
    this.lastTransform = null;
    this.lost = false;
  }

  get available() {
    return this.context !== null;
  }

  // The module keeps its stripe images itself.
  setStripeImages() {}

  // scene: what the model's drawPassesFor returns. The module keeps the draw arrays of the
  // last one itself, and draws from them.
  setScene(scene) {
    this.scene = scene;
  }

  restore() {}

  // A software frame is on the canvas when draw returns.
  finish() {}

  draw(view) {
    if (!this.context || !this.scene) return;
    const frame = frameOf(view);
    this.lastTransform = frame.product;
    const { width, height } = this.canvas;
    const pixels = this.model.softDraw(width, height, frame.transform, frame.modelView, frame.light, view.drawCube, view.mode);
    // The view is into the module's memory: copied into the canvas at once.
    const image = new ImageData(new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length), width, height);
    this.context.putImageData(image, 0, 0);
  }

  // Where a model point landed in the last frame, in canvas pixels from the top left.
  project(point) {
    if (!this.lastTransform) return null;
    const clip = M.transform(this.lastTransform, [point[0], point[1], point[2], 1]);
    return [((clip[0] + 1) / 2) * this.canvas.width, ((1 - clip[1]) / 2) * this.canvas.height];
  }
}
