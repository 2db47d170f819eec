// Drawings of a block of any order, apart from the page's own drawing area, and where two of
// them differ: what "Compare with my answer" shows and what the look-alike table is measured
// on (scripts/make-lookalikes.sh), both through the page's own renderer.
import * as M from "./matrix.js";
import { Renderer } from "./renderer.js";
import { INITIAL_BOUNDS } from "./view.js";

// The ring of views the look-alike table is measured on: the start-up view turned about
// the block's vertical axis in steps of 22.5 degrees, as the arrow keys turn it.
export const RING_STEPS = 16;
export function ringView(step, mode, aspect) {
  return {
    bounds: [...INITIAL_BOUNDS], aspect: Math.fround(aspect),
    viewRotation: new Float32Array(M.rotation(Math.fround((360 / RING_STEPS) * step), 0, 1, 0)),
    lightRotation: M.identity(), drawCube: true, mode, trueProportions: false,
  };
}

// Draws orders into a canvas of its own and reads the pixels back, RGBA rows from the top.
export class OrderDrawer {
  constructor(model, canvas) {
    this.model = model;
    this.canvas = canvas;
    this.renderer = new Renderer(canvas);
    this.renderer.setStripeImages(model.stripeImages());
    this.order = null;
  }

  draw(order, view) {
    if (!this.order || this.order.some((code, k) => code !== order[k])) {
      this.renderer.setScene(this.model.drawPassesFor(order[0], order[1], order[2], order[3]));
      this.order = [...order];
    }
    this.renderer.draw(view);
  }

  pixels() {
    return canvasPixels(this.renderer.gl, this.canvas);
  }
}

// The RGBA pixels of a WebGL canvas's drawing, top row first (GL reads bottom row first),
// in an array of type Rows.
export function canvasPixels(gl, canvas, Rows = Uint8Array) {
  const { width, height } = canvas;
  const rows = new Uint8Array(width * height * 4);
  gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, rows);
  const out = new Rows(rows.length);
  const line = width * 4;
  for (let y = 0; y < height; ++y) out.set(rows.subarray((height - 1 - y) * line, (height - y) * line), y * line);
  return out;
}

// The outline of the places where two drawings differ (the model's pixel rule): the
// pixels of the difference that touch a pixel outside it, thickened inwards so that it
// shows on a screen. Returns a Uint8Array of 0 and 1 per pixel, and the count of outline
// pixels.
export function differenceOutline(mask, width, height, thickness = 2) {
  const outline = new Uint8Array(width * height);
  let count = 0;
  const inside = (x, y) => x >= 0 && y >= 0 && x < width && y < height && mask[y * width + x] !== 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (!inside(x, y)) continue;
      let edge = false;
      for (let d = 1; d <= thickness && !edge; ++d) {
        edge = !inside(x - d, y) || !inside(x + d, y) || !inside(x, y - d) || !inside(x, y + d);
      }
      if (edge) {
        outline[y * width + x] = 1;
        count += 1;
      }
    }
  }
  return { outline, count };
}
