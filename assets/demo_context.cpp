// The one set-up of the demo's window, GL context, render state and assets.
#include "assets/demo_context.h"

#include "assets/render_state.h"
#include "platform/platform.h"

namespace {

constexpr int DepthBits = 16;

}  // namespace

DemoContextStep OpenDemoContext(std::int32_t width, std::int32_t height, bool fullscreen,
                                std::int32_t colorBits, void (*whenCurrent)(),
                                GLContextStep* failedContextStep) {
  if (!OpenWindow(width, height, fullscreen, DemoTitle)) return DemoContextStep::OpenWindow;
  if (!CreateGLContext({true, colorBits, DepthBits}, failedContextStep))
    return DemoContextStep::CreateGLContext;
  if (!MakeGLContextCurrent(true)) return DemoContextStep::MakeGLContextCurrent;
  if (whenCurrent != nullptr) whenCurrent();
  // The requested size, whatever the window's client area came out as.
  ResizeViewport(width, height);
  InitRenderState();
  return DemoContextStep::Ready;
}
