/*
 * Turns a command line into values in the tool's own variables. Each registration call appends an
 * Option whose callback stores into a variable of the caller; read() matches arguments against
 * that list, runs the callbacks and marks what was given. check_outputs() relies on those marks
 * and on the stored paths, so the order is register, read, check, then write. Bad usage goes
 * through refuse(), which exits, while the write methods print the failure and return false,
 * leaving the exit to the caller.
 */
#include "tools/option_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "tools/output_file.h"

namespace {

std::string range_words(long long lo, long long hi) { return "from " + std::to_string(lo) + " to " + std::to_string(hi); }

// "a b c" as {"a", "b", "c"}.
std::vector<std::string> split_names(const char* names) {
  std::vector<std::string> words;
  std::string word;
  for (const char* c = names;; ++c) {
    // The terminator counts as a separator too, so the last word is stored before the loop ends; a
    // run of spaces adds no empty words.
    if (*c == ' ' || *c == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*c == '\0') break;
    } else {
      word += *c;
    }
  }
  return words;
}

}  // namespace

Number read_number(const std::string& text, long long lo, long long hi, long long& out) {
  // Index of the first digit: 1 after a minus sign, else 0. Text that ends there, "" or "-", has
  // no digits and is refused.
  const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos)
    return Number::NOT_A_NUMBER;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make a
  // good number look out of range.
  errno = 0;
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || v < lo || v > hi) return Number::OUT_OF_RANGE;
  out = v;
  return Number::WHOLE;
}

std::string number_problem(const std::string& text, long long lo, long long hi, long long& out) {
  switch (read_number(text, lo, hi, out)) {
    case Number::WHOLE:
      return "";
    case Number::NOT_A_NUMBER:
      return "'" + text + "' is not a whole number " + range_words(lo, hi);
    case Number::OUT_OF_RANGE:
      break;
  }
  return text + " is out of range: " + range_words(lo, hi);
}

std::string unwritable_output(const std::string& path) {
  if (path == STANDARD_OUTPUT) return standard_output_problem();
  struct stat st;
  // A failed stat is no refusal yet: the file may simply not exist, and the probe below then
  // decides.
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "'" + path + "' is a directory";
    // A device (/dev/null, a terminal) is written in place; a FIFO or a socket would
    // hold the tool until something reads it, or take nothing.
    if (S_ISCHR(st.st_mode)) return access(path.c_str(), W_OK) == 0 ? "" : "cannot write '" + path + "': " + std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "'" + path + "' is not a regular file";
  }
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the base.
  // "out/" leaves an empty base.
  const std::string base = path.substr(path.rfind('/') + 1);
  if (base.empty() || base == "." || base == "..") return "'" + path + "' is not a file name";
  // The file is made beside the one a link names, as write_file_whole makes it.
  char resolved[PATH_MAX];
  // realpath fails for a file that does not exist yet; the path then stands as given.
  const std::string target = realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
  std::string probe = target + ".XXXXXX";
  // mkstemp replaces the X's inside probe itself, so the unlink below removes the very file made
  // here and not the target.
  const int fd = mkstemp(probe.data());
  if (fd < 0) return "cannot write '" + path + "': " + temporary_file_problem(target, errno);
  close(fd);
  unlink(probe.c_str());
  return "";
}

OptionReader::OptionReader(const char* program, const char* usage) : program_(program), usage_(usage) {}

void OptionReader::add(Option option, const char* names) {
  option.names = split_names(names);
  options_.push_back(std::move(option));
}

void OptionReader::flag(const char* names, std::function<void()> on_given) {
  Option o;
  o.on_given = std::move(on_given);
  add(std::move(o), names);
}

void OptionReader::flag(const char* names, bool& given) {
  // Holds a reference, so the caller's variable must live until read() has run.
  flag(names, [&given] { given = true; });
}

void OptionReader::value(const char* names, ValueReader read_value) {
  Option o;
  o.takes_value = true;
  o.read_value = std::move(read_value);
  add(std::move(o), names);
}

void OptionReader::text(const char* names, std::string& out) {
  value(names, [&out](const std::string& v) {
    out = v;
    return std::string();
  });
}

void OptionReader::number(const char* names, long long lo, long long hi, int& out) {
  // Parses into a local first, so a refused value leaves out as it was. The range must fit an int,
  // because the cast does not check.
  value(names, [lo, hi, &out](const std::string& v) {
    long long n = 0;
    const std::string problem = number_problem(v, lo, hi, n);
    if (problem.empty()) out = static_cast<int>(n);
    return problem;
  });
}

void OptionReader::number(const char* names, long long lo, long long hi, unsigned long& out) {
  value(names, [lo, hi, &out](const std::string& v) {
    long long n = 0;
    const std::string problem = number_problem(v, lo, hi, n);
    // The range should start at 0 or above: a negative number would wrap to a huge one here.
    if (problem.empty()) out = static_cast<unsigned long>(n);
    return problem;
  });
}

void OptionReader::output(const char* names, std::string& out) {
  text(names, out);
  // text() has just appended the option, so back() is the one to mark. The pointer lets the checks
  // and writes see the path as it stands when they run.
  options_.back().output = &out;
}

void OptionReader::repeatable() { options_.back().repeatable = true; }

void OptionReader::read(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Seen only where an option is expected: in "--title --help", with --title taking a value,
    // "--help" is that value.
    if (arg == "-h" || arg == "--help") {
      std::fputs(usage_, stdout);
      // stdout is buffered, so a full disk may show only at the flush; status 0 needs both tests
      // to pass.
      if (std::fflush(stdout) == 0 && !std::ferror(stdout)) std::exit(0);
      std::fprintf(stderr, "%s: the usage could not be written to standard output: %s\n", program_,
                   std::strerror(errno));
      std::exit(WRITE_STATUS);
    }
    Option* option = nullptr;
    for (Option& o : options_)
      for (const std::string& name : o.names)
        if (name == arg) option = &o;
    if (option == nullptr) refuse("", "unknown option '" + arg + "'");
    // Worked out before given is set, or the first use would count as a repeat. The note waits
    // until the new value has been accepted.
    const bool again = option->given && option->takes_value && !option->repeatable;
    option->given = true;
    if (!option->takes_value) {
      option->on_given();
      continue;
    }
    if (i + 1 >= argc) refuse(option->names.back(), "needs a value");
    // Steps i onto the value, so the loop does not read it as an option and argv[i] in the note
    // below is the value.
    const std::string problem = option->read_value(argv[++i]);
    if (!problem.empty()) refuse(option->names.back(), problem);
    if (again) std::fprintf(stderr, "%s: %s given again: kept '%s'\n", program_, option->names.back().c_str(), argv[i]);
  }
}

void OptionReader::check_outputs() const {
  std::vector<const Option*> outputs;
  // An output left at its default is not checked, only those given on the command line.
  for (const Option& o : options_)
    if (o.output != nullptr && o.given) outputs.push_back(&o);
  // Compares each pair once: three outputs give 0-1, 0-2 and 1-2.
  for (size_t a = 0; a < outputs.size(); ++a)
    for (size_t b = a + 1; b < outputs.size(); ++b)
      if (same_output(*outputs[a]->output, *outputs[b]->output))
        refuse("", outputs[a]->names.back() + " and " + outputs[b]->names.back() + " name the same file '" +
                       *outputs[b]->output + "'");
  for (const Option* o : outputs)
    if (const std::string problem = unwritable_output(*o->output); !problem.empty()) refuse(o->names.back(), problem);
}

// Compares the last name only, so asking by a short name such as "-t" aborts when a long one
// follows it. The abort marks a mistake in the tool's code, not in its usage.
const OptionReader::Option& OptionReader::named(const char* long_name) const {
  for (const Option& o : options_)
    if (o.names.back() == long_name) return o;
  std::fprintf(stderr, "%s: no option %s\n", program_, long_name);
  std::abort();
}

bool OptionReader::given(const char* long_name) const { return named(long_name).given; }

void OptionReader::refuse(const std::string& option, const std::string& what) const {
  std::fprintf(stderr, "%s: %s%s%s\nTry '%s --help'.\n", program_, option.c_str(), option.empty() ? "" : ": ",
               what.c_str(), program_);
  std::exit(USAGE_STATUS);
}

bool OptionReader::write(const char* long_name, const std::string& bytes) const {
  // The option must have been added with output(); for others the pointer is null.
  const std::string& path = *named(long_name).output;
  const std::string why = write_file_whole(path, bytes);
  if (why.empty()) return true;
  std::fprintf(stderr, "%s: %s: cannot write '%s': %s\n", program_, long_name, path.c_str(), why.c_str());
  return false;
}

bool OptionReader::write_together(const std::vector<std::pair<const char*, const std::string*>>& outputs) const {
  std::vector<OutputFile> files;
  // Keeps the caller's pointers to the bytes, which must stay valid during the call. files has the
  // order of outputs, so failed indexes both.
  for (const auto& [name, bytes] : outputs) files.push_back({*named(name).output, bytes});
  size_t failed = 0;
  const std::string why = write_files_together(files, failed);
  if (why.empty()) return true;
  std::fprintf(stderr, "%s: %s: cannot write '%s': %s\n", program_, outputs[failed].first, files[failed].path.c_str(),
               why.c_str());
  return false;
}

void OptionReader::fail(const std::string& what) const {
  std::fprintf(stderr, "%s: %s\n", program_, what.c_str());
  std::exit(WRITE_STATUS);
}
