// The site on the web servers schools meet, in headless Chromium: files sent with wrong
// types, without a type, refused or missing; the site on a sub-path; the page in a
// learning platform's frame. Each gets a working page or a message that names the file and
// what the server did, with every control switched off: never a page that looks alive and
// does nothing.
//   node any_server_test.mjs SITE_DIR
import assert from "node:assert/strict";
import { serve, launch, settle } from "./browser.mjs";

const [siteDir] = process.argv.slice(2);
const browser = await launch();
const WORKS = null;

// [what the server does, its options, WORKS or what the message must say]
const SERVERS = [
  [".mjs as application/octet-stream", { types: { ".mjs": "application/octet-stream" } }, WORKS],
  [".mjs without a type, .wasm as text/html", { types: { ".mjs": null, ".wasm": "text/html" } }, WORKS],
  [".wasm as application/octet-stream, on a sub-path", { at: "/tools/stratoscope/", types: { ".wasm": "application/octet-stream" } }, WORKS],
  [".mjs refused", { types: { ".mjs": 403 } }, /answered 403 .*stratoscope_model\.mjs/],
  [".mjs missing", { types: { ".mjs": 404 } }, /answered 404 .*stratoscope_model\.mjs/],
  [".wasm missing", { types: { ".wasm": 404 } }, /answered 404 .*stratoscope_model\.wasm/],
  [".wasm answered empty", { types: { ".wasm": 200 } }, /something else than WebAssembly for stratoscope_model\.wasm/],
  [".js as application/octet-stream", { types: { ".js": "application/octet-stream" } }, /sends main\.js as application\/octet-stream.*text\/javascript/],
  [".js missing", { types: { ".js": 404 } }, /answered 404 for main\.js/],
];

// What the page shows once it has started or given up: the message, the live controls,
// the renderer and, where it draws, whether it took a click.
async function outcome(page) {
  await page.waitForFunction(() => (window.stratoscope && window.stratoscope.ready) ||
    !document.getElementById("message").hidden, { timeout: 20000 });
  const state = await page.evaluate(() => ({
    message: document.getElementById("message").hidden ? null : document.getElementById("message").textContent,
    live: [...document.querySelectorAll("#app button, #app select, #app input")].filter((c) => !c.disabled).length,
    frames: window.stratoscope ? window.stratoscope.frames : 0,
  }));
  return state;
}

async function usedOnce(target) {
  await target.click('button[data-control="sedimentation"]');
  await target.waitForFunction(() => window.stratoscope.address && window.stratoscope.address.includes("seq=1"));
  return target.evaluate(() => ({ scene: window.stratoscope.scene, address: location.href }));
}

let failed = 0;
for (const [what, options, expected] of SERVERS) {
  const server = await serve(siteDir, options);
  const page = await browser.newPage();
  const exceptions = [];
  page.on("pageerror", (e) => exceptions.push(e.message));
  try {
    await page.setViewport({ width: 1024, height: 680, deviceScaleFactor: 1 });
    await page.goto(server.url);
    const state = await outcome(page);
    if (expected === WORKS) {
      assert.equal(state.message, null, "no message");
      assert.ok(state.frames > 0, "the block is drawn");
      await settle(page);
      const used = await usedOnce(page);
      assert.deepEqual(used.scene, [1, 0, 0, 0]);
      assert.ok(used.address.startsWith(server.url + "#"), `the page's own address: ${used.address}`);
    } else {
      assert.match(String(state.message), expected);
      assert.equal(state.live, 0, "no control left looking alive");
    }
    assert.deepEqual(exceptions, []);
    console.log(`ok   ${what}${state.message ? ": " + state.message : ""}`);
  } catch (error) {
    failed++;
    console.log(`FAIL ${what}\n     ${error.message.split("\n").join("\n     ")}`);
  }
  await page.close();
  server.close();
}

// A learning platform's course page with the site in a frame: the page starts from the
// frame's link, and what it writes into its address is the page's own, not the course's.
{
  const course = "/course/view.html";
  const server = await serve(siteDir, {
    at: "/tools/stratoscope/",
    extra: { [course]: '<!doctype html><title>Course</title><iframe src="/tools/stratoscope/#seq=3&amp;mode=stripes" width="1000" height="640"></iframe>' },
  });
  const page = await browser.newPage();
  try {
    await page.setViewport({ width: 1024, height: 680, deviceScaleFactor: 1 });
    await page.goto(server.origin + course);
    const frame = await (async () => {
      for (let k = 0; k < 100; ++k) {
        const f = page.frames().find((x) => x.url().includes("/tools/stratoscope/"));
        if (f) return f;
        await new Promise((r) => setTimeout(r, 50));
      }
      throw new Error("no frame");
    })();
    await frame.waitForFunction(() => window.stratoscope && window.stratoscope.ready && window.stratoscope.frames > 0, { timeout: 20000 });
    assert.deepEqual(await frame.evaluate(() => window.stratoscope.scene), [3, 0, 0, 0], "the frame's link is read");
    await frame.click('button[data-control="startOver"]');
    const used = await usedOnce(frame);
    assert.ok(used.address.startsWith(server.url + "#seq=1"), `the page's own address: ${used.address}`);
    assert.equal(page.url(), server.origin + course, "the course page keeps its address");
    // Copy link: the page's own address on the clipboard or, where the frame may not
    // write there, shown in the page.
    await frame.$$eval("details", (d) => d.forEach((x) => { x.open = true; }));
    await frame.evaluate(() => {
      const write = navigator.clipboard.writeText.bind(navigator.clipboard);
      navigator.clipboard.writeText = (t) => { window.copiedText = t; return write(t); };
    });
    await frame.click("#copy-link");
    await frame.waitForFunction(() => document.getElementById("copy-status").textContent !== "");
    const said = await frame.$eval("#copy-status", (e) => e.textContent);
    const copied = said === "Link copied." ? await frame.evaluate(() => window.copiedText) : null;
    assert.ok(said.includes(server.url + "#seq=1") || (copied && copied.startsWith(server.url + "#seq=1")),
      `Copy link gives the page's own address: ${said} ${copied}`);
    // A platform whose frame may not use the clipboard: the link is shown instead.
    await frame.evaluate(() => {
      navigator.clipboard.writeText = () => Promise.reject(new Error("not allowed in this frame"));
      document.getElementById("copy-status").textContent = "";
    });
    await frame.click("#copy-link");
    await frame.waitForFunction(() => document.getElementById("copy-status").textContent !== "");
    assert.ok((await frame.$eval("#copy-status", (e) => e.textContent)).includes(server.url + "#seq=1"), "the link shown");
    console.log("ok   in a learning platform's frame");
  } catch (error) {
    failed++;
    console.log(`FAIL in a learning platform's frame\n     ${error.message}`);
  }
  await page.close();
  server.close();
}

await browser.close();
if (failed > 0) process.exit(1);
console.log("all passed");
