/*
 * Holds the one InputState that callers share, created on first use.
 */
#include "platform/input_access.h"

#include "platform/input.h"

InputState& FrameInput() {
  static InputState input;
  return input;
}
