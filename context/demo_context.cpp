// The one set-up and the one close of the demo's window, GL context, render state and assets.
#include "context/demo_context.h"

#include "assets/render_state.h"
#include "context/picture.h"
#include "platform/platform.h"

// Opens the window and its GL context and closes them again, with ContextParts recording what
// exists in between. OpenDemoContext sets each flag only once its step has succeeded, and
// CloseDemoContext releases only what is flagged. PrepareDemoContext comes between them, since its
// GL calls need the current context.
DemoContextParts ContextParts;

namespace {

constexpr int DepthBits = 16;

}  // namespace

DemoContextStep OpenDemoContext(std::int32_t width, std::int32_t height, bool fullscreen,
                                std::int32_t colorBits, GLContextStep* failedContextStep) {
  if (!OpenWindow(width, height, fullscreen, DemoTitle)) return DemoContextStep::OpenWindow;
  ContextParts.window = true;
  if (!CreateGLContext({true, colorBits, DepthBits}, failedContextStep))
    return DemoContextStep::CreateGLContext;
  ContextParts.glContext = true;
  // A failure here leaves both flags set, so the close still deletes the context and closes the
  // window.
  if (!MakeGLContextCurrent(true)) return DemoContextStep::MakeGLContextCurrent;
  return DemoContextStep::Ready;
}

void PrepareDemoContext(std::int32_t width, std::int32_t height) {
  // The requested size, whatever the window's client area came out as.
  ResizeViewport(width, height);
  InitRenderState();
}

void CloseDemoContext(void (*failed)(DemoContextRelease)) {
  auto fail = [failed](DemoContextRelease step) {
    if (failed != nullptr) failed(step);
  };
  if (ContextParts.glContext) {
    if (!MakeGLContextCurrent(false)) fail(DemoContextRelease::DetachGLContext);
    if (!DeleteGLContext()) fail(DemoContextRelease::DeleteGLContext);
    // Cleared even when a step above failed, so a second close skips it instead of retrying.
    ContextParts.glContext = false;
  }
  if (ContextParts.window) {
    if (!ReleaseDeviceContext()) fail(DemoContextRelease::ReleaseDeviceContext);
    if (!CloseWindow()) fail(DemoContextRelease::CloseWindow);
    ContextParts.window = false;
  }
}
