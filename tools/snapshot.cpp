// stratoscope-snapshot: one scene of Stratoscope as a picture, as JSON and/or as a 3-D
// model.
//
// It opens the program's own window, without the control panels, and runs the program's
// own start-up, records the scene as a control action would, turns and zooms the view with
// the program's arrow-key handling, draws one frame with the program's frame code and
// reads it back. It needs an X display, as the program does.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/process_history.h"
#include "app/startup.h"
#include "render/feedback_probe.h"
#include "render/renderer.h"
#include "tools/history_glb.h"
#include "tools/history_view.h"
#include "tools/option_reader.h"
#include "tools/picture.h"
#include "tools/scene_glb.h"
#include "tools/scene_json.h"
#include "tools/scene_view.h"

namespace {

// Goes to the option reader and to the display check, and starts the message write_output prints
// itself.
const char PROGRAM[] = "stratoscope-snapshot";

// The numbers in this text are typed by hand: a change to SIZE_MAX_PIXELS, to NUMBER_LIMIT, to the
// four slots of a sequence or to the trim margin in main has to be made here too.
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
      --history LINK   draw a history of the history model instead of a recipe's
                       scene: events oldest first, separated by "~", each its word and
                       its parameters, as the browser edition's links hold it, e.g.
                       "sediment:0.95~fault:0,45,0.2,0.2,0~dike:0,90,0.4,0.05".
                       The browser edition's address itself, or its part after "#",
                       is taken too ("#seq=&mode=stripes&history=..."): the history
                       comes from its history= part and the slice from its slice= part
                       where it has one (slice=Z, on at z = Z; slice=off:Z, none);
                       its other parts are left to the other options.
                       Words: sediment (top, then optionally its colour: 0 red,
                       1 green, 2 ochre, 3 violet), erosion (level, relief), fault (strike,
                       dip, position, throw, reverse 0 or 1), dike (strike, dip,
                       position, width), tilt (strike, dip), fold (trend, wavelength,
                       amplitude, phase). Not with --sequence or --json; a history that
                       cannot be is refused, naming the event. Transparent draws as
                       Solid.
      --slice Z        with --history: cut the block at z = Z (0 to 1) and show the
                       inside there, as the browser edition's slice does; given, it
                       wins over a link's slice.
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
cannot be written is left as it was. An output that cannot be written at all (its
directory is missing, a directory stands in its place) is refused before anything is
drawn, as bad usage.

Exit status: 0 done, 1 a file could not be written, 2 bad usage, 3 no X display
(DISPLAY is unset or the display cannot be opened).
)";

// Each side of --size, and every whole number the options take, lies in these ranges.
constexpr int SIZE_MAX_PIXELS = 8192;
// Of type long long, as is the number read_number fills in; the limit itself fits an int, so
// read_process can narrow an accepted code without changing it.
constexpr long long NUMBER_LIMIT = 1000000;

// What the command line asks for. The initial values are the defaults: an option that isn't given
// leaves its field as it stands here.
struct Options {
  // Filled from the front; 0 marks an unused slot, which scene_title skips.
  int sequence[4] = {0, 0, 0, 0};
  int mode = DISPLAY_SOLID;
  int turn = 0;
  int zoom = 0;
  bool cube = true;
  int width = INITIAL_WINDOW_WIDTH, height = INITIAL_WINDOW_HEIGHT;
  bool trim = false;
  // An empty name means that output wasn't asked for, and main then skips making it.
  std::string png, json, glb;
  bool history_given = false;
  geo::History history;
  // Any slice that read_slice accepts lies from 0 to 1, so -1 can't be mistaken for one.
  double slice = -1.0;  // none
  // Kept apart from slice so that --slice wins whichever of the two options comes first on the
  // command line; read_options merges them once all are read.
  double link_slice = -1.0;  // the slice a page's address held (none: -1)
};

// Like the other read_ functions that take an option's text, returns "" on success and otherwise
// the message to show; out is written only on success.
std::string read_slice(const std::string& text, double& out) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The empty text needs its own test, because strtod stops at its terminator just as after a
  // complete number. The range is written as a negated "inside" test so that "nan", which strtod
  // parses and which fails every comparison, is refused too.
  if (text.empty() || *end != '\0' || !(v >= 0.0 && v <= 1.0)) return "'" + text + "' is not a number from 0 to 1";
  out = v;
  return "";
}

// %XX escapes decoded, as a browser may write them into a copied address; false if one
// is broken.
bool unescaped(const std::string& text, std::string& out) {
  out.clear();
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '%') {
      out += text[k];
      continue;
    }
    // Both digits must exist before they are looked at: "%7" has size 2, so k + 2 = 2 is refused,
    // while "%7E" has size 3 and passes. The casts are there because isxdigit is undefined for
    // negative char values.
    if (k + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[k + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(text[k + 2])))
      return false;
    // The digits were checked above, so stoi can't throw here; "7E" becomes 126, the character
    // "~".
    out += static_cast<char>(std::stoi(text.substr(k + 1, 2), nullptr, 16));
    // Skips the two digits; the loop's own step then passes the last of them.
    k += 2;
  }
  return true;
}

// A history in the link format, checked: the model's message names the event. The
// browser edition's address (or its part after "#") gives its history= part, and its
// slice= part into slice (left at -1 without one, or when it is off).
std::string read_history(const std::string& given, geo::History& out, double& slice) {
  // Handles two forms in one function: an address is taken apart and its history= value passed to
  // this same function, which then reads it as a bare link. The outputs are written only when the
  // whole text has been accepted.
  std::string link = given;
  if (const std::size_t hash = given.find('#'); hash != std::string::npos) link = given.substr(hash + 1);
  // An equals sign is what tells an address's key=value parts from a bare link, which is built
  // from words, colons, commas and "~".
  if (link.find('=') != std::string::npos) {
    std::string history, slice_text;
    bool found = false;
    std::size_t from = 0;
    // The bound includes size() so that an empty last part is still handled. For
    // "seq=&mode=stripes" (17 characters) the parts start at 0 and 5; the second ends at 17, from
    // becomes 18 and the loop ends.
    while (from <= link.size()) {
      const std::size_t to = std::min(link.find('&', from), link.size());
      const std::string part = link.substr(from, to - from);
      const std::size_t equals = part.find('=');
      std::string value;
      // Values are decoded after the split at "&" and "=", so an escaped %26 or %3D stays inside
      // its value. Every part is decoded, so a broken escape refuses the address even in a part
      // that is otherwise ignored.
      if (equals != std::string::npos && !unescaped(part.substr(equals + 1), value))
        return "'" + given + "' is not an address: a broken %-escape";
      // Without an equals sign, equals is npos and the key is the whole part, with an empty value.
      // If a key is repeated, the last one counts.
      const std::string key = part.substr(0, equals);
      if (key == "history") {
        history = value;
        found = true;
      } else if (key == "slice") {
        slice_text = value;
      }
      from = to + 1;
    }
    if (!found) return "'" + given + "' holds no history= part";
    double at = -1.0;
    // The rfind from position 0 tests for the prefix "off:". A missing, empty or switched-off
    // slice leaves at on -1, no slice, and the number after "off:" isn't checked.
    if (!slice_text.empty() && slice_text.rfind("off:", 0) != 0) {
      if (const std::string problem = read_slice(slice_text, at); !problem.empty()) return "its slice: " + problem;
    }
    // Messages from this inner call quote the decoded history alone, not the whole address.
    if (const std::string problem = read_history(history, out, at); !problem.empty()) return problem;
    slice = at;
    return "";
  }
  // Parsed into a local first, so that out is replaced only by a history that has passed both the
  // syntax check and the model's check.
  geo::History h;
  if (!geo::history_from_link(link, h)) return "'" + given + "' is not a history: word:numbers, separated by ~";
  if (const std::string problem = geo::check_history(h); !problem.empty()) return problem;
  out = h;
  return "";
}

// A process by name or initial, or a whole number passed on as a code.
std::string read_process(const std::string& name, int& code) {
  // Names are tried before numbers, so text that is neither gets the message about processes
  // rather than one about numbers.
  if (const ProcessCode named = process_named(name); named != PROCESS_NONE) {
    code = named;
    return "";
  }
  long long n = 0;
  switch (read_number(name, -NUMBER_LIMIT, NUMBER_LIMIT, n)) {
    case Number::WHOLE:
      code = static_cast<int>(n);
      return "";
    case Number::NOT_A_NUMBER:
      return "'" + name + "' is not a process";
    // Leaves the switch for the range message below it, the one case that doesn't return from
    // inside.
    case Number::OUT_OF_RANGE:
      break;
  }
  return "process code " + number_problem(name, -NUMBER_LIMIT, NUMBER_LIMIT, n);
}

// Items go into the slots in order and slots beyond the last item aren't touched, so "s,f" leaves
// the third and fourth at 0. An empty list is accepted and gives no processes.
std::string read_sequence(const std::string& list, int (&sequence)[4]) {
  int count = 0;
  size_t start = 0;
  while (start <= list.size() && !list.empty()) {
    const size_t comma = list.find(',', start);
    const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Tested before the item is stored: a fifth item would otherwise be written past the end of
    // the array.
    if (count == 4) return "a sequence has at most four processes";
    if (const std::string problem = read_process(item, sequence[count++]); !problem.empty()) return problem;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return "";
}

// Sets out only for a known mode; each may be given by its word or by its number.
std::string read_mode(const std::string& mode, int& out) {
  if (mode == "solid" || mode == "0") out = DISPLAY_SOLID;
  else if (mode == "stripes" || mode == "1") out = DISPLAY_STRIPES;
  else if (mode == "transparent" || mode == "2") out = DISPLAY_TRANSPARENT;
  else return "'" + mode + "' is not a display mode: solid, stripes or transparent";
  return "";
}

std::string read_size(const std::string& size, int& width, int& height) {
  // Both sides are read before either is judged, and a malformed side is reported ahead of one out
  // of range: "9000xabc" gets the WIDTHxHEIGHT message, "9000x680" the range message. Text without
  // an "x" counts as malformed on both sides.
  const size_t x = size.find('x');
  long long w = 0, h = 0;
  const Number wn = x == std::string::npos ? Number::NOT_A_NUMBER : read_number(size.substr(0, x), 1, SIZE_MAX_PIXELS, w);
  const Number hn = x == std::string::npos ? Number::NOT_A_NUMBER : read_number(size.substr(x + 1), 1, SIZE_MAX_PIXELS, h);
  if (wn == Number::NOT_A_NUMBER || hn == Number::NOT_A_NUMBER)
    return "'" + size + "' is not WIDTHxHEIGHT, for example 1024x680";
  if (wn == Number::OUT_OF_RANGE || hn == Number::OUT_OF_RANGE)
    return size + " is out of range: each side from 1 to " + std::to_string(SIZE_MAX_PIXELS);
  // Width and height are set together, after both passed, so a refused size never leaves a
  // half-changed pair.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return "";
}

// First ties each option to its field in o, then reads the command line, then checks the options
// against one another. The checks have to follow options.read because they ask which options were
// given, in whatever order.
Options read_options(OptionReader& options, int argc, char** argv) {
  Options o;
  options.value("-s --sequence", [&](const std::string& v) { return read_sequence(v, o.sequence); });
  options.value("--history", [&](const std::string& v) { return read_history(v, o.history, o.link_slice); });
  options.value("--slice", [&](const std::string& v) { return read_slice(v, o.slice); });
  options.value("-m --mode", [&](const std::string& v) { return read_mode(v, o.mode); });
  options.number("-t --turn", -NUMBER_LIMIT, NUMBER_LIMIT, o.turn);
  options.number("-z --zoom", -NUMBER_LIMIT, NUMBER_LIMIT, o.zoom);
  options.flag("--no-cube", [&] { o.cube = false; });
  options.value("--size", [&](const std::string& v) { return read_size(v, o.width, o.height); });
  options.flag("--trim", o.trim);
  options.output("-o --png", o.png);
  options.output("-j --json", o.json);
  options.output("-g --glb", o.glb);
  options.read(argc, argv);
  if (!options.given("--png") && !options.given("--json") && !options.given("--glb"))
    options.refuse("", "nothing to write: give --png FILE, --json FILE or --glb FILE");
  o.history_given = options.given("--history");
  if (o.history_given && options.given("--sequence")) options.refuse("--history", "a history or a --sequence, not both");
  if (o.history_given && options.given("--json")) options.refuse("--json", "describes a recipe's scene, not a history");
  if (!o.history_given && options.given("--slice")) options.refuse("--slice", "slices a --history only");
  // With slice=0.4 in the link, --slice 0.7 gives 0.7 and no --slice gives 0.4; with neither the
  // value stays -1, no slice.
  if (!options.given("--slice")) o.slice = o.link_slice;
  options.check_outputs();
  return o;
}

// The polygons the scene's display list draws, in model coordinates, unlit so that
// each keeps the colour the scene gave it.
std::vector<FeedbackPolygon> scene_polygons() {
  // Replays the list, so it needs the window's GL context and a scene already recorded; main calls
  // it after draw_scene_view for that reason.
  return capture_polygons([] {
    glDisable(GL_LIGHTING);
    glCallList(scene_display_list);
  });
}

// Collects in memory what write_scene_json prints to a stream, so that the file can be written
// whole afterwards. An empty result means failure, which write_output reports.
std::string json_text(const Options& o, const std::vector<ConeShape>& cones) {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  if (out == nullptr) return "";
  write_scene_json(out, o.sequence, cones);
  // Asked before fclose, after which the stream may no longer be used.
  const bool written = std::ferror(out) == 0;
  // Closing flushes the stream and brings data and size up to date, so the string can be built
  // only after this.
  std::fclose(out);
  std::string text = written ? std::string(data, size) : "";
  // The buffer open_memstream allocates belongs to the caller, and text holds its own copy by now.
  std::free(data);
  return text;
}

// "Stratoscope: Sedimentation, Faulting", or the codes where they are no processes.
std::string scene_title(const int (&sequence)[4]) {
  std::string title = "Stratoscope:";
  // A space before the first name, ", " before each later one; it changes only when a name is
  // added, so skipped slots leave no stray comma.
  const char* separator = " ";
  for (int code : sequence) {
    if (code == 0) continue;
    const char* word = process_word(code);
    title += separator + (*word != '\0' ? std::string(word) : std::to_string(code));
    separator = ", ";
  }
  return sequence[0] == 0 ? title + " the base block" : title;
}

// Writes bytes to the file of an output option whole; false, with a message, if it could
// not. No bytes: the output could not be made.
bool write_output(const OptionReader& options, const char* option, const std::string& bytes, const char* what) {
  // Whatever makes the bytes signals failure by an empty string, as json_text does; stopping here
  // keeps an empty file from being written in its place.
  if (bytes.empty()) {
    std::fprintf(stderr, "%s: %s: %s could not be made\n", PROGRAM, option, what);
    return false;
  }
  return options.write(option, bytes);
}

}  // namespace

// Reads the options before it asks for a display, so bad usage is reported without one, and opens
// the window before anything that needs GL. A history and a recipe's scene then take separate
// paths, each with its own outputs and return.
int main(int argc, char** argv) {
  OptionReader options(PROGRAM, USAGE);
  const Options o = read_options(options, argc, argv);
  require_display(PROGRAM);

  // The picture is the drawing area at the size asked: no panels take a share of it.
  open_tool_window(argv[0], o.width, o.height);
  SceneView view;
  for (int k = 0; k < 4; ++k) view.sequence[k] = o.sequence[k];
  view.mode = o.mode;
  view.turn = o.turn;
  view.zoom = o.zoom;
  view.cube = o.cube;
  if (o.history_given) {
    // Built once and used for both the picture and the model. The turn, the zoom and the cube are
    // in view, which only the picture is given.
    const HistoryImages images = history_images(o.history, o.mode, o.slice);
    bool written = true;
    if (!o.png.empty()) {
      Picture picture = draw_history_view(images, view);
      if (o.trim) picture = trimmed(picture, 4);
      // write_output stands before "&& written" so that it runs even after an earlier output
      // failed; in the other order, one failure would skip the remaining files.
      written = write_output(options, "--png", png_bytes(picture), "the picture") && written;
    }
    if (!o.glb.empty()) {
      const std::string title = "Stratoscope: a history of " + std::to_string(o.history.size()) + " events";
      written = write_output(options, "--glb", history_glb(images, o.mode == DISPLAY_STRIPES, title), "the model") && written;
    }
    return written ? 0 : WRITE_STATUS;
  }
  // Drawn even without --png: the drawing records the scene the JSON and the model describe.
  Picture picture = draw_scene_view(view);

  bool written = true;
  if (!o.png.empty()) {
    // Only the written picture is cropped; the polygons captured below come from the display list,
    // so --trim has no effect on the JSON or the model.
    if (o.trim) picture = trimmed(picture, 4);
    written = write_output(options, "--png", png_bytes(picture), "the picture") && written;
  }
  // Captured once for both: the JSON takes the cones reconstructed from these polygons, the model
  // takes the polygons themselves.
  const std::vector<FeedbackPolygon> polygons = scene_polygons();
  if (!o.json.empty()) written = write_output(options, "--json", json_text(o, reconstruct_cones(polygons)), "the JSON") && written;
  if (!o.glb.empty())
    written = write_output(options, "--glb", scene_glb(o.mode, polygons, scene_title(o.sequence)), "the model") && written;
  return written ? 0 : WRITE_STATUS;
}
