// Photographs a generated exercise in the browser edition for the README: a teacher's
// link opened, the cards checked as dealt (crosses and the evidence), Stripes on.
//   node exercise-screenshot.mjs SITE_DIR OUT_PNG
import { serve, launch, openPage, settle } from "../../tests/web/browser.mjs";

const [siteDir, outPng] = process.argv.slice(2);
const server = await serve(siteDir);
const browser = await launch();
try {
  const page = await openPage(browser, `${server.url}#exercise=2027&level=medium`, { width: 1280, height: 900 });
  await page.click('input[name="mode"][value="1"]');
  await page.click("#exercise-check");
  // The other panels folded, so the cards and the evidence stand beside the block.
  await page.$$eval("#right > details:not(#exercises-panel)", (all) => all.forEach((d) => { d.open = false; }));
  await settle(page);
  await page.screenshot({ path: outPng });
  if (page.problems.length > 0) throw new Error(page.problems.join("; "));
} finally {
  await browser.close();
  server.close();
}
