// Every scene whose first process is sedimentation.
#include <gtest/gtest.h>

#include "tests/support/scene_checks.h"
