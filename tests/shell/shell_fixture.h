// Every shell test starts from the zeroed program state of a fresh process, on a platform
// double whose every step succeeds.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "shell/demo_window.h"
#include "shell/main_loop.h"
#include "shell/music.h"
#include "tests/platform_double.h"

class ShellTest : public testing::Test {
 protected:
  void SetUp() override {
    platform_double::Reset();
    ElapsedMs = 0;
    FrameCount = 0;
    std::memset(Keys, 0, sizeof Keys);
    WindowParts = {};
  }
};
