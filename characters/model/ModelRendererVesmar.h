#pragma once
// The renderer groups of a model (always-on parts, skins, hats, weapon extras, guns) and the
// material changes for invisibility and for the scan view that shows characters through walls.
#include <vector>

#include "platform/render.h"
#include "platform/scene.h"

class Renderer;
class SkinDataVesmar;
class HatDataVesmar;
class WeaponDataVesmar;

struct ModelExtraObjectData {
  std::vector<Renderer*> ExtraSkinRenderer;
};
struct ModelExtraObject {
  std::vector<ModelExtraObjectData> data;
};

class ModelRendererVesmar : public Component {
 public:
  static constexpr Color SCAN_ALLY_COLOR{0, 1, 0, 1};
  static constexpr Color SCAN_ENEMY_COLOR{1, 0, 0, 1};
  static constexpr Color INVISIBLE_COLOR{1, 1, 1, 0.3f};

  std::vector<Renderer*> alwayRenderers;  // shown whatever the skin
  ModelExtraObject skinObject;            // group i: the skin whose SkinTurnOnId is i
  ModelExtraObject hatObject;             // group i: the hat whose SkinTurnOnId is i
  std::vector<Renderer*> extraRenderers;  // weapon extras switched by TurnOnItemId
  GameObject* attackEffect = nullptr;     // muzzle, shown while a ranged weapon is held
  std::vector<Renderer*> skinRenderers;   // shown now for the skin
  std::vector<Renderer*> hatRenderers;    // shown now for the hat
  std::vector<Renderer*> gunRender;       // guns

  void Awake() override;
  void Start() override;

  // Applies a skin: always-on parts plus the skin's group.
  void SetRendererMainTexture(SkinDataVesmar* skinData);
  // Shows the hat's group; null shows none.
  void SetHat(HatDataVesmar* hatData);
  // The scan view: green for an ally, red for an enemy, through walls; off restores normal.
  void TurnOnOffScan(bool isVisible, bool isAlly);
  void SetVisible(bool isVisible);
  // Weapon extras and the muzzle for the held weapon.
  void SetWeapon(WeaponDataVesmar* data);

  // The same by group index and flags (what the record operations use).
  void ShowSkinGroup(int skinTurnOnId);
  void ShowHatGroup(int hatTurnOnId);  // negative: no hat
  void ShowWeaponExtras(const std::vector<int32_t>& turnOnItemId, bool isMelee);

  static void SetMatInvisible(Material& mat);
  static void SetMatVisible(Material& mat);
  static void SetMatLookThrowWall(Material& mat, const Color& setColor);
  static void SetMatNormal(Material& mat);
};
