#pragma once
// The single-instance component bases.
#include <string>
#include <typeinfo>

#include "platform/component_registry.h"
#include "platform/scene.h"

// A scene component that exists once: it registers itself when created (a later one replaces an
// earlier one), keeps its object across scene loads when `needDontDestroy` is set, then SetUp().
template <class T> class Singleton : public Component {
 public:
  bool needDontDestroy = false;

  static T* Ins() { return instance; }

  void Awake() override {
    instance = static_cast<T*>(this);
    if (needDontDestroy) GetWorld().DontDestroyOnLoad(gameObject);
    SetUp();
  }
  void OnDestroy() override {
    if (instance == static_cast<T*>(this)) instance = nullptr;
  }
  virtual void SetUp() {}

  // Adds the authored flag to a derived type's registration.
  static void RegisterFields(ComponentType& type) { type.Field("needDontDestroy", &Singleton<T>::needDontDestroy); }

 private:
  static inline T* instance = nullptr;
};

// A single-instance component made on first access, on a new object named "(Singleton) <Type>"
// that is kept across scene loads.
template <class T> class AutoInstantiateSingleton : public Component {
 public:
  static T* Instance() {
    if (!instance) {
      GameObject* go = GetWorld().CreateObject("(Singleton) " + std::string(T::kTypeName));
      GetWorld().DontDestroyOnLoad(go);
      go->AddComponent<T>();  // Awake registers it
    }
    return instance;
  }
  // The instance if one exists (never creates one: safe while the world is being torn down).
  static T* Existing() { return instance; }
  void Awake() override {
    instance = static_cast<T*>(this);
    SetUp();
  }
  void OnDestroy() override {
    if (instance == static_cast<T*>(this)) instance = nullptr;
  }
  virtual void SetUp() {}

 private:
  static inline T* instance = nullptr;
};

// The service managers' form: the first instance registers itself and keeps its root object
// across scene loads; any later instance destroys its own root object.
template <class T> class ServiceSingleton : public Component {
 public:
  static T* Ins() { return instance; }
  void Awake() override {
    if (instance && instance != static_cast<T*>(this)) {
      duplicate = true;
      GetWorld().Destroy(transform->Root()->gameObject);
      return;
    }
    instance = static_cast<T*>(this);
    GetWorld().DontDestroyOnLoad(transform->Root()->gameObject);
    SetUp();
  }
  void OnDestroy() override {
    if (instance == static_cast<T*>(this)) instance = nullptr;
  }
  virtual void SetUp() {}
  bool IsDuplicate() const { return duplicate; }

 private:
  static inline T* instance = nullptr;
  bool duplicate = false;
};
