// The generated exercises for the page: the cards a student orders, the drawing of the
// block and the check of an answer. The page names an exercise by its series' seed, its
// number and its difficulty and never holds its history: what it draws comes from here,
// so neither the address nor the page's own data spell out the answer.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <vector>

#include "history/exercise_check.h"
#include "history/generator.h"
#include "history/history_images.h"

using emscripten::val;

namespace {

template <typename T>
val copied(const char* type, const std::vector<T>& values) {
  return val::global(type).new_(emscripten::typed_memory_view(values.size(), values.data()));
}

val image_value(const geo::Image& im) {
  val out = val::object();
  out.set("width", im.width);
  out.set("height", im.height);
  out.set("rgba", copied("Uint8Array", im.rgba));
  return out;
}

// Words for the page to put in its language: a literal as a string, else {id, values}.
val words_value(const geo::Words& w) {
  if (w.id.empty()) return val(w.literal);
  val values = val::object();
  for (const auto& [name, v] : w.values) values.set(name, words_value(v));
  val out = val::object();
  out.set("id", w.id);
  out.set("values", values);
  return out;
}

val words_array(const std::vector<geo::Words>& all) {
  val out = val::array();
  for (const geo::Words& w : all) out.call<void>("push", words_value(w));
  return out;
}

struct Named {
  std::uint64_t seed = 0;
  int number = -1, difficulty = -1;
  geo::Exercise exercise;
};

// The exercise last asked for (difficulty: a series code, see series_exercise), kept: a drawing, the cards and a check of one exercise
// come in a row, and generating takes a few milliseconds.
const Named& exercise(double seed, int number, int difficulty) {
  static Named last;
  const std::uint64_t s = static_cast<std::uint64_t>(seed);
  if (last.seed != s || last.number != number || last.difficulty != difficulty) {
    last.seed = s;
    last.number = number;
    last.difficulty = difficulty;
    last.exercise = geo::series_exercise(s, number, difficulty);
  }
  return last;
}

// The cards in the order shown: letter, kind label and word, which one (English words
// and their text id), and for a fault
// or dike that needs a picture its strike, dip and position.
val exercise_cards(double seed, int number, int difficulty) {
  const Named& n = exercise(seed, number, difficulty);
  val out = val::array();
  const std::vector<geo::Card> cards = geo::exercise_cards(n.exercise, n.seed, number);
  for (std::size_t c = 0; c < cards.size(); ++c) {
    const geo::Event& e = n.exercise.history[cards[c].event];
    val card = val::object();
    card.set("letter", std::string(1, static_cast<char>('A' + c)));
    card.set("label", cards[c].label);
    card.set("which", cards[c].which);
    card.set("whichId", cards[c].which_id);
    card.set("word", std::string(geo::kind_info(e.kind).word));
    card.set("picture", cards[c].needs_picture);
    card.set("kind", static_cast<int>(e.kind));
    if (cards[c].needs_picture) {
      card.set("strike", e.values[geo::param::STRIKE]);
      card.set("dip", e.values[geo::param::DIP]);
      card.set("position", e.values[geo::param::POSITION]);
    }
    out.call<void>("push", card);
  }
  return out;
}

// The block as the Histories panel draws one: faces (those in face_mask), the surface on
// an n x n grid, the standing cones and the water.
val drawing_of(const geo::Prepared& prepared, int size, int look, int face_mask, int n) {
  const geo::Look l = look == 1 ? geo::Look::stripes : geo::Look::solid;
  const int height = static_cast<int>(size * geo::BLOCK_TOP + 0.5);
  val out = val::object();
  val faces = val::array();
  for (int f = 0; f < 4; ++f) {
    if ((face_mask >> f) & 1) faces.call<void>("push", image_value(geo::face_image(prepared, f, size, height, l)));
    else faces.call<void>("push", val::null());
  }
  out.set("faces", faces);
  const geo::Surface surface = geo::top_surface(prepared, n, l);
  out.set("surfaceHeights", copied("Float64Array", surface.heights));
  out.set("surface", image_value(surface.texture));
  std::vector<double> cones;
  for (const geo::Cone& c : prepared.standing_cones()) cones.insert(cones.end(), {c.x, c.y, c.z, c.radius, c.height});
  out.set("cones", copied("Float64Array", cones));
  out.set("water", prepared.water_level());
  out.set("blockTop", geo::BLOCK_TOP);
  return out;
}

val exercise_drawing(double seed, int number, int difficulty, int size, int look, int face_mask, int n) {
  return drawing_of(geo::Prepared(exercise(seed, number, difficulty).exercise.history), size, look, face_mask, n);
}

// The block of the student's order (card places, oldest first): the same events with
// their parameters, in that order, drawn as exercise_drawing draws the exercise; or
// {problem} naming the event (English; problemId and problemValues for the page's
// words), where that order cannot make a block.
val answer_drawing(double seed, int number, int difficulty, const val& answer, int size, int look, int n) {
  const Named& named = exercise(seed, number, difficulty);
  const std::vector<geo::Card> cards = geo::exercise_cards(named.exercise, named.seed, number);
  geo::History h;
  for (int c : emscripten::vecFromJSArray<int>(answer)) {
    if (c < 0 || c >= static_cast<int>(cards.size())) return val::object();
    h.push_back(named.exercise.history[cards[c].event]);
  }
  val out = val::object();
  if (const geo::HistoryProblem problem = geo::history_problem(h); !problem.id.empty()) {
    val values = val::object();
    for (const auto& [name, v] : problem.values) values.set(name, v);
    out.set("problem", geo::problem_english(problem));
    out.set("problemId", problem.id);
    out.set("problemValues", values);
    return out;
  }
  return drawing_of(geo::Prepared(h), size, look, 15, n);
}

// The marks of an answer (the cards' places in the shown order, oldest first): the verdict, each place, the evidence
// for each pair turned round; and, once it is right, the principles the exercise needs
// and the pairs that go either way; English, and as ids and values (...Words, ...Ids).
val exercise_check(double seed, int number, int difficulty, const val& answer) {
  const Named& n = exercise(seed, number, difficulty);
  const std::vector<geo::Card> cards = geo::exercise_cards(n.exercise, n.seed, number);
  std::vector<int> order;
  for (int c : emscripten::vecFromJSArray<int>(answer)) order.push_back(c >= 0 && c < int(cards.size()) ? cards[c].event : -1);
  const geo::ExerciseMarks m = geo::judge_exercise(n.exercise, cards, order);
  val out = val::object();
  out.set("complete", m.complete);
  out.set("accepted", m.accepted);
  out.set("exact", m.exact);
  val places = val::array();
  for (bool right : m.place_right) places.call<void>("push", right);
  out.set("placeRight", places);
  val evidence = val::array();
  for (const std::string& s : m.evidence) evidence.call<void>("push", s);
  out.set("evidence", evidence);
  out.set("summary", m.summary);
  out.set("evidenceWords", words_array(m.evidence_words));
  out.set("summaryWords", words_value(m.summary_words));
  val principles = val::array();
  val principle_ids = val::array();
  if (m.accepted) {
    for (const std::string& p : n.exercise.principles) {
      principles.call<void>("push", p);
      principle_ids.call<void>("push", geo::principle_id(p));
    }
    out.set("eitherWay", geo::key_either_way(n.exercise, cards));
    out.set("eitherWayWords", words_array(geo::key_either_way_words(n.exercise, cards)));
  }
  out.set("principles", principles);
  out.set("principleIds", principle_ids);
  return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(stratoscope_exercises) {
  emscripten::function("exerciseCards", &exercise_cards);
  emscripten::function("exerciseDrawing", &exercise_drawing);
  emscripten::function("exerciseCheck", &exercise_check);
  emscripten::function("answerDrawing", &answer_drawing);
}
