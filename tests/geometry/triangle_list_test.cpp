#include "geometry/triangle_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

// Tags each triangle by its p0.x so that order is easy to read back.
void push_tagged(TriangleList& list, const std::vector<double>& tags) {
  for (double tag : tags) {
    Triangle* t = list.push_new();
    t->p0.x = tag;
    t->r = tag / 10;
    t->material = static_cast<int>(tag);
  }
}

std::vector<double> tags(const TriangleList& list) {
  std::vector<double> out;
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) out.push_back(t->p0.x);
  return out;
}

TEST(TriangleList, PushNewPrependsAndPutsTheCursorOnTheNewNode) {
  TriangleList list;
  push_tagged(list, {1, 2, 3});
  EXPECT_EQ(tags(list), (std::vector<double>{3, 2, 1}));
  EXPECT_EQ(list.cursor(), list.head());
}

TEST(TriangleList, EveryCopyReversesAndTwoCopiesRestoreTheOrder) {
  TriangleList source;
  push_tagged(source, {3, 2, 1});  // reads 1, 2, 3
  const TriangleList copy(source);
  EXPECT_EQ(tags(copy), (std::vector<double>{3, 2, 1}));
  const TriangleList copy_of_copy(copy);
  EXPECT_EQ(tags(copy_of_copy), tags(source));

  TriangleList receiver;
  push_tagged(receiver, {9});
  receiver.append_copy(source);
  EXPECT_EQ(tags(receiver), (std::vector<double>{3, 2, 1, 9}));
  EXPECT_EQ(receiver.cursor(), receiver.head());

  receiver.assign(source);
  EXPECT_EQ(tags(receiver), (std::vector<double>{3, 2, 1}));
  receiver.assign(TriangleList());
  EXPECT_TRUE(receiver.empty());
  EXPECT_EQ(receiver.cursor(), nullptr);
}

// A list copied into itself follows the same rule as a copy from another list: the copy
// reverses. Each case runs on a list reading 1, 2, 3, with the list itself and with
// another list like it as the source, and on an empty list, which stays empty.
TEST(TriangleList, ACopyIntoItselfIsACopyAsFromAnotherList) {
  const struct {
    const char* call;
    std::function<void(TriangleList&, const TriangleList&)> copy;
    std::vector<double> reads;
  } cases[] = {
      {"l = source", [](TriangleList& l, const TriangleList& source) { l = source; }, {3, 2, 1}},
      {"l.assign(source)", [](TriangleList& l, const TriangleList& source) { l.assign(source); }, {3, 2, 1}},
      {"l.append_copy(source)", [](TriangleList& l, const TriangleList& source) { l.append_copy(source); },
       {3, 2, 1, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    TriangleList list, from_other, other;
    for (TriangleList* l : {&list, &from_other, &other}) push_tagged(*l, {3, 2, 1});
    c.copy(list, list);
    c.copy(from_other, other);
    EXPECT_EQ(tags(list), c.reads) << c.call;
    EXPECT_EQ(tags(from_other), c.reads) << c.call;
    EXPECT_EQ(list.cursor(), list.head()) << c.call;
    // Colour and material come along with each node.
    for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
      EXPECT_EQ(t->r, t->p0.x / 10) << c.call;
      EXPECT_EQ(t->material, static_cast<int>(t->p0.x)) << c.call;
    }
    TriangleList empty;
    c.copy(empty, empty);
    EXPECT_TRUE(empty.empty()) << c.call;
    EXPECT_EQ(empty.cursor(), nullptr) << c.call;
  }
}

// append_taken must leave exactly what append_copy leaves (order, fields and cursor), for
// every mix of empty and filled lists, and the source empty.
TEST(TriangleList, AppendTakenLeavesWhatAppendCopyLeaves) {
  const std::vector<std::vector<double>> shapes = {{}, {1}, {3, 2, 1}};
  for (const auto& receiver_tags : shapes) {
    for (const auto& source_tags : shapes) {
      TriangleList copied, taken, source, doomed;
      push_tagged(copied, receiver_tags);
      push_tagged(taken, receiver_tags);
      push_tagged(source, source_tags);
      push_tagged(doomed, source_tags);
      const Triangle* source_head = doomed.head();
      copied.append_copy(source);
      taken.append_taken(std::move(doomed));
      EXPECT_EQ(tags(taken), tags(copied));
      for (const Triangle *a = taken.head(), *b = copied.head(); a != nullptr; a = a->next, b = b->next) {
        EXPECT_EQ(a->r, b->r);
        EXPECT_EQ(a->material, b->material);
      }
      const bool cursor_on_head = taken.cursor() == taken.head();
      EXPECT_EQ(cursor_on_head, copied.cursor() == copied.head());
      EXPECT_TRUE(doomed.empty());
      EXPECT_EQ(doomed.cursor(), nullptr);
      if (source_head != nullptr) {  // the source's nodes themselves, not copies
        const Triangle* t = taken.head();
        for (size_t k = 1; k < source_tags.size(); ++k) t = t->next;
        EXPECT_EQ(t, source_head);
      }
    }
  }
}

TEST(TriangleList, PushAfterCursorKeepsTheOrderOfPushing) {
  TriangleList list;
  for (double tag : {1.0, 2.0, 3.0}) list.push_after_cursor()->p0.x = tag;
  EXPECT_EQ(tags(list), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(list.cursor()->p0.x, 3);
  list.first();
  list.push_after_cursor()->p0.x = 9;  // in the middle, after the cursor
  EXPECT_EQ(tags(list), (std::vector<double>{1, 9, 2, 3}));
  EXPECT_EQ(list.cursor()->material, 0);  // blank, as push_new's
}

TEST(TriangleList, CopiesCarryCornersColourAndMaterialButNoNodes) {
  TriangleList source;
  Triangle* t = source.push_new();
  t->p0 = {1, 2, 3};
  t->p1 = {4, 5, 6};
  t->p2 = {7, 8, 9};
  t->r = 0.1, t->g = 0.2, t->b = 0.3, t->a = 0.4, t->material = 3;
  const TriangleList copy(source);
  const Triangle& c = *copy.head();
  EXPECT_NE(&c, t);
  EXPECT_EQ(c.p1.y, 5);
  EXPECT_EQ(c.p2.z, 9);
  EXPECT_EQ(c.a, 0.4);
  EXPECT_EQ(c.material, 3);
  source.clear();  // the copy owns its own node
  EXPECT_EQ(copy.head()->p0.x, 1);
}

TEST(TriangleList, CursorStopsAtBothEnds) {
  TriangleList list;
  EXPECT_FALSE(list.first());
  EXPECT_EQ(list.cursor(), nullptr);

  push_tagged(list, {2, 1});
  ASSERT_TRUE(list.first());
  EXPECT_EQ(list.cursor()->p0.x, 1);
  ASSERT_TRUE(list.next());
  EXPECT_FALSE(list.next());
  EXPECT_EQ(list.cursor()->p0.x, 2);  // stays on the last node
}

TEST(TriangleList, SetColorWritesEveryNodeAndLeavesTheCursorOnTheLast) {
  TriangleList empty;
  empty.set_color(1, 1, 1, 1, 1);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.cursor(), nullptr);

  TriangleList list;
  push_tagged(list, {1, 2, 3});
  list.set_color(0.65, 0.16, 0.16, 0.7, 1);
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
    EXPECT_EQ(t->r, 0.65);
    EXPECT_EQ(t->a, 0.7);
    EXPECT_EQ(t->material, 1);
  }
  EXPECT_EQ(list.cursor()->next, nullptr);
}

TEST(TriangleList, ClearEmptiesAndTheListCanBeRefilled) {
  TriangleList list;
  push_tagged(list, {1, 2});
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.cursor(), nullptr);
  EXPECT_EQ(list.size(), 0);
  push_tagged(list, {5});
  EXPECT_EQ(list.size(), 1);
}

// Moves are what the standard library uses to swap and to grow a vector; a reversing one
// would silently turn lists around (and change what the Transparent mode shows).
TEST(TriangleList, MovesSwapsAndVectorGrowthKeepTheOrder) {
  TriangleList a;
  push_tagged(a, {3, 2, 1});  // reads 1, 2, 3
  const Triangle* head = a.head();
  TriangleList moved(std::move(a));
  EXPECT_EQ(tags(moved), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(moved.head(), head) << "a move takes the nodes, it copies none";
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(a.cursor(), nullptr);
  push_tagged(a, {7});  // a moved-from list is an empty list
  EXPECT_EQ(tags(a), (std::vector<double>{7}));

  TriangleList target;
  push_tagged(target, {9, 8});
  target = std::move(moved);
  EXPECT_EQ(tags(target), (std::vector<double>{1, 2, 3}));
  EXPECT_TRUE(moved.empty());
  TriangleList& same = target;
  target = std::move(same);
  EXPECT_EQ(tags(target), (std::vector<double>{1, 2, 3}));

  std::swap(a, target);
  EXPECT_EQ(tags(a), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(tags(target), (std::vector<double>{7}));
  swap(a, target);  // the list's own swap, found by argument lookup
  EXPECT_EQ(tags(a), (std::vector<double>{7}));
  EXPECT_EQ(tags(target), (std::vector<double>{1, 2, 3}));

  std::vector<TriangleList> lists(1);
  push_tagged(lists[0], {6, 5, 4});  // reads 4, 5, 6
  const size_t capacity = lists.capacity();
  while (lists.capacity() == capacity) lists.emplace_back();
  EXPECT_EQ(tags(lists[0]), (std::vector<double>{4, 5, 6})) << "after the vector grew";
}

// Lists share one pool of nodes: a cleared list's nodes are handed out again. Many lists
// built, copied, cleared and dropped in random interleaving, with the pool put in
// address order now and then, must each read exactly what a plain model of it says, in
// every field: a node handed out while still in a list, or lost from one, shows here.
TEST(TriangleListNodes, InterleavedListsKeepTheirOwnNodesThroughReuse) {
  struct Held {
    std::unique_ptr<TriangleList> list = std::make_unique<TriangleList>();
    std::vector<double> tags;  // what it must read, head first
  };
  std::vector<Held> held(12);
  std::mt19937 random(7);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  double next_tag = 1;
  const auto copy_into = [](const std::vector<double>& from, std::vector<double>& to) {
    to.insert(to.begin(), from.rbegin(), from.rend());  // every copy reverses
  };
  for (int step = 0; step < 4000; ++step) {
    Held& a = held[pick(12)];
    Held& b = held[pick(12)];
    switch (pick(11)) {
      case 0: case 1:  // the usual growth of a generator
        for (int k = pick(40); k > 0; --k, ++next_tag) {
          push_tagged(*a.list, {next_tag});
          a.tags.insert(a.tags.begin(), next_tag);
        }
        break;
      case 2:
        a.list->clear();
        a.tags.clear();
        break;
      case 3:
        if (&a == &b) break;
        a.list->append_copy(*b.list);
        copy_into(b.tags, a.tags);
        break;
      case 4:
        if (&a == &b) break;
        a.list->assign(*b.list);
        a.tags.clear();
        copy_into(b.tags, a.tags);
        break;
      case 5: {  // a list that ends its life, replaced by a copy of another
        auto copy = std::make_unique<TriangleList>(*b.list);
        std::vector<double> tags;
        copy_into(b.tags, tags);
        a.list = std::move(copy);
        a.tags = std::move(tags);
        break;
      }
      case 6:  // a list dropped into another
        if (&a == &b) break;
        a.list->append_taken(std::move(*b.list));
        copy_into(b.tags, a.tags);
        b.tags.clear();
        break;
      case 7:  // a generator that keeps its order
        for (int k = pick(20); k > 0; --k, ++next_tag) {
          Triangle* t = a.list->push_after_cursor();
          t->p0.x = next_tag;
          t->r = next_tag / 10;
          t->material = static_cast<int>(next_tag);
          const Triangle* before = a.list->head();
          size_t at = 0;
          for (; before != t; before = before->next) ++at;
          a.tags.insert(a.tags.begin() + static_cast<long>(at), next_tag);
        }
        break;
      case 8:  // a node moved from one list to another, after its cursor
        if (&a == &b || b.tags.empty()) break;
        {
          size_t at = 0;
          if (!a.tags.empty()) {
            for (const Triangle* t = a.list->head(); t != a.list->cursor(); t = t->next) ++at;
            ++at;
          }
          a.list->take_head_of(*b.list);
          a.tags.insert(a.tags.begin() + static_cast<long>(at), b.tags.front());
          b.tags.erase(b.tags.begin());
          ASSERT_EQ(b.list->cursor(), b.list->head());
        }
        break;
      case 9:
        if (a.tags.empty()) break;
        a.list->drop_head();
        a.tags.erase(a.tags.begin());
        ASSERT_EQ(a.list->cursor(), a.list->head());
        break;
      default:
        TriangleList::order_spare_nodes();
        break;
    }
    for (size_t i = 0; i < held.size(); ++i) {
      ASSERT_EQ(tags(*held[i].list), held[i].tags) << "list " << i << " after step " << step;
      for (const Triangle* t = held[i].list->head(); t != nullptr; t = t->next) {
        ASSERT_EQ(t->r, t->p0.x / 10) << "list " << i << " after step " << step;
        ASSERT_EQ(t->material, static_cast<int>(t->p0.x)) << "list " << i << " after step " << step;
      }
    }
  }
}

// A new node reads as zeros however its memory was used before, as a fresh allocation
// does: generators fill in only what they need.
TEST(TriangleListNodes, ANewNodeIsBlankEvenWhereAClearedOneWas) {
  TriangleList list;
  for (int k = 0; k < 100; ++k) {
    Triangle* t = list.push_new();
    t->p0 = t->p1 = t->p2 = {1, 2, 3};
    t->r = t->g = t->b = t->a = 0.5;
    t->material = 7;
  }
  list.clear();
  TriangleList::order_spare_nodes();
  for (int k = 0; k < 100; ++k) {
    const Triangle* t = list.push_new();
    EXPECT_EQ(t->p1.y, 0.0);
    EXPECT_EQ(t->p2.z, 0.0);
    EXPECT_EQ(t->a, 0.0);
    EXPECT_EQ(t->material, 0);
  }
}

#ifdef STRATOSCOPE_SANITIZE
// Built with the sanitizers, a call that breaks a precondition aborts with a message that
// names the call and the mistake (elsewhere it would follow a null pointer).
TEST(TriangleListDeathTest, BrokenPreconditionsAreNamed) {
  const struct {
    const char* message;
    std::function<void()> misuse;
  } cases[] = {
      {"TriangleList misuse: drop_head: the list is empty", [] { TriangleList().drop_head(); }},
      {"TriangleList misuse: next: no cursor: the list is empty", [] { TriangleList().next(); }},
      {"TriangleList misuse: take_head_of: other is empty: it has no head to take",
       [] {
         TriangleList list, empty;
         push_tagged(list, {1});
         list.take_head_of(empty);
       }},
      {"TriangleList misuse: take_head_of: other is this list",
       [] {
         TriangleList list;
         push_tagged(list, {1});
         list.take_head_of(list);
       }},
      {"TriangleList misuse: append_taken: source is this list",
       [] {
         TriangleList list;
         push_tagged(list, {1});
         list.append_taken(std::move(list));
       }},
  };
  for (const auto& c : cases) EXPECT_DEATH(c.misuse(), c.message) << c.message;
}

// Built with the sanitizers, every node is its own allocation: a node read after its
// list's clear is a use after free that AddressSanitizer reports.
TEST(TriangleListNodesDeathTest, ANodeReadAfterItsClearIsReported) {
  EXPECT_DEATH(
      {
        TriangleList list;
        push_tagged(list, {1});
        const Triangle* node = list.head();
        list.clear();
        volatile double x = node->p0.x;
        (void)x;
      },
      "heap-use-after-free");
}
#else
// After order_spare_nodes the nodes a build takes next follow one another in memory, and
// a cleared list's nodes are reused before the pool grows.
TEST(TriangleListNodes, AfterOrderingNewNodesComeInAddressOrder) {
  std::vector<TriangleList> lists(8);
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < lists.size(); ++i) push_tagged(lists[i], std::vector<double>(500 + 300 * i, 1.0));
    for (size_t i = 0; i < lists.size(); i += 2) lists[i].clear();  // every other one
    TriangleList::order_spare_nodes();
    TriangleList fresh;
    std::vector<const Triangle*> taken;
    for (int k = 0; k < 2000; ++k) taken.push_back(fresh.push_new());
    for (size_t k = 1; k < taken.size(); ++k)
      ASSERT_TRUE(std::less<const Triangle*>{}(taken[k - 1], taken[k])) << "node " << k << ", round " << round;
    for (TriangleList& list : lists) list.clear();
  }
}
#endif

}  // namespace
