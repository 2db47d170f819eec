// The command line of a Stratoscope tool: its options, read and checked in one way for
// every tool, and every message about them in one wording.
//
// Policy, the same in each tool:
// - An option is named "-x --long" or "--long"; messages name it by its long name, as the
//   help lists it. Every option that takes a value takes the next argument as it is, so
//   "-" and negative numbers are values too.
// - A whole number is decimal digits, a '-' before them for a negative one, nothing else
//   (no blanks, no '+', no hexadecimal); a number outside the option's range is told as
//   out of range, with the range.
// - Outputs are checked, before anything is drawn, by check_outputs: no two name the same
//   file, and each can be written (its directory exists and takes a new file; it is no
//   directory, FIFO or socket). "-" is standard output.
// - Bad usage ends the tool with status 2 and "<program>: <option>: <what>" and a line
//   naming --help; an output that cannot be written once the tool has made it ends with
//   status 1 and "<program>: <option>: cannot write '<file>': <why>".
//
// Messages, each ending a line of its own after "<program>: ":
//   <option>: needs a value
//   <option>: 'x' is not a whole number from LO to HI
//   <option>: N is out of range: from LO to HI
//   <option>: '<file>' is a directory | is not a regular file | is not a file name
//   <option>: cannot write '<file>': <the system's reason>
//   <option> and <option> name the same file '<file>'
//   unknown option '<argument>'
// and one note, on standard error, where an option that takes one value is given again
// (the last is kept; options marked repeatable gather every value instead):
//   <option> given again: kept '<value>'
//
// Adding an option is one line before read(), for example
//   options.number("-t --turn", -1000000, 1000000, o.turn);
#pragma once

#include <functional>
#include <string>
#include <vector>

// The exit status of bad usage, and of an output that could not be written.
constexpr int USAGE_STATUS = 2;
constexpr int WRITE_STATUS = 1;

enum class Number { WHOLE, NOT_A_NUMBER, OUT_OF_RANGE };

// Reads text as a whole number from lo to hi (see the policy above) into out, which is
// left alone unless the answer is WHOLE. Numbers too long for 64 bits are OUT_OF_RANGE.
Number read_number(const std::string& text, long long lo, long long hi, long long& out);

// The policy's wording of what is wrong with text as a whole number from lo to hi ("'x'
// is not a whole number from LO to HI", "N is out of range: from LO to HI"), or "" with
// out set when it is one.
std::string number_problem(const std::string& text, long long lo, long long hi, long long& out);

// Why path cannot be an output, before anything is written ("" when it can): see the
// policy above. Makes a temporary file beside the target, as the writing will, and
// removes it again.
std::string unwritable_output(const std::string& path);

class OptionReader {
 public:
  // Reads the value of an option: "" when it is taken, else what is wrong with it, which
  // is told after the option's name.
  using ValueReader = std::function<std::string(const std::string& value)>;

  // program: the name every message starts with; usage: the text --help prints.
  OptionReader(const char* program, const char* usage);

  // An option without a value: on_given runs each time it is given.
  void flag(const char* names, std::function<void()> on_given);
  void flag(const char* names, bool& given);
  // An option with a value, read by read_value.
  void value(const char* names, ValueReader read_value);
  // Any text.
  void text(const char* names, std::string& out);
  // A whole number from lo to hi.
  void number(const char* names, long long lo, long long hi, int& out);
  void number(const char* names, long long lo, long long hi, unsigned long& out);
  // A file to write ("-": standard output), checked by check_outputs.
  void output(const char* names, std::string& out);
  // Marks the option added last as one whose values all count when it is given again
  // (an exercise each, say): no note then.
  void repeatable();

  // Reads the arguments; -h and --help print the usage and end the tool with status 0.
  // Bad usage ends it (refuse).
  void read(int argc, char** argv);

  // Refuses, as bad usage, outputs that name one file and outputs that cannot be written.
  // Call it after the tool's own checks of the options and before anything is drawn.
  void check_outputs() const;

  // True when the option (any of its names) was given.
  bool given(const char* long_name) const;

  // Ends the tool as bad usage: "<program>: <option>: <what>" (the option left out where
  // it is empty), then the line naming --help.
  [[noreturn]] void refuse(const std::string& option, const std::string& what) const;

  // Writes bytes whole to the file the output option names (write_file_whole). On failure
  // tells "<program>: <option>: cannot write '<file>': <why>" and returns false.
  bool write(const char* long_name, const std::string& bytes) const;
  // Writes the files several output options name as one (write_files_together): none
  // replaced unless all are written. On failure tells which, as write does.
  bool write_together(const std::vector<std::pair<const char*, const std::string*>>& outputs) const;

  // Tells "<program>: <what>" and ends the tool with WRITE_STATUS.
  [[noreturn]] void fail(const std::string& what) const;

 private:
  struct Option {
    std::vector<std::string> names;  // the long name last
    bool takes_value = false;
    ValueReader read_value;
    std::function<void()> on_given;
    const std::string* output = nullptr;  // the file of an output option
    bool given = false;
    bool repeatable = false;
  };
  void add(Option option, const char* names);
  const Option& named(const char* long_name) const;

  const char* program_;
  const char* usage_;
  std::vector<Option> options_;
};
