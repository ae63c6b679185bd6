// The recorder: renders the demo's timeline offscreen at exact, evenly spaced clock values,
// at any size, to PNG frames, a contact sheet or an MP4 video with the soundtrack.
#include <GL/gl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "capture/capture_output.h"
#include "capture/capture_options.h"
#include "assets/render_state.h"
#include "assets/screen_text.h"
#include "effects/frame.h"
#include "platform/platform.h"

namespace {

// Renders the frame at the clock value and reads it back, top row first; a stamped frame
// carries its clock value in its bottom-left corner.
void RenderAt(std::int32_t elapsedMs, Picture& picture, bool stamped = false) {
  RenderFrame(elapsedMs);
  if (stamped) {
    char label[24];
    std::snprintf(label, sizeof label, "%d.%03d s", elapsedMs / 1000, elapsedMs % 1000);
    PrintText(8, 8, label);
  }
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const std::size_t row = static_cast<std::size_t>(picture.width) * 3;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(picture.height));
  glReadPixels(0, 0, picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(&picture.pixels[static_cast<std::size_t>(y) * row],
                &bottomUp[static_cast<std::size_t>(picture.height - 1 - y) * row], row);
}

// An offscreen window of the picture's size with the demo's GL context, its viewport,
// projection and assets, as the demo sets them up; failures go to standard error.
bool OpenOffscreenContext(int width, int height) {
  if (!StartVideo()) return false;
  if (OpenWindow(width, height, false, "64K Demo")) {
    if (CreateGLContext({true, 32, 16})) {
      if (MakeGLContextCurrent(true)) {
        ResizeViewport(width, height);
        InitRenderState();
        return true;
      }
      DeleteGLContext();
    }
    CloseWindow();
  }
  StopVideo();
  std::fprintf(stderr, "demo-capture: no offscreen GL context of %dx%d\n", width, height);
  return false;
}

void CloseOffscreenContext() {
  MakeGLContextCurrent(false);
  DeleteGLContext();
  CloseWindow();
  StopVideo();
}

// Makes the directory and any missing parents, as mkdir -p does.
bool MakeDirectories(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

bool RecordFrames(const CaptureOptions& options, Picture& frame) {
  if (!MakeDirectories(options.output)) {
    std::fprintf(stderr, "demo-capture: cannot make %s: %s\n", options.output.c_str(),
                 std::strerror(errno));
    return false;
  }
  for (std::int32_t i = 0; i < options.count; ++i) {
    RenderAt(FrameTime(options, i), frame);
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%05d.png", i);
    if (!WritePng(options.output + name, frame)) return false;
  }
  std::printf("%d frames written to %s\n", options.count, options.output.c_str());
  return true;
}

bool RecordSheet(const CaptureOptions& options, Picture& frame) {
  ContactSheet sheet(options, frame.width, frame.height);
  for (std::int32_t i = 0; i < options.count; ++i) {
    RenderAt(FrameTime(options, i), frame, true);
    sheet.Place(i, frame);
  }
  if (!WritePng(options.output, sheet.picture)) return false;
  std::printf("contact sheet of %d frames written to %s\n", options.count, options.output.c_str());
  return true;
}

bool RecordVideo(const CaptureOptions& options, Picture& frame) {
  VideoEncoder video;
  if (!video.Open(options, frame.width, frame.height)) return false;
  for (std::int32_t i = 0; i < options.count; ++i) {
    RenderAt(FrameTime(options, i), frame);
    if (!video.Write(frame)) break;
  }
  if (!video.Close()) return false;
  std::printf("%d frames encoded to %s\n", options.count, options.output.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CaptureOptions options;
  std::string error;
  if (!ParseCaptureOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "demo-capture: %s\n\n%s", error.c_str(), CaptureUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(CaptureUsage, stdout);
    return 0;
  }
  // No display is needed: SDL's offscreen driver gives a real GL context of any size.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!OpenOffscreenContext(options.width, options.height)) return 1;

  Picture frame(options.width, options.height);
  bool written = false;
  switch (options.mode) {
    case CaptureMode::Frames: written = RecordFrames(options, frame); break;
    case CaptureMode::Sheet: written = RecordSheet(options, frame); break;
    case CaptureMode::Video: written = RecordVideo(options, frame); break;
  }
  CloseOffscreenContext();
  return written ? 0 : 1;
}
