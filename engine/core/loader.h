#pragma once
// Builds objects from parsed template and scene files (see resources/ formats in the README).
#include <string>

#include "platform/resources.h"

class GameObject;
class Transform;
struct Prefab;

namespace engine {
// Builds a template's tree under `parent`; null with `error` set when the file is invalid.
GameObject* BuildTree(const Json& root, const std::string& file, Transform* parent, std::string& error);
// Builds a scene file's objects into the world's active scene; false with `error` on failure.
bool BuildScene(const Json& scene, const std::string& file, std::string& error);
GameObject* InstantiatePrefab(const Prefab& prefab, Transform* parent);
}  // namespace engine
