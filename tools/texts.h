// The words the tools print, in the language asked for: the browser edition's tables
// (data/texts/<code>.json: message ids to texts, "{name}" where a value goes in), read
// from share/stratoscope/texts beside the tool's bin directory once installed, or beside
// the tool in the build tree. English until another language is chosen; an id a table
// lacks falls back to English.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The language codes that have a table: en, es, fr, de, pt.
const std::vector<std::string>& text_languages();

// Makes code the language of text(): "" when done, else what is wrong (no such language,
// its table is missing or unreadable).
std::string use_language(const std::string& code);

// The language text() uses now.
const std::string& text_language();

// The values put into a text's "{name}" places.
using TextValues = std::vector<std::pair<std::string, std::string>>;

// The text of id in the chosen language with its places filled in from values; an id no
// table holds comes back as it is.
std::string text(const std::string& id, const TextValues& values = {});

namespace geo {
struct Words;
}
// Words the model gives (a text id with values that are Words too, or a literal) in the
// chosen language; a sentence ("exerciseRule.") starts with a capital.
std::string worded(const geo::Words& words);

// "A", "A and B", "A, B and C" in the chosen language.
std::string list_text(const std::vector<std::string>& items);

// The directory the tables are read from ("" when none is found).
std::string texts_directory();
