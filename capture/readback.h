// The renderer process's side of the recorder: an offscreen GL context drawing the demo's
// picture, and each frame read back from it and sent down a pipe.
#pragma once

#include <cstdint>
#include <vector>

// An offscreen window of the output's size with the demo's GL context and assets, made as the
// demo makes them, drawing the demo's picture scaled into it; failures go to standard error.
bool OpenOffscreenContext(int width, int height);
// Gives back the context and window, and a soundtrack synth made ahead that nothing took.
void CloseOffscreenContext();

// The read-back of the frames, with the buffers it keeps from one frame to the next.
struct FrameReadback {
  // Renders the frame at the clock value and writes it to out, top row first: as RGB, or as
  // 4:2:0 planes when yuv420 is set. A stamped frame carries its clock value in its
  // bottom-left corner. False when out is closed.
  bool Send(std::int32_t elapsedMs, int width, int height, bool stamped, bool yuv420, int out);

  std::vector<std::uint8_t> read;    // a strip as the GL keeps it
  std::vector<std::uint8_t> rows;    // the strip turned over, as RGB or luma
  std::vector<std::uint8_t> chroma;  // the frame's 4:2:0 chroma planes
};
