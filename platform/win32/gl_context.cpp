// The Win32 backend's GL context: the window's device context, the pixel format, the WGL
// context and the buffer swap.
#include "platform/platform.h"
#include "platform/win32/window.h"

namespace {

// Returns false itself, so a failing step can record where it stopped and leave in one statement;
// a null failedStep means the caller does not ask.
bool FailAt(GLContextStep step, GLContextStep* failedStep) {
  if (failedStep != nullptr) *failedStep = step;
  return false;
}

}  // namespace

// The device context, once taken, stays with the window until the teardown gives it back,
// also when a later step fails.
bool CreateGLContext(const GLFormat& format, GLContextStep* failedStep) {
  // Checked before GetDC, so a refused call takes no device context and leaves an existing GL
  // context alone.
  if (Port.window == nullptr || Port.glContext != nullptr)
    return FailAt(GLContextStep::CreateContext, failedStep);
  Port.deviceContext = GetDC(Port.window);
  if (Port.deviceContext == nullptr) return FailAt(GLContextStep::DeviceContext, failedStep);

  PIXELFORMATDESCRIPTOR descriptor{};
  descriptor.nSize = sizeof descriptor;
  descriptor.nVersion = 1;
  descriptor.dwFlags =
      PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (format.doubleBuffer ? PFD_DOUBLEBUFFER : 0);
  descriptor.iPixelType = PFD_TYPE_RGBA;
  descriptor.cColorBits = static_cast<BYTE>(format.colorBits);
  descriptor.cDepthBits = static_cast<BYTE>(format.depthBits);
  descriptor.iLayerType = PFD_MAIN_PLANE;
  // The result is the nearest format on offer, not necessarily the one described; indices start at
  // 1, so 0 means failure.
  const int pixelFormat = ChoosePixelFormat(Port.deviceContext, &descriptor);
  if (pixelFormat == 0) return FailAt(GLContextStep::ChoosePixelFormat, failedStep);
  if (!SetPixelFormat(Port.deviceContext, pixelFormat, &descriptor))
    return FailAt(GLContextStep::SetPixelFormat, failedStep);

  // WGL takes the pixel format from the device context, so it has to be set by now.
  Port.glContext = wglCreateContext(Port.deviceContext);
  if (Port.glContext == nullptr) return FailAt(GLContextStep::CreateContext, failedStep);
  return true;
}
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

bool MakeGLContextCurrent(bool current) {
  if (current && Port.glContext == nullptr) return false;
  return wglMakeCurrent(Port.deviceContext, current ? Port.glContext : nullptr) != 0;
}

bool DeleteGLContext() {
  if (Port.glContext == nullptr) return false;
  const bool deleted = wglDeleteContext(Port.glContext) != 0;
  // Cleared even when the deletion failed, so a second call returns false without touching the old
  // handle.
  Port.glContext = nullptr;
  return deleted;
}

// Has to run before CloseWindow, which clears the window handle ReleaseDC needs. Nothing to
// release counts as success.
bool ReleaseDeviceContext() {
  if (Port.deviceContext == nullptr) return true;
  const bool released = ReleaseDC(Port.window, Port.deviceContext) != 0;
  Port.deviceContext = nullptr;
  return released;
}

// Both functions are global; the argument selects GDI's overload, so this does not call itself.
void SwapBuffers() { ::SwapBuffers(Port.deviceContext); }
