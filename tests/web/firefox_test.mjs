// The page in a second engine: Debian's Firefox ESR, driven by puppeteer-core, on the X
// display the test is given (Firefox draws WebGL only with a window here). It opens the
// page, draws the block and takes a control, with WebGL and with WebGL switched off (the
// software renderer).
//   node firefox_test.mjs SITE_DIR
import assert from "node:assert/strict";
import puppeteer from "puppeteer-core";
import { serve, readCanvas, settle } from "./browser.mjs";

const [siteDir] = process.argv.slice(2);
const server = await serve(siteDir);

// Pixels of the drawing area: the base rock's yellow and the water's blue.
const census = (page) => readCanvas(page, (d, width, height) => {
  const n = { yellow: 0, blue: 0, total: width * height };
  for (let i = 0; i < d.length; i += 4) {
    if (d[i] > 40 && Math.abs(d[i] - d[i + 1]) < 12 && d[i + 2] < 12) n.yellow++;
    else if (d[i + 2] > d[i] + 20 && d[i + 2] > 60) n.blue++;
  }
  return n;
});

let failed = 0;
for (const [what, prefs, renderer] of [
  ["with WebGL", { "webgl.force-enabled": true }, "webgl"],
  ["with WebGL switched off", { "webgl.disabled": true }, "software"],
]) {
  const browser = await puppeteer.launch({
    browser: "firefox", executablePath: process.env.FIREFOX || "/usr/bin/firefox-esr", headless: false,
    extraPrefsFirefox: prefs,
  });
  try {
    const page = await browser.newPage();
    const exceptions = [];
    page.on("pageerror", (e) => exceptions.push(e.message));
    await page.setViewport({ width: 1024, height: 680 });
    await page.goto(server.url);
    await page.waitForFunction(() => window.stratoscope && window.stratoscope.ready && window.stratoscope.frames > 0,
      { timeout: 30000 });
    await settle(page);
    assert.equal(await page.evaluate(() => window.stratoscope.renderer), renderer);
    const bare = await census(page);
    assert.ok(bare.yellow > bare.total * 0.1, `the yellow block: ${JSON.stringify(bare)}`);
    assert.equal(bare.blue, 0);
    await page.click('button[data-control="sedimentation"]');
    await settle(page);
    assert.ok((await census(page)).blue > 1000, "water after Sedimentation");
    assert.deepEqual(await page.evaluate(() => window.stratoscope.scene), [1, 0, 0, 0]);
    assert.deepEqual(exceptions, []);
    console.log(`ok   Firefox ${what} draws the block (${renderer})`);
  } catch (error) {
    failed++;
    console.log(`FAIL Firefox ${what}\n     ${error.message.split("\n").join("\n     ")}`);
  }
  await browser.close();
}
server.close();
if (failed > 0) process.exit(1);
console.log("all passed");
