// The site offline and installed, in headless Chromium, from a sub-path as a school's
// server would hold it:
// - visited once, it opens and works with the network gone, and Chromium finds nothing
//   that keeps it from being installed;
// - a second build's service worker replaces the first's files whole: while a page of the
//   first build is open, every file still comes from the first build; after, every file
//   from the second, and the first build's cache is gone.
//   node offline_test.mjs SITE_DIR
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve, launch, openPage, settle, checker } from "./browser.mjs";

const [siteDir] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const versionScript = path.join(here, "..", "..", "web", "site_version.cmake");
const template = path.join(here, "..", "..", "web", "service_worker.js.in");

// A copy of the site that the test can build again.
const copy = fs.mkdtempSync(path.join(os.tmpdir(), "stratoscope-offline-"));
fs.cpSync(siteDir, copy, { recursive: true });
const server = await serve(copy, { at: "/tools/stratoscope/" });
const browser = await launch();
const check = checker();

// What the page has of a build: the marker each file of the second build carries
// ("second-build-marker"), read
// through the page's own requests (the service worker answers them).
function buildSeen(page) {
  return page.evaluate(async () => {
    const files = ["index.html", "style.css", "main.js"];
    const texts = await Promise.all(files.map((f) => fetch(f).then((r) => r.text())));
    return {
      marked: files.filter((f, k) => texts[k].includes("second-build-marker")),
      caches: (await caches.keys()).length,
      drawn: window.stratoscope.frames > 0,
    };
  });
}

async function controlled(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
    }
  });
}

await check("visited once, the page opens and works offline, and can be installed", async () => {
  const page = await openPage(browser, server.url);
  await controlled(page);
  const client = await page.createCDPSession();
  const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors.map((e) => e.errorId), []);
  await client.detach();
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.stratoscope && window.stratoscope.ready && window.stratoscope.frames > 0, { timeout: 20000 });
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  await page.click('button[data-control="sedimentation"]');
  await settle(page);
  assert.deepEqual(await page.evaluate(() => window.stratoscope.scene), [1, 0, 0, 0]);
  await page.click('input[name="mode"][value="1"]');
  await settle(page);
  assert.deepEqual(page.problems, []);
  await page.setOfflineMode(false);
  await page.close();
});

await check("a second build's service worker replaces the first's files whole", async () => {
  const page = await openPage(browser, server.url);
  await controlled(page);
  assert.deepEqual(await buildSeen(page), { marked: [], caches: 1, drawn: true });
  const firstWorker = fs.readFileSync(path.join(copy, "sw.js"), "utf8");
  // The second build: three files changed, the service worker written again from them.
  fs.appendFileSync(path.join(copy, "index.html"), "<!-- second-build-marker -->\n");
  fs.appendFileSync(path.join(copy, "style.css"), "/* second-build-marker */\n");
  fs.appendFileSync(path.join(copy, "main.js"), "// second-build-marker\n");
  execFileSync("cmake", [`-DSITE=${copy}`, `-DTEMPLATE=${template}`, "-P", versionScript]);
  assert.notEqual(fs.readFileSync(path.join(copy, "sw.js"), "utf8"), firstWorker, "a new version");

  // Reloaded while it is open, the page is still the first build's, all of it, while the
  // second build's worker is made ready beside it.
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.stratoscope && window.stratoscope.frames > 0);
  await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null, { timeout: 20000 });
  const during = await buildSeen(page);
  assert.deepEqual(during.marked, [], "nothing of the second build in a page of the first");
  await page.close();

  // Once no page of the first build is open, the next one is the second build's, whole.
  let after = null;
  for (let k = 0; k < 20 && !(after && after.marked.length === 3); ++k) {
    await new Promise((r) => setTimeout(r, 100));
    const fresh = await openPage(browser, server.url);
    after = await buildSeen(fresh);
    await fresh.close();
  }
  assert.deepEqual(after, { marked: ["index.html", "style.css", "main.js"], caches: 1, drawn: true });
});

await browser.close();
server.close();
fs.rmSync(copy, { recursive: true });
if (check.failed() > 0) process.exit(1);
console.log("all passed");
