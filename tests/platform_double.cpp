// The scriptable platform seam used by the shell tests.
#include "tests/platform_double.h"

#include <cstdio>
#include <deque>
#include <map>
#include <set>

namespace platform_double {
namespace {

// Counted in buffer swaps since the last Reset. From this count on, every further swap logs
// FrameLimitReached and posts the quit again.
constexpr int FrameLimit = 200000;

// One object holds both the script a test sets up and the log it reads back. The setters below
// write to it and the platform functions consult it, so assigning a fresh State undoes everything
// at once.
struct State {
  std::vector<std::string> calls;
  // Matched as exact text, so a misspelt name makes nothing fail.
  std::set<std::string> failing;
  std::int32_t displayChange = DisplayChangeSuccessful;
  std::deque<WindowMessage> queue;
  // A flag beside the queue, not an entry in it: the quit overtakes messages already queued, and
  // several posts before one peek give a single MsgQuit.
  bool quitPosted = false;
  std::uint32_t tick = 0;
  std::uint32_t tickStep = 0;
  std::deque<std::uint32_t> tickReadings;
  std::function<void(int)> frameHook;
  int frames = 0;
  // A command with no entry is answered with 0, which counts as success.
  std::map<std::uint32_t, std::uint32_t> musicResults;
  std::uintptr_t musicPort = MidiMapperPort;
  WindowProcedure procedure = nullptr;
};

// The object is built on first use and stays at one address. Reset assigns into it, so a reference
// obtained from Calls() before a Reset shows the emptied log afterwards.
State& The() {
  static State state;
  return state;
}

bool Fails(const char* operation) { return The().failing.count(operation) != 0; }

// Two characters of prefix, at most 16 digits and the terminator make 19, which fits the buffer.
// Zero comes out as 0x0.
std::string Hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
  return text;
}

// Null is tested first because building a std::string from it is undefined. It is logged without
// quotation marks, which tells it apart from the text "null".
std::string Quote(const char* text) { return text == nullptr ? "null" : '"' + std::string(text) + '"'; }

void Log(const std::string& line) { The().calls.push_back(line); }

// The three handles are distinct and nonzero, so a log line shows which one was passed, and 0
// remains free to mean failure.
constexpr WindowRef TheWindow = 0x100;
constexpr DeviceRef TheDevice = 0x200;
constexpr ContextRef TheContext = 0x300;

}  // namespace

// This also drops the frame hook and the registered window procedure, and sets the tick back to 0.
void Reset() { The() = State{}; }
// The name stays in force for every later call until Reset. Functions log before they look it up,
// so a failing call still appears in the log.
void Fail(const std::string& operation) { The().failing.insert(operation); }
void SetDisplayChangeResult(std::int32_t result) { The().displayChange = result; }
void QueueMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  The().queue.push_back({TheWindow, message, wParam, lParam});
}
void SetTick(std::uint32_t tick, std::uint32_t step) {
  The().tick = tick;
  The().tickStep = step;
}
// Replaces readings not yet handed out instead of adding to them.
void SetTickReadings(std::vector<std::uint32_t> readings) {
  The().tickReadings.assign(readings.begin(), readings.end());
}
void OnFrameSwapped(std::function<void(int)> hook) { The().frameHook = std::move(hook); }
void SetMusicResult(std::uint32_t command, std::uint32_t result) { The().musicResults[command] = result; }
void SetMusicPort(std::uintptr_t port) { The().musicPort = port; }
const std::vector<std::string>& Calls() { return The().calls; }
std::vector<std::string> CallsStartingWith(const std::string& prefix) {
  std::vector<std::string> matching;
  // Searching backwards from position 0 can match only at the start of the line. The prefix
  // "SetWindow" finds both SetWindowCaption and SetWindowTimer; including the opening bracket
  // picks out one operation.
  for (const auto& call : The().calls)
    if (call.rfind(prefix, 0) == 0) matching.push_back(call);
  return matching;
}
void Record(const std::string& line) { Log(line); }

}  // namespace platform_double

using namespace platform_double;

std::uintptr_t GetModuleInstance() {
  Log("GetModuleInstance()");
  return 0x400000;
}

bool RegisterWindowClass(const WindowClass& c) {
  Log("RegisterWindowClass(" + Hex(c.style) + ", " + Hex(c.instance) + ", " + Hex(c.cursor) +
      ", " + Quote(c.className) + ")");
  if (Fails("RegisterWindowClass")) return false;
  // Reached only on success, so a refused registration keeps the earlier procedure. Unregistering
  // does not clear it either, and messages dispatched later still arrive there.
  The().procedure = c.procedure;
  return true;
}

bool UnregisterWindowClass(const char* className, std::uintptr_t instance) {
  Log("UnregisterWindowClass(" + Quote(className) + ", " + Hex(instance) + ")");
  return !Fails("UnregisterWindowClass");
}

std::int32_t ChangeDisplayMode(const DisplayMode* mode, std::uint32_t flags) {
  // A null mode is the restore request. It returns before the scripted result is consulted, so a
  // test can refuse the switch and still see the restore succeed.
  if (mode == nullptr) {
    Log("ChangeDisplayMode(null, " + std::to_string(flags) + ")");
    return DisplayChangeSuccessful;
  }
  Log("ChangeDisplayMode(" + std::to_string(mode->size) + ", " + Hex(mode->fields) + ", " +
      std::to_string(mode->pelsWidth) + "x" + std::to_string(mode->pelsHeight) + "x" +
      std::to_string(mode->bitsPerPel) + ", " + std::to_string(flags) + ")");
  return The().displayChange;
}

void ShowMouseCursor(bool show) { Log(std::string("ShowMouseCursor(") + (show ? "true" : "false") + ")"); }

// No message is sent on creation; the window procedure runs only when DispatchWindowMessage is
// called.
WindowRef CreateDemoWindow(std::uint32_t exStyle, const char* className, const char* title,
                           std::uint32_t style, int x, int y, int width, int height,
                           std::uintptr_t instance) {
  Log("CreateDemoWindow(" + Hex(exStyle) + ", " + Quote(className) + ", " + Quote(title) + ", " +
      Hex(style) + ", " + std::to_string(x) + ", " + std::to_string(y) + ", " +
      std::to_string(width) + ", " + std::to_string(height) + ", " + Hex(instance) + ")");
  return Fails("CreateDemoWindow") ? 0 : TheWindow;
}

void ShowDemoWindow(WindowRef window) { Log("ShowDemoWindow(" + Hex(window) + ")"); }
void BringWindowToFront(WindowRef window) { Log("BringWindowToFront(" + Hex(window) + ")"); }
void GiveKeyboardFocus(WindowRef window) { Log("GiveKeyboardFocus(" + Hex(window) + ")"); }

bool DestroyDemoWindow(WindowRef window) {
  Log("DestroyDemoWindow(" + Hex(window) + ")");
  return !Fails("DestroyDemoWindow");
}

void SetWindowCaption(WindowRef window, const char* text) {
  Log("SetWindowCaption(" + Hex(window) + ", " + Quote(text) + ")");
}

// No timer runs here. Timer messages reach the loop only if a test queues them.
void SetWindowTimer(WindowRef window, std::uintptr_t timerId, std::uint32_t periodMs) {
  Log("SetWindowTimer(" + Hex(window) + ", " + std::to_string(timerId) + ", " +
      std::to_string(periodMs) + ")");
}

DeviceRef GetWindowDevice(WindowRef window) {
  Log("GetWindowDevice(" + Hex(window) + ")");
  return Fails("GetWindowDevice") ? 0 : TheDevice;
}

bool ReleaseWindowDevice(WindowRef window, DeviceRef device) {
  Log("ReleaseWindowDevice(" + Hex(window) + ", " + Hex(device) + ")");
  return !Fails("ReleaseWindowDevice");
}

int ChoosePixelFormat(DeviceRef device, const PixelFormatRequest& r) {
  Log("ChoosePixelFormat(" + Hex(device) + ", " + std::to_string(r.size) + ", " +
      std::to_string(r.version) + ", " + Hex(r.flags) + ", " + std::to_string(r.pixelType) + ", " +
      std::to_string(r.colorBits) + ", " + std::to_string(r.depthBits) + ", " +
      std::to_string(r.stencilBits) + ", " + std::to_string(r.layerType) + ")");
  // The fixed format number lets a test recognise it again in the SetPixelFormat line.
  return Fails("ChoosePixelFormat") ? 0 : 7;
}

bool SetPixelFormat(DeviceRef device, int format, const PixelFormatRequest&) {
  Log("SetPixelFormat(" + Hex(device) + ", " + std::to_string(format) + ")");
  return !Fails("SetPixelFormat");
}

ContextRef CreateGLContext(DeviceRef device) {
  Log("CreateGLContext(" + Hex(device) + ")");
  return Fails("CreateGLContext") ? 0 : TheContext;
}

bool MakeGLContextCurrent(DeviceRef device, ContextRef context) {
  Log("MakeGLContextCurrent(" + Hex(device) + ", " + Hex(context) + ")");
  // Detaching, which is a call with context 0, has its own failure name, so a test can fail it
  // without failing the earlier attach. Both are logged as MakeGLContextCurrent.
  return !Fails(context == 0 ? "DetachGLContext" : "MakeGLContextCurrent");
}

bool DeleteGLContext(ContextRef context) {
  Log("DeleteGLContext(" + Hex(context) + ")");
  return !Fails("DeleteGLContext");
}

void SwapDeviceBuffers(DeviceRef device) {
  Log("SwapDeviceBuffers(" + Hex(device) + ")");
  State& state = The();
  ++state.frames;
  // The count is raised first, so the hook sees 1 after the first swap. What it queues is ready
  // for the next peek.
  if (state.frameHook) state.frameHook(state.frames);
  // A run that would never end is cut short, so that a broken loop fails instead of hanging.
  if (state.frames >= FrameLimit) {
    Log("FrameLimitReached");
    state.quitPosted = true;
  }
}

// Peeks are not logged, so an idle loop does not fill the log.
bool PeekWindowMessage(WindowMessage& message) {
  State& state = The();
  if (state.quitPosted) {
    // Cleared on delivery, so one post yields one MsgQuit and later peeks go on with the queue.
    state.quitPosted = false;
    // The exit code given to PostQuitMessage is only logged; the message carries 0.
    message = {TheWindow, MsgQuit, 0, 0};
    return true;
  }
  if (state.queue.empty()) return false;
  message = state.queue.front();
  state.queue.pop_front();
  return true;
}

void TranslateWindowMessage(const WindowMessage&) {}

std::intptr_t DispatchWindowMessage(const WindowMessage& m) {
  Log("DispatchWindowMessage(" + Hex(m.message) + ", " + std::to_string(m.wParam) + ")");
  // With no class registered the answer is 0. The dispatch line is logged first, so calls made by
  // the procedure follow it in the log.
  return The().procedure == nullptr ? 0 : The().procedure(m.window, m.message, m.wParam, m.lParam);
}

void PostQuitMessage(int exitCode) {
  Log("PostQuitMessage(" + std::to_string(exitCode) + ")");
  The().quitPosted = true;
}

std::intptr_t DefaultWindowProc(WindowRef, std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
  Log("DefaultWindowProc(" + Hex(message) + ", " + std::to_string(wParam) + ")");
  return 0;
}

void ShowMessageBox(const char* text, const char* caption, std::uint32_t style) {
  Log("ShowMessageBox(" + Quote(text) + ", " + Quote(caption) + ", " + Hex(style) + ")");
}

void KeepMessagesOnStandardError() { Log("KeepMessagesOnStandardError()"); }

std::uint32_t ReadTickCount() {
  State& state = The();
  // Scripted readings leave the tick untouched. With readings 5 and 9 and SetTick(100, 16),
  // successive reads give 5, 9, 100 and 116.
  if (!state.tickReadings.empty()) {
    const std::uint32_t reading = state.tickReadings.front();
    state.tickReadings.pop_front();
    Log("ReadTickCount()");
    return reading;
  }
  Log("ReadTickCount()");
  const std::uint32_t tick = state.tick;
  // The unsigned sum wraps as a 32-bit counter does: 0xFFFFFFF0 with a step of 0x20 is followed by
  // 0x10.
  state.tick += state.tickStep;
  return tick;
}

// No resource is ever found, and LoadDemoResource matches that with a null pointer and size 0.
ResourceRef FindDemoResource(const char* name, const char* type) {
  Log("FindDemoResource(" + Quote(name) + ", " + Quote(type) + ")");
  return 0;
}

const std::uint8_t* LoadDemoResource(ResourceRef, std::uint32_t& size) {
  size = 0;
  return nullptr;
}

std::uint32_t SendMusicRequest(std::uint32_t device, std::uint32_t command, std::uint32_t flags,
                               void* record) {
  std::string line = "SendMusicRequest(" + std::to_string(device) + ", " + Hex(command) + ", " +
                     Hex(flags);
  State& state = The();
  const auto scripted = state.musicResults.find(command);
  // The result is settled before the records are touched, because they are filled in only when it
  // is 0.
  const std::uint32_t result = scripted == state.musicResults.end() ? 0 : scripted->second;
  if (command == MusicOpen && record != nullptr) {
    auto* open = static_cast<MusicOpenRecord*>(record);
    line += ", " + Quote(open->deviceType) + ", " + Quote(open->elementName);
    // The low 16 bits are 7. A caller that keeps only those has its later requests logged with
    // device 7, otherwise with 65543.
    if (result == 0) open->deviceId = 0x10007;  // the high half is not part of the id
  } else if (command == MusicStatus && record != nullptr) {
    auto* status = static_cast<MusicStatusRecord*>(record);
    line += ", " + Hex(status->item);
    if (result == 0) status->answer = state.musicPort;
  } else if (record == nullptr) {
    // A record passed with any other command is neither read nor logged, since its type is not
    // known here.
    line += ", null";
  }
  Log(line + ")");
  return result;
}

FontRef CreateTextFont(const FontRequest& r) {
  Log("CreateTextFont(" + std::to_string(r.height) + ", " + std::to_string(r.weight) + ", " +
      Quote(r.faceName) + ")");
  return 0x500;
}

void SelectFontIntoDevice(DeviceRef device, FontRef font) {
  Log("SelectFontIntoDevice(" + Hex(device) + ", " + Hex(font) + ")");
}

bool MakeGlyphLists(DeviceRef device, std::uint32_t first, std::uint32_t count, std::uint32_t listBase) {
  Log("MakeGlyphLists(" + Hex(device) + ", " + std::to_string(first) + ", " + std::to_string(count) +
      ", " + std::to_string(listBase) + ")");
  return true;
}

ScreenRect ReadScreenRect() { return {0, 0, 800, 600}; }
