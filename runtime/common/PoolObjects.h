/*
 * Declares the pool and its two maps, both keyed by template name: one holds the prefabs to copy,
 * the other the idle copies. Objects in use are in neither map, so the caller must return them.
 */
#pragma once
// The scene-wide object pool: copies of templates by name, reused first-in-first-out, never
// destroyed.
#include <deque>
#include <string>
#include <unordered_map>

#include "runtime/common/RecylableObject.h"
#include "runtime/common/Singleton.h"

class PoolObjects : public Singleton<PoolObjects> {
 public:
  bool HasTemplateInPool(const std::string& name) const { return templatePool.count(name) > 0; }
  void AddToPool(const Prefab& newObject);
  const Prefab* GetTemplate(const std::string& templateName) const;
  RecylableObject* GetNewObject(const std::string& templateName);

  RecylableObject* SpawnObject(const Prefab& prefab, Transform* parent);
  RecylableObject* SpawnObject(const Prefab& prefab, const Vector3& position);
  RecylableObject* SpawnObject(const Prefab& prefab, const Vector3& position, Transform* parent);
  // Null means that nothing was spawned or that the copy has no T; in the second case the copy is
  // still active in the scene.
  template <class T> T* SpawnObject(const Prefab& prefab, Transform* parent) {
    RecylableObject* o = SpawnObject(prefab, parent);
    return o ? o->GetComponent<T>() : nullptr;
  }
  template <class T> T* SpawnObject(const Prefab& prefab, const Vector3& position, Transform* parent) {
    RecylableObject* o = SpawnObject(prefab, position, parent);
    return o ? o->GetComponent<T>() : nullptr;
  }

  // Puts a copy made by the pool back into its queue, unconditionally.
  void DestroyObject(RecylableObject* obj);

  size_t IdleCount(const std::string& templateName) const;

 private:
  // A null position means none was given: the copy then goes to the parent's origin, or stays
  // where it is without a parent.
  RecylableObject* Spawn(const Prefab& prefab, Transform* parent, const Vector3* position);
  std::unordered_map<std::string, Prefab> templatePool;
  std::unordered_map<std::string, std::deque<RecylableObject*>> instantiatedObjects;
};
