/*
 * Holds the process-wide audio service, created silent on first use unless one was set.
 */
#include "platform/audio.h"

namespace {
std::unique_ptr<IAudio>& Slot() {
  static std::unique_ptr<IAudio> audio;
  return audio;
}
}  // namespace

IAudio& Audio() {
  if (!Slot()) Slot() = CreateSilentAudio();
  return *Slot();
}

void SetAudio(std::unique_ptr<IAudio> audio) { Slot() = std::move(audio); }
