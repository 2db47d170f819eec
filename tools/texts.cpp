/*
 * Turns message ids into text by looking them up in JSON tables and filling named places. The
 * tables sit in one shared state object: English is loaded on the first lookup, and use_language()
 * swaps in another table once it has been read in full. text() tries the chosen table, then
 * English, then gives back the id; worded() and list_text() build on it, so they follow the same
 * choice.
 */
#include "tools/texts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "history/exercise_check.h"

namespace {

using Table = std::map<std::string, std::string>;

const char DEFAULT_LANGUAGE[] = "en";

bool is_directory(const std::string& path) {
  struct stat s {};
  return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

// The directory of the running program, from /proc/self/exe.
std::string program_directory() {
  char path[4096];
  // readlink writes no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  const std::string exe(path, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "" : exe.substr(0, slash);
}

// A table read from its file: "" when read, else why not.
std::string read_table(const std::string& code, Table& out) {
  const std::string dir = texts_directory();
  if (dir.empty()) return "the tables of texts (share/stratoscope/texts) are not installed";
  const std::string file = dir + "/" + code + ".json";
  std::ifstream in(file);
  if (!in) return "cannot read " + file;
  // With exceptions turned off, malformed JSON yields a discarded value, which the object test
  // below rejects too.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object()) return file + " is not a table of texts";
  // Filled apart from out, so a bad entry halfway through leaves the caller's table untouched.
  Table table;
  for (const auto& [id, value] : json.items()) {
    if (!value.is_string()) return file + ": " + id + " is not a text";
    table[id] = value.get<std::string>();
  }
  out = std::move(table);
  return "";
}

struct Tables {
  std::string code = DEFAULT_LANGUAGE;
  Table chosen, english;
  bool english_read = false;
};

Tables& tables() {
  static Tables t;
  return t;
}

// English, read when first needed: what text() says until another language is chosen,
// and where a table lacks an id.
const Table& english() {
  Tables& t = tables();
  if (!t.english_read) {
    // Set before the read, so a failed read is not tried again at every lookup.
    t.english_read = true;
    read_table(DEFAULT_LANGUAGE, t.english);
    if (t.chosen.empty()) t.chosen = t.english;
  }
  return t.english;
}

}  // namespace

const std::vector<std::string>& text_languages() {
  static const std::vector<std::string> codes = {"en", "es", "fr", "de", "pt"};
  return codes;
}

std::string texts_directory() {
  const std::string bin = program_directory();
  if (bin.empty()) return "";
  for (const std::string& candidate : {bin + "/../share/stratoscope/texts", bin + "/share/stratoscope/texts"})
    if (is_directory(candidate)) return candidate;
  return "";
}

std::string use_language(const std::string& code) {
  bool known = false;
  for (const std::string& c : text_languages()) known = known || c == code;
  // Only listed codes go on to become part of a file name.
  if (!known) {
    std::string all;
    for (const std::string& c : text_languages()) all += (all.empty() ? "" : ", ") + c;
    return "'" + code + "' is not one of " + all;
  }
  // English must load first: its first read copies itself into an empty chosen table, which must
  // not happen after the new one is in place.
  english();
  Table table;
  if (std::string problem = read_table(code, table); !problem.empty()) return problem;
  tables().chosen = std::move(table);
  tables().code = code;
  return "";
}

const std::string& text_language() { return tables().code; }

std::string text(const std::string& id, const TextValues& values) {
  const Table& fallback = english();
  const Table& chosen = tables().chosen;
  const std::string* in = nullptr;
  // An id present with an empty text counts as found and does not fall back.
  if (const auto c = chosen.find(id); c != chosen.end()) in = &c->second;
  else if (const auto e = fallback.find(id); e != fallback.end()) in = &e->second;
  if (in == nullptr) return id;
  const std::string& pattern = *in;
  std::string out;
  // With a = "Dike", "{a} cuts {b}" becomes "Dike cuts {b}": a place without a value stays as
  // written. Inserted values are not scanned again, so braces inside them are kept.
  for (size_t i = 0; i < pattern.size();) {
    const size_t open = pattern.find('{', i);
    const size_t close = open == std::string::npos ? std::string::npos : pattern.find('}', open);
    // No complete place is left, so the rest is copied, an unclosed brace included.
    if (close == std::string::npos) {
      out += pattern.substr(i);
      break;
    }
    out += pattern.substr(i, open - i);
    const std::string name = pattern.substr(open + 1, close - open - 1);
    bool put = false;
    for (const auto& [key, value] : values) {
      if (key == name) {
        out += value;
        put = true;
        break;
      }
    }
    if (!put) out += pattern.substr(open, close - open + 1);
    i = close + 1;
  }
  return out;
}

std::string list_text(const std::vector<std::string>& items) {
  std::string out;
  for (size_t k = 0; k < items.size(); ++k) {
    // No spaces are added around the last joiner; they have to come from the table's text.
    if (k > 0) out += k + 1 == items.size() ? text("descAnd") : ", ";
    out += items[k];
  }
  return out;
}

std::string worded(const geo::Words& words) {
  if (words.id.empty()) return words.literal;
  TextValues values;
  // Nested words are resolved first, down to their literals.
  for (const auto& [name, value] : words.values) values.emplace_back(name, worded(value));
  std::string out = text(words.id, values);
  // Tested after filling, so a value that opens the sentence is capitalised too; only a to z
  // change.
  if (words.id.rfind("exerciseRule.", 0) == 0 && !out.empty() && out[0] >= 'a' && out[0] <= 'z')
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}
