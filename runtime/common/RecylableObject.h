#pragma once
// Base of every pooled object.
#include <string>

#include "platform/scene.h"

class RecylableObject : public Component {
 public:
  bool isAutoRecyle = false;
  float timeAutoRecyle = 0;  // game seconds

  bool IsAvailable() const { return isAvailabe; }  // in use (spawned, not yet returned)
  void SetAvailable(bool value) { isAvailabe = value; }
  const std::string& OriginalName() const { return originalName; }
  void SetOriginalName(const std::string& name) { originalName = name; }

  // Marks the object in use and, for auto-recycling templates, schedules its return.
  virtual void OnSpawn();
  // Returns the object to the pool once; does nothing when it is not in use.
  virtual void Recyle();

  static void RegisterFields(class ComponentType& type);

 private:
  Sequence IEAutoRecyle();
  std::string originalName;
  bool isAvailabe = false;
};
