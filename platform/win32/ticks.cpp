// The Win32 port's millisecond tick: the system's, which wraps at 2^32 as the seam's does.
#include "platform/platform.h"
#include "platform/win32/window.h"

std::uint32_t ReadTicks() { return GetTickCount(); }
