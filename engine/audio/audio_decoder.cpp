/*
 * Turns sound file bytes into an AudioClip of interleaved 16-bit samples. DecodeAudio picks a
 * decoder by the leading four bytes: the WAV path walks the RIFF chunks itself, the Ogg path hands
 * the whole buffer to stb_vorbis. Both accept one or two channels, and a failure returns null
 * after setting the error text. Each clip takes an id at construction, which the OpenAL output
 * uses as its buffer key.
 */
#include "engine/audio/audio_decoder.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"

// frames_ is computed from the members, not from the moved-out parameter, so samples_ and
// channels_ must be declared before it. The fallback to one channel keeps the division valid; 2000
// stereo samples make 1000 frames.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels > 0 ? channels : 1),
      sampleRate_(sampleRate > 0 ? sampleRate : 0),
      frames_(int64_t(samples_.size()) / channels_) {
  static std::atomic<uint64_t> next{1};
  id_ = next++;
}

namespace engine {
namespace {

// Little-endian. The top byte is widened to unsigned first, since a byte of 128 or more shifted by
// 24 does not fit an int.
uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

bool StartsWith(const std::vector<uint8_t>& bytes, const char* magic) {
  const size_t n = std::strlen(magic);
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

}  // namespace

AudioClipPtr DecodeAudio(std::string name, const std::vector<uint8_t>& bytes, std::string& error) {
  if (StartsWith(bytes, "RIFF")) return DecodeWav(std::move(name), bytes, error);
  if (StartsWith(bytes, "OggS")) return DecodeOggVorbis(std::move(name), bytes, error);
  error = "not a WAV or Ogg Vorbis file";
  return nullptr;
}

AudioClipPtr DecodeWav(std::string name, const std::vector<uint8_t>& bytes, std::string& error) {
  if (bytes.size() < 12 || !StartsWith(bytes, "RIFF") || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "missing RIFF/WAVE header";
    return nullptr;
  }
  bool haveFormat = false;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;

  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    const size_t size = ReadU32(chunk + 4);
    // Cannot wrap below zero: the loop condition guarantees the 8 header bytes.
    const size_t available = bytes.size() - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) {
        error = "bad fmt chunk";
        return nullptr;
      }
      format = ReadU16(chunk + 8);
      channels = ReadU16(chunk + 10);
      rate = ReadU32(chunk + 12);
      bits = ReadU16(chunk + 22);
      // The extensible layout keeps the real encoding in the first two bytes of its sub-format
      // GUID, 24 bytes into the chunk body. A shorter chunk keeps the extensible code and is
      // rejected below.
      if (format == FORMAT_EXTENSIBLE && size >= 40) format = ReadU16(chunk + 8 + 24);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = std::min(size, available);  // a truncated last chunk keeps what is there
      break;
    }
    // Chunks are padded to even length: a size of 5 advances by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }

  if (!haveFormat) {
    error = "no fmt chunk";
    return nullptr;
  }
  if (format != FORMAT_PCM) {
    error = "unsupported encoding " + std::to_string(format) + " (PCM only)";
    return nullptr;
  }
  if (channels != 1 && channels != 2) {
    error = "unsupported channel count " + std::to_string(channels);
    return nullptr;
  }
  if (bits != 8 && bits != 16) {
    error = "unsupported sample size " + std::to_string(bits) + " bits";
    return nullptr;
  }
  if (rate == 0 || rate > 384000) {
    error = "bad sample rate " + std::to_string(rate);
    return nullptr;
  }
  if (!data) {
    error = "no data chunk";
    return nullptr;
  }

  const size_t bytesPerFrame = size_t(channels) * (bits / 8);
  // Rounds down, so a trailing partial frame is dropped: 10 bytes of 16-bit stereo give 2 frames.
  const size_t frames = dataSize / bytesPerFrame;
  std::vector<int16_t> samples(frames * channels);
  if (bits == 16) {
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(ReadU16(data + 2 * i));
  } else {
    // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((int(data[i]) - 128) << 8);
  }
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, int(rate));
}

AudioClipPtr DecodeOggVorbis(std::string name, const std::vector<uint8_t>& bytes,
                             std::string& error) {
  int channels = 0, rate = 0;
  short* output = nullptr;
  // The output is allocated with malloc by the library, so every path from here must free it.
  const int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &output);
  if (frames < 0 || !output) {
    std::free(output);
    error = "not a readable Ogg Vorbis stream";
    return nullptr;
  }
  if (channels != 1 && channels != 2) {
    std::free(output);
    error = "unsupported channel count " + std::to_string(channels);
    return nullptr;
  }
  std::vector<int16_t> samples(output, output + size_t(frames) * channels);
  std::free(output);
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, rate);
}

}  // namespace engine
