#pragma once
// The weapon shop: every weapon of the weapon list as an item cell, the selected weapon's
// picture, name and three stat bars (damage, fire rate, magazine), and equip for an owned
// weapon, buy for coins or unlock by rewarded videos for a locked one, or the lucky spin for one
// won there. Selecting a weapon stores nothing; equip, buy and a completed watch do.
#include <vector>

#include "platform/scene.h"
#include "screens/framework/BaseGUI.h"

class Button;
class ComponentType;
class Image;
class ShopItemVesmar;
class Text;
class WeaponDataVesmar;

class ShopWeaponGUIVesmar : public BaseGUI {
 public:
  Button* backButton = nullptr;
  Button* openSpinButton = nullptr;
  Button* watchButton = nullptr;
  Button* buyButton = nullptr;
  Button* equipButton = nullptr;
  Button* skinShopButton = nullptr;      // to the skin and hat shop
  GameObject* equipedButton = nullptr;   // shown instead of equip for the equipped weapon
  Image* curGunIcon = nullptr;
  Prefab shopItemTemplate;
  Transform* itemParent = nullptr;
  std::vector<ShopItemVesmar*> shopItems;  // cell i shows weapon i
  Text* watchNumText = nullptr;
  Text* priceText = nullptr;
  Text* coinText = nullptr;
  Image* damageBar = nullptr;
  Image* fireRateBar = nullptr;
  Image* magazineBar = nullptr;
  Text* damageText = nullptr;
  Text* fireRateText = nullptr;
  Text* magazineText = nullptr;
  Text* gunNameText = nullptr;
  ShopItemVesmar* tryItem = nullptr;
  ShopItemVesmar* curEquipItem = nullptr;
  bool isFirstOpen = true;

  void SetUp() override;
  void OnDestroy() override;
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;

  void SetupShop();
  void OnSelectItem(ShopItemVesmar* cell);
  void ResetButtonStates(WeaponDataVesmar* item);
  void WatchToUnlockCurrentItem();

  void OnClickEquipButton();
  void OnClickBuyButton();
  void OnClickWatchButton();
  void OnClickSpinShortcutButton();
  void OnClickBackButton();
  void OnClickSkinShopButton();

  // The bars' fills: damage / MAX_DAMAGE, MAX_FIRE_RATE / fire rate, magazine / MAX_MAGAZINE,
  // each within 0..1.
  struct Stats {
    float damage, fireRate, magazine;
  };
  static Stats BarFills(const WeaponDataVesmar& weapon);

  static void RegisterFields(ComponentType& type);

 private:
  WeaponDataVesmar* Selected() const;
  void SetupCell(ShopItemVesmar* cell, WeaponDataVesmar* weapon);
  void ShowEquipped();
  void LogBuyClick(const char* buyType) const;
  void RefreshCoins();
  int coinToken = 0;
};
