// What the browser edition adds for the classroom on top of the desktop's controls: a
// picture to save, true proportions and a view square to the front face (the answer check
// is answer_panel.js).
import * as M from "./matrix.js";
import { cameraMatrix } from "./renderer.js";
import { legendRows } from "./vocabulary.js";

// The view rotation that turns the block's front face (z = 1) square to the eye: the
// inverse of the camera's turn.
export function frontFacingRotation() {
  const camera = cameraMatrix();
  const out = new Float32Array(M.IDENTITY);
  for (let i = 0; i < 3; ++i) for (let j = 0; j < 3; ++j) out[j * 4 + i] = camera[i * 4 + j];
  return out;
}

// The legend's size on a picture `scale` times the size of the page's.
function legendSize(rows, scale) {
  return { w: 230 * scale, h: rows.length * 22 * scale + 16 * scale };
}

// The legend drawn onto a picture at (x, y): the page's legend, the four colours and the
// two stripe patterns, in the model's colours.
function drawLegend(g, x, y, rows, scale) {
  const line = 22 * scale;
  const box = { x, y, ...legendSize(rows, scale) };
  g.fillStyle = "#ffffff";
  g.strokeStyle = "#555";
  g.lineWidth = Math.max(1, Math.round(scale));
  g.fillRect(box.x, box.y, box.w, box.h);
  g.strokeRect(box.x, box.y, box.w, box.h);
  g.font = `${Math.round(14 * scale)}px sans-serif`;
  g.textBaseline = "middle";
  rows.forEach(([colour, label], k) => {
    const top = box.y + 8 * scale + k * line;
    const sw = { x: box.x + 8 * scale, y: top + 3 * scale, w: 24 * scale, h: line - 6 * scale };
    if (Array.isArray(colour)) {
      for (let band = 0; band < 4; ++band) {
        g.fillStyle = colour[band % 2];
        g.fillRect(sw.x, sw.y + (band * sw.h) / 4, sw.w, sw.h / 4);
      }
    } else if (colour === "line") {
      // A fault: a line across a white swatch, as the Histories panel shows it.
      g.fillStyle = "#ffffff";
      g.fillRect(sw.x, sw.y, sw.w, sw.h);
      g.fillStyle = "#000";
      g.fillRect(sw.x, sw.y + sw.h / 2 - scale, sw.w, 2 * scale);
    } else {
      g.fillStyle = colour;
      g.fillRect(sw.x, sw.y, sw.w, sw.h);
    }
    g.strokeRect(sw.x, sw.y, sw.w, sw.h);
    g.fillStyle = "#000";
    g.fillText(label, sw.x + sw.w + 8 * scale, top + line / 2);
  });
}

// The box of the drawn (not white) pixels of an image, or null when it touches an edge
// (a block zoomed past the picture cannot be centred).
function drawnBox(image) {
  const { data, width, height } = image;
  let x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const i = 4 * (y * width + x);
      if (data[i] < 255 || data[i + 1] < 255 || data[i + 2] < 255) {
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
      }
    }
  }
  if (x1 < 0 || x0 === 0 || y0 === 0 || x1 === width - 1 || y1 === height - 1) return null;
  return { x0, y0, x1, y1 };
}

// The widest drawing a picture's block is made in. Up to it, and in any picture taller
// than wide, the picture holds the block as the page draws it in that shape (its zoom
// too); a wider drawing would squeeze the block flat as the desktop's projection does.
const PICTURE_ASPECT_MAX = 1.6;
// The largest side of a drawing the block is made in.
const MAX_DRAWING = 8192;

// Renders the block into a canvas of w x h and returns it with its 2-D copy and the box
// of its drawn pixels (null when the block runs past an edge).
function drawnBlock(draw, w, h, lineWidth) {
  const gl = document.createElement("canvas");
  gl.width = w;
  gl.height = h;
  draw(gl, lineWidth);
  const flat = document.createElement("canvas");
  flat.width = w;
  flat.height = h;
  const f = flat.getContext("2d", { willReadFrequently: true });
  f.drawImage(gl, 0, 0);
  const lose = gl.getContext("webgl")?.getExtension("WEBGL_lose_context");
  if (lose) lose.loseContext();
  return { flat, drawn: drawnBox(f.getImageData(0, 0, w, h)) };
}

// A PNG of the block as the page shows it, at width x height: the block as large as the
// picture's shape allows, its lines as wide for the picture as they are for the screen, the legend
// right beside it in a wide picture or right under it in a tall one, the two centred
// together, and an optional caption line at the foot. draw(canvas, lineWidth) renders the
// current scene and view into a canvas of that size; words: the model's vocabulary, for
// the legend's colours; shown: rows of another legend ([css colour or "line", text]) to
// draw instead of the page's (a history's rocks), or null.
export async function pictureBlob(draw, width, height, withLegend, words, caption = "", shown = null) {
  const scale = Math.max(0.6, Math.min(width, height) / 700);
  const margin = Math.round(10 * scale);
  const rows = withLegend ? shown ?? legendRows(words) : [];
  const legend = withLegend ? legendSize(rows, scale) : { w: 0, h: 0 };
  const captionHeight = caption ? Math.round(30 * scale) : 0;
  const beside = width >= height;
  const area = {
    w: Math.max(16, withLegend && beside ? Math.floor(width - legend.w - 2 * margin) : width),
    h: Math.max(16, height - captionHeight - (withLegend && !beside ? Math.ceil(legend.h + 2 * margin) : 0)),
  };
  const lineWidth = Math.max(1, Math.round(Math.min(width, height) / LINE_PIXELS_PER_WIDTH));
  // Drawn in the area's shape, at most PICTURE_ASPECT_MAX wide to high. In an area of a
  // shape further from square than that either way, the block would stand small in it:
  // the same view is drawn again in a drawing of the same shape scaled so that the block
  // itself fills the area (the projection depends on the shape only, so the block grows
  // with the drawing).
  const fit = (w, h) => ({ w: Math.max(16, Math.round(w)), h: Math.max(16, Math.round(h)) });
  let size = fit(Math.min(area.w, area.h * PICTURE_ASPECT_MAX), area.h);
  let block = drawnBlock(draw, size.w, size.h, lineWidth);
  const shape = area.w / area.h;
  if (block.drawn && (shape > PICTURE_ASPECT_MAX || shape < 1 / PICTURE_ASPECT_MAX)) {
    const bw = block.drawn.x1 - block.drawn.x0 + 1, bh = block.drawn.y1 - block.drawn.y0 + 1;
    const k = Math.min((area.w - 2 * margin) / bw, (area.h - 2 * margin) / bh, MAX_DRAWING / Math.max(size.w, size.h));
    if (k > 1.01) {
      const bigger = fit(size.w * k, size.h * k);
      const larger = drawnBlock(draw, bigger.w, bigger.h, lineWidth);
      if (larger.drawn) [block, size] = [larger, bigger];
    }
  }
  // The block's own box (the whole drawing when it runs past an edge), and where the block
  // and the legend go, centred together in the picture above the caption.
  const box = block.drawn
    ? { x: block.drawn.x0, y: block.drawn.y0, w: block.drawn.x1 - block.drawn.x0 + 1, h: block.drawn.y1 - block.drawn.y0 + 1 }
    : { x: 0, y: 0, w: Math.min(size.w, area.w), h: Math.min(size.h, area.h) };
  const gap = withLegend ? margin : 0;
  const group = beside
    ? { w: box.w + (withLegend ? gap + legend.w : 0), h: Math.max(box.h, legend.h) }
    : { w: Math.max(box.w, legend.w), h: box.h + (withLegend ? gap + legend.h : 0) };
  const origin = { x: Math.round((width - group.w) / 2), y: Math.round((height - captionHeight - group.h) / 2) };
  const blockAt = beside
    ? { x: origin.x, y: origin.y + Math.round((group.h - box.h) / 2) }
    : { x: origin.x + Math.round((group.w - box.w) / 2), y: origin.y };

  const out = document.createElement("canvas");
  out.width = width;
  out.height = height;
  const g = out.getContext("2d");
  g.fillStyle = "#ffffff";
  g.fillRect(0, 0, width, height);
  // Whole pixels only, so the block's pixels are the renderer's, unresampled.
  g.drawImage(block.flat, box.x, box.y, box.w, box.h, Math.max(0, blockAt.x), Math.max(0, blockAt.y), box.w, box.h);
  if (withLegend) {
    const at = beside
      ? { x: origin.x + box.w + gap, y: origin.y + (group.h - legend.h) / 2 }
      : { x: origin.x + (group.w - legend.w) / 2, y: origin.y + box.h + gap };
    drawLegend(g, Math.round(Math.max(0, at.x)), Math.round(Math.max(0, at.y)), rows, scale);
  }
  if (caption) {
    g.fillStyle = "#000";
    g.font = `${Math.round(16 * scale)}px sans-serif`;
    g.textAlign = "center";
    g.textBaseline = "middle";
    g.fillText(caption, width / 2, height - captionHeight / 2, width - 2 * margin);
  }
  return new Promise((resolve) => out.toBlob(resolve, "image/png"));
}

// The cube's lines are one pixel wide up to this many pixels of the picture's shorter
// side, and a pixel wider for every as many more.
const LINE_PIXELS_PER_WIDTH = 720;

// name(): what the picture shows, for its file name ("test-7-stripes"); rows(): the legend
// of what is shown when it is not the page's (null: the page's).
export function attachPictureSaving(draw, words, name = () => "", rows = () => null) {
  const width = document.getElementById("picture-width");
  const height = document.getElementById("picture-height");
  const legend = document.getElementById("picture-legend");
  const caption = document.getElementById("picture-caption");
  document.getElementById("save-picture").addEventListener("click", async () => {
    const size = (input) => Math.max(16, Math.min(4096, Math.round(Number(input.value)) || 16));
    width.value = size(width);
    height.value = size(height);
    const text = caption ? caption.value.trim() : "";
    const blob = await pictureBlob(draw, size(width), size(height), legend.checked, words, text, rows());
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    const shown = name();
    link.download = shown ? `stratoscope-${shown}.png` : "stratoscope.png";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  });
}
