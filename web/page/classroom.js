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

// The legend drawn onto a picture: the page's legend, the four colours and the two stripe
// patterns, in the model's colours.
function drawLegend(g, width, height, words) {
  const scale = Math.max(0.6, Math.min(width, height) / 700);
  const rows = legendRows(words);
  const line = 22 * scale;
  const box = { x: 10 * scale, y: height - (rows.length * line + 16 * scale) - 10 * scale, w: 230 * scale, h: rows.length * line + 16 * scale };
  g.fillStyle = "rgba(255, 255, 255, 0.9)";
  g.strokeStyle = "#555";
  g.fillRect(box.x, box.y, box.w, box.h);
  g.strokeRect(box.x, box.y, box.w, box.h);
  g.font = `${Math.round(14 * scale)}px sans-serif`;
  g.textBaseline = "middle";
  rows.forEach(([colour, label], k) => {
    const y = box.y + 8 * scale + k * line;
    const sw = { x: box.x + 8 * scale, y: y + 3 * scale, w: 24 * scale, h: line - 6 * scale };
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
    g.fillText(label, sw.x + sw.w + 8 * scale, y + line / 2);
  });
}

// A PNG of the block as the page shows it, at width x height, with or without the legend.
// draw(canvas) renders the current scene and view into a canvas of that size; words: the
// model's vocabulary, for the legend's colours.
export async function pictureBlob(draw, width, height, withLegend, words) {
  const gl = document.createElement("canvas");
  gl.width = width;
  gl.height = height;
  draw(gl);
  const out = document.createElement("canvas");
  out.width = width;
  out.height = height;
  const g = out.getContext("2d");
  g.drawImage(gl, 0, 0);
  const lose = gl.getContext("webgl")?.getExtension("WEBGL_lose_context");
  if (lose) lose.loseContext();
  if (withLegend) drawLegend(g, width, height, words);
  return new Promise((resolve) => out.toBlob(resolve, "image/png"));
}

export function attachPictureSaving(draw, words) {
  const width = document.getElementById("picture-width");
  const height = document.getElementById("picture-height");
  const legend = document.getElementById("picture-legend");
  document.getElementById("save-picture").addEventListener("click", async () => {
    const size = (input) => Math.max(16, Math.min(4096, Math.round(Number(input.value)) || 16));
    width.value = size(width);
    height.value = size(height);
    const blob = await pictureBlob(draw, size(width), size(height), legend.checked, words);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = "stratoscope.png";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  });
}
