// The one seam between the demo and the system it runs on: every window, context, message,
// timer, tick, resource, music and glyph service goes through these operations.
// Two implementations exist: the SDL2 backend of the demo and a scriptable test double.
#pragma once

#include <cstdint>

using WindowRef = std::uintptr_t;   // 0: no window
using DeviceRef = std::uintptr_t;   // 0: no device context
using ContextRef = std::uintptr_t;  // 0: no rendering context
using ResourceRef = std::uintptr_t; // 0: no such resource
using FontRef = std::uintptr_t;     // 0: no font

// Window messages, numbered as the window procedure knows them.
enum : std::uint32_t {
  MsgCreate = 0x0001,
  MsgSize = 0x0005,
  MsgClose = 0x0010,
  MsgQuit = 0x0012,
  MsgKeyDown = 0x0100,
  MsgKeyUp = 0x0101,
  MsgSysKeyDown = 0x0104,
  MsgSysKeyUp = 0x0105,
  MsgTimer = 0x0113,
};

enum : std::uint32_t { KeyEscape = 27, KeyF4 = 115 };

struct WindowMessage {
  WindowRef window;
  std::uint32_t message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
};

using WindowProcedure = std::intptr_t (*)(WindowRef window, std::uint32_t message,
                                          std::uintptr_t wParam, std::intptr_t lParam);

// Window class: every field the demo does not set stays zero.
enum : std::uint32_t { ClassOwnDevice = 0x20, ClassRedrawWidth = 0x2, ClassRedrawHeight = 0x1 };
enum : std::uintptr_t { CursorArrow = 32512 };

struct WindowClass {
  std::uint32_t style;
  WindowProcedure procedure;
  std::uintptr_t instance;
  std::uintptr_t cursor;
  const char* className;
};

// Window styles.
enum : std::uint32_t {
  StyleExAppWindow = 0x00040000,
  StyleExWindowEdge = 0x00000100,
  StylePopup = 0x80000000,
  StyleOverlappedWindow = 0x00CF0000,
  StyleClipSiblings = 0x04000000,
  StyleClipChildren = 0x02000000,
};

// Display mode record: the fields not named stay zero.
enum : std::uint32_t { ModeBitsPerPel = 0x00040000, ModePelsWidth = 0x00080000, ModePelsHeight = 0x00100000 };
enum : std::uint32_t { ChangeFullscreen = 4 };
enum : std::int32_t { DisplayChangeSuccessful = 0, DisplayChangeFailed = -1 };

struct DisplayMode {
  std::uint32_t size;
  std::uint32_t fields;
  std::uint32_t bitsPerPel;
  std::uint32_t pelsWidth;
  std::uint32_t pelsHeight;
};

// Pixel format descriptor: only the fields the demo fills.
enum : std::uint32_t { PixelDrawToWindow = 0x4, PixelSupportOpenGL = 0x20, PixelDoubleBuffer = 0x1 };

struct PixelFormatRequest {
  std::uint16_t size;
  std::uint16_t version;
  std::uint32_t flags;
  std::uint8_t pixelType;  // 0: RGBA
  std::uint8_t colorBits;
  std::uint8_t depthBits;
  std::uint8_t stencilBits;
  std::uint8_t layerType;  // 0: main plane
};

// Message boxes.
enum : std::uint32_t { BoxOk = 0x0, BoxIconError = 0x10 };

// Music requests to the sequencer device, with their flags and records.
enum : std::uint32_t {
  MusicOpen = 0x0803,
  MusicClose = 0x0804,
  MusicPlay = 0x0806,
  MusicStatus = 0x0814,
};
enum : std::uint32_t {
  MusicFlagNotify = 0x1,
  MusicFlagStatusItem = 0x100,
  MusicFlagOpenElement = 0x200,
  MusicFlagOpenType = 0x2000,
};
enum : std::uint32_t { MusicStatusPort = 0x4003, MidiMapperPort = 0xFFFF };

struct MusicOpenRecord {
  std::uintptr_t callback;
  std::uint32_t deviceId;  // filled by a successful open
  const char* deviceType;
  const char* elementName;
  const char* alias;
};

struct MusicStatusRecord {
  std::uintptr_t callback;
  std::uintptr_t answer;  // filled by a successful status request
  std::uint32_t item;
  std::uint32_t track;
};

struct MusicPlayRecord {
  std::uintptr_t callback;
  std::uint32_t from;
  std::uint32_t to;
};

// Font request for the glyph bitmaps.
struct FontRequest {
  std::int32_t height;  // negative: character height in pixels, leading not counted
  std::int32_t width;
  std::int32_t weight;
  bool italic;
  const char* faceName;
};

struct ScreenRect {
  std::int32_t left, top, right, bottom;
};

// Window and display.
std::uintptr_t GetModuleInstance();
bool RegisterWindowClass(const WindowClass& windowClass);
bool UnregisterWindowClass(const char* className, std::uintptr_t instance);
std::int32_t ChangeDisplayMode(const DisplayMode* mode, std::uint32_t flags);
void ShowMouseCursor(bool show);
WindowRef CreateDemoWindow(std::uint32_t exStyle, const char* className, const char* title,
                           std::uint32_t style, int x, int y, int width, int height,
                           std::uintptr_t instance);
void ShowDemoWindow(WindowRef window);
void BringWindowToFront(WindowRef window);
void GiveKeyboardFocus(WindowRef window);
bool DestroyDemoWindow(WindowRef window);
void SetWindowCaption(WindowRef window, const char* text);
void SetWindowTimer(WindowRef window, std::uintptr_t timerId, std::uint32_t periodMs);

// OpenGL context.
DeviceRef GetWindowDevice(WindowRef window);
bool ReleaseWindowDevice(WindowRef window, DeviceRef device);
int ChoosePixelFormat(DeviceRef device, const PixelFormatRequest& request);
bool SetPixelFormat(DeviceRef device, int format, const PixelFormatRequest& request);
ContextRef CreateGLContext(DeviceRef device);
bool MakeGLContextCurrent(DeviceRef device, ContextRef context);
bool DeleteGLContext(ContextRef context);
void SwapDeviceBuffers(DeviceRef device);

// Message queue.
bool PeekWindowMessage(WindowMessage& message);
void TranslateWindowMessage(const WindowMessage& message);
std::intptr_t DispatchWindowMessage(const WindowMessage& message);
void PostQuitMessage(int exitCode);
std::intptr_t DefaultWindowProc(WindowRef window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam);

// Message boxes, time, resources, music, glyphs, screen.
void ShowMessageBox(const char* text, const char* caption, std::uint32_t style);
// From then on every message box goes to standard error only, whatever the display.
void KeepMessagesOnStandardError();
std::uint32_t ReadTickCount();
ResourceRef FindDemoResource(const char* name, const char* type);
const std::uint8_t* LoadDemoResource(ResourceRef resource, std::uint32_t& size);
std::uint32_t SendMusicRequest(std::uint32_t device, std::uint32_t command, std::uint32_t flags,
                               void* record);
FontRef CreateTextFont(const FontRequest& request);
void SelectFontIntoDevice(DeviceRef device, FontRef font);
bool MakeGlyphLists(DeviceRef device, std::uint32_t first, std::uint32_t count,
                    std::uint32_t listBase);
ScreenRect ReadScreenRect();
