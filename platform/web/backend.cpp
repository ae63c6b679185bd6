// The browser backend of the seam: a WebGL context on the page's canvas under the layer of
// gl_layer/gl_layer.h, the page (page.js) for the display, keys, boxes, the soundtrack and
// the glyph bitmaps the build recorded from the desktop's face.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/web/caption_clock.h"
#include "gl_layer/gl_layer.h"
#include "platform/web/glyph_bitmaps.h"

namespace {

constexpr const char* Canvas = "#picture";
// Everything the browser port holds, in one place: the window the page shows (its size as
// opened), the WebGL context, and the caption tick's period and next time.
struct WebPort {
  bool windowOpen;
  int windowWidth, windowHeight;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context;
  bool contextMade;
  std::uint32_t captionPeriodMs;
  double nextCaptionTick;
};
WebPort Port;

}  // namespace

// The page's side of each service; Module.page is the object page.js hands the module.
EM_JS(int, PageSwitchDisplay, (int width, int height), { return Module.page.switchDisplay(width, height); });
EM_JS(void, PageRestoreDisplay, (), { Module.page.restoreDisplay(); });
EM_JS(void, PageSetCursorVisible, (int visible), { Module.page.setCursorVisible(!!visible); });
EM_JS(void, PageShowWindow, (), { Module.page.showWindow(); });
EM_JS(void, PageSetTitle, (const char* title), { Module.page.setTitle(UTF8ToString(title)); });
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

// Instanced drawing, core in WebGL 2 and an extension of WebGL 1 that every engine has had
// for a decade; without it the layer draws the cube list's copies one by one.
bool EnableInstancing() { return emscripten_webgl_enable_extension(Port.context, "ANGLE_instanced_arrays") == EM_TRUE; }

// The page tells of a lost context and of its return; the layer hears of them between frames.
// A context lost already when it was made is waited for in the same way.
EM_JS(void, PageWatchContext, (int lostAlready), { Module.page.watchContext(!!lostAlready); });
// 1 when the context was lost, 2 when it came back, 0 when nothing changed.
EM_JS(int, PageTakeContextChange, (), { return Module.page.takeContextChange(); });

// The page keeps the canvas's drawing buffer at the picture's area on the page in device
// pixels, and each new size, the first one included, comes as a resize event.
EM_JS(void, PageFollowCanvasSize, (), { Module.page.followCanvasSize(); });
void FollowContext() {
  for (int change = PageTakeContextChange(); change != 0; change = PageTakeContextChange()) {
    if (change == 1) LayerContextLost();
    if (change == 2) LayerContextRestored(EnableInstancing());
  }
}

// A page has no signals.
void KeepStopSignals() {}

bool StartVideo() { return true; }

bool StopVideo() { return true; }

// The picture keeps the switched size and the page scales it, letterboxed, to the window.
bool SwitchDisplay(int width, int height, int) { return PageSwitchDisplay(width, height) != 0; }

void RestoreDisplay() { PageRestoreDisplay(); }

void SetCursorVisible(bool visible) { PageSetCursorVisible(visible ? 1 : 0); }

// The canvas's drawing buffer is in device pixels already, and the entry follows its size.
bool UseScreenPixels(int) { return true; }
void SetWindowFullscreen(bool, int, int) {}

// The window is the page's canvas, at the size the display was switched to.
bool OpenWindow(int width, int height, bool, const char* title) {
  if (Port.windowOpen) return false;
  Port.windowOpen = true;
  Port.windowWidth = width;
  Port.windowHeight = height;
  PageSetTitle(title);
  return true;
}

bool CloseWindow() {
  if (!Port.windowOpen) return false;
  Port.windowOpen = false;
  return true;
}

void ShowWindow() { PageShowWindow(); }
void RaiseWindow() {}
void FocusWindow() {}
void SetWindowTitle(const char* title) { PageSetTitle(title); }

// WebGL 1, always double buffered, opaque, without multisampling (the desktop's picture has
// none); the depth buffer is what may be missing, and WebGL gives at least 16 bits.
bool CreateGLContext(const GLFormat& format, GLContextStep* failedStep) {
  if (failedStep != nullptr) *failedStep = GLContextStep::CreateContext;
  if (!Port.windowOpen || Port.contextMade) return false;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = EM_FALSE;
  attributes.depth = format.depthBits > 0 ? EM_TRUE : EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.majorVersion = 1;
  attributes.enableExtensionsByDefault = EM_FALSE;
  Port.context = emscripten_webgl_create_context(Canvas, &attributes);
  if (Port.context <= 0) return false;
  emscripten_webgl_make_context_current(Port.context);
  // A context the browser has taken away already tells nothing of itself and makes nothing:
  // the run waits for it as for one lost later, and the layer makes all it holds once it is
  // back.
  const bool lostAlready = emscripten_is_webgl_context_lost(Port.context) == EM_TRUE;
  if (!lostAlready) emscripten_webgl_get_context_attributes(Port.context, &attributes);
  if (!lostAlready && format.depthBits > 0 && !attributes.depth) {
    emscripten_webgl_destroy_context(Port.context);
    return false;
  }
  Port.contextMade = true;
  if (lostAlready)
    LayerContextLost();
  else
    LayerStart(EnableInstancing());
  PageWatchContext(lostAlready ? 1 : 0);
  PageFollowCanvasSize();
  return true;
}

bool MakeGLContextCurrent(bool current) {
  if (!Port.contextMade) return false;
  if (current) emscripten_webgl_make_context_current(Port.context);
  return true;
}

bool DeleteGLContext() {
  if (!Port.contextMade) return false;
  Port.contextMade = false;
  emscripten_webgl_destroy_context(Port.context);
  return true;
}

bool ReleaseDeviceContext() { return true; }

// The layer plays the frame to WebGL; the browser shows it when the animation frame that drew
// it returns.
void SwapBuffers() {
  FollowContext();
  LayerEndFrame();
}

bool PollEvent(Event& event) {
  int fields[4];
  if (PageTakeEvent(fields) != 0) {
    event = {static_cast<EventKind>(fields[0]), fields[1], fields[2], fields[3]};
    // The page sizes the drawing buffer in device pixels.
    if (event.kind == EventKind::Resized)
      event.scale = static_cast<float>(emscripten_get_device_pixel_ratio());
    return true;
  }
  // The tick keeps real time, whatever the page does to the demo's clock.
  const double now = emscripten_get_now();
  if (Port.captionPeriodMs != 0 && now >= Port.nextCaptionTick) {
    Port.nextCaptionTick = NextCaptionDue(Port.nextCaptionTick, now, Port.captionPeriodMs);
    event = {EventKind::CaptionTick, 0, 0, 0};
    return true;
  }
  return false;
}

void StartCaptionTick(std::uint32_t periodMs) {
  Port.captionPeriodMs = periodMs;
  Port.nextCaptionTick = emscripten_get_now() + periodMs;
}

void ShowErrorBox(const char* caption, const char* text, bool) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  PageShowBox(caption, text);
}

std::uint32_t ReadTicks() { return PageReadTicks(); }

// The page's glyph file for the height (the nearest it has past its largest) copied to into
// when it fits in room; its length, or 0 when the page has none.
EM_JS(int, PageGlyphFile, (int pixelHeight, std::uint8_t* into, int room), {
  const bytes = Module.page.glyphFile(pixelHeight);
  if (!bytes) return 0;
  if (into && bytes.length <= room) HEAPU8.set(bytes, into);
  return bytes.length;
});

// The lists hold the bitmaps the desktop build makes for the one face and weight the build
// recorded, at the height asked; any other face or weight finds none. The file comes from the
// server: a glyph that runs past its end ends the reading.
bool MakeGlyphLists(const char* faceName, int pixelHeight, int weight, std::uint32_t first,
                    std::uint32_t count, std::uint32_t listBase) {
  if (listBase == 0 || count == 0 || faceName == nullptr || pixelHeight <= 0) return false;
  if (std::strcmp(faceName, RecordedFaceName) != 0 || weight != RecordedFaceWeight) return false;
  const int length = PageGlyphFile(pixelHeight, nullptr, 0);
  if (length <= 2) return false;
  auto* file = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(length)));
  if (file == nullptr) return false;
  const bool read = PageGlyphFile(pixelHeight, file, length) == length;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int at = 2; read && at + static_cast<int>(sizeof(GlyphHeader)) <= length;) {
    GlyphHeader glyph;
    std::memcpy(&glyph, file + at, sizeof glyph);
    at += static_cast<int>(sizeof glyph);
    const int bytes = (glyph.width + 7) / 8 * glyph.height;
    if (bytes > length - at) break;
    if (glyph.code >= first && glyph.code - first < count) {
      glNewList(listBase + (glyph.code - first), GL_COMPILE);
      glBitmap(glyph.width, glyph.height, glyph.xOrigin, glyph.yOrigin, glyph.xMove, 0,
               bytes > 0 ? file + at : nullptr);
      glEndList();
    }
    at += bytes;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  std::free(file);
  return read;
}

ScreenSize ReadScreenSize() { return Port.windowOpen ? ScreenSize{Port.windowWidth, Port.windowHeight} : ScreenSize{0, 0}; }

bool OpenSoundtrack(const char* fileName) {
  return fileName != nullptr && PageOpenSoundtrack(fileName) != 0;
}

bool PlaySoundtrack() { return PagePlaySoundtrack() != 0; }

// The page fetches the SoundFont as it loads and readies the synthesiser on the click that
// starts the run: there is nothing left to make ahead.
void PreloadSoundtrack() {}

void CloseSoundtrack() { PageCloseSoundtrack(); }
