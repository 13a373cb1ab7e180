#pragma once
// Authored audio clips: a clip field is written as a path below resources/
// ("Audio/Sfx/jump.wav"), or null for none; a list of clips as a list of such paths.
//
//   HIDEOUT_COMPONENT(MyThing) { AudioClipField(type, "hitClip", &MyThing::hitClip); }
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/component_registry.h"

namespace engine {
// Loads the clip named by `j` through the audio service; an error text when it is not a path,
// or when no clip can be read from it.
std::string ReadClip(const Json& j, AudioClipPtr& out);
std::string ReadClipList(const Json& j, std::vector<AudioClipPtr>& out);
}  // namespace engine

template <class C> void AudioClipField(ComponentType& type, const std::string& name, AudioClipPtr C::*member) {
  type.CustomField(name, [member](Component* c, const Json& j, LoadContext&) {
    return engine::ReadClip(j, static_cast<C*>(c)->*member);
  });
}
template <class C>
void AudioClipField(ComponentType& type, const std::string& name, std::vector<AudioClipPtr> C::*member) {
  type.CustomField(name, [member](Component* c, const Json& j, LoadContext&) {
    return engine::ReadClipList(j, static_cast<C*>(c)->*member);
  });
}
