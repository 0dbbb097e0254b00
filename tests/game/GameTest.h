#pragma once
// The base of every game test: a fresh stage and the runtime-only globals as a new process has
// them, so that no test depends on the order it runs in (the suite also runs shuffled).

#include <gtest/gtest.h>

#include "common/AllGlobals.h"
#include "pine/Stage.h"

struct GameTest : ::testing::Test {
    void SetUp() override {
        pine::Stage::shared().reset();
        ALL_Reset_Runtime();
    }
};
