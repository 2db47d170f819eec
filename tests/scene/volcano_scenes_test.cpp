// Every scene whose first process is volcano.
#include <gtest/gtest.h>

#include "tests/support/scene_checks.h"
