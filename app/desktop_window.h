// What a desktop reads of the program's main window: the class that ties it to its menu
// entry (the desktop entry's StartupWMClass), the process that owns it, its icon, and the
// smallest size at which every control stays reachable. Docks and task bars match the window
// to the installed entry by these, and a window manager keeps the window from getting
// smaller than the minimum.
#pragma once

#include <string>

// The window's class: WM_CLASS is ("stratoscope", "Stratoscope").
constexpr const char* WINDOW_CLASS_NAME = "stratoscope";
constexpr const char* WINDOW_CLASS = "Stratoscope";

// Sets WM_CLASS, _NET_WM_PID and _NET_WM_ICON on the main window, which must be current,
// and adds a minimum size of min_w by min_h to its WM_NORMAL_HINTS, keeping what GLUT put
// there. The icon is read from the installed icons (share/icons/hicolor/SIZE/apps/
// stratoscope.png beside the program's bin directory, or share/icons beside the program in
// the build tree); where none is found the window has no icon of its own.
void describe_window_to_desktop(int min_w, int min_h);

// The hicolor icon theme directory the icon is read from; empty where there is none.
std::string icon_theme_directory();
