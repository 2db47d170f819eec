// The native exercises for the WebAssembly and page comparison (tests/web/exercises_test.mjs):
// reads {"exercises": [[seed, number, difficulty]...]} on stdin and writes, per exercise,
// its cards as shown, the key (card places in time order), the pairs that go either way,
// its principles and the marks of the cards in their shown order, as JSON.
#include <iostream>
#include <nlohmann/json.hpp>

#include "history/exercise_check.h"

int main() {
  const nlohmann::json in = nlohmann::json::parse(std::cin);
  nlohmann::json out = nlohmann::json::array();
  for (const auto& item : in["exercises"]) {
    const std::uint64_t seed = item[0].get<std::uint64_t>();
    const int number = item[1].get<int>();
    const geo::Exercise e = geo::generate_exercise(seed, number, static_cast<geo::Difficulty>(item[2].get<int>()));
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
    one["shownOrder"] = {{"accepted", m.accepted}, {"evidence", m.evidence}, {"summary", m.summary}};
    out.push_back(one);
  }
  std::cout << out.dump() << "\n";
  return 0;
}
