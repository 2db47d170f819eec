#include "app/controls.h"

void build_panels() {}

void refresh_button_states() {}

void sync_controls() {}
