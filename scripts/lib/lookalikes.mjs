// Measures which orders of the four processes give blocks that cannot be told apart, as
// the browser edition draws them: every order's block from the ring of views (the start-up
// view turned in steps of 22.5 degrees) in each display mode, compared pair by pair with
// the model's pixel rule. Two orders are told apart in a mode when one view of the ring
// shows a difference there.
//   node lookalikes.mjs SITE_DIR OUT_FILE     writes the table (scripts/make-lookalikes.sh)
// measure() is what the browser test uses to rebuild a sample of the table.
import fs from "node:fs";
import { pathToFileURL } from "node:url";
import { serve, launch, openPage } from "../../tests/web/browser.mjs";

export const DRAWING_WIDTH = 320;
export const DRAWING_HEIGHT = 212;
export const MODE_WORDS = ["solid", "stripes", "transparent"];
const INITIALS = ["S", "E", "F", "V"];
export const orderText = (order) => order.map((code) => INITIALS[code - 1]).join(",");

// orders: arrays of four codes. Returns, for every pair i < j, [i, j, told apart per mode].
export async function measure(page, orders) {
  return page.evaluate(async (orders, width, height) => {
    const C = await import("./compare.js");
    const model = window.stratoscope.model;
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const drawer = new C.OrderDrawer(model, canvas);
    const apart = [];
    for (let i = 0; i < orders.length; ++i) for (let j = i + 1; j < orders.length; ++j) apart.push([i, j, [false, false, false]]);
    for (let mode = 0; mode < 3; ++mode) {
      // Every order's ring in this mode, then every pair compared view by view.
      const rings = orders.map((order) => {
        const ring = [];
        for (let step = 0; step < C.RING_STEPS; ++step) {
          drawer.draw(order, C.ringView(step, mode, width / height));
          ring.push(drawer.pixels());
        }
        return ring;
      });
      for (const [i, j, told] of apart) {
        for (let step = 0; step < C.RING_STEPS && !told[mode]; ++step) {
          told[mode] = model.drawingsDiffer(rings[i][step], rings[j][step], width, height);
        }
      }
    }
    drawer.renderer.gl.getExtension("WEBGL_lose_context")?.loseContext();
    return apart;
  }, orders, DRAWING_WIDTH, DRAWING_HEIGHT);
}

// The 24 orders in the order of the Tests, read from the model's own table.
export async function testOrders(page) {
  return page.evaluate(() => {
    const model = window.stratoscope.model;
    const orders = [];
    for (let test = 1; test <= 24; ++test) {
      model.choose(test, 0);
      model.control(104, 0);
      orders.push(model.askedAnswer());
    }
    model.control(117, 0);
    return orders;
  });
}

export function tableText(orders, apart) {
  const lines = [
    "# Orders of the four processes whose blocks look the same in some display mode, measured",
    "# by scripts/make-lookalikes.sh on the browser edition's drawings: each order's block at",
    `# ${DRAWING_WIDTH}x${DRAWING_HEIGHT} pixels from 16 views (the start-up view turned about the vertical axis`,
    "# in steps of 22.5 degrees), in each mode. Two drawings of a view differ where squares of",
    "# 3x3 pixels, each pixel more than 48 levels off in a colour channel, cover at least",
    "# 1/2000 of the drawing: renderers disagree by about 12 levels on stripe texels, and",
    "# drawings of one look by single pixels along edges and specks of a few squares. Two",
    "# orders are told apart in a mode when the drawings of some view differ.",
    "# Every pair of orders not listed is told apart in every mode.",
    "# order   other    solid stripes transparent   (same: cannot be told apart)",
  ];
  for (const [i, j, told] of apart) {
    if (told.every(Boolean)) continue;
    lines.push([orderText(orders[i]), orderText(orders[j]), ...told.map((t) => (t ? "apart" : "same"))].join(" "));
  }
  return lines.join("\n") + "\n";
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [siteDir, outFile] = process.argv.slice(2);
  const server = await serve(siteDir);
  const browser = await launch();
  try {
    const page = await openPage(browser, server.url);
    const orders = await testOrders(page);
    const started = Date.now();
    const apart = await measure(page, orders);
    fs.writeFileSync(outFile, tableText(orders, apart));
    console.log(`measured ${apart.length} pairs in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  } finally {
    await browser.close();
    server.close();
  }
}
