// Generated exercises in the browser edition.
// 1. The model in WebAssembly gives the native exercises (tests/exercise_dump): the same
//    cards, key, look-alike pairs, principles and marks for the same seeds, and accepts
//    every key's order and every swap the key allows.
// 2. A student opens a teacher's link, gets an exercise drawn on the canvas, checks the
//    cards as dealt (wrong: crosses and the evidence, the native sentences), moves a card
//    (the marks go), compares a wrong order's block with the exercise's (outlined where
//    the two drawings differ, turning with the view), puts the cards in time order (right:
//    ticks and the principles), and moves on to the next exercise of the series; the
//    address never holds the history.
//   node exercises_test.mjs EXERCISE_DUMP SITE_DIR
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { serve, launch, openPage, readCanvas, settle } from "./browser.mjs";

const [dumpTool, siteDir] = process.argv.slice(2);
const failures = [];
const expect = (ok, what) => { if (!ok) failures.push(what); };

const TABLE = [];
// Series codes: the difficulties 0 to 2, then chosen events (100 + 2 * events + folds).
const CODES = [0, 1, 2, 106, 111, 112];
for (const seed of [2027, 5, 4294967295]) for (const number of [1, 2, 3, 17]) for (const level of CODES) TABLE.push([seed, number, level]);
const native = JSON.parse(execFileSync(dumpTool, { input: JSON.stringify({ exercises: TABLE }), maxBuffer: 1 << 26 }));
const plain = (v) => JSON.parse(JSON.stringify(v, (_, x) => (ArrayBuffer.isView(x) ? Array.from(x) : x)));
const list = (v) => Array.from({ length: v.length }, (_, k) => v[k]);

// ---- 1. WebAssembly against native ------------------------------------------------------------
{
  const { default: create } = await import(path.resolve(siteDir, "stratoscope_model.mjs"));
  const model = await create({ wasmBinary: fs.readFileSync(path.join(siteDir, "stratoscope_model.wasm")) });
  TABLE.forEach(([seed, number, level], k) => {
    const want = native[k];
    const name = `exercise ${seed}/${number}/${level}`;
    const cards = list(model.exerciseCards(seed, number, level)).map((c) => ({ label: c.label, which: c.which, picture: c.picture }));
    const wanted = want.cards.map((c) => ({ label: c.label, which: c.which, picture: c.picture }));
    expect(JSON.stringify(cards) === JSON.stringify(wanted), `${name}: cards ${JSON.stringify(cards)} vs ${JSON.stringify(wanted)}`);
    const dealt = plain(model.exerciseCheck(seed, number, level, cards.map((_, c) => c)));
    expect(dealt.accepted === want.shownOrder.accepted && JSON.stringify(dealt.evidence) === JSON.stringify(want.shownOrder.evidence) &&
      dealt.summary === want.shownOrder.summary, `${name}: marks of the dealt order differ from native`);
    const key = plain(model.exerciseCheck(seed, number, level, want.key));
    expect(key.accepted && key.exact && key.evidence.length === 0, `${name}: the key's order is not accepted`);
    expect(JSON.stringify(key.principles) === JSON.stringify(want.principles) && key.eitherWay === want.eitherWay,
      `${name}: principles or look-alike pairs differ from native`);
  });
  // Each pair the key lets go either way is accepted the other way round too.
  let swaps = 0;
  TABLE.forEach(([seed, number, level], k) => {
    for (const pair of native[k].eitherWay.split("; ").filter(Boolean)) {
      const [a, b] = [pair.charCodeAt(0) - 65, pair.charCodeAt(6) - 65];
      const order = native[k].key.map((c) => (c === a ? b : c === b ? a : c));
      expect(plain(model.exerciseCheck(seed, number, level, order)).accepted, `${seed}/${number}/${level}: ${pair} refused`);
      ++swaps;
    }
  });
  console.log(`${TABLE.length} exercises: WebAssembly equals native, every key accepted (${swaps} look-alike swaps)`);
}

// ---- 2. A student in the page -----------------------------------------------------------------
const server = await serve(siteDir);
const browser = await launch();
try {
  const SEED = 2027, LEVEL = 1;
  const page = await openPage(browser, `${server.url}#exercise=${SEED}&level=medium`);
  await settle(page);
  const want = (number) => native[TABLE.findIndex(([s, n, l]) => s === SEED && n === number && l === LEVEL)];
  const shown = () => page.evaluate(() => ({
    title: document.getElementById("exercise-title").textContent,
    cards: [...document.querySelectorAll("#exercise-cards .exercise-card")].map((li) => li.dataset.letter),
    marks: [...document.querySelectorAll("#exercise-cards .mark")].map((m) => m.textContent.trim()),
    result: document.getElementById("exercise-result").textContent,
    evidence: [...document.querySelectorAll("#exercise-evidence li")].map((li) => li.textContent),
    key: document.getElementById("exercise-key").textContent,
    address: location.hash,
  }));
  // What the canvas shows: how many pixels are not the white background, and a digest.
  const picture = () => readCanvas(page, (data) => {
    let drawn = 0, h = 2166136261;
    for (let k = 0; k < data.length; k += 4) {
      if (data[k] < 240 || data[k + 1] < 240 || data[k + 2] < 240) ++drawn;
      h = Math.imul(h ^ data[k] ^ (data[k + 1] << 8) ^ (data[k + 2] << 16), 16777619) >>> 0;
    }
    return { drawn, h, total: data.length / 4 };
  });

  let s = await shown();
  const first = want(1);
  expect(s.title.startsWith(`Exercise 1 of series ${SEED} (Medium)`), `title: ${s.title}`);
  expect(s.cards.join() === first.cards.map((_, k) => String.fromCharCode(65 + k)).join(), `cards dealt: ${s.cards}`);
  const p1 = await picture();
  expect(p1.drawn > p1.total / 20, `the exercise's block covers ${p1.drawn} of ${p1.total} pixels`);

  // Wrong: the cards as dealt (no dealt order is the key, and this one shows).
  expect(!first.shownOrder.accepted, "the dealt order of exercise 1 is a right one: pick another exercise for the test");
  await page.click("#exercise-check");
  s = await shown();
  expect(s.marks.includes("\u2717"), `no cross after a wrong order: ${s.marks}`);
  expect(s.result === first.shownOrder.summary, `verdict: ${s.result}`);
  expect(s.evidence.length > 0 && JSON.stringify(s.evidence) === JSON.stringify(first.shownOrder.evidence), `evidence: ${JSON.stringify(s.evidence)}`);
  // Compare with my answer: both blocks drawn, outlined where they differ and only there,
  // turning with the page's view.
  const visible = (id) => page.$eval(id, (e) => !e.hidden && e.offsetParent !== null);
  expect(await visible("#exercise-compare-button"), "no Compare with my answer after a wrong order");
  await page.click("#exercise-compare-button");
  const comparison = () => page.evaluate(() => {
    const c = window.stratoscope.exercises.comparison();
    if (c.b === null) return null;
    let drawnA = 0, drawnB = 0, outline = 0, outsideDifference = 0, differing = 0;
    const n = c.a.length / 4;
    for (let k = 0; k < n; ++k) {
      const white = (p) => p[4 * k] > 240 && p[4 * k + 1] > 240 && p[4 * k + 2] > 240;
      drawnA += !white(c.a);
      drawnB += !white(c.b);
      let d = false;
      for (let ch = 0; ch < 3; ++ch) d = d || Math.abs(c.a[4 * k + ch] - c.b[4 * k + ch]) > 48;
      differing += d;
      if (c.outline[k]) { ++outline; if (!d) ++outsideDifference; }
    }
    let digest = 2166136261;
    for (let k = 0; k < c.a.length; k += 7) digest = Math.imul(digest ^ c.a[k], 16777619) >>> 0;
    return { n, drawnA, drawnB, outline, outsideDifference, differing, digest };
  });
  // The cards as dealt may be an order no block can come from: the comparison says why.
  const caption = () => page.$eval("#exercise-compare-caption", (e) => e.textContent);
  const dealtPossible = await page.evaluate(() => window.stratoscope.exercises.comparison().b !== null);
  if (!dealtPossible) expect((await caption()).startsWith("Your order cannot make a block: Event"), `caption: ${await caption()}`);
  await page.click("#exercise-compare-close");
  expect(!(await visible("#exercise-compare")), "the comparison stayed open");

  // A wrong order that makes a block: both drawn, outlined where they differ and only there.
  const arrange = async (letters) => {
    for (let place = 0; place < letters.length; ++place) {
      for (;;) {
        const at = (await shown()).cards.indexOf(letters[place]);
        if (at <= place) break;
        await page.click(`#exercise-cards .exercise-card:nth-child(${at + 1}) button`);
      }
    }
  };
  expect(first.wrongPossible.length > 0, "exercise 1 has no wrong order that makes a block");
  await arrange(first.wrongPossible.map((c) => String.fromCharCode(65 + c)));
  await page.click("#exercise-check");
  await page.click("#exercise-compare-button");
  expect((await caption()) === "Your order", `caption: ${await caption()}`);
  const c1 = await comparison();
  expect(c1.drawnA > c1.n / 20 && c1.drawnB > c1.n / 20, `comparison drawings nearly empty: ${JSON.stringify(c1)}`);
  expect(c1.outline > 0 && c1.outsideDifference === 0, `outline not where the drawings differ: ${JSON.stringify(c1)}`);
  await page.focus("#block");
  await page.keyboard.press("ArrowRight");
  await settle(page);
  const c2 = await comparison();
  expect(c2.digest !== c1.digest && c2.outsideDifference === 0, "the comparison did not turn with the view");
  await page.keyboard.press("ArrowLeft");  // back to the start-up view
  await page.click("#exercise-compare-close");

  // Moving a card clears the marks it had.
  await page.click("#exercise-cards .exercise-card:nth-child(2) button");
  s = await shown();
  expect(s.marks.every((m) => m === "") && s.evidence.length === 0 && s.result === "", "marks stayed after a card moved");

  // Right: each card of the key, in turn, moved up into its place with its Up button.
  const keyLetters = first.key.map((c) => String.fromCharCode(65 + c));
  await arrange(keyLetters);
  await page.click("#exercise-check");
  s = await shown();
  expect(s.cards.join() === keyLetters.join(), `cards not in the key's order: ${s.cards} vs ${keyLetters}`);
  expect(s.marks.every((m) => m === "\u2713"), `marks after the key's order: ${s.marks}`);
  expect(s.result.startsWith("Right"), `verdict: ${s.result}`);
  expect(s.key.includes("superposition") && s.evidence.length === 0, `key note: ${s.key}`);
  expect(!(await visible("#exercise-compare-button")), "Compare offered for the very order");

  // The address names the series and the number, nothing of the history.
  expect(s.address.includes(`exercise=${SEED}`) && s.address.includes("level=medium") && s.address.includes("n=1"), `address: ${s.address}`);
  expect(!/history=|sediment|fault|dike|erosion/.test(s.address), `the address gives the exercise away: ${s.address}`);

  // Next: exercise 2 of the same series, another block, fresh cards.
  await page.click("#exercise-next");
  await settle(page);
  await page.evaluate(() => window.stratoscope.writeAddress());
  s = await shown();
  expect(s.title.startsWith(`Exercise 2 of series ${SEED}`) && s.address.includes("n=2"), `after Next: ${s.title} ${s.address}`);
  expect(s.cards.length === want(2).cards.length && s.marks.every((m) => m === "") && s.result === "", "Next kept the last marks");
  const p2 = await picture();
  expect(p2.h !== p1.h && p2.drawn > p2.total / 20, "Next drew no other block");

  // The link of exercise 2, opened afresh, shows the same block (a neighbour's number).
  const again = await openPage(browser, `${server.url}#exercise=${SEED}&level=medium&n=2`);
  await settle(again);
  const p3 = await readCanvas(again, (data) => {
    let h = 2166136261;
    for (let k = 0; k < data.length; k += 4) h = Math.imul(h ^ data[k] ^ (data[k + 1] << 8) ^ (data[k + 2] << 16), 16777619) >>> 0;
    return h;
  });
  expect(p3 === p2.h, "exercise 2 opened from its link draws another block");

  // On a phone: the keyboard moves a card (Alt+ArrowUp), and the comparison stands one
  // block above the other.
  const phone = await openPage(browser, `${server.url}#exercise=${SEED}&level=medium&n=3`, { width: 390, height: 800 });
  const letters = () => phone.$$eval("#exercise-cards .exercise-card", (all) => all.map((li) => li.dataset.letter));
  const before = await letters();
  await phone.focus("#exercise-cards .exercise-card:nth-child(2)");
  await phone.keyboard.down("Alt");
  await phone.keyboard.press("ArrowUp");
  await phone.keyboard.up("Alt");
  const after = await letters();
  expect(after[0] === before[1] && after[1] === before[0], `Alt+ArrowUp: ${before} -> ${after}`);
  await phone.click("#exercise-check");
  await phone.click("#exercise-compare-button");
  const boxes = await phone.$$eval("#exercise-compare figure", (all) => all.map((f) => f.getBoundingClientRect().toJSON()));
  expect(boxes.length === 2 && boxes[1].top >= boxes[0].bottom - 1, `comparison on a phone: ${JSON.stringify(boxes)}`);
  // A teacher's link to a series of chosen events: five, with tilts and folds.
  const chosen = await openPage(browser, `${server.url}#exercise=5&events=5&folds=1&n=2`);
  await settle(chosen);
  await chosen.evaluate(() => window.stratoscope.writeAddress());
  const c = await chosen.evaluate(() => ({
    title: document.getElementById("exercise-title").textContent,
    cards: [...document.querySelectorAll("#exercise-cards .card-name")].map((e) => e.textContent.slice(3)),
    address: location.hash,
  }));
  const wantChosen = native[TABLE.findIndex(([s, n, l]) => s === 5 && n === 2 && l === 111)];
  expect(c.title.startsWith("Exercise 2 of series 5 (5 events, tilts and folds)"), `title: ${c.title}`);
  expect(c.cards.join() === wantChosen.cards.map((w) => w.label).join(), `chosen cards ${c.cards} vs ${wantChosen.cards.map((w) => w.label)}`);
  expect(/exercise=5&events=5&folds=1&n=2/.test(c.address) && !/level=/.test(c.address), `address: ${c.address}`);
  // Links that name no series are refused with a note saying why.
  for (const [hash, words] of [["exercise=5&events=9", "3 to 6 events"], ["exercise=5&level=hard&events=4", "not both"],
    ["level=hard", "need an exercise series"], ["exercise=5&folds=1", "folds go with events"]]) {
    const bad = await openPage(browser, `${server.url}#${hash}`);
    const said = await bad.$eval("#note", (e) => (e.hidden ? "" : e.textContent));
    expect(said.includes(words), `#${hash}: note "${said}"`);
    expect(!(await bad.$eval("#exercises-panel", (d) => d.open)), `#${hash} opened an exercise`);
    await bad.close();
  }
  for (const p of [page, again, phone, chosen]) expect(p.problems.length === 0, `console: ${p.problems.join("; ")}`);
} finally {
  await browser.close();
  server.close();
}

if (failures.length > 0) {
  console.error(failures.join("\n"));
  process.exit(1);
}
console.log("teacher's link, wrong and right answers, evidence, next: as a student meets them");
