#pragma once
// The sandbox pointer: while active, every physics step casts a ray along the object's forward
// and tells whether it points at a bot (OnTargetBot) or at the ground (OnTargetGround; the point
// (0, -999, 0) when it hits nothing).
#include <cstdint>
#include <functional>

#include "platform/math.h"
#include "platform/scene.h"

class BotVesmar;
class ComponentType;

class SandboxSpawnTargetVesmar : public Component {
 public:
  static constexpr float NOTHING_Y = -999.0f;

  int32_t targetLayer = -1;  // layer mask of what the ray can hit (authored)
  float range = 40;          // ray length, metres (authored)
  std::function<void(const Vector3&)> OnTargetGround;
  std::function<void(BotVesmar*)> OnTargetBot;
  Vector3 hitedPos{0.0f};    // last ground point hit

  void Active(bool isActive);
  bool IsActiving() const { return isActiving; }
  // Casts once along direction and raises one of the two events; the bot hit, if any.
  // `isAttack` is unused here (the pointer never harms).
  BotVesmar* Raycast(const Vector3& direction, bool isAttack);
  void FixedUpdate() override;

  static void RegisterFields(ComponentType& type);

 private:
  bool isActiving = false;
};
