// The one seam between the demo and the system it runs on, in the demo's own terms. The SDL2
// backend (platform/sdl/) serves the demo and the recorder, the Win32 backend
// (platform/win32/) the Windows demo, the browser backend (platform/web/) the page, the null
// port (platform/null/) a test of the whole run, a scriptable double the shell's tests.
//
// One run, in the order of its calls. The platform drives the frames: the desktop's loop
// calls the shell's DemoFrame(ReadTicks()) until it is false, the browser calls it from
// its animation frames.
//   PreloadSoundtrack()                          the synth is made while the window opens
//   StartVideo()                                 false: no display to show the demo on
//   SwitchDisplay(800, 600, 32)                  false: refused, the run goes on windowed
//     or UseScreenPixels(screen)                 the scaled picture: no switch, any size
//   SetCursorVisible(false)                      fullscreen only
//   OpenWindow(800, 600, fullscreen, "64K Demo")
//   CreateGLContext({true, 32, 16})  MakeGLContextCurrent(true)
//   StartCaptionTick(100)  ShowWindow()  RaiseWindow()  FocusWindow()
//   FindEmbeddedFile("COLORS", "BMP")  MakeGlyphLists("Arial", 18, 700, 32, 96, base)
//   OpenSoundtrack("music.mid")  PlaySoundtrack()  ReadTicks()   the clock starts
//   each frame: ReadTicks(), PollEvent(event) until none waits (the window's size, the
//               first one included, among them), the frame drawn at those ticks,
//               SwapBuffers()
//   on a caption tick: SetWindowTitle(caption);  ReadScreenSize() for the text projection
//   MakeGLContextCurrent(false)  DeleteGLContext()  ReleaseDeviceContext()  CloseWindow()
//   StopVideo()
//   CloseSoundtrack()
// A failed set-up step tears down what was made (RestoreDisplay and SetCursorVisible(true)
// first when fullscreen), then ShowErrorBox; CloseSoundtrack follows.
// The recorder calls KeepStopSignals() before anything else. Its renderer processes each open
// the same window and context offscreen
// (StartVideo, then the steps from OpenWindow to MakeGLContextCurrent(true)), draw their share
// of the frames at exact clock values, and end with CloseSoundtrack. The recorder itself
// renders a soundtrack with no preload: no thread may run before its renderers fork.
//
// What a port provides, in a folder of its own beside sdl/, win32/ and web/:
// - every function declared below but FindEmbeddedFile, which resources/ serves for all of
//   them; a step that fails returns false and leaves nothing half made, so that the shell's
//   teardown and its one box are all the user sees;
// - the GL 1.1 the demo's code calls by its own names: the system's, or the GL layer of
//   gl_layer/ with its renaming header forced into the demo's sources;
// - an entry that runs the shell: RunDemo() from main where the port may loop (shell/main.cpp),
//   or StartDemo, DemoFrame and StopDemo from the system's frame callbacks
//   (shell/web_main.cpp);
// - the event kinds and key codes numbered as here, the window's size in drawable pixels as
//   Resized, once when the window is shown and again whenever it changes;
// - under the recorder, also platform/offline_soundtrack.h;
// - a CMakeLists.txt declaring the library demo_port_NAME, which DEMO_PLATFORM=NAME picks.
// platform/null/ is such a port with nothing behind it, the one to copy. The rooms beside
// the ports (platform/freetype/, platform/fluidsynth/) serve any port that has their library;
// tests/checks/layering.sh places each folder and the system headers it may include.
#pragma once

#include <cstdint>

// Video and the display. The switched mode holds while the process runs; it is given back
// by RestoreDisplay, or by the system when the process ends.
// StopVideo is false when what StartVideo set up (on Windows the window class) could not be
// removed. Where the display can go away under the run (an X server or a compositor that
// ends), the port ends the process with exit code 1 and one line on standard error saying so,
// whatever a library was doing with the display at the time.
bool StartVideo();
bool StopVideo();
// SIGINT, SIGTERM and SIGHUP are the run's from StartVideo on (each a close request), unless
// the process keeps them itself: a program with its own use for them (the recorder) calls
// KeepStopSignals first, and its own handlers then stay, in every process it forks.
void KeepStopSignals();
bool SwitchDisplay(int width, int height, int bitsPerPixel);
void RestoreDisplay();
void SetCursorVisible(bool visible);
// Asked for instead of a switch, before OpenWindow: the window draws in device pixels (on a
// HiDPI output its drawable is the scale times its logical size) on the system's screen of
// that number, 0 the first (the primary where the system has one); false when there is no
// such screen. Fullscreen, it covers the whole screen at the mode the screen has, nothing
// switched; windowed, it is an ordinary resizable window whose client area is width x height
// logical pixels. SetWindowFullscreen switches such a window between the two during the run.
bool UseScreenPixels(int screen);
void SetWindowFullscreen(bool fullscreen, int width, int height);

// The one window of the run: fullscreen (borderless, over the switched display) or an
// ordinary resizable window of width x height. Created hidden; ShowWindow maps it.
// CloseWindow is false when there is no window to close.
bool OpenWindow(int width, int height, bool fullscreen, const char* title);
bool CloseWindow();
void ShowWindow();
void RaiseWindow();
void FocusWindow();
void SetWindowTitle(const char* title);
struct ScreenSize {
  int width, height;
};

// The GL context of the window. CreateGLContext is false when no context could be made, or
// the one made has fewer depth bits than asked for (a double buffer is asked for, but an
// offscreen context may be single-buffered; Windows takes the closest pixel format it has);
// failedStep then names the step that failed, where the system makes the context in steps
// (Windows: the window's device context, a pixel format chosen and set, the context).
// MakeGLContextCurrent(false) detaches it; DeleteGLContext is false when there is none.
// ReleaseDeviceContext gives back the device context that CreateGLContext took, where the
// system has one apart from the GL context: false when it could not, true when there is none.
struct GLFormat {
  bool doubleBuffer;
  int colorBits;
  int depthBits;
};
enum class GLContextStep { DeviceContext, ChoosePixelFormat, SetPixelFormat, CreateContext };
bool CreateGLContext(const GLFormat& format, GLContextStep* failedStep = nullptr);
bool MakeGLContextCurrent(bool current);
bool DeleteGLContext();
bool ReleaseDeviceContext();
void SwapBuffers();

// Events, taken one at a time without waiting. A close request comes from the window's
// close box, the window manager, Alt+F4, or SIGHUP, SIGINT and SIGTERM. The browser page
// (site/page.js) numbers the kinds and the keys the same way; the page_contract test holds it.
enum class EventKind { CloseRequest, KeyDown, KeyUp, Resized, CaptionTick };
struct Event {
  EventKind kind;
  int key;            // KeyDown, KeyUp: 0..255 (Escape 27); keys pressed with Alt are not delivered
  int width, height;  // Resized: the window's drawable, in the device pixels GL draws in
  // Resized: drawable pixels per unit of the window's own size (2 on a HiDPI output that
  // scales the window, 1 where the two are the same).
  float scale = 1.0f;
};
inline constexpr int KeyEscape = 27;
// F11, and Alt+Enter delivered as F11: the keys that switch a window to fullscreen and back.
inline constexpr int KeyFullscreen = 122;
bool PollEvent(Event& event);
// A CaptionTick event every periodMs; never more than one waits in the queue.
void StartCaptionTick(std::uint32_t periodMs);

// A modal box with an OK button (and the error icon when asked), its text also on standard
// error as "caption: text"; where nobody could see it, standard error alone.
void ShowErrorBox(const char* caption, const char* text, bool errorIcon);

// The millisecond tick, wrapping at 2^32.
std::uint32_t ReadTicks();

// A file the build embedded, found by type and by name in any case; nullptr if none.
struct EmbeddedFile {
  const std::uint8_t* bytes;
  std::uint32_t size;
};
const EmbeddedFile* FindEmbeddedFile(const char* name, const char* type);

// Display lists listBase .. listBase + count - 1, one per character code from first, each
// drawing its glyph of the face (pixelHeight: the em height; weight: 400 normal, 700 bold) at
// the raster position and moving it on by the advance. False, the lists untouched, when no
// such face can be found or listBase is 0; a glyph the face lacks keeps its list empty.
bool MakeGlyphLists(const char* faceName, int pixelHeight, int weight, std::uint32_t first,
                    std::uint32_t count, std::uint32_t listBase);

// The size of the screen in pixels (of the window where the display has no screen).
ScreenSize ReadScreenSize();

// The soundtrack: a MIDI file played once from the start, going on by itself. Open is false
// for anything but a regular MIDI file of sane size, or without a synthesiser or audio
// device; Close stops and frees whatever is open, and does nothing when nothing is.
// Preload starts making the synthesiser (the slow part: its SoundFont) in the background,
// so that the next Open finds it ready; Close frees one that nothing took. Where there is
// nothing to make ahead it does nothing.
void PreloadSoundtrack();
bool OpenSoundtrack(const char* fileName);
bool PlaySoundtrack();
void CloseSoundtrack();
