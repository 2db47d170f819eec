// stratoscope-snapshot: one scene of Stratoscope as a picture and/or as JSON.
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

#include "render/feedback_probe.h"
#include "render/renderer.h"
#include "tools/picture.h"
#include "tools/scene_json.h"
#include "tools/scene_view.h"

namespace {

const char USAGE[] = R"(Usage: stratoscope-snapshot [options]

Renders one scene of Stratoscope through the program's own start-up and frame code and
writes it as a PNG picture, as JSON, or both. Needs an X display (DISPLAY).

  -s, --sequence LIST  the processes in time order, comma separated, at most four:
                       sedimentation, erosion, faulting, volcano, their initials
                       s, e, f, v, or process codes. Codes are passed on as they are,
                       so a malformed sequence shows the scene it falls back to.
                       Default: none, the base block alone.
  -m, --mode MODE      solid, stripes or transparent (or 0, 1, 2). Default: solid.
  -t, --turn N         turn the view by N steps of 4.5 degrees about the block's
                       vertical axis, as N presses of the right arrow key; negative N
                       turns the other way (left arrow). Default: 0.
  -z, --zoom N         N zoom steps in, as the down arrow key; negative N zooms out
                       (up arrow). Steps beyond the zoom limits are refused, as in the
                       program. Default: 0.
      --no-cube        leave out the wire frame of the cube.
      --size WxH       window size in pixels. Default: 1024x680, the program's.
      --trim           crop the picture to what was drawn, with a 4-pixel white margin.
  -o, --png FILE       write the picture to FILE.
  -j, --json FILE      write the scene as JSON to FILE; "-" writes to standard output.
                       It holds block_list, shifted_list and overlay_list in list order
                       (each triangle's nine corner coordinates with 17 significant
                       digits, its r, g, b, a and material), the lattice bounds after
                       the build and the cones the scene's display list draws (base
                       centre, base radius, height), found by replaying it in GL
                       feedback mode.
  -h, --help           show this text.

At least one of --png and --json is needed. Exit status: 0 done, 1 a file could not be
written, 2 bad usage.
)";

struct Options {
  int sequence[4] = {0, 0, 0, 0};
  int mode = DISPLAY_SOLID;
  int turn = 0;
  int zoom = 0;
  bool cube = true;
  int width = 1024, height = 680;
  bool trim = false;
  std::string png, json;
};

[[noreturn]] void usage_error(const std::string& message) {
  std::fprintf(stderr, "stratoscope-snapshot: %s\nTry 'stratoscope-snapshot --help'.\n", message.c_str());
  std::exit(2);
}

bool parse_int(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || v < -1000000 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

int process_code(const std::string& name) {
  const struct {
    const char *full, *initial;
    int code;
  } names[] = {{"sedimentation", "s", 1}, {"erosion", "e", 2}, {"faulting", "f", 3}, {"volcano", "v", 4}};
  for (const auto& n : names)
    if (name == n.full || name == n.initial) return n.code;
  int code = 0;
  if (!parse_int(name, code)) usage_error("not a process: '" + name + "'");
  return code;
}

void parse_sequence(const std::string& list, int (&sequence)[4]) {
  int count = 0;
  size_t start = 0;
  while (start <= list.size() && !list.empty()) {
    const size_t comma = list.find(',', start);
    const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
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

Options parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage_error("option " + arg + " needs a value");
      return argv[++i];
    };
    if (arg == "-h" || arg == "--help") {
      std::fputs(USAGE, stdout);
      std::exit(0);
    } else if (arg == "-s" || arg == "--sequence") {
      parse_sequence(value(), o.sequence);
    } else if (arg == "-m" || arg == "--mode") {
      o.mode = parse_mode(value());
    } else if (arg == "-t" || arg == "--turn") {
      if (!parse_int(value(), o.turn)) usage_error("--turn needs a whole number");
    } else if (arg == "-z" || arg == "--zoom") {
      if (!parse_int(value(), o.zoom)) usage_error("--zoom needs a whole number");
    } else if (arg == "--no-cube") {
      o.cube = false;
    } else if (arg == "--size") {
      const std::string size = value();
      const size_t x = size.find('x');
      if (x == std::string::npos || !parse_int(size.substr(0, x), o.width) ||
          !parse_int(size.substr(x + 1), o.height) || o.width < 1 || o.height < 1 || o.width > 8192 ||
          o.height > 8192)
        usage_error("--size needs WIDTHxHEIGHT, for example 1024x680");
    } else if (arg == "--trim") {
      o.trim = true;
    } else if (arg == "-o" || arg == "--png") {
      o.png = value();
    } else if (arg == "-j" || arg == "--json") {
      o.json = value();
    } else {
      usage_error("unknown option '" + arg + "'");
    }
  }
  if (o.png.empty() && o.json.empty()) usage_error("nothing to write: give --png FILE or --json FILE");
  return o;
}

bool write_json(const Options& o) {
  const std::vector<ConeShape> cones = cones_in_display_list(scene_display_list);
  std::FILE* out = o.json == "-" ? stdout : std::fopen(o.json.c_str(), "w");
  if (out == nullptr) return false;
  write_scene_json(out, o.sequence, cones);
  const bool ok = std::ferror(out) == 0;
  return (out == stdout ? std::fflush(out) == 0 : std::fclose(out) == 0) && ok;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse_options(argc, argv);

  // The picture is the drawing area at the size asked: no panels take a share of it.
  open_tool_window(argv[0], o.width, o.height);
  SceneView view;
  for (int k = 0; k < 4; ++k) view.sequence[k] = o.sequence[k];
  view.mode = o.mode;
  view.turn = o.turn;
  view.zoom = o.zoom;
  view.cube = o.cube;
  // Drawn even for JSON alone: the drawing records the scene the JSON describes.
  Picture picture = draw_scene_view(view);

  int status = 0;
  if (!o.png.empty()) {
    if (o.trim) picture = trimmed(picture, 4);
    if (!write_png(picture, o.png)) {
      std::fprintf(stderr, "stratoscope-snapshot: cannot write %s\n", o.png.c_str());
      status = 1;
    }
  }
  if (!o.json.empty() && !write_json(o)) {
    std::fprintf(stderr, "stratoscope-snapshot: cannot write %s\n", o.json.c_str());
    status = 1;
  }
  return status;
}
