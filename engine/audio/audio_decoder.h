#pragma once
// Turns the bytes of a sound file into a clip: RIFF WAVE with 8/16-bit PCM, or Ogg Vorbis.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace engine {

// The clip, or null with the reason in `error`.
AudioClipPtr DecodeAudio(std::string name, const std::vector<uint8_t>& bytes, std::string& error);
AudioClipPtr DecodeWav(std::string name, const std::vector<uint8_t>& bytes, std::string& error);
AudioClipPtr DecodeOggVorbis(std::string name, const std::vector<uint8_t>& bytes,
                             std::string& error);

}  // namespace engine
