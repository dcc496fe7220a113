/*
 * Checks that a new world counts the one object created.
 */
#include <gtest/gtest.h>
#include "engine/core/world.h"
TEST(Smoke, Builds) { engine::World w; w.CreateObject("a"); EXPECT_EQ(w.objectCount(), 1u); }
