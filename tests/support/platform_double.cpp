// The scriptable platform seam used by the shell tests.
#include "tests/support/platform_double.h"

#include <deque>
#include <set>

namespace platform_double {
namespace {

// SwapBuffers compares its running count with this using >=, so from the 200000th swap on every
// further swap asks for a close again until the loop gives in.
constexpr int FrameLimit = 200000;

// All that a test scripts and all that the double records sits in this one object, so Reset can
// replace it whole. A new field needs a default initializer here to start afresh with the rest.
struct State {
  std::vector<std::string> calls;
  // Names are compared as exact text and stay in the set until Reset, so a failing step fails on
  // every call; a misspelt name is accepted and fails nothing.
  std::set<std::string> failing;
  std::deque<Event> queue;
  std::uint32_t tick = 0;
  std::uint32_t tickStep = 0;
  std::deque<std::uint32_t> tickReadings;
  std::function<void(int)> frameHook;
  int frames = 0;
};

// Built on first use, so the double works however the test files' static objects are ordered.
State& The() {
  static State state;
  return state;
}

bool Succeeds(const char* operation) { return The().failing.count(operation) == 0; }

std::string Quote(const char* text) {
  // A null pointer logs as bare null, which keeps it apart from an empty string, logged as a pair
  // of quotes.
  return text == nullptr ? "null" : '"' + std::string(text) + '"';
}
std::string Flag(bool value) { return value ? "true" : "false"; }
// long long holds every int and every std::uint32_t, so one helper prints sizes, keys and tick
// periods without a change of sign.
std::string Number(long long value) { return std::to_string(value); }

void Log(const std::string& line) { The().calls.push_back(line); }

}  // namespace

void Reset() { The() = State{}; }
void Fail(const std::string& operation) { The().failing.insert(operation); }
void QueueEvent(const Event& event) { The().queue.push_back(event); }
void SetTick(std::uint32_t tick, std::uint32_t step) {
  The().tick = tick;
  The().tickStep = step;
}
void SetTickReadings(std::vector<std::uint32_t> readings) {
  // Replaces any readings not yet handed out instead of adding to them.
  The().tickReadings.assign(readings.begin(), readings.end());
}
void OnFrameSwapped(std::function<void(int)> hook) { The().frameHook = std::move(hook); }
// The reference is to the live log: later calls show up in it, and Reset empties it.
const std::vector<std::string>& Calls() { return The().calls; }
std::vector<std::string> CallsStartingWith(const std::string& prefix) {
  std::vector<std::string> matching;
  for (const auto& call : The().calls)
    if (call.rfind(prefix, 0) == 0) matching.push_back(call);
  return matching;
}
void Record(const std::string& line) { Log(line); }

std::string Polled(const Event& event) {
  switch (event.kind) {
    case EventKind::CloseRequest: return "PollEvent() -> CloseRequest";
    case EventKind::KeyDown: return "PollEvent() -> KeyDown(" + Number(event.key) + ")";
    case EventKind::KeyUp: return "PollEvent() -> KeyUp(" + Number(event.key) + ")";
    case EventKind::Resized:
      return "PollEvent() -> Resized(" + Number(event.width) + ", " + Number(event.height) + ")";
    case EventKind::CaptionTick: return "PollEvent() -> CaptionTick";
  }
  // Reached only by a kind outside the cases above.
  return "PollEvent() -> ?";
}

}  // namespace platform_double

using namespace platform_double;

void KeepStopSignals() { Log("KeepStopSignals()"); }

bool StartVideo() {
  // Logged before the outcome is decided, here and in the other steps that can fail, so a failed
  // call still appears in the log.
  Log("StartVideo()");
  return Succeeds("StartVideo");
}

bool StopVideo() {
  Log("StopVideo()");
  return Succeeds("StopVideo");
}

bool SwitchDisplay(int width, int height, int bitsPerPixel) {
  Log("SwitchDisplay(" + Number(width) + ", " + Number(height) + ", " + Number(bitsPerPixel) + ")");
  return Succeeds("SwitchDisplay");
}

void RestoreDisplay() { Log("RestoreDisplay()"); }
void SetCursorVisible(bool visible) { Log("SetCursorVisible(" + Flag(visible) + ")"); }
bool UseScreenPixels(int screen) {
  Log("UseScreenPixels(" + Number(screen) + ")");
  return Succeeds("UseScreenPixels");
}
void SetWindowFullscreen(bool fullscreen, int width, int height) {
  Log("SetWindowFullscreen(" + Flag(fullscreen) + ", " + Number(width) + ", " + Number(height) +
      ")");
}

bool OpenWindow(int width, int height, bool fullscreen, const char* title) {
  Log("OpenWindow(" + Number(width) + ", " + Number(height) + ", " + Flag(fullscreen) + ", " +
      Quote(title) + ")");
  return Succeeds("OpenWindow");
}

bool CloseWindow() {
  Log("CloseWindow()");
  return Succeeds("CloseWindow");
}

void ShowWindow() { Log("ShowWindow()"); }
void RaiseWindow() { Log("RaiseWindow()"); }
void FocusWindow() { Log("FocusWindow()"); }
void SetWindowTitle(const char* title) { Log("SetWindowTitle(" + Quote(title) + ")"); }

bool CreateGLContext(const GLFormat& format, GLContextStep* failedStep) {
  Log("CreateGLContext(" + Flag(format.doubleBuffer) + ", " + Number(format.colorBits) + ", " +
      Number(format.depthBits) + ")");
  const struct {
    const char* name;
    GLContextStep step;
  } steps[] = {{"DeviceContext", GLContextStep::DeviceContext},
               {"ChoosePixelFormat", GLContextStep::ChoosePixelFormat},
               {"SetPixelFormat", GLContextStep::SetPixelFormat},
               {"CreateGLContext", GLContextStep::CreateContext}};
  // The first failing step in this order ends the call. After Fail("SetPixelFormat") the first two
  // steps pass, failedStep receives SetPixelFormat and the result is false. On success failedStep
  // is left as it was.
  for (const auto& s : steps) {
    if (Succeeds(s.name)) continue;
    if (failedStep != nullptr) *failedStep = s.step;
    return false;
  }
  return true;
}

bool MakeGLContextCurrent(bool current) {
  Log("MakeGLContextCurrent(" + Flag(current) + ")");
  return Succeeds(current ? "MakeGLContextCurrent" : "DetachGLContext");
}

bool DeleteGLContext() {
  Log("DeleteGLContext()");
  return Succeeds("DeleteGLContext");
}

bool ReleaseDeviceContext() {
  Log("ReleaseDeviceContext()");
  return Succeeds("ReleaseDeviceContext");
}

void SwapBuffers() {
  Log("SwapBuffers()");
  State& state = The();
  ++state.frames;
  // The count is raised first, so the hook sees 1 after the first swap, and whatever it records
  // follows the SwapBuffers() line.
  if (state.frameHook) state.frameHook(state.frames);
  // A run that would never end is cut short, so that a broken loop fails instead of hanging.
  if (state.frames >= FrameLimit) {
    Log("FrameLimitReached");
    // Put at the front, so the close request is polled before any events still waiting.
    state.queue.push_front({EventKind::CloseRequest, 0, 0, 0});
  }
}

bool PollEvent(Event& event) {
  State& state = The();
  // An empty poll leaves no line and does not touch event, so the log shows just the events handed
  // out.
  if (state.queue.empty()) return false;
  event = state.queue.front();
  state.queue.pop_front();
  Log(Polled(event));
  return true;
}

void StartCaptionTick(std::uint32_t periodMs) { Log("StartCaptionTick(" + Number(periodMs) + ")"); }

void ShowErrorBox(const char* caption, const char* text, bool errorIcon) {
  Log("ShowErrorBox(" + Quote(caption) + ", " + Quote(text) + ", " + Flag(errorIcon) + ")");
}

std::uint32_t ReadTicks() {
  State& state = The();
  Log("ReadTicks()");
  // Scripted readings leave the tick where it is. With SetTick(0, 10) and readings 5 and 7,
  // successive reads give 5, 7, 0, 10.
  if (!state.tickReadings.empty()) {
    const std::uint32_t reading = state.tickReadings.front();
    state.tickReadings.pop_front();
    return reading;
  }
  const std::uint32_t tick = state.tick;
  // Unsigned, so a tick near the top wraps round to zero, which lets a test cross that point.
  state.tick += state.tickStep;
  return tick;
}

const EmbeddedFile* FindEmbeddedFile(const char* name, const char* type) {
  Log("FindEmbeddedFile(" + Quote(name) + ", " + Quote(type) + ")");
  // No file is ever found here, whatever the name.
  return nullptr;
}

bool MakeGlyphLists(const char* faceName, int pixelHeight, int weight, std::uint32_t first,
                    std::uint32_t count, std::uint32_t listBase) {
  Log("MakeGlyphLists(" + Quote(faceName) + ", " + Number(pixelHeight) + ", " + Number(weight) +
      ", " + Number(first) + ", " + Number(count) + ", " + Number(listBase) + ")");
  return Succeeds("MakeGlyphLists");
}

// A fixed size, and the one platform call here that writes no log line.
ScreenSize ReadScreenSize() { return {800, 600}; }

void PreloadSoundtrack() { Log("PreloadSoundtrack()"); }

bool OpenSoundtrack(const char* fileName) {
  Log("OpenSoundtrack(" + Quote(fileName) + ")");
  return Succeeds("OpenSoundtrack");
}

bool PlaySoundtrack() {
  Log("PlaySoundtrack()");
  return Succeeds("PlaySoundtrack");
}

void CloseSoundtrack() { Log("CloseSoundtrack()"); }
