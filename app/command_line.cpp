/*
 * Handles the command line on both sides of glutInit: asks_for_help scans the untouched arguments,
 * warn_about_leftover_arguments those that remain once GLUT has taken its own.
 */
#include "app/command_line.h"

#include <cstring>

bool asks_for_help(int argc, char** argv) {
  // Starts at 1 to skip the program's name. The match is exact and case-sensitive, so "-H" or
  // "--helpme" does not count.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  return false;
}

void print_usage(std::FILE* out) {
  std::fputs(
      "Usage: stratoscope [GLUT options]\n"
      "       stratoscope --help | -h\n"
      "\n"
      "A teaching viewer for structural geology: a block of layered rock, built up by\n"
      "sedimentation, erosion, faulting and volcanism applied in time order. It opens one\n"
      "window with its controls in two panels; it reads and writes no files.\n"
      "\n"
      "  -h, --help          print this help and exit\n"
      "GLUT's own options work as usual, among them:\n"
      "  -display DISPLAY    open the window on that X display (default: $DISPLAY)\n"
      "  -geometry WxH+X+Y   size and place the window (default: 1024x680+50+50)\n"
      "  -iconic             start with the window iconified\n"
      "Any other argument is named on standard error and ignored.\n"
      "\n"
      "The controls, mouse and keys: man stratoscope. Building, installing, the snapshot\n"
      "tool, the gallery of every scene and the tests: README.md in the source tree.\n",
      out);
}

void warn_about_leftover_arguments(int argc, char** argv) {
  // argc must be the count glutInit wrote back; with the original one the loop would run past the
  // arguments that remain.
  for (int i = 1; i < argc; ++i)
    std::fprintf(stderr,
                 "stratoscope: ignoring unknown argument '%s': the program takes GLUT's options "
                 "only (stratoscope --help lists them)\n",
                 argv[i]);
}
