#include "geometry/triangle_list.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#ifdef STRATOSCOPE_SANITIZE
#include <cstdio>
#include <cstdlib>
#endif

namespace {

// A broken precondition, in the sanitizer build: "TriangleList misuse: <call>: <what>",
// then abort, as the panel layer's checked build reports its misuse. Elsewhere nothing is
// checked and nothing is evaluated.
#ifdef STRATOSCOPE_SANITIZE
[[noreturn]] void misuse(const char* call, const char* what) {
  std::fprintf(stderr, "TriangleList misuse: %s: %s\n", call, what);
  std::abort();
}
#define LIST_REQUIRE(condition, call, what) \
  do {                                      \
    if (!(condition)) misuse(call, what);   \
  } while (false)
#else
#define LIST_REQUIRE(condition, call, what) \
  do {                                      \
  } while (false)
#endif

#ifdef STRATOSCOPE_SANITIZE

// Built with the sanitizers, every node is its own allocation, so AddressSanitizer sees
// each use of a cleared list's node.
//
// take_node: a new node holding a copy of value, its link too (the caller sets the link).
// give_back: frees the chain from head on (linked by next, ending in none).
// order_spare: the pool's ordering; nothing to order here.
Triangle* take_node(const Triangle& value) { return new Triangle(value); }

void give_back(Triangle* head) {
  while (head != nullptr) {
    Triangle* doomed = head;
    head = head->next;
    delete doomed;
  }
}

void order_spare() {}

#else

// Where every list's nodes come from. A rebuild creates and clears tens of thousands of
// nodes in its intermediate lists; taking them from a free list instead of malloc makes
// it several times faster. Nodes live in blocks that are kept until the process ends, so
// the pool holds as many nodes as were ever alive at once and no more.
// - A cleared list's nodes go to the front of the free list in the list's order; a new
//   node is the free list's head.
// - order() relinks the free list in address order, so the lists built next lie in
//   memory in about the order they are walked.
// The pool is plain data, constant-initialised and never destroyed, so lists with static
// storage (the scene's) may use it at any time of start-up and exit.
constexpr std::size_t BLOCK_NODES = 4096;

struct Block {
  Block* next_block;  // the next block by address
  Triangle nodes[BLOCK_NODES];
};

class NodePool {
 public:
  Triangle* take(const Triangle& value) {
    if (free_ == nullptr) grow();
    Triangle* node = free_;
    free_ = node->next;
    --spare_;
    *node = value;
    return node;
  }

  // Puts the chain from head on (linked by next, ending in none) on the free list.
  void give_back(Triangle* head) {
    if (head == nullptr) return;
    Triangle* tail = head;
    std::size_t count = 1;
    for (; tail->next != nullptr; tail = tail->next) ++count;
    tail->next = free_;
    free_ = head;
    spare_ += count;
  }

  void order() {
    // A spare node is marked by linking it to itself, which no node of a list can be
    // (a list ends). With every node spare, the usual case between builds, none needs it.
    const bool all_spare = spare_ == BLOCK_NODES * block_count_;
    if (!all_spare) {
      for (Triangle* node = free_; node != nullptr;) {
        Triangle* following = node->next;
        node->next = node;
        node = following;
      }
    }
    Triangle** link = &free_;
    for (Block* block = blocks_; block != nullptr; block = block->next_block) {
      for (Triangle& node : block->nodes) {
        if (!all_spare && node.next != &node) continue;
        *link = &node;
        link = &node.next;
      }
    }
    *link = nullptr;
  }

 private:
  void grow() {
    Block* block = new Block;
    Block** place = &blocks_;
    while (*place != nullptr && std::less<Block*>{}(*place, block)) place = &(*place)->next_block;
    block->next_block = *place;
    *place = block;
    ++block_count_;
    for (std::size_t i = BLOCK_NODES; i-- > 0;) {
      block->nodes[i].next = free_;
      free_ = &block->nodes[i];
    }
    spare_ += BLOCK_NODES;
  }

  Block* blocks_ = nullptr;  // by address
  std::size_t block_count_ = 0;
  Triangle* free_ = nullptr;
  std::size_t spare_ = 0;  // nodes on the free list
};

NodePool pool;

Triangle* take_node(const Triangle& value) { return pool.take(value); }
void give_back(Triangle* head) { pool.give_back(head); }
void order_spare() { pool.order(); }

#endif

// Relinks the chain from node on (ending in none) in reverse order in front of head;
// returns the new head.
Triangle* prepend_reversed(Triangle* node, Triangle* head) {
  while (node != nullptr) {
    Triangle* following = node->next;
    node->next = head;
    head = node;
    node = following;
  }
  return head;
}

}  // namespace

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

// A new node is zeroed with plain stores. Left to itself clang makes a call of memset of
// the zeroing, which in WebAssembly (no bulk memory there) took as long as the rest of
// push_new; GCC's native code stores inline anyway.
#if defined(__clang__)
#define STORES_NOT_MEMSET __attribute__((no_builtin("memset", "memcpy")))
#else
#define STORES_NOT_MEMSET
#endif

STORES_NOT_MEMSET Triangle* TriangleList::push_new() {
  Triangle* node = take_node(Triangle{});  // zeros, as a new Triangle
  node->next = head_;
  head_ = node;
  cursor_ = node;
  return node;
}

STORES_NOT_MEMSET Triangle* TriangleList::push_after_cursor() {
  if (head_ == nullptr) return push_new();
  Triangle* node = take_node(Triangle{});  // zeros, as a new Triangle
  node->next = cursor_->next;
  cursor_->next = node;
  cursor_ = node;
  return node;
}

void TriangleList::take_head_of(TriangleList& other) {
  LIST_REQUIRE(&other != this, "take_head_of", "other is this list");
  LIST_REQUIRE(other.head_ != nullptr, "take_head_of", "other is empty: it has no head to take");
  Triangle* node = other.head_;
  other.head_ = node->next;
  other.cursor_ = other.head_;
  if (head_ == nullptr) {
    node->next = nullptr;
    head_ = node;
  } else {
    node->next = cursor_->next;
    cursor_->next = node;
  }
  cursor_ = node;
}

void TriangleList::drop_head() {
  LIST_REQUIRE(head_ != nullptr, "drop_head", "the list is empty");
  Triangle* node = head_;
  head_ = node->next;
  cursor_ = head_;
  node->next = nullptr;
  give_back(node);
}

void TriangleList::order_spare_nodes() { order_spare(); }

bool TriangleList::first() {
  if (head_ == nullptr) return false;
  cursor_ = head_;
  return true;
}

bool TriangleList::next() {
  LIST_REQUIRE(cursor_ != nullptr, "next", "no cursor: the list is empty");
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
  give_back(head_);
  head_ = nullptr;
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
  if (&source == this) {
    // What a copy would give, without copying: the same nodes in reverse order.
    head_ = prepend_reversed(std::exchange(head_, nullptr), nullptr);
    cursor_ = head_;
    return *this;
  }
  clear();
  push_copies_of(source);
  return *this;
}

// push_copies_of walks the source's old nodes only, since every copy goes in front of the
// head, so a list appended to itself copies each of its nodes once.
void TriangleList::append_copy(const TriangleList& source) { push_copies_of(source); }

void TriangleList::append_taken(TriangleList&& source) {
  LIST_REQUIRE(&source != this, "append_taken", "source is this list");
  if (source.head_ == nullptr) return;
  head_ = prepend_reversed(std::exchange(source.head_, nullptr), head_);
  source.cursor_ = nullptr;
  cursor_ = head_;
}

void TriangleList::push_copies_of(const TriangleList& source) {
  if (source.head_ == nullptr) return;
  source.cursor_ = source.head_;
  for (;;) {
    const Triangle& from = *source.cursor_;
    // Corners, colour and material in one go; the link is the new node's own.
    Triangle* to = take_node(from);
    to->next = head_;
    head_ = to;
    cursor_ = to;
    if (from.next == nullptr) break;
    source.cursor_ = from.next;
  }
}
