#pragma once
// Base of screen open/close animations. The base does nothing and never calls `finish`; a screen
// animates through a derived class (SlideAnim).
#include <functional>

#include "platform/scene.h"

class GUIAnim : public Component {
 public:
  virtual void Open(std::function<void()> finish);
  virtual void Close(std::function<void()> finish);

  static void RegisterFields(class ComponentType& type);
};
