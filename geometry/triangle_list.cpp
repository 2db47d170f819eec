#include "geometry/triangle_list.h"

#include <utility>

TriangleList::TriangleList(const TriangleList& source) { push_copies_of(source); }

TriangleList::TriangleList(TriangleList&& source) noexcept
    : head_(std::exchange(source.head_, nullptr)), cursor_(std::exchange(source.cursor_, nullptr)) {}

TriangleList& TriangleList::operator=(TriangleList&& source) noexcept {
  if (this == &source) return *this;
  clear();
  head_ = std::exchange(source.head_, nullptr);
  cursor_ = std::exchange(source.cursor_, nullptr);
  return *this;
}

void TriangleList::swap(TriangleList& other) noexcept {
  std::swap(head_, other.head_);
  std::swap(cursor_, other.cursor_);
}

Triangle* TriangleList::push_new() {
  Triangle* node = new Triangle;
  node->next = head_;
  head_ = node;
  cursor_ = node;
  return node;
}

bool TriangleList::first() {
  if (head_ == nullptr) return false;
  cursor_ = head_;
  return true;
}

bool TriangleList::next() {
  if (cursor_->next == nullptr) return false;
  cursor_ = cursor_->next;
  return true;
}

int TriangleList::size() const {
  int count = 0;
  for (const Triangle* t = head_; t != nullptr; t = t->next) ++count;
  return count;
}

void TriangleList::clear() {
  while (head_ != nullptr) {
    Triangle* doomed = head_;
    head_ = head_->next;
    delete doomed;
  }
  cursor_ = nullptr;
}

void TriangleList::set_color(double r, double g, double b, double a, std::int32_t material) {
  if (!first()) return;
  do {
    cursor_->r = r;
    cursor_->g = g;
    cursor_->b = b;
    cursor_->a = a;
    cursor_->material = material;
  } while (next());
}

TriangleList& TriangleList::assign(const TriangleList& source) {
  clear();
  push_copies_of(source);
  return *this;
}

void TriangleList::append_copy(const TriangleList& source) { push_copies_of(source); }

void TriangleList::push_copies_of(const TriangleList& source) {
  if (source.head_ == nullptr) return;
  source.cursor_ = source.head_;
  for (;;) {
    const Triangle& from = *source.cursor_;
    Triangle* to = push_new();
    to->p0 = from.p0;
    to->p1 = from.p1;
    to->p2 = from.p2;
    to->r = from.r;
    to->g = from.g;
    to->b = from.b;
    to->a = from.a;
    to->material = from.material;
    if (from.next == nullptr) break;
    source.cursor_ = from.next;
  }
}
