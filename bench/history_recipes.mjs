// How closely the history model draws the 64 recipes: each well-formed order of the four
// processes built as a history with the recipes' parameters, drawn in Solid from the
// start-up view (no wire cube), against the recipe's own scene: the share of the block's
// pixels (drawn in either picture) that show the same rock in both (base rock, sediment,
// volcanic rock, water). Prints each order's share and their mean and least.
//   node history_recipes.mjs SITE_DIR
import { serve, launch, readCanvas } from "../tests/web/browser.mjs";

const [siteDir] = process.argv.slice(2);

// The recipes' parameters: the kinds' initial values, and an erosion whose rough surface
// starts at the block's highest top (the recipes roughen the top where it is, as deep as
// their noise, and leave a fault's scarp standing).
async function historyOf(page, sequence) {
  return page.evaluate((sequence) => {
    const m = window.stratoscope.model;
    const kinds = m.historyKinds();
    let link = "";
    for (const code of sequence) {
      const kind = kinds[code - 1];
      const values = [];
      for (let p = 0; p < kind.parameters.length; ++p) values.push(kind.parameters[p].initial);
      if (code === 2) {
        const tops = m.historyDrawing(link, 2, 0, 0, -1, 0, 21).surfaceHeights;
        values[0] = Math.round(Math.max(...tops) * 1000) / 1000;
      }
      link += (link ? "~" : "") + `${kind.word}:${values.join(",")}`;
    }
    return link;
  }, sequence);
}

const CLASSES = (data) => {
  const out = new Uint8Array(data.length / 4);
  for (let i = 0; i < out.length; ++i) {
    const [r, g, b] = [data[4 * i], data[4 * i + 1], data[4 * i + 2]];
    if (r > 250 && g > 250 && b > 250) out[i] = 0;                         // background
    else if (r > 40 && Math.abs(r - g) < 14 && b < 14) out[i] = 1;         // base rock
    else if (b > r + 20 && b > 60) out[i] = 4;                             // water
    else if (r > 1.8 * g + 10 && r > 1.8 * b + 10) out[i] = 2;             // sediment
    else if (Math.abs(r - g) < 8 && Math.abs(g - b) < 8) out[i] = 3;       // volcanic rock
    else out[i] = 5;
  }
  return out;
};

const site = await serve(siteDir);
const browser = await launch();
const page = await browser.newPage();
await page.setViewport({ width: 1024, height: 680, deviceScaleFactor: 1 });
await page.goto(site.url);
await page.waitForFunction(() => window.stratoscope && window.stratoscope.ready && window.stratoscope.histories);
await page.click("#draw-cube");
const classes = () => readCanvas(page, `(d) => Array.from((${CLASSES})(d))`);

const orders = [];
const grow = (prefix) => {
  if (prefix.length > 0) orders.push(prefix);
  for (let p = 1; p <= 4; ++p) if (!prefix.includes(p)) grow([...prefix, p]);
};
grow([]);

const rows = [];
for (const order of orders) {
  const sequence = [...order, 0, 0, 0].slice(0, 4);
  await page.evaluate((s) => { window.stratoscope.show(s); window.stratoscope.drawNow(); }, sequence);
  const recipe = await classes();
  const link = await historyOf(page, order);
  const ok = await page.evaluate((link) => window.stratoscope.histories.open(link), link);
  if (!ok) throw new Error(`${order}: ${link} is refused`);
  await page.evaluate(() => window.stratoscope.histories.drawNow());
  const drawn = await classes();
  let block = 0, same = 0;
  for (let i = 0; i < recipe.length; ++i) {
    if (recipe[i] === 0 && drawn[i] === 0) continue;
    block += 1;
    if (recipe[i] === drawn[i]) same += 1;
  }
  rows.push([order.join(","), link, same / block]);
}
await browser.close();
site.close();

console.log("| order | history | same rock |");
console.log("|---|---|---:|");
for (const [order, link, share] of rows) console.log(`| ${order} | ${link} | ${(100 * share).toFixed(1)} % |`);
const shares = rows.map((r) => r[2]);
console.log(`\n${rows.length} orders: mean ${(100 * shares.reduce((a, b) => a + b, 0) / shares.length).toFixed(1)} %, least ${(100 * Math.min(...shares)).toFixed(1)} %`);
