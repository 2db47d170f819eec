// Every scene whose first process is erosion.
#include <gtest/gtest.h>

#include "tests/support/scene_checks.h"
