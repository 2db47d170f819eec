// stratoscope-snapshot: one scene of Stratoscope as a picture, as JSON and/or as a 3-D
// model.
//
// It opens the program's own window, without the control panels, and runs the program's
// own start-up, records the scene as a control action would, turns and zooms the view with
// the program's arrow-key handling, draws one frame with the program's frame code and
// reads it back. It needs an X display, as the program does.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/process_history.h"
#include "app/startup.h"
#include "render/feedback_probe.h"
#include "render/renderer.h"
#include "tools/output_file.h"
#include "tools/picture.h"
#include "tools/scene_glb.h"
#include "tools/scene_json.h"
#include "tools/scene_view.h"

namespace {

// Printed as it stands by --help. The ranges are typed out here, so a change to SIZE_MAX_PIXELS or
// NUMBER_LIMIT has to be made in this text as well.
const char USAGE[] = R"(Usage: stratoscope-snapshot [options]

Renders one scene of Stratoscope through the program's own start-up and frame code and
writes it as a PNG picture, as JSON and/or as a binary glTF model. Needs an X display
(DISPLAY).

  -s, --sequence LIST  the processes in time order, comma separated, at most four:
                       sedimentation, erosion, faulting, volcano, their initials
                       s, e, f, v, or process codes (whole numbers from -1000000 to
                       1000000). Codes are passed on as they are, so a malformed
                       sequence shows the scene it falls back to.
                       Default: none, the base block alone.
  -m, --mode MODE      solid, stripes or transparent (or 0, 1, 2). Default: solid.
  -t, --turn N         turn the view by N steps of 4.5 degrees about the block's
                       vertical axis, as N presses of the right arrow key; negative N
                       turns the other way (left arrow). N from -1000000 to 1000000.
                       Default: 0.
  -z, --zoom N         N zoom steps in, as the down arrow key; negative N zooms out
                       (up arrow). Steps beyond the zoom limits are refused, as in the
                       program. N from -1000000 to 1000000. Default: 0.
      --no-cube        leave out the wire frame of the cube.
      --size WxH       window size in pixels, each side from 1 to 8192. Default:
                       1024x680, the program's.
      --trim           crop the picture to what was drawn, with a 4-pixel white margin.
  -o, --png FILE       write the picture to FILE.
  -j, --json FILE      write the scene as JSON to FILE.
                       It holds block_list, shifted_list and overlay_list in list order
                       (each triangle's nine corner coordinates with 17 significant
                       digits, its r, g, b, a and material), the lattice bounds after
                       the build and the cones the scene's display list draws (base
                       centre, base radius, height), found by replaying it in GL
                       feedback mode.
  -g, --glb FILE       write the scene as a binary glTF 2.0 model to FILE: one mesh per
                       material (base rock, sediment, volcanic rock, volcanic cones,
                       water), in metres with the block one metre wide, the water
                       translucent, the stripes as a texture in the Stripes mode.
  -h, --help           show this text.

At least one of --png, --json and --glb is needed, each naming a file of its own; "-"
writes that one to standard output. A file is written whole or not at all: a file that
cannot be written is left as it was.

Exit status: 0 done, 1 a file could not be written, 2 bad usage, 3 no X display
(DISPLAY is unset or the display cannot be opened).
)";

// Each side of --size, and every whole number the options take, lies in these ranges.
constexpr int SIZE_MAX_PIXELS = 8192;
constexpr long NUMBER_LIMIT = 1000000;

// The defaults are what a run gets for options not given. A 0 in sequence stands for no process,
// and an empty file name means that output is not wanted.
struct Options {
  int sequence[4] = {0, 0, 0, 0};
  int mode = DISPLAY_SOLID;
  int turn = 0;
  int zoom = 0;
  bool cube = true;
  int width = INITIAL_WINDOW_WIDTH, height = INITIAL_WINDOW_HEIGHT;
  bool trim = false;
  std::string png, json, glb;
};

// Never returns, so callers can go on as if the text were good, and parse_mode can end without a
// return value.
[[noreturn]] void usage_error(const std::string& message) {
  std::fprintf(stderr, "stratoscope-snapshot: %s\nTry 'stratoscope-snapshot --help'.\n", message.c_str());
  std::exit(2);
}

// The two failures are kept apart so that the message can say either that the text is no number or
// which range it missed.
enum class Number { WHOLE, NOT_A_NUMBER, OUT_OF_RANGE };

// A whole number from lo to hi, written in decimal.
Number parse_int(const std::string& text, long lo, long hi, int& out) {
  // strtol would turn an empty text into 0 with nothing left over, which would pass as a number.
  if (text.empty()) return Number::NOT_A_NUMBER;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old value would look
  // like a failure.
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  // Anything left over makes it no number, and this is tested before the range: "12x" is refused
  // here, while a number too long for a long gets past and is caught by errno. out is written only
  // on success.
  if (*end != '\0') return Number::NOT_A_NUMBER;
  if (errno != 0 || v < lo || v > hi) return Number::OUT_OF_RANGE;
  out = static_cast<int>(v);
  return Number::WHOLE;
}

// The value of a whole-number option, or a usage error that says the range.
int int_option(const std::string& option, const std::string& text) {
  int value = 0;
  const Number got = parse_int(text, -NUMBER_LIMIT, NUMBER_LIMIT, value);
  const std::string range = "from " + std::to_string(-NUMBER_LIMIT) + " to " + std::to_string(NUMBER_LIMIT);
  if (got == Number::NOT_A_NUMBER) usage_error(option + " needs a whole number " + range + ", not '" + text + "'");
  if (got == Number::OUT_OF_RANGE) usage_error(option + " " + text + " is out of range: " + range);
  return value;
}

// Names are tried first and only then a plain number, so codes that belong to no process get
// through as long as they are within the limit.
int process_code(const std::string& name) {
  if (const ProcessCode named = process_named(name); named != PROCESS_NONE) return named;
  int code = 0;
  const Number got = parse_int(name, -NUMBER_LIMIT, NUMBER_LIMIT, code);
  if (got == Number::NOT_A_NUMBER) usage_error("not a process: '" + name + "'");
  if (got == Number::OUT_OF_RANGE)
    usage_error("process code " + name + " is out of range: from " + std::to_string(-NUMBER_LIMIT) + " to " +
                std::to_string(NUMBER_LIMIT));
  return code;
}

void parse_sequence(const std::string& list, int (&sequence)[4]) {
  int count = 0;
  size_t start = 0;
  // With "s,e" the first pass takes "s" and moves start to 2, the second finds no comma, takes "e"
  // and stops. Since start may equal the size, a comma at the end yields an empty item instead of
  // being overlooked. An empty list adds nothing.
  while (start <= list.size() && !list.empty()) {
    const size_t comma = list.find(',', start);
    const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Checked before the store, as a fifth item would be written past the end of the array.
    if (count == 4) usage_error("a sequence has at most four processes");
    sequence[count++] = process_code(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

int parse_mode(const std::string& mode) {
  if (mode == "solid" || mode == "0") return DISPLAY_SOLID;
  if (mode == "stripes" || mode == "1") return DISPLAY_STRIPES;
  if (mode == "transparent" || mode == "2") return DISPLAY_TRANSPARENT;
  usage_error("not a display mode: '" + mode + "'");
}

// One file cannot hold two outputs: the second would silently replace the first.
void refuse_shared_outputs(const Options& o) {
  // Compares the three pairs once each. Outputs that were not asked for are empty and are passed
  // over, or two of them would count as the same file.
  const std::pair<const char*, const std::string*> outputs[] = {{"--png", &o.png}, {"--json", &o.json}, {"--glb", &o.glb}};
  for (size_t a = 0; a < 3; ++a)
    for (size_t b = a + 1; b < 3; ++b)
      if (!outputs[a].second->empty() && !outputs[b].second->empty() &&
          same_output(*outputs[a].second, *outputs[b].second))
        usage_error(std::string(outputs[a].first) + " and " + outputs[b].first + " name the same file '" +
                    *outputs[b].second + "'");
}

Options parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves i on to the value, so the loop does not read it as an option. The value is taken
    // whatever it starts with, which is what lets "--turn -3" and "--png -" work.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage_error("option " + arg + " needs a value");
      return argv[++i];
    };
    if (arg == "-h" || arg == "--help") {
      // Leaves at once, so options after --help are not looked at, while a mistake before it has
      // already ended the run.
      std::fputs(USAGE, stdout);
      std::exit(0);
    } else if (arg == "-s" || arg == "--sequence") {
      parse_sequence(value(), o.sequence);
    } else if (arg == "-m" || arg == "--mode") {
      o.mode = parse_mode(value());
    } else if (arg == "-t" || arg == "--turn") {
      o.turn = int_option("--turn", value());
    } else if (arg == "-z" || arg == "--zoom") {
      o.zoom = int_option("--zoom", value());
    } else if (arg == "--no-cube") {
      o.cube = false;
    } else if (arg == "--size") {
      const std::string size = value();
      // "1024x680" splits at index 4 into "1024" and "680". With no x both sides count as no
      // number, and "1024x" fails on its empty height.
      const size_t x = size.find('x');
      const Number w = x == std::string::npos ? Number::NOT_A_NUMBER
                                              : parse_int(size.substr(0, x), 1, SIZE_MAX_PIXELS, o.width);
      const Number h = x == std::string::npos ? Number::NOT_A_NUMBER
                                              : parse_int(size.substr(x + 1), 1, SIZE_MAX_PIXELS, o.height);
      if (w == Number::NOT_A_NUMBER || h == Number::NOT_A_NUMBER)
        usage_error("--size needs WIDTHxHEIGHT, for example 1024x680, not '" + size + "'");
      if (w == Number::OUT_OF_RANGE || h == Number::OUT_OF_RANGE)
        usage_error("--size " + size + " is out of range: each side from 1 to " + std::to_string(SIZE_MAX_PIXELS));
    } else if (arg == "--trim") {
      o.trim = true;
    } else if (arg == "-o" || arg == "--png") {
      o.png = value();
    } else if (arg == "-j" || arg == "--json") {
      o.json = value();
    } else if (arg == "-g" || arg == "--glb") {
      o.glb = value();
    } else {
      usage_error("unknown option '" + arg + "'");
    }
  }
  if (o.png.empty() && o.json.empty() && o.glb.empty())
    usage_error("nothing to write: give --png FILE, --json FILE or --glb FILE");
  // Left until all options are read, because the names can come in any order.
  refuse_shared_outputs(o);
  return o;
}

// The polygons the scene's display list draws, in model coordinates, unlit so that
// each keeps the colour the scene gave it.
std::vector<FeedbackPolygon> scene_polygons() {
  // Replays the display list, so the scene must have been recorded before; main sees to that by
  // drawing the view first.
  return capture_polygons([] {
    glDisable(GL_LIGHTING);
    glCallList(scene_display_list);
  });
}

// Builds the JSON in memory so that the file is written only once the whole text exists. An empty
// string means failure, which write_output reports.
std::string json_text(const Options& o, const std::vector<ConeShape>& cones) {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  if (out == nullptr) return "";
  write_scene_json(out, o.sequence, cones);
  // The stream's error flag has to be read before fclose, whereas data and size are only sure to
  // be up to date after it. The buffer belongs to the caller, hence the free below.
  const bool written = std::ferror(out) == 0;
  std::fclose(out);
  std::string text = written ? std::string(data, size) : "";
  std::free(data);
  return text;
}

// "Stratoscope: Sedimentation, Faulting", or the codes where they are no processes.
std::string scene_title(const int (&sequence)[4]) {
  std::string title = "Stratoscope:";
  const char* separator = " ";
  for (int code : sequence) {
    if (code == 0) continue;
    const char* word = process_word(code);
    // A code without a word is shown as its number. The separator is a space before the first
    // entry and a comma from then on, giving for example "Stratoscope: Sedimentation, Faulting".
    title += separator + (*word != '\0' ? std::string(word) : std::to_string(code));
    separator = ", ";
  }
  return sequence[0] == 0 ? title + " the base block" : title;
}

// Writes bytes to path whole; false, with a message, if it could not.
bool write_output(const std::string& path, const std::string& bytes, const char* what) {
  // Empty bytes mean that the step before failed. Nothing is written then, so a file already at
  // path stays as it was.
  const std::string failure = bytes.empty() ? std::string(what) + " could not be made" : write_file_whole(path, bytes);
  if (failure.empty()) return true;
  std::fprintf(stderr, "stratoscope-snapshot: cannot write %s: %s\n", path.c_str(), failure.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Options come before the display is required, so --help and usage errors work without one.
  const Options o = parse_options(argc, argv);
  require_display("stratoscope-snapshot");

  // The picture is the drawing area at the size asked: no panels take a share of it.
  open_tool_window(argv[0], o.width, o.height);
  SceneView view;
  for (int k = 0; k < 4; ++k) view.sequence[k] = o.sequence[k];
  view.mode = o.mode;
  view.turn = o.turn;
  view.zoom = o.zoom;
  view.cube = o.cube;
  // Drawn even without --png: the drawing records the scene the JSON and the model describe.
  Picture picture = draw_scene_view(view);

  bool written = true;
  if (!o.png.empty()) {
    if (o.trim) picture = trimmed(picture, 4);
    // The call stands to the left of && so that it is made even after an earlier failure: each
    // output asked for is tried, and written ends up false if one of them failed.
    written = write_output(o.png, png_bytes(picture), "the picture") && written;
  }
  // Captured once, after the drawing, and shared by the JSON's cones and the model.
  const std::vector<FeedbackPolygon> polygons = scene_polygons();
  if (!o.json.empty()) written = write_output(o.json, json_text(o, reconstruct_cones(polygons)), "the JSON") && written;
  if (!o.glb.empty())
    written = write_output(o.glb, scene_glb(o.mode, polygons, scene_title(o.sequence)), "the model") && written;
  return written ? 0 : 1;
}
