/*
 * Turns decibel levels into linear gains along a tree of groups. Levels are stored as given and
 * converted only when a gain is asked for, so a change to a parent reaches its children at the
 * next GroupGain call.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio.h"

float DecibelsToGain(float decibels) {
  if (!(decibels > AUDIO_SILENT_DECIBELS)) return 0.0f;  // also NaN
  // A change of 20 dB is a factor of ten in amplitude: 0 dB gives 1, 20 dB below that 0.1.
  return std::pow(10.0f, std::min(decibels, AUDIO_MAX_DECIBELS) / 20.0f);
}

namespace engine {

AudioMixer::AudioMixer() {
  const int master = AddGroup(AUDIO_GROUP_MASTER, -1, AUDIO_PARAM_MASTER);
  AddGroup(AUDIO_GROUP_MUSIC, master, AUDIO_PARAM_MUSIC);
  AddGroup(AUDIO_GROUP_SFX, master, AUDIO_PARAM_SFX);
}

int AudioMixer::AddGroup(std::string name, int parent, std::string parameter) {
  // Parents come first, so a chain walk always ends.
  if (parent >= GroupCount()) parent = -1;
  groups_.push_back({std::move(name), parent, std::move(parameter), 0.0f});
  return GroupCount() - 1;
}

int AudioMixer::FindGroup(std::string_view name) const {
  for (int i = 0; i < GroupCount(); ++i)
    if (groups_[i].name == name) return i;
  return -1;
}

bool AudioMixer::SetParameter(std::string_view parameter, float decibels) {
  for (Group& g : groups_) {
    // The first match wins, so a second group sharing the parameter name would not get the level.
    if (g.parameter == parameter) {
      g.decibels = decibels;
      return true;
    }
  }
  return false;
}

std::optional<float> AudioMixer::Parameter(std::string_view parameter) const {
  for (const Group& g : groups_)
    if (g.parameter == parameter) return g.decibels;
  return std::nullopt;
}

float AudioMixer::GroupGain(int group) const {
  if (group < 0 || group >= GroupCount()) return 0.0f;
  float gain = 1.0f;
  for (int g = group; g >= 0; g = groups_[g].parent) gain *= DecibelsToGain(groups_[g].decibels);
  return gain;
}

}  // namespace engine
