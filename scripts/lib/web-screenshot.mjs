// Photographs the browser edition's page in headless Chromium for the README: the page
// served from the built site, clicked as a user would (Sedimentation, Faulting, Volcano,
// Stripes), saved whole.
//   node web-screenshot.mjs SITE_DIR OUT.png
import { serve, launch, openPage, settle } from "../../tests/web/browser.mjs";

const [siteDir, out] = process.argv.slice(2);
const server = await serve(siteDir);
const browser = await launch();
try {
  const page = await openPage(browser, server.url);
  for (const id of [106, 108, 109]) await page.click(`button[data-id="${id}"]`);
  await page.click('input[name="mode"][value="1"]');
  await settle(page);
  if (page.problems.length > 0) throw new Error(page.problems.join("; "));
  await page.screenshot({ path: out });
} finally {
  await browser.close();
  server.close();
}
