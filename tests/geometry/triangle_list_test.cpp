#include "geometry/triangle_list.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Tags each triangle by its p0.x so that order is easy to read back.
void push_tagged(TriangleList& list, std::initializer_list<double> tags) {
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

}  // namespace
