// The demo's options: --screen, --window [WxH], --help and --version, checked before anything
// opens.
#include "shell/command_line.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char Help[] =
    "64K Demo: a real-time OpenGL demo with music, 68 s long; Escape ends it.\n"
    "With no option: fullscreen at 800x600, the display switched to that mode.\n"
    "  --screen        fullscreen at the screen's own resolution, the picture scaled\n"
    "  --window [WxH]  a resizable window, 800x600 unless given\n"
    "  --help, --version\n";
constexpr char Version[] = "64K Demo " DEMO_VERSION "\n";

// The two uses of the screen, then the two texts, in the order of ScreenUse and of the texts.
constexpr char Options[][10] = {"--screen", "--window", "--help", "--version"};

// "WxH", each a whole number from 1 to MostWindowSide in digits alone.
bool ReadSize(const char* text, std::int32_t (&sides)[2]) {
  for (std::int32_t& side : sides) {
    const char* start = text;
    side = 0;
    while (*text >= '0' && *text <= '9') {
      side = side * 10 + (*text++ - '0');
      if (side > MostWindowSide) return false;
    }
    if (text == start || side == 0 || *text++ != (&side == sides ? 'x' : '\0')) return false;
  }
  return true;
}

// Written piece by piece: a printf would bring mingw's own formatter into demo.exe (16 KB).
int Refuse(const char* what, const char* argument) {
  std::fputs("64K Demo: ", stderr);
  std::fputs(what, stderr);
  std::fputs(argument, stderr);
  std::fputs("'; see --help\n", stderr);
  return 2;
}

}  // namespace

// A later use of the screen takes the place of an earlier one, as a later option does.
int ReadCommandLine(int argc, char** argv, DemoScreen& screen) {
  screen = DemoScreen{ScreenUse::AsMade, 800, 600};
  for (int i = 1; i < argc; ++i) {
    int k = 0;
    while (k < 4 && std::strcmp(argv[i], Options[k]) != 0) ++k;
    if (k == 4) return Refuse("unknown option '", argv[i]);
    if (k >= 2) return std::fputs(k == 2 ? Help : Version, stdout), 0;
    screen.use = static_cast<ScreenUse>(k + 1);
    // The size is the next argument unless that is an option itself.
    const char* size = k == 1 && i + 1 < argc ? argv[i + 1] : "--";
    if (size[0] == '-' && size[1] == '-') continue;
    ++i;
    std::int32_t sides[2];
    if (!ReadSize(size, sides)) return Refuse("a window size is WxH, 1 to 16384 each, not '", size);
    screen.width = sides[0];
    screen.height = sides[1];
  }
  return -1;
}
