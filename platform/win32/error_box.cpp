// The Win32 port's message box, its text on standard error too.
#include "platform/platform.h"
#include "platform/win32/window.h"

namespace {

void WriteError(const char* text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, lstrlenA(text), &written, nullptr);
}

}  // namespace

// Modal, without an owner window. The text goes to standard error as well, where the
// process has one (started from a console, or with it redirected).
void ShowErrorBox(const char* caption, const char* text, bool errorIcon) {
  WriteError(caption);
  WriteError(": ");
  WriteError(text);
  WriteError("\n");
  MessageBoxA(nullptr, text, caption, errorIcon ? MB_OK | MB_ICONERROR : MB_OK);
}
