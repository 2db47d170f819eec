// Generated exercises: histories to read from their drawing, each proved readable by the
// drawing itself.
//
// - From a seed and an exercise number, a difficulty draws the kinds of event and their
//   parameters (Draw: the same bits natively and in WebAssembly) within ranges that leave
//   each event's mark on the block.
// - The proof compares small drawings (the four sides and the top, Solid) texel by texel:
//   removing any one event must change at least MARK_SHARE of the texels, or the event
//   left no readable mark; swapping two events either changes at least MARK_SHARE (their
//   order shows) or less than SAME_SHARE (it does not show: both orders are right, and the
//   key says so). A swap in between, or a history that cannot be, draws the exercise again.
// - Difficulty: easy, three different processes of the four; medium, four or five events
//   of the four processes (a kind may come twice); hard, six events with a tilt or a fold
//   and two sediments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "history/history.h"

namespace geo {

enum class Difficulty { easy = 0, medium = 1, hard = 2 };

constexpr double MARK_SHARE = 0.02;   // an event's mark: at least 2 % of the texels
constexpr double SAME_SHARE = 0.002;  // look-alike drawings: fewer than 0.2 % differ

struct Exercise {
  History history;  // the answer's order, oldest first
  // Pairs of events (indices into history, first < second) whose swap does not show:
  // both orders are right.
  std::vector<std::pair<int, int>> either_order;
  // The principles reading it needs, in textbook words.
  std::vector<std::string> principles;
  int attempts = 0;  // drawings until one passed the proof (1 = the first)
};

// Exercise `number` of the series `seed` at `difficulty`: the same for the same three.
Exercise generate_exercise(std::uint64_t seed, int number, Difficulty difficulty);

// A series by its events instead of a difficulty: 3 to 6 events (clamped), of the four
// processes only or with one tilt or fold; at least one sediment, a kind at most twice and
// never twice in a row; parameters and proof as for medium.
struct Choice {
  int events = 4;
  bool bends = false;
};
Exercise generate_exercise(std::uint64_t seed, int number, const Choice& choice);

// The share of texels (0 to 1) that differ between the proof drawings of a and b; 1 when
// exactly one of them cannot be (check_history).
double drawing_difference(const History& a, const History& b);

// Whether `order` (the events of e.history in another order, as indices oldest first) is
// right: the same order, or one that only swaps pairs in either_order.
bool order_accepted(const Exercise& e, const std::vector<int>& order);

}  // namespace geo
