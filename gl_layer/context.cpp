// The layer's life with its WebGL context: started, reset, each frame ended, the context lost
// and given back, when everything the layer made in it is made anew from its own copies.
#include "gl_layer/gl_layer.h"
#include "gl_layer/internal.h"

using namespace gl_layer;

void LayerStart(bool instancing) { StartDevice(instancing); }

void LayerEndFrame() { FlushStream(); }

void LayerResetDevice() {
  FlushStream();
  ResetDeviceState();
}

void LayerContextLost() {
  FlushStream();
  MarkDeviceLost();
}

// Everything made before the loss is gone with it: the programs, buffers and textures are
// made anew from the layer's own copies.
void LayerContextRestored(bool instancing) {
  StartDevice(instancing);
  RemakeTextures();
  RemakeListBuffers();
}
