// The Win32 backend's GL context: the window's device context, the pixel format, the WGL
// context and the buffer swap.
#include "platform/platform.h"
#include "platform/win32/window.h"

HDC WindowDC;

namespace {

HGLRC GLContext;

bool FailAt(GLContextStep step, GLContextStep* failedStep) {
  if (failedStep != nullptr) *failedStep = step;
  return false;
}

}  // namespace

// The device context, once taken, stays with the window until the teardown gives it back,
// also when a later step fails.
bool CreateGLContext(const GLFormat& format, GLContextStep* failedStep) {
  if (WindowHandle == nullptr || GLContext != nullptr)
    return FailAt(GLContextStep::CreateContext, failedStep);
  WindowDC = GetDC(WindowHandle);
  if (WindowDC == nullptr) return FailAt(GLContextStep::DeviceContext, failedStep);

  PIXELFORMATDESCRIPTOR descriptor{};
  descriptor.nSize = sizeof descriptor;
  descriptor.nVersion = 1;
  descriptor.dwFlags =
      PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | (format.doubleBuffer ? PFD_DOUBLEBUFFER : 0);
  descriptor.iPixelType = PFD_TYPE_RGBA;
  descriptor.cColorBits = static_cast<BYTE>(format.colorBits);
  descriptor.cDepthBits = static_cast<BYTE>(format.depthBits);
  descriptor.iLayerType = PFD_MAIN_PLANE;
  const int pixelFormat = ChoosePixelFormat(WindowDC, &descriptor);
  if (pixelFormat == 0) return FailAt(GLContextStep::ChoosePixelFormat, failedStep);
  if (!SetPixelFormat(WindowDC, pixelFormat, &descriptor))
    return FailAt(GLContextStep::SetPixelFormat, failedStep);

  GLContext = wglCreateContext(WindowDC);
  if (GLContext == nullptr) return FailAt(GLContextStep::CreateContext, failedStep);
  return true;
}
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

bool MakeGLContextCurrent(bool current) {
  if (current && GLContext == nullptr) return false;
  return wglMakeCurrent(WindowDC, current ? GLContext : nullptr) != 0;
}

bool DeleteGLContext() {
  if (GLContext == nullptr) return false;
  const bool deleted = wglDeleteContext(GLContext) != 0;
  GLContext = nullptr;
  return deleted;
}

bool ReleaseDeviceContext() {
  if (WindowDC == nullptr) return true;
  const bool released = ReleaseDC(WindowHandle, WindowDC) != 0;
  WindowDC = nullptr;
  return released;
}

void SwapBuffers() { ::SwapBuffers(WindowDC); }
