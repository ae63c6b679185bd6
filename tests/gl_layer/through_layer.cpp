// The drawings through the browser build's GL layer (this file is compiled with its calls).
#define DRAWINGS ThroughLayer
#include "tests/gl_layer/layer_drawings.inc"
