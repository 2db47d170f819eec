// The browser edition's way into the model: the scene of a sequence as flat typed arrays,
// and the control rules with the state they keep, exported to JavaScript with embind.
//
// A scene goes over as a handful of arrays per list (corners, colours, materials), copied
// once each into JavaScript, never as one object per triangle. The page keeps no rules of
// its own: the history, the redo stack, the process flags and the list boxes' choices live
// here and change only through the desktop's own control rules.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <vector>

#include "app/control_rules.h"
#include "app/presets.h"
#include "app/process_history.h"
#include "render/stripe_images.h"
#include "scene/scene_builder.h"
#include "scene/scene_gl.h"
#include "softdraw/soft_renderer.h"

using emscripten::val;

namespace {

// Records the cones a build stands up. The recipes place each cone by translating to its
// base, turning the cone's axis from +z to +y and drawing it, then undoing both; the sink
// keeps the translation in effect and the cone's size at every cone.
class ConeRecorder : public SceneGl {
 public:
  std::vector<double> cones;  // x, y, z of the base centre, base radius, height per cone
  void polygon_mode_fill() override {}
  void color4f(float, float, float, float) override {}
  void translated(double x, double y, double z) override {
    at_[0] += x;
    at_[1] += y;
    at_[2] += z;
  }
  void rotated(double, double, double, double) override {}
  void solid_cone(double base, double height, int, int) override {
    cones.insert(cones.end(), {at_[0], at_[1], at_[2], base, height});
  }
  void reset() {
    cones.clear();
    at_[0] = at_[1] = at_[2] = 0.0;
  }

 private:
  double at_[3] = {0.0, 0.0, 0.0};
};

ConeRecorder cone_recorder;

bool process_used[4] = {false, false, false, false};
int test_choice = 0;
int demo_choice = 0;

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

// The scene of p1..p4, codes passed on as they are: block, shifted and overlay lists, the
// cones (five numbers each), the lattice bounds after the build and the stripe offset.
val scene_for(int p1, int p2, int p3, int p4) {
  cone_recorder.reset();
  build_scene(p1, p2, p3, p4);
  val out = val::object();
  out.set("block", list_arrays(block_list));
  out.set("shifted", list_arrays(shifted_list));
  out.set("overlay", list_arrays(overlay_list));
  out.set("cones", copied_array("Float64Array", cone_recorder.cones));
  const std::vector<double> bounds = {lattice.x_min, lattice.x_max, lattice.y_min,
                                      lattice.y_max, lattice.z_min, lattice.z_max};
  out.set("bounds", copied_array("Float64Array", bounds));
  out.set("stripeOffset", stripe_offset);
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

// The software renderer's state: the vertices of the scene built last, its picture and
// the stripe images it samples.
softdraw::Scene soft_scene;
softdraw::Canvas soft_canvas;
softdraw::StripeImages soft_stripes;

// Takes the scene the last sceneFor built as the one the software renderer draws.
void soft_take_scene() {
  soft_scene = softdraw::pack_scene(block_list, shifted_list, overlay_list, cone_recorder.cones, stripe_offset);
  if (soft_stripes.base.empty()) {
    soft_stripes.base.assign(base_stripe_image, base_stripe_image + STRIPE_TEXELS * 3);
    soft_stripes.sediment.assign(sediment_stripe_image, sediment_stripe_image + STRIPE_TEXELS * 3);
  }
}

// One software frame of width x height pixels from the frame's matrices and light (the
// WebGL renderer's uniforms) and the display options; returns the RGBA bytes, rows from
// the top, as a view into the module's memory, valid until the next call into the module.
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
  softdraw::draw_frame(soft_canvas, width, height, soft_scene, soft_stripes, frame);
  return val(emscripten::typed_memory_view(soft_canvas.rgba.size(), soft_canvas.rgba.data()));
}

}  // namespace

EMSCRIPTEN_BINDINGS(stratoscope) {
  emscripten::function("setUp", &set_up);
  emscripten::function("sceneFor", &scene_for);
  emscripten::function("rebuild", &rebuild);
  emscripten::function("choose", &choose);
  emscripten::function("control", &control);
  emscripten::function("controlState", &control_state);
  emscripten::function("stripeImages", &stripe_images);
  emscripten::function("historySequence", &history_sequence);
  emscripten::function("openTest", &open_test);
  emscripten::function("checkAnswer", &check_answer);
  emscripten::function("testAnswer", &test_answer);
  emscripten::function("softTakeScene", &soft_take_scene);
  emscripten::function("softDraw", &soft_draw);
}
