// The view the drawing area shows and how the user turns and zooms it, with the desktop's
// steps: a turn is 4.5 degrees about the block's own vertical axis, one per arrow key and
// one per few pixels dragged (however many move events the drag took); a zoom step moves
// the six orthographic bounds by 0.1, refused past the desktop's limits, one per notch of
// wheel distance however finely a touchpad splits it. Numbers are kept in single
// precision, as the desktop keeps them.
import * as M from "./matrix.js";

const f = Math.fround;
export const INITIAL_BOUNDS = Object.freeze([-0.9, 0.5, -0.5, 0.9, -1.7, 1.7].map(f));
const VIEW_STEP = f(0.05);  // in units of 90 degrees
const PINCH_STEP_PIXELS = 12;
const DRAG_STEP_PIXELS = 10;    // a 100 px drag turns 45 degrees
const WHEEL_STEP_PIXELS = 100;  // a mouse wheel's notch
const WHEEL_LINE_PIXELS = 40;

export class View {
  constructor() {
    this.bounds = [...INITIAL_BOUNDS];
    this.aspect = 1;
    this.viewRotation = M.identity();
    this.lightRotation = M.identity();
    this.angle = 0;         // accumulated turning (view_angles y)
    this.appliedAngle = 0;  // the part of it already in viewRotation
    this.resetRequested = false;
    this.drawCube = true;
    this.mode = 0;  // 0 Solid, 1 Stripes, 2 Transparent
    this.trueProportions = false;
    this.fillHeight = false;  // the presentation view: the block as tall as the area allows
    this.zoomSteps = 0;  // accepted zoom-in steps minus zoom-out steps since the initial bounds
  }

  turn(direction) {
    this.angle = f(this.angle + direction * VIEW_STEP);
    this.applyTurn();
  }

  // Right-multiplies the pending turn, so it is about the block's vertical axis whatever
  // the view already is.
  applyTurn() {
    const degrees = f((this.angle - this.appliedAngle) * 90);
    this.appliedAngle = this.angle;
    this.viewRotation = new Float32Array(M.multiply(this.viewRotation, M.rotation(degrees, 0, 1, 0)));
  }

  // Wider volume, smaller block; refused once the left bound is below -4.0.
  zoomOut() {
    if (this.bounds[0] < -4.0) return false;
    this.moveBounds(-1);
    this.zoomSteps -= 1;
    return true;
  }

  // Narrower volume, larger block; refused once the left bound is above -0.7.
  zoomIn() {
    if (this.bounds[0] > -0.7) return false;
    this.moveBounds(1);
    this.zoomSteps += 1;
    return true;
  }

  moveBounds(sign) {
    const b = this.bounds;
    for (let k = 0; k < 6; ++k) b[k] = f(b[k] + (k % 2 === 0 ? sign : -sign) * 0.1);
  }

  // Called by the frame after its matrices are taken, so the reset shows from the next
  // frame on; true when it reset something and another frame is needed.
  applyPendingReset() {
    if (!this.resetRequested) return false;
    this.viewRotation = M.identity();
    this.bounds = [...INITIAL_BOUNDS];
    this.zoomSteps = 0;
    this.resetRequested = false;
    return true;
  }

  // What Start Over resets of the view: both rotations and the display options; the zoom
  // and the turning state stay.
  startOver() {
    this.viewRotation = M.identity();
    this.lightRotation = M.identity();
    this.drawCube = true;
    this.mode = 0;
  }

  setSize(width, height) {
    if (height > 0) this.aspect = f(width / height);
  }

  snapshot() {
    return {
      bounds: [...this.bounds], aspect: this.aspect, viewRotation: this.viewRotation,
      lightRotation: this.lightRotation, drawCube: this.drawCube, mode: this.mode,
      trueProportions: this.trueProportions, fillHeight: this.fillHeight,
    };
  }
}

// Mouse, wheel, keys and touch on the drawing area. changed() is called after every change.
export function attachViewInput(canvas, view, changed) {
  let drag = null;           // {button, x, y} of the mouse press, then of the last move
  const touches = new Map(); // pointerId -> {x, y}
  let pinch = null;          // distance between two fingers at the last step
  let swipeX = null;         // one finger: x at the last step
  let wheel = 0;             // wheel distance not yet taken as a step

  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  canvas.addEventListener("pointerdown", (e) => {
    canvas.focus();
    if (e.pointerType === "touch") {
      touches.set(e.pointerId, { x: e.clientX, y: e.clientY });
      resetTouchSteps();
    } else {
      drag = { button: e.button, x: e.clientX, y: e.clientY };
    }
    canvas.setPointerCapture(e.pointerId);
    e.preventDefault();
  });
  canvas.addEventListener("pointermove", (e) => {
    if (e.pointerType === "touch") {
      if (!touches.has(e.pointerId)) return;
      touches.set(e.pointerId, { x: e.clientX, y: e.clientY });
      touchMoved();
    } else if (drag) {
      mouseMoved(e.clientX, e.clientY);
    }
  });
  const release = (e) => {
    if (e.pointerType === "touch") {
      touches.delete(e.pointerId);
      resetTouchSteps();
    } else {
      drag = null;
    }
  };
  canvas.addEventListener("pointerup", release);
  canvas.addEventListener("pointercancel", release);
  canvas.addEventListener("wheel", (e) => {
    e.preventDefault();
    if (e.deltaY === 0) return;
    const pixels = e.deltaY * (e.deltaMode === 1 ? WHEEL_LINE_PIXELS : e.deltaMode === 2 ? window.innerHeight : 1);
    if (Math.sign(pixels) !== Math.sign(wheel)) wheel = 0;  // turning back starts afresh
    wheel += pixels;
    let zoomed = false;
    while (Math.abs(wheel) >= WHEEL_STEP_PIXELS) {
      zoomed = (wheel < 0 ? view.zoomIn() : view.zoomOut()) || zoomed;
      wheel -= Math.sign(wheel) * WHEEL_STEP_PIXELS;
    }
    if (zoomed) changed();
  }, { passive: false });
  // The arrow keys act on the block wherever the focus is, but in a field, a list or a
  // group of options, which use them themselves, and on a rotation pad, which has its own.
  document.addEventListener("keydown", (e) => {
    if (e.defaultPrevented || e.altKey || e.ctrlKey || e.metaKey) return;
    const at = e.target;
    if (at instanceof Element && at.closest("input, select, textarea, [contenteditable], .pad")) return;
    if (handleArrowKey(view, e.key)) {
      e.preventDefault();
      changed();
    }
  });

  // Left button: one turning step per few pixels left or right. Right button: one zoom
  // step per few pixels up (out) or down (in); a refused step keeps the old position. The
  // pixels not yet worth a step wait for the next move.
  function mouseMoved(x, y) {
    if (drag.button === 0) {
      const steps = Math.trunc((x - drag.x) / DRAG_STEP_PIXELS);
      if (steps === 0) return;
      for (let k = 0; k < Math.abs(steps); ++k) view.turn(Math.sign(steps));
      drag.x += steps * DRAG_STEP_PIXELS;
    } else if (drag.button === 2) {
      const steps = Math.trunc((y - drag.y) / DRAG_STEP_PIXELS);
      if (steps === 0) return;
      let accepted = false;
      for (let k = 0; k < Math.abs(steps); ++k) accepted = (steps > 0 ? view.zoomIn() : view.zoomOut()) || accepted;
      if (!accepted) return;
      drag.y += steps * DRAG_STEP_PIXELS;
    } else {
      return;
    }
    changed();
  }

  function resetTouchSteps() {
    const points = [...touches.values()];
    swipeX = points.length === 1 ? points[0].x : null;
    pinch = points.length === 2 ? distance(points[0], points[1]) : null;
  }

  // One finger turns like the left button, by distance; two fingers pinch: spreading zooms in,
  // closing zooms out, one step per few pixels.
  function touchMoved() {
    const points = [...touches.values()];
    if (points.length === 1 && swipeX !== null) {
      const steps = Math.trunc((points[0].x - swipeX) / DRAG_STEP_PIXELS);
      if (steps === 0) return;
      for (let k = 0; k < Math.abs(steps); ++k) view.turn(Math.sign(steps));
      swipeX += steps * DRAG_STEP_PIXELS;
      changed();
    } else if (points.length === 2 && pinch !== null) {
      const d = distance(points[0], points[1]);
      if (Math.abs(d - pinch) < PINCH_STEP_PIXELS) return;
      const accepted = d > pinch ? view.zoomIn() : view.zoomOut();
      pinch = d;
      if (accepted) changed();
    }
  }
}

// Left and right turn by one step, up zooms out, down zooms in. True when the key is
// one of the four (whether or not a zoom step was refused).
export function handleArrowKey(view, key) {
  switch (key) {
    case "ArrowLeft": view.turn(-1); return true;
    case "ArrowRight": view.turn(1); return true;
    case "ArrowUp": view.zoomOut(); return true;
    case "ArrowDown": view.zoomIn(); return true;
    default: return false;
  }
}

function distance(a, b) {
  return Math.hypot(a.x - b.x, a.y - b.y);
}

const PAD_KEY_STEP = 5;  // degrees per arrow key on a rotation pad

// A rotation pad ("View", "Light"): dragging on it turns its matrix as an arcball, the
// turn multiplied on the left of the matrix at the press; letting go leaves it there.
// Focused, the arrow keys turn it by 5 degrees about the screen's vertical and horizontal
// axes, the same way round as a drag.
export function attachRotationPad(pad, get, set, changed) {
  pad.addEventListener("keydown", (e) => {
    const axes = { ArrowLeft: [0, -1, 0], ArrowRight: [0, 1, 0], ArrowUp: [-1, 0, 0], ArrowDown: [1, 0, 0] };
    const axis = axes[e.key];
    if (!axis) return;
    e.preventDefault();
    set(new Float32Array(M.multiply(M.rotation(PAD_KEY_STEP, ...axis), get())));
    changed();
  });
  let start = null;
  pad.addEventListener("pointerdown", (e) => {
    const box = pad.getBoundingClientRect();
    start = { box, from: ballOf(box, e), matrix: get() };
    pad.setPointerCapture(e.pointerId);
    e.preventDefault();
  });
  pad.addEventListener("pointermove", (e) => {
    if (!start) return;
    const turnBy = M.rotationBetween(start.from, ballOf(start.box, e));
    set(new Float32Array(M.multiply(turnBy, start.matrix)));
    changed();
  });
  const end = () => { start = null; };
  pad.addEventListener("pointerup", end);
  pad.addEventListener("pointercancel", end);
}

function ballOf(box, e) {
  const radius = Math.min(box.width, box.height) / 2;
  return M.ballPoint(e.clientX, e.clientY, box.left + box.width / 2, box.top + box.height / 2, radius);
}
