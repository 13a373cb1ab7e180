#pragma once
// The output groups of the mixer: a tree under Master, each group's level set in decibels
// through its exposed parameter.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer {
 public:
  // Master ("MasterVolume") with Music ("MusicVolume") and SFX ("SfxVolume") under it.
  AudioMixer();

  // Index of the new group; `parent` -1 makes a root.
  int AddGroup(std::string name, int parent, std::string parameter);
  // Index of a group by exact name, or -1.
  int FindGroup(std::string_view name) const;
  int GroupCount() const { return int(groups_.size()); }
  const std::string& GroupName(int group) const { return groups_[group].name; }
  int GroupParent(int group) const { return groups_[group].parent; }

  bool SetParameter(std::string_view parameter, float decibels);
  std::optional<float> Parameter(std::string_view parameter) const;
  // Product of the linear gains from `group` up to its root; 0 for an invalid index.
  float GroupGain(int group) const;

 private:
  struct Group {
    std::string name;
    int parent = -1;
    std::string parameter;
    float decibels = 0.0f;
  };
  std::vector<Group> groups_;
};

}  // namespace engine
