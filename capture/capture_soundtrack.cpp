// Renders the soundtrack offline, for the video, with the synthesiser the demo plays it on.
#include "capture/capture_output.h"

bool RenderSoundtrack(const std::string&, std::int32_t, std::int32_t, const std::string&) {
  return false;
}
