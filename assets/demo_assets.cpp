// The one start-up build of every asset the scenes draw with.
#include "assets/demo_assets.h"

#include "assets/texture_loader.h"
#include "geometry/blob_morph.h"
#include "assets/cube_list.h"

DemoAssets Assets;

void BuildAssets() {
  // A texture that fails to load has been reported; its surfaces are drawn untextured.
  LoadResourceTexture("Colors.bmp", Assets.colorsTexture);
  LoadResourceTexture("Blue.bmp", Assets.blueTexture);
  BuildBlob();
  BuildCubeList();
}
