// The renderer process's side of the recorder: the offscreen context, and each frame read
// back from it a strip at a time and sent down the renderer's pipe.
#include "capture/readback.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "context/demo_context.h"
#include "context/picture.h"
#include "assets/screen_text.h"
#include "capture/files.h"
#include "capture/yuv.h"
#include "effects/timeline.h"
#include "platform/platform.h"

namespace {

// Rows read back at a time: a strip of a frame, not the whole, is held twice over. An even
// number, so that no strip splits a pair of rows that share their 4:2:0 chroma.
constexpr int StripRows = 64;

}  // namespace

bool FrameReadback::Send(std::int32_t elapsedMs, int width, int height, bool stamped, bool yuv420,
                         int out) {
  RenderFrame(elapsedMs);
  if (stamped) {
    char label[24];
    std::snprintf(label, sizeof label, "%d.%03d s", elapsedMs / 1000, elapsedMs % 1000);
    PrintText(8, 8, label);
  }
  // Read as the GL keeps its pixels, four bytes each, which is a plain copy; the loops below
  // turn the rows over and drop the fourth byte, or convert them. The first read waits for
  // the rendering.
  const std::size_t columns = static_cast<std::size_t>(width);
  read.resize(columns * StripRows * 4);
  rows.resize(columns * StripRows * 3);
  // The chroma planes follow all of the luma, so they wait for the frame's last strip.
  const std::size_t chromaRow = columns / 2;
  const std::size_t chromaPlane = chromaRow * static_cast<std::size_t>(height / 2);
  if (yuv420) chroma.resize(2 * chromaPlane);
  for (int top = 0; top < height; top += StripRows) {
    const int count = std::min(StripRows, height - top);
    glReadPixels(0, height - top - count, width, count, GL_BGRA, GL_UNSIGNED_BYTE, read.data());
    const auto row = [&](int y) {
      return &read[static_cast<std::size_t>(count - 1 - y) * columns * 4];
    };
    std::size_t bytes = static_cast<std::size_t>(count) * columns;
    if (yuv420) {
      for (int y = 0; y < count; y += 2) {
        const std::size_t pair = static_cast<std::size_t>(top + y) / 2 * chromaRow;
        BgraRowsToYuv420(row(y), row(y + 1), width, &rows[y * columns], &rows[(y + 1) * columns],
                         &chroma[pair], &chroma[chromaPlane + pair]);
      }
    } else {
      for (int y = 0; y < count; ++y) {
        const std::uint8_t* in = row(y);
        std::uint8_t* rgb = &rows[static_cast<std::size_t>(y) * columns * 3];
        for (std::size_t x = 0; x < columns; ++x, in += 4, rgb += 3) {
          rgb[0] = in[2];
          rgb[1] = in[1];
          rgb[2] = in[0];
        }
      }
      bytes *= 3;
    }
    if (!WriteWhole(out, rows.data(), bytes)) return false;
  }
  return !yuv420 || WriteWhole(out, chroma.data(), chroma.size());
}

bool OpenOffscreenContext(int width, int height) {
  if (StartVideo()) {
    if (OpenDemoContext(width, height, false, DemoColorBits) == DemoContextStep::Ready) {
      PrepareDemoContext(width, height);
      SetPictureOutput(width, height);
      return true;
    }
    CloseDemoContext();
    StopVideo();
    std::fprintf(stderr, "demo-capture: no offscreen GL context of %dx%d\n", width, height);
  }
  CloseSoundtrack();
  return false;
}

void CloseOffscreenContext() {
  CloseDemoContext();
  StopVideo();
  CloseSoundtrack();
}
