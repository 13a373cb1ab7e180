#pragma once
// A weapon: a shop item and the in-match weapon's stats. A weapon's position in the weapon list
// is its weapon id.
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "progression/data/ShopDataVesmar.h"

class WeaponDataVesmar : public ShopDataVesmar {
 public:
  WeaponDataVesmar() { Type = InventoryTypeVesmar::Weapon; }

  std::string DisplayName;         // shown on the weapon shop, team selection and offers
  bool IsMeele = false;            // melee: melee attacker, no attack effect, no ammo read-out
  bool BotCanUse = false;          // Hider bots draw their weapon only among these
  bool CanBeRandom = false;        // may spawn as a map pick-up even while locked
  bool IsSpecial = false;          // offered (pick-up, in-match offer) only while locked
  Vector3 ArmBulletStartPos{0, 0, 0};   // muzzle offset on the first-person arm model
  Vector3 FullBulletStartPos{0, 0, 0};  // muzzle offset on the full-body model
  float BulletSpeed = 0;           // projectile speed
  int32_t BulletNum = 0;           // magazine size
  float AttackRange = 0;           // reach
  int32_t Damage = 0;              // per hit (a melee weapon on the player becomes 1000)
  float FireRate = 0;              // seconds between shots
  float ReloadTime = 0;            // seconds
  Prefab ItemTemplate;             // pick-up object spawned on the map
  std::vector<int32_t> TurnOnItemId;  // extra weapon renderers enabled while held
  std::string FullBRunAnimation;   // animation set path for the full-body model ("Animations/...")
  AudioClipPtr AttackClip;         // shot sound
  AudioClipPtr ReloadClip;         // reload sound
  std::string gunName;             // gun object shown in the first-person gun holder
  std::string gunType;             // gun-holder group of the arm model carrying it
};
