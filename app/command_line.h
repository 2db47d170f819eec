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

// What glutInit left of the command line is no option of GLUT's nor of the program's: with
// anything after the program's name, says on standard error which argument was not
// understood and where the usage is, and ends the process with status 2 (a usage error),
// before any window opens. Returns when nothing is left.
void refuse_leftover_arguments(int argc, char** argv);
