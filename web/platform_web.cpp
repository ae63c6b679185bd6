// The browser backend of the seam: GLFW from emscripten for the WebGL context (it starts the
// fixed-function emulation), the page (page.js) for the display, keys, boxes and the
// soundtrack, and the glyph bitmaps the build recorded from the desktop's face.
#include <GLFW/glfw3.h>
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "web/glyph_bitmaps.h"

namespace {

GLFWwindow* Window;
bool ContextMade;
std::uint32_t CaptionPeriodMs;
double NextCaptionTick;

}  // namespace

// The page's side of each service; Module.page is the object page.js hands the module.
EM_JS(int, PageSwitchDisplay, (int width, int height), { return Module.page.switchDisplay(width, height); });
EM_JS(void, PageRestoreDisplay, (), { Module.page.restoreDisplay(); });
EM_JS(void, PageSetCursorVisible, (int visible), { Module.page.setCursorVisible(!!visible); });
EM_JS(void, PageShowWindow, (), { Module.page.showWindow(); });
EM_JS(void, PageSetTitle, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, PageShowBox, (const char* caption, const char* text), {
  Module.page.showBox(UTF8ToString(caption), UTF8ToString(text));
});
EM_JS(std::uint32_t, PageReadTicks, (), { return Module.page.readTicks() >>> 0; });
// Fills kind, key, width and height of the oldest waiting event; 0 when none waits.
EM_JS(int, PageTakeEvent, (int* fields), {
  const event = Module.page.takeEvent();
  if (!event) return 0;
  HEAP32.set([event.kind, event.key | 0, event.width | 0, event.height | 0], fields >> 2);
  return 1;
});
EM_JS(int, PageOpenSoundtrack, (const char* fileName), {
  return Module.page.openSoundtrack(UTF8ToString(fileName));
});
EM_JS(int, PagePlaySoundtrack, (), { return Module.page.playSoundtrack(); });
EM_JS(void, PageCloseSoundtrack, (), { Module.page.closeSoundtrack(); });

bool StartVideo() { return glfwInit() == GLFW_TRUE; }

bool StopVideo() {
  glfwTerminate();
  return true;
}

// The picture keeps the switched size and the page scales it, letterboxed, to the window.
bool SwitchDisplay(int width, int height, int) { return PageSwitchDisplay(width, height) != 0; }

void RestoreDisplay() { PageRestoreDisplay(); }

void SetCursorVisible(bool visible) { PageSetCursorVisible(visible ? 1 : 0); }

bool OpenWindow(int width, int height, bool, const char* title) {
  if (Window != nullptr) return false;
  glfwWindowHint(GLFW_DEPTH_BITS, 16);
  Window = glfwCreateWindow(width, height, title, nullptr, nullptr);
  if (Window == nullptr) return false;
  PageSetTitle(title);
  return true;
}

bool CloseWindow() {
  if (Window == nullptr) return false;
  glfwDestroyWindow(Window);
  Window = nullptr;
  return true;
}

void ShowWindow() { PageShowWindow(); }
void RaiseWindow() {}
void FocusWindow() {}
void SetWindowTitle(const char* title) { PageSetTitle(title); }

// WebGL is always double buffered; the depth buffer is what may be missing.
bool CreateGLContext(const GLFormat& format, GLContextStep* failedStep) {
  if (failedStep != nullptr) *failedStep = GLContextStep::CreateContext;
  if (Window == nullptr) return false;
  glfwMakeContextCurrent(Window);
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  ContextMade = depthBits >= format.depthBits;
  return ContextMade;
}

bool MakeGLContextCurrent(bool current) {
  if (!ContextMade) return false;
  glfwMakeContextCurrent(current ? Window : nullptr);
  return true;
}

bool DeleteGLContext() {
  if (!ContextMade) return false;
  ContextMade = false;
  return true;
}

bool ReleaseDeviceContext() { return true; }

// The browser shows the frame when the animation frame that drew it returns.
void SwapBuffers() {}

bool PollEvent(Event& event) {
  int fields[4];
  if (PageTakeEvent(fields) != 0) {
    event = {static_cast<EventKind>(fields[0]), fields[1], fields[2], fields[3]};
    return true;
  }
  // The tick keeps real time, whatever the page does to the demo's clock, and its period:
  // the next one is due a period after this one was, not after the frame that saw it. Ticks
  // missed while the page was held up are dropped, as the desktop's queue drops them.
  const double now = emscripten_get_now();
  if (CaptionPeriodMs != 0 && now >= NextCaptionTick) {
    NextCaptionTick += CaptionPeriodMs;
    if (NextCaptionTick <= now)
      NextCaptionTick += CaptionPeriodMs * std::floor((now - NextCaptionTick) / CaptionPeriodMs + 1);
    event = {EventKind::CaptionTick, 0, 0, 0};
    return true;
  }
  return false;
}

void StartCaptionTick(std::uint32_t periodMs) {
  CaptionPeriodMs = periodMs;
  NextCaptionTick = emscripten_get_now() + periodMs;
}

void ShowErrorBox(const char* caption, const char* text, bool) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  PageShowBox(caption, text);
}

std::uint32_t ReadTicks() { return PageReadTicks(); }

// The lists hold the bitmaps the desktop build makes for the one face, size and weight the
// build recorded; any other request finds no face.
bool MakeGlyphLists(const char* faceName, int pixelHeight, int weight, std::uint32_t first,
                    std::uint32_t count, std::uint32_t listBase) {
  if (listBase == 0 || count == 0 || faceName == nullptr) return false;
  if (std::strcmp(faceName, RecordedFace.name) != 0 || pixelHeight != RecordedFace.pixelHeight ||
      weight != RecordedFace.weight)
    return false;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int k = 0; k < RecordedGlyphCount; ++k) {
    const RecordedGlyph& glyph = RecordedGlyphs[k];
    if (glyph.code < first || glyph.code - first >= count) continue;
    glNewList(listBase + (glyph.code - first), GL_COMPILE);
    glBitmap(glyph.width, glyph.height, glyph.xOrigin, glyph.yOrigin, glyph.xMove, glyph.yMove,
             glyph.width > 0 ? RecordedGlyphBits + glyph.offset : nullptr);
    glEndList();
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return true;
}

ScreenSize ReadScreenSize() {
  int width = 0, height = 0;
  if (Window != nullptr) glfwGetWindowSize(Window, &width, &height);
  return {width, height};
}

bool OpenSoundtrack(const char* fileName) {
  return fileName != nullptr && PageOpenSoundtrack(fileName) != 0;
}

bool PlaySoundtrack() { return PagePlaySoundtrack() != 0; }

// The page fetches the SoundFont as it loads and readies the synthesiser on the click that
// starts the run: there is nothing left to make ahead.
void PreloadSoundtrack() {}

void CloseSoundtrack() { PageCloseSoundtrack(); }
