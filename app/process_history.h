// Process codes, their names, a sequence of them as text, and the stack type of the
// applied and the undone processes.
//
// `history` holds the sequence the scene shows, oldest at the bottom; `redo_stack` the
// processes taken off it by undo, most recently undone on top. The stack accepts repeats
// and has no size limit: keeping each process at most once is the control actions' rule.
#pragma once

#include <array>
#include <cstdint>
#include <string>

using ProcessCode = std::int32_t;

constexpr ProcessCode PROCESS_NONE = 0;
constexpr ProcessCode PROCESS_SEDIMENTATION = 1;
constexpr ProcessCode PROCESS_EROSION = 2;
constexpr ProcessCode PROCESS_FAULTING = 3;
constexpr ProcessCode PROCESS_VOLCANO = 4;

// The four processes by name, in code order: `word` as texts for people print it,
// `initial` as a sequence is abbreviated (sequence_text, the worksheet), `name` and the
// initial in lower case as the tools' command lines take them.
struct ProcessName {
  ProcessCode code;
  const char* word;  // "Sedimentation"
  const char* name;  // "sedimentation"
  char initial;      // 'S'
};
extern const ProcessName PROCESS_NAMES[4];

// "Sedimentation", "Erosion", "Faulting", "Volcano"; "" for any other code.
const char* process_word(ProcessCode code);

// The process a command line names: its name or its initial, both in lower case
// ("faulting", "f"); PROCESS_NONE for any other text.
ProcessCode process_named(const std::string& text);

// A sequence as people read it (messages, tables), oldest first, comma separated: the
// initials S, E, F, V of the four processes and any other code as its number, with the
// trailing zeros left out. "S,F,V" for (1, 3, 4, 0), "0,S" for (0, 1, 0, 0), "V,S,E,7" for
// (4, 1, 2, 7); "none" for four zeros.
std::string sequence_text(const std::array<ProcessCode, 4>& sequence);

class ProcessStack {
 public:
  ProcessStack() = default;
  ProcessStack(const ProcessStack&) = delete;
  ProcessStack& operator=(const ProcessStack&) = delete;
  ~ProcessStack() { clear(); }

  void push(ProcessCode value);
  // Removes the top entry and returns it; 0 and no change on an empty stack.
  ProcessCode pop();
  // The top entry; 0 on an empty stack.
  ProcessCode top() const;
  bool contains(ProcessCode value) const;
  void clear();
  int size() const;
  bool empty() const { return head_ == nullptr; }

  // Entries from the oldest to the most recent, 0 beyond the size: the argument order of
  // a scene build. Reads at most four entries.
  void oldest_first(ProcessCode (&sequence)[4]) const;

 private:
  struct Node {
    ProcessCode value;
    Node* newer;
    Node* older;
  };
  Node* head_ = nullptr;
  Node* top_ = nullptr;  // always the same node as head_
};

extern ProcessStack history;
extern ProcessStack redo_stack;
