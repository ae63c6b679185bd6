// Everything the Win32 port holds, in one place: the handles its files share (the module, the
// demo window, its device context and WGL context, zero while they do not exist), the
// sequencer, and the window side's own events, display switch and monitor.
#pragma once

#include <windows.h>

#include "platform/platform.h"

inline constexpr unsigned EventCapacity = 16;

struct Win32Port {
  HINSTANCE instance;
  HWND window;
  HDC deviceContext;
  HGLRC glContext;
  // The id of the sequencer opened last; kept after it is closed again.
  WORD musicDevice;
  // The events that the window procedure made of the messages one poll took. Only messages
  // that reach it while the queue is polled count: those sent while the window is made, shown
  // or destroyed come before the set-up has sized the viewport itself, or after the run.
  Event events[EventCapacity];
  unsigned firstEvent;
  unsigned eventCount;
  bool polling;
  // Whether the display was switched, and so has to be given back.
  bool displaySwitched;
  // The scaled picture's window: the monitor's own mode or a resizable window, in device
  // pixels, and the rectangle of its monitor: 0 the primary, then the others in the order the
  // system lists them.
  bool screenPixels;
  int screenLeft;  // the monitor sought, then -1 once found
  RECT monitor;
};
extern Win32Port Port;
