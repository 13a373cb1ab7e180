/*
 * Keeps a shared list of enabled instances, from which Marks builds a fresh snapshot on each call.
 */
#include "characters/player/GizmosDrawVesmar.h"

#include <algorithm>

#include "platform/component_registry.h"

namespace {
std::vector<GizmosDrawVesmar*>& Instances() {
  static std::vector<GizmosDrawVesmar*> list;
  return list;
}
}  // namespace

void GizmosDrawVesmar::OnEnable() { Instances().push_back(this); }
// Marks dereferences the listed pointers unchecked, so an instance must leave the list before it
// is destroyed.
void GizmosDrawVesmar::OnDisable() { std::erase(Instances(), this); }

std::vector<GizmosDrawVesmar::Mark> GizmosDrawVesmar::Marks() {
  std::vector<Mark> marks;
  for (GizmosDrawVesmar* g : Instances()) marks.push_back({g->transform->Position(), g->size, g->gizmosColor});
  return marks;
}

HIDEOUT_COMPONENT(GizmosDrawVesmar) {
  type.Field("size", &GizmosDrawVesmar::size);
  type.Field("gizmosColor", &GizmosDrawVesmar::gizmosColor);
}
