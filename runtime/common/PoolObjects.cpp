/*
 * Hands out scene copies of prefabs by template name and takes them back for reuse. Every
 * SpawnObject overload ends in Spawn, which registers the template, gets an idle or new copy,
 * places it and calls OnSpawn. Recyle, called directly or by the timed sequence, passes the object
 * to DestroyObject, which queues it under its original name. That name is the key on both sides,
 * so it must match the prefab's name.
 */
#include "runtime/common/PoolObjects.h"

#include "platform/component_registry.h"
#include "platform/log.h"

HIDEOUT_COMPONENT(RecylableObject) { RecylableObject::RegisterFields(type); }

void RecylableObject::RegisterFields(ComponentType& type) {
  type.Field("isAutoRecyle", &RecylableObject::isAutoRecyle);
  type.Field("timeAutoRecyle", &RecylableObject::timeAutoRecyle);
}

void RecylableObject::OnSpawn() {
  isAvailabe = true;
  if (isAutoRecyle) StartSequence(IEAutoRecyle());
}

Sequence RecylableObject::IEAutoRecyle() {
  co_await WaitForSeconds(timeAutoRecyle);
  Recyle();
}

void RecylableObject::Recyle() {
  if (!isAvailabe) return;
  // Cleared before the hand-over, so a second call returns early. Otherwise the object would be
  // queued twice and given to two callers.
  isAvailabe = false;
  if (PoolObjects* pool = PoolObjects::Ins()) pool->DestroyObject(this);
}

HIDEOUT_COMPONENT(PoolObjects) { PoolObjects::RegisterFields(type); }

// Uses emplace, so a name already in the pool keeps its first template.
void PoolObjects::AddToPool(const Prefab& newObject) { templatePool.emplace(newObject.Name(), newObject); }

const Prefab* PoolObjects::GetTemplate(const std::string& templateName) const {
  auto it = templatePool.find(templateName);
  return it == templatePool.end() ? nullptr : &it->second;
}

RecylableObject* PoolObjects::GetNewObject(const std::string& templateName) {
  auto q = instantiatedObjects.find(templateName);
  if (q != instantiatedObjects.end() && !q->second.empty()) {
    RecylableObject* obj = q->second.front();
    // Leaving the queue marks the copy as taken; it comes back only through DestroyObject.
    q->second.pop_front();
    obj->gameObject->SetActive(true);
    return obj;
  }
  const Prefab* prefab = GetTemplate(templateName);
  if (!prefab) return nullptr;
  GameObject* go = GetWorld().Instantiate(*prefab);
  if (!go) return nullptr;
  auto* obj = go->GetComponent<RecylableObject>();
  if (!obj) {
    Log::Error("[PoolObjects] template " + prefab->path + " has no pooled component on its root");
    GetWorld().Destroy(go);
    return nullptr;
  }
  go->name = templateName + " (Clone)";
  // The queue key for the copy's return. The " (Clone)" name above is not used for lookup.
  obj->SetOriginalName(templateName);
  return obj;
}

RecylableObject* PoolObjects::Spawn(const Prefab& prefab, Transform* parent, const Vector3* position) {
  const std::string& name = prefab.Name();
  if (name.empty()) {
    Log::Error("[PoolObjects] no template at " + prefab.path);
    return nullptr;
  }
  if (!HasTemplateInPool(name)) AddToPool(prefab);
  RecylableObject* obj = GetNewObject(name);
  if (!obj) return nullptr;
  if (parent) obj->transform->SetParent(parent, true);
  // GetNewObject activates only reused copies, so this also covers a new one whose prefab is
  // inactive.
  obj->gameObject->SetActive(true);
  if (position)
    obj->transform->SetPosition(*position);
  else if (parent)
    obj->transform->SetLocalPosition(Vector3(0));
  // Runs last, so an OnSpawn override sees the object active and already placed.
  obj->OnSpawn();
  return obj;
}

RecylableObject* PoolObjects::SpawnObject(const Prefab& prefab, Transform* parent) {
  return Spawn(prefab, parent, nullptr);
}
RecylableObject* PoolObjects::SpawnObject(const Prefab& prefab, const Vector3& position) {
  return Spawn(prefab, nullptr, &position);
}
RecylableObject* PoolObjects::SpawnObject(const Prefab& prefab, const Vector3& position, Transform* parent) {
  return Spawn(prefab, parent, &position);
}

void PoolObjects::DestroyObject(RecylableObject* obj) {
  if (!obj) return;
  // The first return under a name creates its queue here.
  instantiatedObjects[obj->OriginalName()].push_back(obj);
  obj->gameObject->SetActive(false);
  obj->transform->SetParent(transform, true);
}

size_t PoolObjects::IdleCount(const std::string& templateName) const {
  auto it = instantiatedObjects.find(templateName);
  return it == instantiatedObjects.end() ? 0 : it->second.size();
}
