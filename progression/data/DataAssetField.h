#pragma once
// A component field naming a data asset by path ("Data/ListDailyQuestData#SpinWheel"): the record
// is looked up when the template loads; a path naming no record of that type fails the load.
#include <string>

#include "platform/component_registry.h"
#include "progression/data/DataAssets.h"

template <class C, class T> ComponentType::Setter DataAssetField(T* C::*member) {
  return [member](Component* c, const Json& j, LoadContext&) -> std::string {
    std::string path;
    if (auto err = engine::ReadValue<std::string>(j, path); !err.empty()) return err;
    T* asset = path.empty() ? nullptr : DataAssets::Load<T>(path);
    if (!path.empty() && !asset) return "no data asset of the right type at \"" + path + "\"";
    static_cast<C*>(c)->*member = asset;
    return {};
  };
}
