// The page's words in the student's language. Each language has one table,
// texts/<code>.json beside the page (the same files the worksheet tool reads): message ids
// to texts, with "{name}" where a number or a name goes in. The language is the link's
// (lang=es), else the first of the browser's languages that has a table, else English.
//
// A text in the page is one call, t("id", {name: value}), or an attribute in the HTML:
//   data-i18n="id"              the element's text
//   data-i18n-label="id"        its aria-label
//   data-i18n-placeholder="id"  its placeholder
// An id missing from a table falls back to English, then to the id itself.

// The languages with a table, each named in its own words (the language menu's entries).
export const LANGUAGES = { en: "English", es: "Español", fr: "Français", de: "Deutsch", pt: "Português" };
export const DEFAULT_LANGUAGE = "en";

let table = {};
let english = {};
let current = DEFAULT_LANGUAGE;

// The table's code for a language tag ("es-MX" -> "es"), "" when none has a table.
export function languageOf(tag) {
  const code = String(tag || "").toLowerCase().split(/[-_]/)[0];
  return Object.prototype.hasOwnProperty.call(LANGUAGES, code) ? code : "";
}

// The language the browser asks for: the first of its languages that has a table.
export function browserLanguage(languages = (typeof navigator !== "undefined" && navigator.languages) || []) {
  for (const tag of languages) {
    const code = languageOf(tag);
    if (code) return code;
  }
  return DEFAULT_LANGUAGE;
}

// Uses these tables (what the page fetched, or what a test read from the files).
export function setTexts(code, words, fallback = words) {
  current = code;
  table = words || {};
  english = fallback || {};
}

// Fetches the language's table and the English one beside it (for ids a table lacks).
export async function loadTexts(code, base = "texts/") {
  const fetchTable = async (c) => {
    const response = await fetch(`${base}${c}.json`);
    if (!response.ok) throw new Error(`the texts of ${LANGUAGES[c]} are missing (${response.status})`);
    return response.json();
  };
  const [words, fallback] = await Promise.all([fetchTable(code), code === DEFAULT_LANGUAGE ? null : fetchTable(DEFAULT_LANGUAGE)]);
  setTexts(code, words, fallback || words);
}

export const language = () => current;

// The text of id with its placeholders filled in from params.
export function t(id, params = {}) {
  const text = table[id] ?? english[id] ?? id;
  return text.replace(/\{(\w+)\}/g, (whole, name) => (name in params ? String(params[name]) : whole));
}

// "A", "A and B", "A, B and C" in the language.
export function listOf(items) {
  if (items.length <= 1) return items.join("");
  return t("list.and", { first: items.slice(0, -1).join(t("list.comma")), last: items[items.length - 1] });
}

// Puts the table's texts into the elements of root that name an id.
export function applyTexts(root = document) {
  for (const e of root.querySelectorAll("[data-i18n]")) e.textContent = t(e.dataset.i18n);
  for (const e of root.querySelectorAll("[data-i18n-label]")) e.setAttribute("aria-label", t(e.dataset.i18nLabel));
  for (const e of root.querySelectorAll("[data-i18n-placeholder]")) e.placeholder = t(e.dataset.i18nPlaceholder);
  if (root.documentElement) root.documentElement.lang = current;
}
