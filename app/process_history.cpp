/*
 * Keeps process codes in a linked stack and translates them to and from text through one table,
 * PROCESS_NAMES. push puts each node in front of head_, so following older runs from newest to
 * oldest, and oldest_first turns that order round for a scene build. Each change must leave head_
 * and top_ on the same node, since top reads one and the walks start from the other.
 */
#include "app/process_history.h"

#include <cctype>

ProcessStack history;
ProcessStack redo_stack;

const ProcessName PROCESS_NAMES[4] = {{PROCESS_SEDIMENTATION, "Sedimentation", "sedimentation", 'S'},
                                      {PROCESS_EROSION, "Erosion", "erosion", 'E'},
                                      {PROCESS_FAULTING, "Faulting", "faulting", 'F'},
                                      {PROCESS_VOLCANO, "Volcano", "volcano", 'V'}};

namespace {

const ProcessName* process_name_of(ProcessCode code) {
  for (const ProcessName& p : PROCESS_NAMES)
    if (p.code == code) return &p;
  return nullptr;
}

}  // namespace

const char* process_word(ProcessCode code) {
  const ProcessName* p = process_name_of(code);
  return p != nullptr ? p->word : "";
}

ProcessCode process_named(const std::string& text) {
  for (const ProcessName& p : PROCESS_NAMES)
    if (text == p.name || (text.size() == 1 && text[0] == std::tolower(p.initial))) return p.code;
  return PROCESS_NONE;
}

std::string sequence_text(const std::array<ProcessCode, 4>& sequence) {
  // Only trailing zeros are cut: (1, 0, 2, 0) leaves count at 3 and reads "S,0,E".
  int count = 4;
  while (count > 0 && sequence[count - 1] == PROCESS_NONE) --count;
  if (count == 0) return "none";
  std::string text;
  for (int k = 0; k < count; ++k) {
    if (k > 0) text += ',';
    const ProcessName* p = process_name_of(sequence[k]);
    text += p != nullptr ? std::string(1, p->initial) : std::to_string(sequence[k]);
  }
  return text;
}

void ProcessStack::push(ProcessCode value) {
  Node* node = new Node{value, nullptr, head_};
  if (head_ != nullptr) head_->newer = node;
  head_ = node;
  top_ = node;
}

ProcessCode ProcessStack::pop() {
  if (head_ == nullptr) return PROCESS_NONE;
  Node* removed = head_;
  // Copied out first, because the node is gone by the time the value is returned.
  const ProcessCode value = removed->value;
  head_ = removed->older;
  top_ = head_;
  if (head_ != nullptr) head_->newer = nullptr;
  delete removed;
  return value;
}

ProcessCode ProcessStack::top() const { return top_ != nullptr ? top_->value : PROCESS_NONE; }

bool ProcessStack::contains(ProcessCode value) const {
  for (const Node* node = head_; node != nullptr; node = node->older)
    if (node->value == value) return true;
  return false;
}

void ProcessStack::clear() {
  while (head_ != nullptr) {
    // head_ must move on before the delete, as the link to the next node is stored in the doomed
    // one.
    Node* doomed = head_;
    head_ = head_->older;
    delete doomed;
  }
  top_ = nullptr;
}

int ProcessStack::size() const {
  int count = 0;
  for (const Node* node = head_; node != nullptr; node = node->older) ++count;
  return count;
}

void ProcessStack::oldest_first(ProcessCode (&sequence)[4]) const {
  for (ProcessCode& code : sequence) code = PROCESS_NONE;
  // Walking from the top visits the newest first; entry k from the top goes to place
  // size - 1 - k. Only the oldest four fit.
  const int count = size();
  // With six entries the top starts at place 5, so the newest two are skipped and the walk fills
  // places 3 down to 0.
  int place = count - 1;
  for (const Node* node = head_; node != nullptr; node = node->older, --place)
    if (place < 4) sequence[place] = node->value;
}
