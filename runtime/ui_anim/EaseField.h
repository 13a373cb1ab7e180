#pragma once
// Authored easing curves, written by name ("OutBack").
#include <string>

#include "platform/component_registry.h"
#include "platform/tween.h"

namespace engine {
// An error text unless `j` names an easing curve.
std::string ReadEase(const Json& j, Ease& out);
}  // namespace engine

template <class C> void EaseField(ComponentType& type, const std::string& name, Ease C::*member) {
  type.CustomField(name, [member](Component* c, const Json& j, LoadContext&) {
    return engine::ReadEase(j, static_cast<C*>(c)->*member);
  });
}
