#include "app/process_history.h"

ProcessStack history;
ProcessStack redo_stack;

std::string sequence_text(const std::array<ProcessCode, 4>& sequence) {
  int count = 4;
  while (count > 0 && sequence[count - 1] == PROCESS_NONE) --count;
  if (count == 0) return "none";
  std::string text;
  for (int k = 0; k < count; ++k) {
    if (k > 0) text += ',';
    const ProcessCode c = sequence[k];
    const bool process = c >= PROCESS_SEDIMENTATION && c <= PROCESS_VOLCANO;
    text += process ? std::string(1, "SEFV"[c - 1]) : std::to_string(c);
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
  int place = count - 1;
  for (const Node* node = head_; node != nullptr; node = node->older, --place)
    if (place < 4) sequence[place] = node->value;
}
