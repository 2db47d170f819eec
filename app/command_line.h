// The program's command line: GLUT takes its own options (-display, -geometry, -iconic,
// -sync, -gldebug, -direct, -indirect) in glutInit; the program itself knows only the help.
#pragma once

#include <cstdio>

// Whether any argument after the program's name is "--help" or "-h". Needs no display, so
// main asks before GLUT opens one.
bool asks_for_help(int argc, char** argv);

// Writes the usage to out: how to call the program, GLUT's main options with the window's
// default size and place, and where the manual and the README are.
void print_usage(std::FILE* out);

// What glutInit left of the command line is no option of GLUT's nor of the program's: each
// such argument is named on standard error, with where the usage is, and then ignored, so
// a mistyped option is seen but never keeps a class from its program.
void warn_about_leftover_arguments(int argc, char** argv);
