// The GL state the layer tracks, which every one of its files reads.
#include "gl_layer/internal.h"

namespace gl_layer {

TrackedState State;
GLint UnpackAlignment = 4;

}  // namespace gl_layer
