// The software renderer's pictures against the WebGL renderer's, in one page: every scene
// in every mode drawn by both into canvases of the same size, compared pixel by pixel in
// the page (only the counts come back). The match test and the software frame bench share
// it.

// The 65 sequences: the bare block and every well-formed one.
export function everySequence() {
  const out = [];
  const grow = (prefix) => {
    out.push([...prefix, 0, 0, 0, 0].slice(0, 4));
    for (let p = 1; p <= 4; ++p) if (!prefix.includes(p)) grow([...prefix, p]);
  };
  grow([]);
  return out;
}

export const MODES = ["Solid", "Stripes", "Transparent"];

// For each sequence and mode: {sequence, mode, within, total, hash}, `within` the pixels
// whose channels all differ by at most `tolerance` levels, `hash` the software picture's.
// page: a started page with WebGL.
export function compareRenderers(page, sequences, tolerance) {
  return page.evaluate(async (sequences, tolerance) => {
    const { SoftwareRenderer } = await import("./software_renderer.js");
    const s = window.stratoscope;
    const shown = document.getElementById("block");
    const copy = document.createElement("canvas");
    copy.width = shown.width;
    copy.height = shown.height;
    const read = copy.getContext("2d", { willReadFrequently: true });
    const target = document.createElement("canvas");
    target.width = shown.width;
    target.height = shown.height;
    const soft = new SoftwareRenderer(target, s.model);
    const results = [];
    for (const sequence of sequences) {
      s.show(sequence);
      for (let mode = 0; mode < 3; ++mode) {
        document.querySelector(`input[name="mode"][value="${mode}"]`).click();
        s.drawNow();
        read.drawImage(shown, 0, 0);
        const a = read.getImageData(0, 0, copy.width, copy.height).data;
        soft.setScene(sequence);  // the module draws the scene s.show built last
        soft.draw(s.snapshot());
        const b = target.getContext("2d").getImageData(0, 0, target.width, target.height).data;
        let within = 0;
        for (let i = 0; i < a.length; i += 4) {
          if (Math.abs(a[i] - b[i]) <= tolerance && Math.abs(a[i + 1] - b[i + 1]) <= tolerance &&
              Math.abs(a[i + 2] - b[i + 2]) <= tolerance) within++;
        }
        results.push({ sequence, mode, within, total: a.length / 4, hash: window.pictureHash(b) });
      }
    }
    return results;
  }, sequences, tolerance);
}

// In the page: window.pictureHash(bytes), FNV-1a over the RGB bytes.
export async function installPictureHash(page) {
  await page.evaluate(() => {
    window.pictureHash = (d) => {
      let h = 0x811c9dc5;
      for (let i = 0; i < d.length; i += 4) {
        for (let k = 0; k < 3; ++k) h = Math.imul(h ^ d[i + k], 0x01000193) >>> 0;
      }
      return h;
    };
  });
}

// The page's own picture of every sequence in every mode, as hashes, in the order of
// compareRenderers; for a page drawing without WebGL.
export function pageHashes(page, sequences) {
  return page.evaluate((sequences) => {
    const s = window.stratoscope;
    const shown = document.getElementById("block");
    const copy = document.createElement("canvas");
    copy.width = shown.width;
    copy.height = shown.height;
    const read = copy.getContext("2d", { willReadFrequently: true });
    const hashes = [];
    for (const sequence of sequences) {
      s.show(sequence);
      for (let mode = 0; mode < 3; ++mode) {
        document.querySelector(`input[name="mode"][value="${mode}"]`).click();
        s.drawNow();
        read.drawImage(shown, 0, 0);
        hashes.push(window.pictureHash(read.getImageData(0, 0, copy.width, copy.height).data));
      }
    }
    return hashes;
  }, sequences);
}

// The share of pixels within the tolerance over all pictures, and the worst picture.
export function summary(results) {
  let within = 0, total = 0, worst = null;
  for (const r of results) {
    within += r.within;
    total += r.total;
    if (!worst || r.within / r.total < worst.within / worst.total) worst = r;
  }
  return { share: within / total, worst, pictures: results.length };
}
