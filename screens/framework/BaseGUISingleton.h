#pragma once
// A screen with a single-instance accessor. No game code reaches a screen through it; screens
// are reached by name through GUIController.
#include "platform/component_registry.h"
#include "screens/framework/BaseGUI.h"

template <class T> class BaseGUISingleton : public BaseGUI {
 public:
  bool needDontDestroy = false;

  static T* Ins() { return instance; }

  void Awake() override {
    BaseGUI::Awake();
    instance = static_cast<T*>(this);
    if (needDontDestroy) GetWorld().DontDestroyOnLoad(transform->Root()->gameObject);
  }
  void OnDestroy() override {
    if (instance == static_cast<T*>(this)) instance = nullptr;
  }

  static void RegisterFields(ComponentType& type) {
    BaseGUI::RegisterFields(type);
    type.Field("needDontDestroy", &BaseGUISingleton<T>::needDontDestroy);
  }

 private:
  static inline T* instance = nullptr;
};
