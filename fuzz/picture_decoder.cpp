// The fuzz build's copy of the picture decoder. The game links the system's build of it, which
// carries no coverage marks, so libFuzzer could not steer into the decoder nor ASan check it;
// the picture target compiles the same source here instead (its definitions take precedence).
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
