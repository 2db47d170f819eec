// The browser edition at each window size, on the same block (sedimentation, faulting,
// volcano, erosion in Stripes, so the time steps are full), and the presentation view.
//   node page-sizes.mjs SITE_DIR OUT_DIR
import path from "node:path";
import { serve, launch, openPage, settle } from "../../tests/web/browser.mjs";

const SIZES = [[768, 1024], [960, 1080], [640, 360], [360, 640], [1280, 720], [1366, 768], [1920, 1080]];
const [siteDir, outDir] = process.argv.slice(2);
const server = await serve(siteDir);
const browser = await launch();
const problems = [];
try {
  for (const [width, height] of SIZES) {
    const page = await openPage(browser, server.url + "#seq=1,3,4,2&mode=stripes", { width, height });
    await settle(page);
    await page.screenshot({ path: path.join(outDir, `page-${width}x${height}.png`) });
    problems.push(...page.problems);
    await page.close();
  }
  const page = await openPage(browser, server.url + "#test=7&mode=solid", { width: 1280, height: 720 });
  await page.click("#present");
  await settle(page);
  await new Promise((r) => setTimeout(r, 300));
  await page.screenshot({ path: path.join(outDir, "presentation.png") });
  problems.push(...page.problems);
  if (problems.length > 0) throw new Error(problems.join("; "));
} finally {
  await browser.close();
  server.close();
}
