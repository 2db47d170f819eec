// The native exercises for the WebAssembly and page comparison (tests/web/exercises_test.mjs):
// reads {"exercises": [[seed, number, series code]...]} on stdin and writes, per exercise,
// its cards as shown, the key (card places in time order), the pairs that go either way,
// its principles, the marks of the cards in their shown order and a wrong order that can
// still make a block, as JSON.
#include <iostream>
#include <nlohmann/json.hpp>

#include "history/exercise_check.h"

int main() {
  const nlohmann::json in = nlohmann::json::parse(std::cin);
  nlohmann::json out = nlohmann::json::array();
  for (const auto& item : in["exercises"]) {
    const std::uint64_t seed = item[0].get<std::uint64_t>();
    const int number = item[1].get<int>();
    const geo::Exercise e = geo::series_exercise(seed, number, item[2].get<int>());
    const std::vector<geo::Card> cards = geo::exercise_cards(e, seed, number);
    nlohmann::json one, shown = nlohmann::json::array(), key = nlohmann::json::array(), as_shown;
    std::vector<int> shown_order;
    for (const geo::Card& c : cards) {
      shown.push_back({{"label", c.label}, {"which", c.which}, {"picture", c.needs_picture}});
      shown_order.push_back(c.event);
    }
    for (int k = 0; k < static_cast<int>(cards.size()); ++k)
      for (int c = 0; c < static_cast<int>(cards.size()); ++c)
        if (cards[c].event == k) key.push_back(c);
    const geo::ExerciseMarks m = geo::judge_exercise(e, cards, shown_order);
    one["cards"] = shown;
    one["key"] = key;
    one["eitherWay"] = geo::key_either_way(e, cards);
    one["principles"] = e.principles;
    // A wrong order that can still make a block: the key with two neighbours swapped.
    nlohmann::json possible = nlohmann::json::array();
    for (std::size_t k = 0; k + 1 < key.size() && possible.empty(); ++k) {
      std::vector<int> events(e.history.size());
      for (std::size_t t = 0; t < events.size(); ++t) events[t] = static_cast<int>(t);
      std::swap(events[k], events[k + 1]);
      geo::History h;
      for (int t : events) h.push_back(e.history[t]);
      if (geo::order_accepted(e, events) || !geo::check_history(h).empty()) continue;
      for (int t : events) possible.push_back(key[t]);
    }
    one["wrongPossible"] = possible;
    one["shownOrder"] = {{"accepted", m.accepted}, {"evidence", m.evidence}, {"summary", m.summary}};
    out.push_back(one);
  }
  std::cout << out.dump() << "\n";
  return 0;
}
