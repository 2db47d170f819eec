// Every scene whose first process is faulting.
#include <gtest/gtest.h>

#include "tests/support/scene_checks.h"
