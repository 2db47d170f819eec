// The page's words for the model's things, all from the model (its vocabulary()): control
// ids by name, process names, display modes, the legend's colours. Nothing here is written
// a second time; this module only turns them into what the page's elements take.

// A colour of the model (0..1 channels) as CSS, rounded to bytes as the screen shows it.
export function cssColour(rgba) {
  const byte = (v) => Math.round(v * 255).toString(16).padStart(2, "0");
  return `#${byte(rgba[0])}${byte(rgba[1])}${byte(rgba[2])}`;
}

// The rows of the page's legend (li with a span.swatch[data-colour]) with the model's
// colours: [colour or a stripe image's two colours, the row's text].
export function legendRows(words, root = document) {
  return [...root.querySelectorAll(".legend li")].map((row) => {
    const colour = words.colours[row.querySelector(".swatch").dataset.colour];
    return [typeof colour[0] === "number" ? cssColour(colour) : colour.map(cssColour), row.textContent.trim()];
  });
}

// The word people read for a process code ("Sedimentation"), "" for any other.
export function processWord(words, code) {
  const p = words.processes.find((q) => q.code === code);
  return p ? p.word : "";
}

// The swatches of the page's legend (span.swatch[data-colour]) in the model's colours.
export function paintLegend(words, root = document) {
  const swatches = root.querySelectorAll(".legend .swatch");
  legendRows(words, root).forEach(([colour], k) => {
    swatches[k].style.background = typeof colour === "string"
      ? colour
      : `repeating-linear-gradient(${colour[0]} 0 4px,${colour[1]} 4px 8px)`;
  });
}
