// Photographs the browser edition's page in headless Chromium for the README, from the
// built site, clicked as a user would:
//   web.png        after Sedimentation, Faulting, Volcano and Stripes
//   classroom.png  Test 7 with a student's answer checked, the legend open, in true
//                  proportions
//   node web-screenshot.mjs SITE_DIR OUT_DIR
import path from "node:path";
import { serve, launch, openPage, settle } from "../../tests/web/browser.mjs";

const [siteDir, outDir] = process.argv.slice(2);
const server = await serve(siteDir);
const browser = await launch();
try {
  const page = await openPage(browser, server.url);
  for (const name of ["sedimentation", "faulting", "volcano"]) await page.click(`button[data-control="${name}"]`);
  await page.click('input[name="mode"][value="1"]');
  await settle(page);
  await page.screenshot({ path: path.join(outDir, "web.png") });

  const classroom = await openPage(browser, server.url, { width: 1280, height: 800 });
  await classroom.select("#test", "7");
  const places = await classroom.$$("select.answer-place");
  for (const [k, code] of [2, 1, 4, 3].entries()) await places[k].select(String(code));
  await classroom.click("#check-answer");
  await classroom.$eval("#legend-panel", (d) => { d.open = true; });
  await classroom.$eval("#picture-panel", (d) => { d.open = true; });
  await classroom.click("#true-proportions");
  await classroom.click('input[name="mode"][value="1"]');
  await settle(classroom);
  await classroom.screenshot({ path: path.join(outDir, "classroom.png") });
  for (const p of [page, classroom]) if (p.problems.length > 0) throw new Error(p.problems.join("; "));
} finally {
  await browser.close();
  server.close();
}
