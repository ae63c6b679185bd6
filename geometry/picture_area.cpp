// Where the 4:3 picture lies in an output of any size.
#include "geometry/picture_area.h"

#include <algorithm>
#include <cmath>

PictureArea FitPicture(int outputWidth, int outputHeight) {
  const int width = std::max(outputWidth, 1);
  const int height = std::max(outputHeight, 1);
  PictureArea area{};
  area.scale = std::min(static_cast<double>(width) / PictureWidth,
                        static_cast<double>(height) / PictureHeight);
  // The side that limits the scale is filled; the other is the 4:3 share of it, rounded.
  if (static_cast<long long>(width) * PictureHeight >=
      static_cast<long long>(height) * PictureWidth) {
    area.height = height;
    area.width = std::min(width, static_cast<int>(std::lround(height * 4.0 / 3.0)));
  } else {
    area.width = width;
    area.height = std::min(height, static_cast<int>(std::lround(width * 3.0 / 4.0)));
  }
  area.width = std::max(area.width, 1);
  area.height = std::max(area.height, 1);
  area.left = (width - area.width) / 2;
  area.bottom = (height - area.height) / 2;
  return area;
}
