// The handles the Win32 backend's files share: the module, the demo window and its device
// context, zero while they do not exist.
#pragma once

#include <windows.h>

extern HINSTANCE InstanceHandle;
extern HWND WindowHandle;
extern HDC WindowDC;
