// Every shell test starts from the zeroed state of a fresh process, with a run of its own,
// on a platform double whose every step succeeds.
#pragma once

#include <gtest/gtest.h>

#include "context/demo_context.h"
#include "shell/demo_window.h"
#include "shell/main_loop.h"
#include "shell/music.h"
#include "tests/support/platform_double.h"

class ShellTest : public testing::Test {
 protected:
  void SetUp() override {
    platform_double::Reset();
    run = DemoRun{};
    WindowParts = {};
    ContextParts = {};
  }

  DemoRun run{};
};
