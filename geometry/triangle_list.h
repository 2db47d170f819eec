// The one container of geometry: a singly linked list of coloured triangles.
//
// Every generator writes into a TriangleList, the scene recipes combine lists by
// copying, and the renderer walks them with the list's own cursor. Node order is part of
// what a user sees (translucent triangles are drawn in list order), so it follows fixed
// rules:
//  - push_new prepends: pushing t1, t2, t3 leaves the list reading t3, t2, t1.
//  - every copy (the copy constructor, assign, append_copy) reverses the nodes it copies;
//    two copies restore the order. A list copied into itself is no exception: l = l and
//    l.assign(l) reverse l, l.append_copy(l) puts l reversed in front of l.
//  - a move (and so std::swap, a growing std::vector<TriangleList>, a returned list) takes
//    the nodes as they are and keeps their order.
//  - append_taken gives exactly what append_copy gives, taking the source's nodes instead
//    of copying them: for a source that is dropped right after its copy.
//  - a list owns its nodes; the destructor clears it. Nodes are never shared.
//
// Nodes come from one pool that all lists share, hidden in the list's source: a cleared
// list's nodes are kept for the next push_new rather than freed, so a rebuild, which
// creates and clears tens of thousands of them, does not spend its time in malloc. What
// the pool assumes and gives:
//  - one thread: every list is created, copied and cleared on the same thread (the model
//    runs on GLUT's thread only); the pool has no lock.
//  - a node of a cleared list may be handed out again at once: never keep a pointer into
//    a list past its clear.
//  - the pool keeps as many nodes as were ever alive at once, until the process ends.
//  - built with the sanitizers (STRATOSCOPE_SANITIZE) every node is its own new and
//    delete, so AddressSanitizer sees any use of a node after its clear.
//
// Preconditions (an empty list has no head and no cursor; a non-empty one always has
// both) are checked in the sanitizer build: a call that breaks one prints
// "TriangleList misuse: <call>: <what>" and aborts. Elsewhere they cost nothing and a
// broken one is undefined behaviour (a null pointer followed).
#pragma once

#include <cstdint>

struct Corner {
  double x = 0.0, y = 0.0, z = 0.0;
};

struct Triangle {
  Corner p0, p1, p2;  // winding p0 -> p1 -> p2 gives the face normal
  double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
  std::int32_t material = 0;
  Triangle* next = nullptr;
};

class TriangleList {
 public:
  TriangleList() = default;
  // A copy holds the source's nodes in reverse order (copy_of). The source's cursor is
  // left on its last node.
  TriangleList(const TriangleList& source);
  // assign: the list becomes the same reversing copy of source, also where source is
  // the list itself.
  TriangleList& operator=(const TriangleList& source) { return assign(source); }
  // A move takes the source's nodes and cursor as they are, order kept; the source is left
  // empty. Assigning a list to itself changes nothing.
  TriangleList(TriangleList&& source) noexcept;
  TriangleList& operator=(TriangleList&& source) noexcept;
  ~TriangleList() { clear(); }

  // Exchanges the nodes and cursors of the two lists; neither is reordered.
  void swap(TriangleList& other) noexcept;

  // Creates a node in front of the head, puts the cursor on it and returns it. Only the
  // link is set; corners, colour and material are the caller's.
  Triangle* push_new();

  // Creates a node right after the cursor, or as the head of an empty list, puts the
  // cursor on it and returns it: pushing t1, t2, t3 onto an empty list this way leaves it
  // reading t1, t2, t3. Only the link is set.
  Triangle* push_after_cursor();

  // Moves other's head node itself (no copy) to right after this list's cursor, or makes
  // it the head of an empty list, and puts the cursor on it. other's cursor goes to its new
  // head. Checked: other is another list, and not empty.
  void take_head_of(TriangleList& other);

  // Deletes the head node; the cursor goes to the new head. Checked: the list is not
  // empty.
  void drop_head();

  // Cursor iteration: if (first()) do { use(cursor()); } while (next());
  // - first: false on an empty list (cursor unchanged), else cursor to the head.
  // - next: false on the last node (cursor stays there), else cursor to the successor.
  //   Checked: there is a cursor (the list is not empty).
  bool first();
  bool next();
  Triangle* cursor() const { return cursor_; }
  const Triangle* head() const { return head_; }
  bool empty() const { return head_ == nullptr; }
  int size() const;

  // Deletes every node; head and cursor become none.
  void clear();

  // Relinks the nodes that cleared lists left in the pool in address order, so that the
  // lists built next lie in memory in about the order they are walked. Changes no list.
  // Linear in the pool's size; the scene builder calls it once per build, between builds.
  static void order_spare_nodes();

  // Writes colour and material into every node, walking with the cursor, which ends on
  // the last node. An empty list is left as it is.
  void set_color(double r, double g, double b, double a, std::int32_t material);

  // The list becomes a copy of source in reverse order; its own nodes are dropped. Where
  // source is the list itself, the list is reversed in place. The cursor ends on the head.
  TriangleList& assign(const TriangleList& source);

  // Copies source in reverse order in front of this list's own nodes: afterwards the list
  // reads (source reversed) then its old nodes; the cursor ends on the new head. source
  // may be the list itself, which then reads (itself reversed) then itself.
  void append_copy(const TriangleList& source);

  // The same order and cursor as append_copy(source), but source's own nodes are relinked
  // instead of copied: afterwards the list reads (source reversed) then its old nodes, and
  // source is empty. Checked: source is another list (a list cannot take its own nodes).
  void append_taken(TriangleList&& source);

 private:
  // Pushes a copy of every node of source, walked from its head with its own cursor.
  void push_copies_of(const TriangleList& source);

  Triangle* head_ = nullptr;
  // Copies walk their source with the source's cursor, so a const source still moves it.
  mutable Triangle* cursor_ = nullptr;
};

inline void swap(TriangleList& a, TriangleList& b) noexcept { a.swap(b); }
