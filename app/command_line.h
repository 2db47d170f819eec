// The program's command line: GLUT takes its own options (-display, -iconic, -sync,
// -gldebug, -direct, -indirect) in glutInit; the program reads -geometry itself, and knows
// the help.
#pragma once

#include <cstdio>

// Whether any argument after the program's name is "--help" or "-h". Needs no display, so
// main asks before GLUT opens one.
bool asks_for_help(int argc, char** argv);

// Writes the usage to out: how to call the program, GLUT's main options with the window's
// default size and place, and where the manual and the README are.
void print_usage(std::FILE* out);

// Where and how large the window opens, as X's -geometry forms give it: WIDTHxHEIGHT,
// +X+Y, or both (WIDTHxHEIGHT+X+Y), with an optional leading '='. An offset written with
// '-' counts from the right or bottom edge of the screen, as in every X program.
struct WindowGeometry {
  bool has_size = false, has_place = false;
  int width = 0, height = 0;
  int x = 0, y = 0;
  bool x_from_right = false, y_from_bottom = false;
};

// Reads one -geometry value; false for anything that is none of the forms above (a width
// alone, "800x", a third number, a side of 0 or above 32767, any other text).
bool parse_window_geometry(const char* text, WindowGeometry* out);

// Takes every "-geometry VALUE" out of the command line before glutInit sees it (GLUT would
// zero the size it cannot read and open a window 0 pixels high). The last valid one is
// returned; each malformed value, and a -geometry with no value, is named on standard error
// with the default the window opens at instead.
WindowGeometry take_geometry_option(int* argc, char** argv);

// What glutInit left of the command line is no option of GLUT's nor of the program's: each
// such argument is named on standard error, with where the usage is, and then ignored, so
// a mistyped option is seen but never keeps a class from its program.
void warn_about_leftover_arguments(int argc, char** argv);

// The X display the program will open: the last -display value on the command line, else
// DISPLAY; nullptr when neither names one.
const char* display_to_open(int argc, char** argv);

// Ends the program with status 1 and a message in its own words, saying what to do, when
// no X display can be opened (before freeglut would say only that it failed to open one).
void exit_unless_display_opens(int argc, char** argv);
