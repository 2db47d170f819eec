// The browser edition's way into the model: the scene of a sequence as flat typed arrays,
// and the control rules with the state they keep, exported to JavaScript with embind.
//
// A scene goes over as typed arrays copied once each into JavaScript, never as one object
// per triangle: for drawing, one GPU-ready vertex array per draw pass (draw/); for the
// tests and the bench, the lists themselves (corners, colours, materials). The page keeps
// no rules of its own: the history, the redo stack, the process flags and the list boxes'
// choices live here and change only through the desktop's own control rules.
//
// The page's vocabulary comes from here too (vocabulary()): the controls by name, the
// process names, the display modes and the rock colours, so that the page writes none of
// them a second time.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <vector>

#include "app/answer_check.h"
#include "app/control_rules.h"
#include "app/presets.h"
#include "app/process_history.h"
#include "draw/vertex_arrays.h"
#include "history/generator.h"
#include "history/history.h"
#include "history/history_images.h"
#include "render/stripe_images.h"
#include "scene/scene_builder.h"
#include "scene/recipes.h"
#include "scene/scene_gl.h"
#include "softdraw/soft_renderer.h"

using emscripten::val;

namespace {

ConeRecorder cone_recorder;
DrawArrays draw_arrays;  // the last drawPassesFor's, kept for their capacity

bool process_used[4] = {false, false, false, false};
int test_choice = 0;
int demo_choice = 0;

// The exercise Randomize opened: the time it was seeded with, and the order it drew. It
// stays open, like a Test, until Start Over, a Test or a Demo pick, or another Randomize.
bool exercise_open = false;
std::uint32_t exercise_seed = 0;
Order exercise_order{};

template <typename T>
val copied_array(const char* type, const std::vector<T>& values) {
  return val::global(type).new_(emscripten::typed_memory_view(values.size(), values.data()));
}

// One list as three arrays in list order: nine corner coordinates, four colour channels
// and one material per triangle.
val list_arrays(const TriangleList& list) {
  std::vector<double> corners, colours;
  std::vector<std::int32_t> materials;
  for (const Triangle* t = list.head(); t != nullptr; t = t->next) {
    corners.insert(corners.end(), {t->p0.x, t->p0.y, t->p0.z, t->p1.x, t->p1.y, t->p1.z, t->p2.x,
                                   t->p2.y, t->p2.z});
    colours.insert(colours.end(), {t->r, t->g, t->b, t->a});
    materials.push_back(t->material);
  }
  val out = val::object();
  out.set("corners", copied_array("Float64Array", corners));
  out.set("colours", copied_array("Float64Array", colours));
  out.set("materials", copied_array("Int32Array", materials));
  return out;
}

// The cones as five numbers each: x, y, z of the base centre, base radius, height.
val cone_numbers() {
  std::vector<double> numbers;
  for (const Cone& c : cone_recorder.cones) numbers.insert(numbers.end(), {c.x, c.y, c.z, c.base, c.height});
  return copied_array("Float64Array", numbers);
}

// The scene of p1..p4, codes passed on as they are: block, shifted and overlay lists, the
// cones (five numbers each), the lattice bounds after the build and the stripe offset.
val scene_for(int p1, int p2, int p3, int p4) {
  cone_recorder.reset();
  build_scene(p1, p2, p3, p4);
  val out = val::object();
  out.set("block", list_arrays(block_list));
  out.set("shifted", list_arrays(shifted_list));
  out.set("overlay", list_arrays(overlay_list));
  out.set("cones", cone_numbers());
  const std::vector<double> bounds = {lattice.x_min, lattice.x_max, lattice.y_min,
                                      lattice.y_max, lattice.z_min, lattice.z_max};
  out.set("bounds", copied_array("Float64Array", bounds));
  out.set("stripeOffset", stripe_offset);
  return out;
}

// What the page draws of p1..p4: one Float32Array per draw pass (draw/vertex_arrays.h:
// "cube", "cones", "rock", "overlay", each copied once out of the module's memory) and the
// cones as five numbers each.
val draw_passes_for(int p1, int p2, int p3, int p4) {
  cone_recorder.reset();
  build_scene(p1, p2, p3, p4);
  make_draw_arrays(block_list, shifted_list, overlay_list, stripe_offset, cone_recorder, draw_arrays);
  static const char* const names[PASS_COUNT] = {"cube", "cones", "rock", "overlay"};
  val passes = val::object();
  for (int p = 0; p < PASS_COUNT; ++p) passes.set(names[p], copied_array("Float32Array", draw_arrays.pass[p]));
  val out = val::object();
  out.set("passes", passes);
  out.set("cones", cone_numbers());
  return out;
}

// A rebuild alone, with nothing handed over: what the bench compares with the native one.
void rebuild(int p1, int p2, int p3, int p4) {
  cone_recorder.reset();
  build_scene(p1, p2, p3, p4);
}

void set_up() {
  set_up_scene_model();
  make_stripe_images();
  fill_test_table();
  set_scene_gl(&cone_recorder);
}

// The list boxes write their live variable before the control acts, as GLUI does.
void choose(int test, int demo) {
  test_choice = test;
  demo_choice = demo;
}

// One acting control: what the rules ask of the page. The last recorded sequence is the
// scene to show (absent when nothing was recorded).
val control(int id, double seconds) {
  ControlState state{process_used, test_choice, demo_choice};
  const ControlOutcome out = apply_control(id, state, static_cast<std::uint32_t>(seconds));
  if (id == CONTROL_RANDOMIZE) {
    exercise_open = true;
    exercise_seed = static_cast<std::uint32_t>(seconds);
    ProcessCode drawn[4];
    history.oldest_first(drawn);
    for (int k = 0; k < 4; ++k) exercise_order[k] = drawn[k];
  } else if (id == CONTROL_START_OVER || id == CONTROL_TEST || id == CONTROL_DEMO) {
    exercise_open = false;
  }
  val result = val::object();
  if (out.recording_count > 0) {
    const ProcessCode* s = out.recordings[out.recording_count - 1];
    val scene = val::array();
    for (int k = 0; k < 4; ++k) scene.call<void>("push", s[k]);
    result.set("scene", scene);
  }
  result.set("labelsShown", out.labels_shown);
  result.set("startOver", out.start_over);
  result.set("resetView", out.reset_view);
  return result;
}

// What the panels show: the process flags, the list boxes' choices and the stack sizes
// that enable undo and redo.
val control_state() {
  val out = val::object();
  val used = val::array();
  for (bool flag : process_used) used.call<void>("push", flag);
  out.set("processUsed", used);
  out.set("testChoice", test_choice);
  out.set("demoChoice", demo_choice);
  out.set("historySize", history.size());
  out.set("redoSize", redo_stack.size());
  return out;
}

val codes_array(const ProcessCode* codes, int count) {
  val out = val::array();
  for (int k = 0; k < count; ++k) out.call<void>("push", codes[k]);
  return out;
}

// The history oldest first, as many codes as it holds: what the time steps name.
val history_sequence() {
  ProcessCode sequence[4];
  history.oldest_first(sequence);
  return codes_array(sequence, history.size() < 4 ? history.size() : 4);
}

// The test that is open, 1 to 24, or 0 when none is: a test pick leaves its number in the
// list box's choice until another control resets it.
int open_test() { return test_row(test_choice); }

// A student's order of the open test's processes, oldest first, place by place: true
// where it is the test's. Empty when no test is open.
val check_answer(int p1, int p2, int p3, int p4) {
  val marks = val::array();
  const int row = open_test();
  if (row == 0) return marks;
  const int answer[4] = {p1, p2, p3, p4};
  for (int k = 0; k < 4; ++k) marks.call<void>("push", answer[k] == test_table[row][k]);
  return marks;
}

// The open test's processes, oldest first; empty when no test is open. The page asks only
// when the student asks to see the answer.
val test_answer() {
  const int row = open_test();
  return codes_array(test_table[row], row == 0 ? 0 : 4);
}

// The order a student is asked for: the open Test's or the open exercise's (a Test pick
// ends any exercise, so at most one is open). False when neither is.
bool asked_order(Order& out) {
  const int row = open_test();
  if (row != 0) {
    for (int k = 0; k < 4; ++k) out[k] = test_table[row][k];
    return true;
  }
  out = exercise_order;
  return exercise_open;
}

// The seed of the open exercise, which a link carries to open the same block again; -1
// when none is open.
double exercise_seed_open() { return exercise_open ? static_cast<double>(exercise_seed) : -1.0; }

// The row of test_table whose order is asked for (a demo of it steps through the answer);
// 0 when nothing is asked.
int asked_row() {
  Order order;
  if (!asked_order(order)) return 0;
  for (int row = 1; row < TEST_ROWS; ++row) {
    bool same = true;
    for (int k = 0; k < 4; ++k) same = same && test_table[row][k] == order[k];
    if (same) return row;
  }
  return 0;
}

val rule_object(const EvidenceRule& r) {
  val out = val::object();
  out.set("earlier", r.earlier);
  out.set("later", r.later);
  out.set("key", evidence_key(r));
  out.set("sentence", evidence_sentence(r));
  out.set("principle", std::string(r.principle));
  out.set("bestMode", r.best_mode);
  out.set("look", std::string(r.look));
  return out;
}

const char* verdict_word(Verdict v) {
  switch (v) {
    case Verdict::RIGHT: return "right";
    case Verdict::SAME_BLOCK: return "same-block";
    case Verdict::SOME_MODES_TELL: return "some-modes";
    case Verdict::WRONG: return "wrong";
    case Verdict::INCOMPLETE: break;
  }
  return "incomplete";
}

// A student's order judged against the asked one: the verdict, a mark per place, the
// display modes that tell the two blocks apart, the summary and the evidence for every
// pair put the wrong way round. null when nothing is asked.
val judge(int p1, int p2, int p3, int p4) {
  Order truth;
  if (!asked_order(truth)) return val::null();
  const Judgement j = judge_answer(truth, Order{p1, p2, p3, p4});
  val out = val::object();
  out.set("verdict", std::string(verdict_word(j.verdict)));
  val marks = val::array(), apart = val::array(), evidence = val::array();
  for (bool right : j.place_right) marks.call<void>("push", right);
  for (bool t : j.told_apart) apart.call<void>("push", t);
  for (const EvidenceRule* r : j.misplaced) evidence.call<void>("push", rule_object(*r));
  out.set("marks", marks);
  out.set("toldApart", apart);
  out.set("evidence", evidence);
  // The texts as names in the tables the page translates from (data/texts), and the
  // English ones beside them.
  out.set("lastProcess", j.last_process_key);
  out.set("lastProcessSentence", j.last_process);
  if (j.look_at != nullptr) out.set("look", evidence_key(*j.look_at));
  out.set("lookThrough", j.look_through);
  out.set("summary", j.summary);
  return out;
}

// The asked order, oldest first; empty when nothing is asked. The page asks only when the
// student asks to see the answer.
val asked_answer() {
  Order order;
  if (!asked_order(order)) return val::array();
  return codes_array(order.data(), 4);
}

// Every evidence rule, each ordered pair's together, the usual one first.
val evidence_rules() {
  val out = val::array();
  for (const EvidenceRule* r : all_evidence_rules()) out.call<void>("push", rule_object(*r));
  return out;
}

// The rule the block of this order shows for "earlier came before later"; null when the
// order does not put them so.
val evidence_rule_for(int p1, int p2, int p3, int p4, int earlier, int later) {
  const EvidenceRule* r = evidence_rule_in(Order{p1, p2, p3, p4}, earlier, later);
  return r == nullptr ? val::null() : rule_object(*r);
}

// The pixel rule on two RGBA drawings of one size: where they differ (1 per pixel), and
// whether they do at all.
val difference_mask_of(val a, val b, int width, int height) {
  const std::vector<unsigned char> x = emscripten::convertJSArrayToNumberVector<unsigned char>(a);
  const std::vector<unsigned char> y = emscripten::convertJSArrayToNumberVector<unsigned char>(b);
  const size_t need = static_cast<size_t>(width) * height * 4;
  if (width <= 0 || height <= 0 || x.size() < need || y.size() < need) return val::null();
  return copied_array("Uint8Array", difference_mask(x.data(), y.data(), width, height));
}

bool drawings_differ_of(val a, val b, int width, int height) {
  const std::vector<unsigned char> x = emscripten::convertJSArrayToNumberVector<unsigned char>(a);
  const std::vector<unsigned char> y = emscripten::convertJSArrayToNumberVector<unsigned char>(b);
  const size_t need = static_cast<size_t>(width) * height * 4;
  if (width <= 0 || height <= 0 || x.size() < need || y.size() < need) return true;
  return drawings_differ(x.data(), y.data(), width, height);
}

// The two stripe images, 32 RGB texels each: base rock, then sediment.
val stripe_images() {
  val out = val::object();
  const std::vector<unsigned char> base(base_stripe_image, base_stripe_image + STRIPE_TEXELS * 3);
  const std::vector<unsigned char> sediment(sediment_stripe_image,
                                            sediment_stripe_image + STRIPE_TEXELS * 3);
  out.set("base", copied_array("Uint8Array", base));
  out.set("sediment", copied_array("Uint8Array", sediment));
  return out;
}

// The software renderer's picture and the stripe images it samples.
softdraw::Canvas soft_canvas;
softdraw::StripeImages soft_stripes;

// One software frame of the scene of the last drawPassesFor (its draw arrays, kept here),
// width x height pixels, from the frame's matrices and light (the WebGL renderer's
// uniforms) and the display options. Returns the RGBA bytes, rows from the top, as a view
// into the module's memory, valid until the next call into the module.
val soft_draw(int width, int height, val transform, val model_view, val light, bool draw_cube, int mode) {
  softdraw::FrameState frame;
  const std::vector<float> t = emscripten::vecFromJSArray<float>(transform);
  const std::vector<float> m = emscripten::vecFromJSArray<float>(model_view);
  const std::vector<float> l = emscripten::vecFromJSArray<float>(light);
  for (int k = 0; k < 16; ++k) {
    frame.transform[k] = t.at(k);
    frame.model_view[k] = m.at(k);
  }
  for (int k = 0; k < 3; ++k) frame.light[k] = l.at(k);
  frame.draw_cube = draw_cube;
  frame.mode = static_cast<softdraw::Mode>(mode);
  if (soft_stripes.base.empty()) {
    soft_stripes.base.assign(base_stripe_image, base_stripe_image + STRIPE_TEXELS * 3);
    soft_stripes.sediment.assign(sediment_stripe_image, sediment_stripe_image + STRIPE_TEXELS * 3);
  }
  softdraw::draw_frame(soft_canvas, width, height, draw_arrays, soft_stripes, frame);
  return val(emscripten::typed_memory_view(soft_canvas.rgba.size(), soft_canvas.rgba.data()));
}

// The acting controls by the names the page gives them; a process button is named by its
// process (PROCESS_NAMES' lower-case name). Quit has no button in the page.
struct NamedControl {
  const char* name;
  int id;
};
constexpr NamedControl NAMED_CONTROLS[] = {
    {"displayMode", CONTROL_DISPLAY_MODE}, {"test", CONTROL_TEST},
    {"demo", CONTROL_DEMO},                {"sedimentation", CONTROL_SEDIMENTATION},
    {"erosion", CONTROL_EROSION},          {"faulting", CONTROL_FAULTING},
    {"volcano", CONTROL_VOLCANO},          {"redo", CONTROL_REDO},
    {"undo", CONTROL_UNDO},                {"quit", CONTROL_QUIT},
    {"startOver", CONTROL_START_OVER},     {"randomize", CONTROL_RANDOMIZE},
    {"resetView", CONTROL_RESET_VIEW}};
// The process buttons' rule: process code = id - CONTROL_DEMO.
static_assert(CONTROL_SEDIMENTATION - CONTROL_DEMO == PROCESS_SEDIMENTATION &&
              CONTROL_EROSION - CONTROL_DEMO == PROCESS_EROSION &&
              CONTROL_FAULTING - CONTROL_DEMO == PROCESS_FAULTING &&
              CONTROL_VOLCANO - CONTROL_DEMO == PROCESS_VOLCANO);

// The display modes in the radio group's order, which is their value: the desktop's
// labels.
constexpr const char* DISPLAY_MODE_LABELS[] = {"Solid", "Stripes", "Transparent"};

val rgba(const SceneColor& c) {
  const std::vector<double> v = {c.r, c.g, c.b, c.a};
  return copied_array("Float64Array", v);
}

// The two colours of a stripe image, the even texels' then the odd texels', as 0..1.
val stripe_colours(const unsigned char* image) {
  val out = val::array();
  for (int k = 0; k < 2; ++k) {
    const std::vector<double> v = {image[3 * k] / 255.0, image[3 * k + 1] / 255.0,
                                   image[3 * k + 2] / 255.0, 1.0};
    out.call<void>("push", copied_array("Float64Array", v));
  }
  return out;
}

// Everything the page names: the controls' ids by name, the processes (code, the word
// people read, the control's name) in code order, the display modes (value, label) and
// the colours of the legend (r, g, b, a in 0..1; stripes as their two colours).
val vocabulary() {
  val out = val::object();
  val controls = val::object();
  for (const NamedControl& c : NAMED_CONTROLS) controls.set(c.name, c.id);
  out.set("controls", controls);
  val processes = val::array();
  for (const ProcessName& p : PROCESS_NAMES) {
    val entry = val::object();
    entry.set("code", p.code);
    entry.set("word", std::string(p.word));
    entry.set("control", std::string(p.name));
    processes.call<void>("push", entry);
  }
  out.set("processes", processes);
  val modes = val::array();
  for (int k = 0; k < 3; ++k) {
    val entry = val::object();
    entry.set("value", k);
    entry.set("label", std::string(DISPLAY_MODE_LABELS[k]));
    modes.call<void>("push", entry);
  }
  out.set("displayModes", modes);
  val colours = val::object();
  colours.set("baseRock", rgba(BASE_ROCK));
  colours.set("sediment", rgba(SEDIMENT));
  colours.set("water", rgba(WATER));
  colours.set("volcanicRock", rgba(VOLCANIC_ROCK));
  colours.set("baseStripes", stripe_colours(base_stripe_image));
  colours.set("sedimentStripes", stripe_colours(sediment_stripe_image));
  out.set("colours", colours);
  return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(stratoscope) {
  emscripten::function("setUp", &set_up);
  emscripten::function("sceneFor", &scene_for);
  emscripten::function("drawPassesFor", &draw_passes_for);
  emscripten::function("rebuild", &rebuild);
  emscripten::function("choose", &choose);
  emscripten::function("control", &control);
  emscripten::function("controlState", &control_state);
  emscripten::function("stripeImages", &stripe_images);
  emscripten::function("historySequence", &history_sequence);
  emscripten::function("openTest", &open_test);
  emscripten::function("checkAnswer", &check_answer);
  emscripten::function("testAnswer", &test_answer);
  emscripten::function("exerciseSeed", &exercise_seed_open);
  emscripten::function("askedRow", &asked_row);
  emscripten::function("askedAnswer", &asked_answer);
  emscripten::function("judge", &judge);
  emscripten::function("evidenceRules", &evidence_rules);
  emscripten::function("evidenceRuleFor", &evidence_rule_for);
  emscripten::function("differenceMask", &difference_mask_of);
  emscripten::function("drawingsDiffer", &drawings_differ_of);
  emscripten::function("vocabulary", &vocabulary);
  emscripten::function("softDraw", &soft_draw);
}

// ---- Histories ------------------------------------------------------------------------------
// The history model for the Histories panel: its kinds and parameters (the panel builds
// its sliders from them, so the page keeps no list of its own), the check, the rock at
// points and the drawing's images. A history goes over as its link text, the one format
// the page, the links and the tools share.
namespace {

val kind_infos() {
  val out = val::array();
  for (int k = 1; k <= geo::KIND_COUNT; ++k) {
    const geo::KindInfo& info = geo::kind_info(static_cast<geo::EventKind>(k));
    val kind = val::object();
    kind.set("code", k);
    kind.set("label", std::string(info.label));
    kind.set("word", std::string(info.word));
    val params = val::array();
    for (int p = 0; p < info.count; ++p) {
      const geo::ParameterInfo& range = info.parameters[p];
      val param = val::object();
      param.set("label", std::string(range.label));
      param.set("min", range.min);
      param.set("max", range.max);
      param.set("initial", range.initial);
      param.set("step", range.step);
      params.call<void>("push", param);
    }
    kind.set("parameters", params);
    out.call<void>("push", kind);
  }
  out.set("maxEvents", geo::MAX_EVENTS);
  // The Solid colours of the first four sediments (later ones repeat them), 0..1 each.
  val sediments = val::array();
  for (int k = 0; k < 4; ++k) {
    double rgb[3];
    geo::sediment_colour(k, rgb);
    val c = val::array();
    for (double v : rgb) c.call<void>("push", v);
    sediments.call<void>("push", c);
  }
  out.set("sedimentColours", sediments);
  out.set("blockTop", geo::BLOCK_TOP);
  return out;
}

// "" when the link is a possible history, else why not (the event named), in English.
std::string history_check(const std::string& link) {
  geo::History h;
  if (!geo::history_from_link(link, h)) return "Not a history link";
  return geo::check_history(h);
}

// Why the link is not a possible history, for the page to word in its language: {} when
// it is one, else {id, values: {name: text}, english} ("notLink" where it does not read).
val history_problem(const std::string& link) {
  geo::History h;
  val out = val::object();
  geo::HistoryProblem p;
  if (!geo::history_from_link(link, h)) p.id = "notLink";
  else p = geo::history_problem(h);
  if (p.id.empty()) return out;
  val values = val::object();
  for (const auto& [name, v] : p.values) values.set(name, v);
  out.set("id", p.id);
  out.set("values", values);
  out.set("english", p.id == "notLink" ? std::string("Not a history link") : geo::problem_english(p));
  return out;
}

// The rock at each point (x, y, z triples): kind, event and unit as Int32 triples and the
// height laid at as one double each. Empty when the link does not read.
val history_rocks(const std::string& link, const val& points) {
  geo::History h;
  val out = val::object();
  if (!geo::history_from_link(link, h)) return out;
  const std::vector<double> p = emscripten::convertJSArrayToNumberVector<double>(points);
  const geo::Prepared prepared(h);
  std::vector<std::int32_t> codes;
  std::vector<double> heights;
  for (std::size_t k = 0; k + 2 < p.size(); k += 3) {
    const geo::Rock r = prepared.rock_at(p[k], p[k + 1], p[k + 2]);
    codes.insert(codes.end(), {static_cast<std::int32_t>(r.kind), r.event, r.unit});
    heights.push_back(r.height);
  }
  out.set("codes", copied_array("Int32Array", codes));
  out.set("heights", copied_array("Float64Array", heights));
  return out;
}

val image_value(const geo::Image& im) {
  val out = val::object();
  out.set("width", im.width);
  out.set("height", im.height);
  out.set("rgba", copied_array("Uint8Array", im.rgba));
  return out;
}

// What the page draws of a history: the sides in face_mask (bit f for side f, size x size
// texels; null where the bit is clear), the slice (axis 0 across x, 1 across z; axis < 0
// for none) at `at`, the top surface on an n x n grid (none for n < 2), the cones that
// stand and the water level (negative: none). Empty when the link does not read. The page
// asks for the sides it sees only, and for the others when the view turns to them.
val history_drawing(const std::string& link, int size, int look, int face_mask, int slice_axis, double at, int n) {
  geo::History h;
  val out = val::object();
  if (!geo::history_from_link(link, h)) return out;
  const geo::Prepared prepared(h);
  const geo::Look l = look == 1 ? geo::Look::stripes : geo::Look::solid;
  const int height = size;  // square images: the block's height is 1.2, so texels are taller
  val faces = val::array();
  for (int f = 0; f < 4; ++f) {
    faces.call<void>("push", (face_mask >> f) & 1 ? image_value(geo::face_image(prepared, f, size, height, l)) : val::null());
  }
  out.set("faces", faces);
  if (slice_axis >= 0) out.set("slice", image_value(geo::slice_image(prepared, slice_axis, at, size, height, l)));
  if (n >= 2) {
    const geo::Surface surface = geo::top_surface(prepared, n, l);
    out.set("surfaceHeights", copied_array("Float64Array", surface.heights));
    out.set("surface", image_value(surface.texture));
  }
  std::vector<double> cones;
  for (const geo::Cone& c : prepared.standing_cones()) cones.insert(cones.end(), {c.x, c.y, c.z, c.radius, c.height});
  out.set("cones", copied_array("Float64Array", cones));
  out.set("water", prepared.water_level());
  return out;
}

// Exercise `number` of the series `seed` (a whole number below 2^53) at difficulty 0
// (easy), 1 (medium) or 2 (hard): its history's link, the pairs of events whose order
// does not show (flat, two indices each) and the principles it needs.
val history_exercise(double seed, int number, int difficulty) {
  const geo::Exercise e = geo::generate_exercise(static_cast<std::uint64_t>(seed), number,
                                                 static_cast<geo::Difficulty>(difficulty < 0 ? 0 : difficulty > 2 ? 2 : difficulty));
  val out = val::object();
  out.set("link", geo::history_to_link(e.history));
  std::vector<std::int32_t> either;
  for (const auto& [i, j] : e.either_order) either.insert(either.end(), {i, j});
  out.set("eitherOrder", copied_array("Int32Array", either));
  val principles = val::array();
  for (const std::string& p : e.principles) principles.call<void>("push", p);
  out.set("principles", principles);
  return out;
}

}  // namespace

EMSCRIPTEN_BINDINGS(stratoscope_histories) {
  emscripten::function("historyExercise", &history_exercise);
  emscripten::function("historyKinds", &kind_infos);
  emscripten::function("historyCheck", &history_check);
  emscripten::function("historyProblem", &history_problem);
  emscripten::function("historyRocks", &history_rocks);
  emscripten::function("historyDrawing", &history_drawing);
}
