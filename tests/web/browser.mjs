// What the browser tests share: a static server for the built site on 127.0.0.1, Debian's
// Chromium driven headless by puppeteer-core, pages that fail on any console error or
// uncaught exception, and pixel reads from screenshots.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".png": "image/png", ".webmanifest": "application/manifest+json",
};

// Serves `root` on a free port of 127.0.0.1; resolves to {url, close}, url the site's.
// Options make the servers schools meet:
// - at: the site's path, e.g. "/tools/stratoscope/" (others answer 404);
// - types: per file extension, the Content-Type to send instead (null: none at all) or an
//   HTTP status to answer instead of the file;
// - extra: pages of its own by path (HTML text), e.g. a learning platform's frame.
export function serve(siteDir, { at = "/", types = {}, extra = {} } = {}) {
  const root = path.resolve(siteDir);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    if (name in extra) {
      response.writeHead(200, { "Content-Type": "text/html" });
      response.end(extra[name]);
      return;
    }
    const inSite = name.startsWith(at) ? "/" + name.slice(at.length) : null;
    const file = inSite === null ? null : path.join(root, inSite.endsWith("/") ? inSite + "index.html" : inSite);
    if (!file || !file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const extension = path.extname(file);
    const type = extension in types ? types[extension] : TYPES[extension] || "application/octet-stream";
    if (typeof type === "number") {
      response.writeHead(type);
      response.end();
      return;
    }
    response.writeHead(200, type === null ? {} : { "Content-Type": type });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const origin = `http://127.0.0.1:${server.address().port}`;
      resolve({ origin, url: origin + at, close: () => server.close() });
    });
  });
}

// Headless Chromium with software WebGL (SwiftShader); --no-sandbox only as root, where
// Chromium's sandbox cannot start.
export function launch(extraArgs = []) {
  const args = ["--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
    "--disable-gpu-sandbox", "--no-first-run", "--no-default-browser-check", ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args,
  });
}

// A page whose console errors, warnings about WebGL and uncaught exceptions are collected
// in page.problems; the tests expect it to stay empty.
export async function openPage(browser, url, { width = 1024, height = 680 } = {}) {
  const page = await browser.newPage();
  page.problems = [];
  page.on("pageerror", (error) => page.problems.push("exception: " + error.message));
  page.on("console", (m) => {
    if (m.type() === "error") page.problems.push("console error: " + m.text());
  });
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.stratoscope && window.stratoscope.ready && window.stratoscope.frames > 0,
    { timeout: 20000 }).catch(async () => {
    throw new Error("the page did not draw: " + (await page.evaluate(() => document.body.innerText)));
  });
  return page;
}

// Reads the drawing area's pixels in the page and hands them (RGBA bytes, rows from the
// top), with the canvas's size and `argument`, to `reduce`, which runs in the page too: it
// may use its arguments and the page's globals, nothing of the test's. Returns what reduce
// returns; by default the size and every byte.
export function readCanvas(page, reduce = (data, width, height) => ({ width, height, data: Array.from(data) }),
                           argument = null) {
  return page.evaluate(`(() => {
    const gl = document.getElementById("block");
    const c = document.createElement("canvas");
    c.width = gl.width;
    c.height = gl.height;
    const g = c.getContext("2d");
    g.drawImage(gl, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    return (${reduce})(data, c.width, c.height, ${JSON.stringify(argument)});
  })()`);
}

// Waits until the page has drawn every frame it asked for.
export async function settle(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Named checks run one after another: each prints "ok   NAME" (with timed, and the seconds
// it took: "ok   NAME (2.5 s)"), or "FAIL NAME" with its message indented under it, and a
// failure does not stop the checks after it. check.failed() is how many failed.
export function checker({ timed = false } = {}) {
  let failed = 0;
  const check = async (name, body) => {
    const t0 = Date.now();
    try {
      await body();
      console.log(timed ? `ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)` : `ok   ${name}`);
    } catch (error) {
      failed++;
      console.log(`FAIL ${name}\n     ${error.message.split("\n").join("\n     ")}`);
    }
  };
  check.failed = () => failed;
  return check;
}
