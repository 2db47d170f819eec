// The student's language, in headless Chromium:
// - every language has every text, with the same {placeholders}, and English is the page
//   as written (the desktop's labels exactly) with the model's process words; the answer
//   check's English is the model's own;
// - the block's description and a bad link's note come in the page's language, and so do
//   the history check's refusals and the Exercises panel's cards, verdicts and evidence,
//   whose English is the model's own;
// - a Chromium started in Spanish shows the Spanish page, every marked text Spanish, and
//   no English is left anywhere on the page in the other languages;
// - a language chosen in the page goes into the link, and the link brings it back in a
//   browser of another language;
// - in every language no text overflows its control or the window, at 360 and 1024 px.
//   node language_test.mjs SITE_DIR
import assert from "node:assert/strict";
import { serve, launch, openPage, settle, checker } from "./browser.mjs";

const [siteDir] = process.argv.slice(2);
const server = await serve(siteDir);
const check = checker();

// The marked texts the page shows now: [key, text] for data-text, and for data-aria.
const shown = (page) => page.evaluate(() => [
  ...[...document.querySelectorAll("[data-text]")].map((e) => [e.dataset.text, e.textContent]),
  ...[...document.querySelectorAll("[data-aria]")].map((e) => [e.dataset.aria, e.getAttribute("aria-label")]),
]);

const english = await launch(["--lang=en", "--accept-lang=en"]);

await check("every language has every text; English is the page as written", async () => {
  const page = await openPage(english, server.url);
  const report = await page.evaluate(async () => {
    const { TEXTS, LANGUAGES } = await import("./texts.js");
    const holes = (t) => [...t.matchAll(/\{(\w+)\}/g)].map((m) => m[1]).sort().join();
    const keys = Object.keys(TEXTS.en).sort();
    const problems = [];
    for (const code of Object.keys(LANGUAGES)) {
      const t = TEXTS[code];
      if (Object.keys(t).sort().join() !== keys.join()) problems.push(`${code}: keys differ`);
      for (const k of keys) {
        if (typeof t[k] !== "string" || t[k].trim() === "") problems.push(`${code}.${k} is empty`);
        else if (holes(t[k]) !== holes(TEXTS.en[k])) problems.push(`${code}.${k} has other placeholders`);
      }
    }
    // The page as written, parsed afresh: each marked text is the English table's.
    const written = new DOMParser().parseFromString(await (await fetch("index.html")).text(), "text/html");
    for (const e of written.querySelectorAll("[data-text]")) {
      if (TEXTS.en[e.dataset.text] !== e.textContent) problems.push(`en.${e.dataset.text} is not the page's "${e.textContent}"`);
    }
    for (const e of written.querySelectorAll("[data-aria]")) {
      if (TEXTS.en[e.dataset.aria] !== e.getAttribute("aria-label")) problems.push(`en.${e.dataset.aria} is not the page's label`);
    }
    for (const e of written.querySelectorAll("[data-placeholder]")) {
      if (TEXTS.en[e.dataset.placeholder] !== e.getAttribute("placeholder")) problems.push(`en.${e.dataset.placeholder} is not the page's hint`);
    }
    const words = window.stratoscope.model.vocabulary().processes;
    for (const p of words) {
      const key = "word" + p.word;
      if (TEXTS.en[key] !== p.word) problems.push(`en.${key} is not the model's "${p.word}"`);
    }
    return { problems, marked: written.querySelectorAll("[data-text], [data-aria]").length };
  });
  assert.deepEqual(report.problems, []);
  assert.ok(report.marked > 60, `the page's texts are marked: ${report.marked}`);
  await page.close();
});

await check("the answer check's English is the model's own, word for word, for every order of every Test", async () => {
  // The model judges; the page words the verdict from the tables. In English the two must
  // agree exactly: summary, evidence per misplaced pair, where to look, what the water says.
  const page = await openPage(english, server.url);
  const problems = await page.evaluate(async () => {
    const { summaryText } = await import("./answer_panel.js");
    const { text } = await import("./texts.js");
    const model = window.stratoscope.model;
    const test = model.vocabulary().controls.test;
    const modeWord = (m) => text(["solid", "stripes", "transparent"][m]);
    const orders = [];
    const grow = (o) => { if (o.length === 4) orders.push(o); for (let p = 1; p <= 4; ++p) if (!o.includes(p)) grow([...o, p]); };
    grow([]);
    orders.push([1, 1, 2, 0]);
    const out = [];
    const verdicts = new Set();
    for (let row = 1; row <= 24; ++row) {
      model.choose(row, 0);
      model.control(test, 0);
      for (const o of orders) {
        const r = model.judge(...o);
        verdicts.add(r.verdict);
        const at = `Test ${row}, ${o}`;
        if (summaryText(r, modeWord) !== r.summary) out.push(`${at}: "${summaryText(r, modeWord)}" is not "${r.summary}"`);
        for (const rule of r.evidence) {
          if (text(`evidence.${rule.key}`) !== rule.sentence) out.push(`${at}: evidence.${rule.key} is not "${rule.sentence}"`);
        }
        if ((r.lastProcess ? text(`evidence.${r.lastProcess}`) : "") !== r.lastProcessSentence) out.push(`${at}: the water's sentence`);
      }
    }
    for (const rule of model.evidenceRules()) {
      if (text(`look.${rule.key}`) !== rule.look) out.push(`look.${rule.key} is not "${rule.look}"`);
    }
    for (const v of ["incomplete", "right", "some-modes", "wrong"]) if (!verdicts.has(v)) out.push(`no order was judged ${v}`);
    return out;
  });
  assert.deepEqual(problems, []);
  await page.close();
});

await check("the Exercises panel's English is the model's own, for every order of a range of exercises", async () => {
  // The model gives its English and, beside it, ids and values the page words; in English
  // the two agree: the cards, the verdict, every evidence sentence, the principles.
  const page = await openPage(english, server.url);
  const problems = await page.evaluate(async () => {
    const { worded, text } = await import("./texts.js");
    const { principlesText } = await import("./exercises.js");
    const { CHOSEN } = await import("./address.js");
    const model = window.stratoscope.model;
    const out = [];
    const rules = new Set();
    const orders = (n) => {
      const all = [];
      const grow = (o) => { if (all.length >= 150) return; if (o.length === n) all.push(o); for (let c = 0; c < n; ++c) if (!o.includes(c)) grow([...o, c]); };
      grow([]);
      return [...all, [0, 0, ...all[0].slice(2)]];
    };
    for (const code of [0, 1, 2, CHOSEN + 2 * 5 + 1, CHOSEN + 2 * 6 + 1]) {
      for (let seed = 1; seed <= 4; ++seed) {
        const cards = [...model.exerciseCards(seed, 1, code)];
        for (const c of cards) {
          if (text(`kind.${c.word}`) !== c.label) out.push(`${seed}/${code}: kind.${c.word} is not "${c.label}"`);
          if ((c.whichId ? text(c.whichId) : "") !== c.which) out.push(`${seed}/${code}: ${c.whichId} is not "${c.which}"`);
        }
        for (const order of orders(cards.length)) {
          const m = model.exerciseCheck(seed, 1, code, order);
          const at = `${seed}/${code} ${order}`;
          if (worded(m.summaryWords) !== m.summary) out.push(`${at}: "${worded(m.summaryWords)}" is not "${m.summary}"`);
          [...m.evidenceWords].forEach((w, k) => {
            rules.add(w.id);
            if (worded(w) !== m.evidence[k]) out.push(`${at}: "${worded(w)}" is not "${m.evidence[k]}"`);
          });
          const principles = `Principles: ${[...m.principles].join(", ")}.` + (m.eitherWay ? ` Either way round: ${m.eitherWay}.` : "");
          if (m.accepted && principlesText(m) !== principles) out.push(`${at}: "${principlesText(m)}" is not "${principles}"`);
        }
      }
    }
    if (rules.size < 12) out.push(`only ${rules.size} evidence rules met`);
    return out;
  });
  assert.deepEqual(problems.slice(0, 10), []);
  await page.close();
});

await check("the history check's English is the model's own, for every kind of refusal", async () => {
  // The model finds what is wrong with a history; the page words its id and values.
  const page = await openPage(english, server.url);
  const problems = await page.evaluate(async () => {
    const { historyProblemText } = await import("./histories.js");
    const model = window.stratoscope.model;
    const links = ["nonsense", "tilt:0,95", "fault:0,45,0,0.015,0", "sediment:0.9~sediment:0.6", "fault:0,45,0,0.2,0~erosion:1,0",
      "dike:0,90,0.9,0.05", "sediment:0.9~fault:0,80,-1,0.1,0", "sediment:1.05~fault:0,45,0,0.3,1", "sediment:0.95~tilt:0,20"];
    const out = [];
    const ids = [];
    for (const link of links) {
      const worded = historyProblemText(model, link), english = model.historyCheck(link);
      if (worded !== english) out.push(`${link}: "${worded}" is not "${english}"`);
      ids.push(model.historyProblem(link).id ?? "none");
    }
    // Every kind of refusal a link can meet; the last link is a possible history.
    const want = "notLink,outside,outside,notLaid,notWorn,dikeMisses,faultMisses,throwLifts,none";
    if (ids.join() !== want) out.push(`ids ${ids} are not ${want}`);
    return out;
  });
  assert.deepEqual(problems, []);
  await page.close();
});

// Every text the page shows a student, wherever it comes from: text nodes, labels for
// screen readers, hints and list entries, the answer check's marks, summary and evidence
// and the comparison's note. In another language none may be English: no text the
// English table has and this language words otherwise, and no common English word.
const ENGLISH_WORDS = /\b(the|and|of|with|your|is|this|from|to|or|not|rock|press|shows?|oldest|newest|first|events?|histor(y|ies)|exercises?|cards?|order)\b/i;
async function englishLeft(page, code) {
  return page.evaluate(async (code, pattern) => {
    const { TEXTS } = await import("./texts.js");
    const own = new Set(Object.values(TEXTS[code]).map((t) => t.trim()));
    const english = new Set(Object.entries(TEXTS.en).filter(([k, t]) => TEXTS[code][k] !== t).map(([, t]) => t.trim()));
    const words = new RegExp(pattern, "i");
    const shownAt = (e) => e.closest(".screen-reader") || e.getClientRects().length > 0;
    const texts = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      const e = n.parentElement;
      if (!e || ["SCRIPT", "STYLE"].includes(e.tagName) || e.closest("#language, [hidden]") || !shownAt(e)) continue;
      texts.push([e.tagName.toLowerCase() + (e.id ? "#" + e.id : ""), n.textContent.trim()]);
    }
    for (const e of document.querySelectorAll("[aria-label], [placeholder], [title]")) {
      if (e.closest("[hidden]")) continue;
      for (const name of ["aria-label", "placeholder", "title"]) if (e.hasAttribute(name)) texts.push([`${e.tagName.toLowerCase()}[${name}]`, e.getAttribute(name).trim()]);
    }
    return texts.filter(([, t]) => t !== "" && !own.has(t) && (english.has(t) || words.test(t))).map(([where, t]) => `${where}: "${t}"`);
  }, code, ENGLISH_WORDS.source);
}

let frenchLink = null;
await check("a language chosen in the page goes into the link", async () => {
  const page = await openPage(english, server.url + "#seq=1,3");
  assert.equal(await page.evaluate(() => document.documentElement.lang), "en");
  await page.select("#language", "fr");
  await settle(page);
  await page.waitForFunction(() => window.stratoscope.address.includes("lang=fr"));
  frenchLink = await page.evaluate(() => location.href);
  assert.match(frenchLink, /#seq=1,3&mode=solid&lang=fr$/);
  const labels = await page.$$eval(".time-label:not(.hidden)", (l) => l.map((x) => x.textContent));
  assert.deepEqual(labels, ["Étape 1 : Sédimentation", "Étape 2 : Faille"]);
  await page.close();
});

const spanish = await launch(["--lang=es", "--accept-lang=es"]);
await check("a browser in Spanish shows the Spanish page and notes; a French link stays French there", async () => {
  const page = await openPage(spanish, server.url);
  const expected = await page.evaluate(async () => (await import("./texts.js")).TEXTS.es);
  assert.equal(await page.evaluate(() => document.documentElement.lang), "es");
  assert.equal(await page.$eval("#language", (s) => s.value), "es");
  const wrong = (await shown(page)).filter(([k, t]) => t !== expected[k]).map(([k, t]) => `${k}: "${t}"`);
  assert.deepEqual(wrong, []);
  await page.click('button[data-control="erosion"]');
  await settle(page);
  assert.deepEqual(await page.$$eval(".time-label:not(.hidden)", (l) => l.map((x) => x.textContent)), ["Etapa 1: Erosión"]);
  await page.select("#test", "3");
  await settle(page);
  assert.match(await page.$eval("#answer-hint", (h) => h.textContent), /^Prueba 3: ordene/);
  assert.deepEqual(await page.$$eval(".answer-place", (s) => [...s[0].options].map((o) => o.textContent)),
    ["—", "Sedimentación", "Erosión", "Fallamiento", "Volcán"]);
  await page.evaluate(() => document.querySelectorAll(".answer-place").forEach((s, k) => {
    s.value = String(4 - k);
    s.dispatchEvent(new Event("change"));
  }));
  await page.click("#check-answer");
  const marks = await page.$$eval(".mark", (m) => m.map((x) => x.textContent));
  assert.ok(marks.every((m) => /^(correcto|incorrecto|también correcto|incorrecto en .+)$/.test(m)), `Spanish marks: ${marks}`);
  // The verdict and its evidence from the model's Spanish table.
  const verdict = await page.evaluate(async () => {
    const es = (await import("./texts.js")).TEXTS.es;
    const said = (prefix) => Object.entries(es).filter(([k]) => k.startsWith(prefix)).map(([, v]) => v);
    const summary = document.getElementById("answer-summary").textContent;
    const lines = [...document.querySelectorAll("#answer-evidence li")].map((l) => l.textContent);
    return {
      summaryFromTable: said("summary.").some((t) => summary.startsWith(t.split("{")[0])),
      evidenceFromTable: lines.every((l) => said("evidence.").includes(l)),
      lines: lines.length,
    };
  });
  assert.deepEqual({ ...verdict, lines: verdict.lines > 0 }, { summaryFromTable: true, evidenceFromTable: true, lines: true });
  assert.deepEqual(page.problems, []);
  await page.close();

  const bad = await openPage(spanish, server.url + "#zoom=99");
  assert.match(await bad.$eval("#note", (n) => n.textContent),
    /^Este enlace no se pudo leer \(el zoom es un número entero de -32 a 2\): se muestra el bloque sin procesos\./);
  await bad.close();

  assert.ok(frenchLink, "the French link");
  const linked = await openPage(spanish, frenchLink);
  assert.equal(await linked.evaluate(() => document.documentElement.lang), "fr");
  assert.deepEqual(await linked.evaluate(() => window.stratoscope.scene), [1, 3, 0, 0]);
  assert.equal(await linked.$eval('button[data-control="faulting"]', (b) => b.textContent), "Faille");
  await linked.waitForFunction(() => window.stratoscope.described);
  assert.match(await linked.$eval("#block-description", (d) => d.textContent),
    /^Un bloc de roche avec un socle jaune et une couche de sédiment brun-rouge au-dessus\. .*Une faille traverse le bloc.* d'environ 0,\d+ de la largeur/);
  await linked.close();
});
await spanish.close();

await check("no English is left on the page in any other language, the answer check's words included", async () => {
  const left = [];
  for (const code of ["es", "fr", "de", "pt"]) {
    const page = await openPage(english, server.url + `#test=11&mode=solid&lang=${code}`);
    await page.waitForFunction(() => window.stratoscope.described);
    // A wrong order whose block looks alike in some modes: marks, a summary that names
    // where to look, evidence and the comparison's note all show.
    await page.evaluate(() => document.querySelectorAll(".answer-place").forEach((s, k) => {
      s.value = String([3, 2, 1, 4][k]);
      s.dispatchEvent(new Event("change"));
    }));
    await page.click("#check-answer");
    await page.click("#compare-answer");
    await page.$$eval("details", (d) => d.forEach((x) => { x.open = true; }));
    await settle(page);
    assert.ok(await page.$eval("#answer-evidence", (e) => !e.hidden && e.children.length > 0), `${code}: evidence shown`);
    assert.ok(await page.$eval("#compare-note", (e) => e.textContent.length > 0), `${code}: the comparison's note`);
    left.push(...(await englishLeft(page, code)).map((t) => `${code} ${t}`));
    assert.deepEqual(page.problems, []);
    await page.close();

    // The Exercises panel with a wrong order: the cards, the verdict and its evidence.
    const exercise = await openPage(english, server.url + `#exercise=7&level=hard&lang=${code}`);
    await exercise.waitForFunction(() => document.querySelectorAll("#exercise-cards li").length >= 3);
    for (let tries = 0; tries < 6; ++tries) {
      await exercise.click("#exercise-check");
      if (await exercise.$eval("#exercise-evidence", (e) => e.children.length > 0)) break;
      await exercise.evaluate((k) => document.querySelectorAll("#exercise-cards li")[k % 3].querySelectorAll("button")[1].click(), tries);
    }
    assert.ok(await exercise.$eval("#exercise-evidence", (e) => e.children.length > 0), `${code}: the exercise's evidence`);
    left.push(...(await englishLeft(exercise, code)).map((t) => `${code} exercises ${t}`));
    await exercise.close();

    // The Histories panel refusing a typed parameter (the tilt's dip), and a link's
    // history that does not read.
    const histories = await openPage(english, server.url + `#history=sediment:0.9~tilt:0,20&lang=${code}`);
    await histories.evaluate(() => {
      const dip = document.querySelectorAll("#history-events li")[1].querySelectorAll('input[type="number"]')[1];
      dip.value = "95";
      dip.dispatchEvent(new Event("input"));
    });
    await settle(histories);
    const refusal = await histories.$eval("#history-message", (m) => m.textContent);
    assert.match(refusal, /95/, `${code}: the refusal names the value`);
    left.push(...(await englishLeft(histories, code)).map((t) => `${code} histories ${t}`));
    await histories.close();
    const unread = await openPage(english, server.url + `#history=nonsense&lang=${code}`);
    // The note quotes the link, whose key is English; the reason in it is the language's.
    const reason = await unread.evaluate(async (code) => (await import("./texts.js")).TEXTS[code]["check.notLink"], code);
    assert.ok((await unread.$eval("#note", (n) => n.textContent)).includes(`(${reason})`), `${code}: the link's note gives the reason`);
    await unread.close();
  }
  assert.deepEqual(left, []);
});

// Overflow: a text wider than its own box, or any box past the window's right edge.
await check("no text overflows its control at 360 and 1024 px, in any language", async () => {
  const page = await openPage(english, server.url + "#seq=1,3,4,2");
  const codes = await page.evaluate(async () => Object.keys((await import("./texts.js")).LANGUAGES));
  const problems = [];
  for (const width of [360, 1024]) {
    await page.setViewport({ width, height: 740, deviceScaleFactor: 1 });
    for (const code of codes) {
      await page.select("#language", code);
      await page.$$eval("details", (d) => d.forEach((x) => { x.open = true; }));
      await page.evaluate(() => { document.getElementById("answer-steps").hidden = false; });
      await settle(page);
      problems.push(...await page.evaluate((label) => {
        const out = [];
        const page = document.documentElement.clientWidth;
        // The texts the tables write, each with the control it stands in.
        const written = [...document.querySelectorAll("[data-text], .time-label, #answer-hint, #answer-step, .mark")];
        const boxes = new Set(written.flatMap((e) => [e, e.closest("button, label, summary, legend, li, p, figcaption")]).filter(Boolean));
        for (const e of boxes) {
          const r = e.getBoundingClientRect();
          // Shown, and not a text for screen readers only (a one-pixel clipped box).
          if (r.width <= 1 || getComputedStyle(e).visibility === "hidden" || e.closest(".screen-reader")) continue;
          const name = `${label} ${e.tagName.toLowerCase()} "${e.textContent.trim().slice(0, 30)}"`;
          if (e.scrollWidth > e.clientWidth + 1 && e.clientWidth > 0) out.push(`${name} overflows by ${e.scrollWidth - e.clientWidth} px`);
          if (r.right > page + 1) out.push(`${name} goes past the window by ${Math.round(r.right - page)} px`);
        }
        if (document.documentElement.scrollWidth > page + 1) out.push(`${label} the page scrolls sideways`);
        return out;
      }, `${code} at ${width} px:`));
    }
  }
  assert.deepEqual(problems, []);
  await page.close();
});
await english.close();
server.close();
if (check.failed() > 0) process.exit(1);
console.log("all passed");
