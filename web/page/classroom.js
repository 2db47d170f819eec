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

// A PNG of the block as the page shows it, at width x height: the block centred in its
// part of the picture, its lines as wide for the picture as they are for the screen, the
// legend beside a wide picture or under a tall one, and an optional caption line at the
// foot. draw(canvas, lineWidth) renders the current scene and view into a canvas of that
// size; words: the model's vocabulary, for the legend's colours.
export async function pictureBlob(draw, width, height, withLegend, words, caption = "") {
  const scale = Math.max(0.6, Math.min(width, height) / 700);
  const margin = Math.round(10 * scale);
  const rows = withLegend ? legendRows(words) : [];
  const legend = withLegend ? legendSize(rows, scale) : { w: 0, h: 0 };
  const captionHeight = caption ? Math.round(30 * scale) : 0;
  const beside = width >= height;
  const area = {
    w: Math.max(16, withLegend && beside ? Math.floor(width - legend.w - 2 * margin) : width),
    h: Math.max(16, height - captionHeight - (withLegend && !beside ? Math.ceil(legend.h + 2 * margin) : 0)),
  };
  const gl = document.createElement("canvas");
  gl.width = area.w;
  gl.height = area.h;
  draw(gl, Math.max(1, Math.round(Math.min(width, height) / LINE_PIXELS_PER_WIDTH)));
  const flat = document.createElement("canvas");
  flat.width = area.w;
  flat.height = area.h;
  const f = flat.getContext("2d", { willReadFrequently: true });
  f.drawImage(gl, 0, 0);
  const lose = gl.getContext("webgl")?.getExtension("WEBGL_lose_context");
  if (lose) lose.loseContext();
  // Whole pixels only, so the block's pixels are the renderer's, unresampled.
  const drawn = drawnBox(f.getImageData(0, 0, area.w, area.h));
  const shift = drawn
    ? { x: Math.round((area.w - 1 - drawn.x1 - drawn.x0) / 2), y: Math.round((area.h - 1 - drawn.y1 - drawn.y0) / 2) }
    : { x: 0, y: 0 };

  const out = document.createElement("canvas");
  out.width = width;
  out.height = height;
  const g = out.getContext("2d");
  g.fillStyle = "#ffffff";
  g.fillRect(0, 0, width, height);
  g.drawImage(flat, shift.x, shift.y);
  if (withLegend) {
    const at = beside
      ? { x: area.w + margin, y: Math.max(0, (area.h - legend.h) / 2) }
      : { x: Math.max(0, (width - legend.w) / 2), y: area.h + margin };
    drawLegend(g, Math.round(at.x), Math.round(at.y), rows, scale);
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

// name(): what the picture shows, for its file name ("test-7-stripes").
export function attachPictureSaving(draw, words, name = () => "") {
  const width = document.getElementById("picture-width");
  const height = document.getElementById("picture-height");
  const legend = document.getElementById("picture-legend");
  const caption = document.getElementById("picture-caption");
  document.getElementById("save-picture").addEventListener("click", async () => {
    const size = (input) => Math.max(16, Math.min(4096, Math.round(Number(input.value)) || 16));
    width.value = size(width);
    height.value = size(height);
    const text = caption ? caption.value.trim() : "";
    const blob = await pictureBlob(draw, size(width), size(height), legend.checked, words, text);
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
