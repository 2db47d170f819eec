// Misuse of the GLUI interface fails loudly, naming the call and what was wrong. Linked
// against the layer built with its checks on, as in a debug build. Each case runs in a child
// process that opens its own window on the X display.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "glui/glui.h"

namespace {

// Starts GLUT and returns the id of a new top-level window. freeglut rejects a second glutInit in
// the same process, so a case may come through here only once.
int open_main_window() {
  int argc = 1;
  char name[] = "glui_misuse_test";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
  glutInitWindowPosition(50, 50);
  return glutCreateWindow("GLUI misuse");
}

// Opens a fresh main window on each call, so a case that needs a second subwindow takes the main
// window id from the first panel instead of calling this again.
GLUI* bottom_panel() {
  return GLUI_Master.create_glui_subwindow(open_main_window(), GLUI_SUBWINDOW_BOTTOM);
}

// Static storage lets the lambdas below use these variables without capturing them, which keeps
// the lambdas convertible to plain function pointers.
int live = 0;
float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct Case {
  const char* name;
  void (*misuse)();
  // Expected text after the "GLUI misuse: " prefix. It is matched as a regular expression, so
  // special characters would need escaping. The call it names can differ from the one made:
  // add_button(nullptr, 1) is expected to report add_button_to_panel.
  const char* message;
};

const Case kCases[] = {
    {"ButtonToNullPanel", [] { bottom_panel()->add_button_to_panel(nullptr, "B", 1); },
     "add_button_to_panel: panel is null"},
    {"StaticTextToNullPanel", [] { bottom_panel()->add_statictext_to_panel(nullptr, "T"); },
     "add_statictext_to_panel: panel is null"},
    {"ListboxToNullPanel", [] { bottom_panel()->add_listbox_to_panel(nullptr, "L", &live); },
     "add_listbox_to_panel: panel is null"},
    {"ColumnInNullPanel", [] { bottom_panel()->add_column_to_panel(nullptr, false); },
     "add_column_to_panel: panel is null"},
    {"SeparatorInNullPanel", [] { bottom_panel()->add_separator_to_panel(nullptr); },
     "add_separator_to_panel: panel is null"},
    {"CheckboxToNullPanel", [] { bottom_panel()->add_checkbox_to_panel(nullptr, "C", &live); },
     "add_checkbox_to_panel: panel is null"},
    {"RadioGroupToNullPanel", [] { bottom_panel()->add_radiogroup_to_panel(nullptr, &live); },
     "add_radiogroup_to_panel: panel is null"},
    {"RotationToNullPanel", [] { bottom_panel()->add_rotation_to_panel(nullptr, "R", matrix); },
     "add_rotation_to_panel: panel is null"},
    {"RadioButtonToNullGroup", [] { bottom_panel()->add_radiobutton_to_group(nullptr, "A"); },
     "add_radiobutton_to_group: group is null"},
    {"PanelOfAnotherSubwindow",
     [] {
       GLUI* bottom = bottom_panel();
       GLUI* right =
           GLUI_Master.create_glui_subwindow(bottom->get_main_window_id(), GLUI_SUBWINDOW_RIGHT);
       // The panel is valid and both subwindows share one main window, so ownership is the only
       // thing wrong.
       right->add_button_to_panel(bottom->add_panel("P"), "B", 1);
     },
     "add_button_to_panel: panel belongs to another GLUI subwindow"},
    {"NullName", [] { bottom_panel()->add_button(nullptr, 1); },
     "add_button_to_panel: name is null"},
    {"DuplicateListItem",
     [] {
       GLUI* glui = bottom_panel();
       GLUI_Listbox* list = glui->add_listbox_to_panel(glui->add_panel("P"), "L", &live);
       list->add_item(1, "one");
       // The text differs from the first item's, so only the repeated id 1 can trigger the
       // failure.
       list->add_item(1, "again");
     },
     "add_item: an item with this id is already in the list box"},
    {"UnknownSide", [] { GLUI_Master.create_glui_subwindow(open_main_window(), 5); },
     "create_glui_subwindow: position must be GLUI_SUBWINDOW_BOTTOM or GLUI_SUBWINDOW_RIGHT"},
    {"NoSuchMainWindow",
     [] {
       // GLUT has to be running first, or the case would meet the condition that BeforeGlutInit
       // tests.
       open_main_window();
       GLUI_Master.create_glui_subwindow(42, GLUI_SUBWINDOW_BOTTOM);
     },
     "create_glui_subwindow: main_window is not a top-level GLUT window"},
    {"SubwindowAsMainWindow",
     [] {
       GLUI* bottom = bottom_panel();
       // This id belongs to an existing window, unlike 42 above, but one that has a parent.
       GLUI_Master.create_glui_subwindow(bottom->get_glut_window_id(), GLUI_SUBWINDOW_RIGHT);
     },
     "create_glui_subwindow: main_window is not a top-level GLUT window"},
    {"BeforeGlutInit", [] { GLUI_Master.create_glui_subwindow(1, GLUI_SUBWINDOW_BOTTOM); },
     "create_glui_subwindow: glutInit has not been called"},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Misuse : public ::testing::TestWithParam<Case> {};

TEST_P(Misuse, AbortsWithAMessageThatNamesIt) {
  // Checked in the parent, because without a display the child would die inside glutInit and look
  // like a wrong message.
  ASSERT_NE(std::getenv("DISPLAY"), nullptr)
      << "these tests need an X display: run them through scripts/test.sh";
  const Case& c = GetParam();
  // The misuse runs only in the child, so the parent never initialises GLUT and BeforeGlutInit
  // holds in any order. A misuse that returns normally fails the test.
  EXPECT_DEATH(c.misuse(), std::string("GLUI misuse: ") + c.message);
}

INSTANTIATE_TEST_SUITE_P(Glui, Misuse, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // GoogleTest needs these names unique and made of letters, digits or
                           // underscores.
                           return info.param.name;
                         });

}  // namespace
