// The demo's options: --screen, --window [WxH], --help and --version, checked before anything
// opens.
#include "shell/command_line.h"

#include <cstdio>
#include <cstring>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr char Help[] =
    "Usage: demo64k [--screen[=N] | --window [WxH]]\n"
    "64K Demo: a real-time OpenGL demo with music, 68 s long; Escape ends it.\n"
    "With no option: fullscreen at 800x600, the display switched to that mode.\n"
    "  --screen[=N]    fullscreen at the screen's own resolution, the picture scaled;\n"
    "                  on screen N: 1 the primary, 2 and on the others\n"
    "  --window[=WxH]  a resizable window, 800x600 unless given\n"
    "Alt+Enter or F11 switches between the two.\n"
    "  -h, --help, --version\n";
constexpr char Version[] = "demo64k (64K Demo) " DEMO_VERSION
                           "\n"
                           "Copyright (C) 2026 The 64K Demo developers\n"
                           "MIT License, without any warranty.\n";

// The two uses of the screen, then the texts: the help, the version and the help again.
constexpr char Options[][10] = {"--screen", "--window", "--help", "--version", "-h"};

// "WxH" (count 2) or "N" (count 1), each a whole number from 1 to MostWindowSide in digits
// alone.
bool ReadNumbers(const char* text, std::int32_t* numbers, int count) {
  for (int i = 0; i < count; ++i) {
    const char* start = text;
    std::int32_t& number = numbers[i];
    number = 0;
    while (*text >= '0' && *text <= '9') {
      number = number * 10 + (*text++ - '0');
      if (number > MostWindowSide) return false;
    }
    if (text == start || number == 0 || *text++ != (i + 1 < count ? 'x' : '\0')) return false;
  }
  return true;
}

// Written piece by piece: a printf would bring mingw's own formatter into demo.exe (16 KB).
// The argument is quoted on the line, a control byte in it shown as '?'.
int Refuse(const char* what, char* argument) {
  for (char* at = argument; *at != '\0'; ++at)
    if (static_cast<unsigned char>(*at) < ' ' || *at == 0x7f) *at = '?';
  std::fputs("64K Demo: ", stderr);
  std::fputs(what, stderr);
  std::fputs(argument, stderr);
  std::fputs("'; see --help\n", stderr);
  return 2;
}

// The help or the version on standard output, unbuffered so that a failed write is seen and
// is an error.
int Print(const char* text) {
  const auto length = static_cast<unsigned>(std::strlen(text));
  if (write(1, text, length) == static_cast<int>(length)) return 0;
  std::fputs("64K Demo: write error\n", stderr);
  return 1;
}

}  // namespace

// A later use of the screen takes the place of an earlier one, as a later option does.
int ReadCommandLine(int argc, char** argv, DemoScreen& screen) {
  screen = DemoScreen{ScreenUse::AsMade, 800, 600, 0};
  for (int i = 1; i < argc; ++i) {
    char* word = argv[i];
    if (word[0] != '-') return Refuse("extra operand '", word);
    // --name or --name=value
    std::size_t length = 0;
    while (word[length] != '\0' && word[length] != '=') ++length;
    char* value = word[length] == '=' ? word + length : nullptr;
    int k = 0;
    while (k < 5 && !(length < sizeof Options[k] && std::memcmp(word, Options[k], length) == 0 &&
                      Options[k][length] == '\0'))
      ++k;
    if (k == 5) return Refuse("unknown option '", word);
    if (k > 1 && value != nullptr) return Refuse("no value is taken by '", word);
    if (k >= 2) return Print(k == 3 ? Version : Help);
    screen.use = static_cast<ScreenUse>(k + 1);
    // The size follows '=', or is the next argument unless that is an option itself.
    if (value != nullptr) {
      ++value;
    } else {
      value = i + 1 < argc ? argv[i + 1] : word;
      if (k == 0 ? !(*value >= '0' && *value <= '9') : value[0] == '-' && value[1] == '-') continue;
      ++i;
    }
    if (k == 0) {
      if (!ReadNumbers(value, &screen.screen, 1))
        return Refuse("a screen is a number, 1 for the first, not '", value);
      --screen.screen;
      continue;
    }
    std::int32_t sides[2];
    if (!ReadNumbers(value, sides, 2))
      return Refuse("a window size is WxH, 1 to 16384 each, not '", value);
    screen.width = sides[0];
    screen.height = sides[1];
  }
  return -1;
}
