// The drawings onto Mesa's own GL.
#define DRAWINGS ThroughMesa
#include "tests/gl_layer/layer_drawings.inc"
