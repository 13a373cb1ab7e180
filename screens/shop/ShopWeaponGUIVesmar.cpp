/*
 * Fills the weapon shop's cells from the store's weapon list and turns a cell click into the
 * picture, stats and buttons of that weapon. SetupShop hooks each new cell to OnSelectItem, which
 * records the cell in tryItem; the equip, buy and watch handlers then act on whatever Selected
 * reads from tryItem. ResetButtonStates derives the visible buttons from the weapon's stored
 * state, while ShowEquipped sets them directly after an equip or a purchase. The coin text follows
 * the store's OnCoinChange, whose token is held from SetUp to OnDestroy.
 */
#include "screens/shop/ShopWeaponGUIVesmar.h"

#include <algorithm>
#include <cstdio>

#include "match/vocabulary/Vocabulary.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/ui.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/shop/ShopItemVesmar.h"
#include "screens/shop/ShopLeaving.h"
#include "services/AdManager.h"
#include "services/LogEventManager.h"

HIDEOUT_COMPONENT(ShopWeaponGUIVesmar) { ShopWeaponGUIVesmar::RegisterFields(type); }

// The strings are the keys the fields are bound under, separate from the member names. shopItems,
// tryItem, curEquipItem and isFirstOpen are not bound: they are state built up while the screen
// runs.
void ShopWeaponGUIVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  type.Field("backButton", &ShopWeaponGUIVesmar::backButton);
  type.Field("openSpinButton", &ShopWeaponGUIVesmar::openSpinButton);
  type.Field("watchButton", &ShopWeaponGUIVesmar::watchButton);
  type.Field("buyButton", &ShopWeaponGUIVesmar::buyButton);
  type.Field("equipButton", &ShopWeaponGUIVesmar::equipButton);
  type.Field("skinShopButton", &ShopWeaponGUIVesmar::skinShopButton);
  type.Field("equipedButton", &ShopWeaponGUIVesmar::equipedButton);
  type.Field("curGunIcon", &ShopWeaponGUIVesmar::curGunIcon);
  type.Field("shopItemTemplate", &ShopWeaponGUIVesmar::shopItemTemplate);
  type.Field("itemParent", &ShopWeaponGUIVesmar::itemParent);
  type.Field("watchNumText", &ShopWeaponGUIVesmar::watchNumText);
  type.Field("priceText", &ShopWeaponGUIVesmar::priceText);
  type.Field("coinText", &ShopWeaponGUIVesmar::coinText);
  type.Field("damageBar", &ShopWeaponGUIVesmar::damageBar);
  type.Field("fireRateBar", &ShopWeaponGUIVesmar::fireRateBar);
  type.Field("magazineBar", &ShopWeaponGUIVesmar::magazineBar);
  type.Field("damageText", &ShopWeaponGUIVesmar::damageText);
  type.Field("fireRateText", &ShopWeaponGUIVesmar::fireRateText);
  type.Field("magazineText", &ShopWeaponGUIVesmar::magazineText);
  type.Field("gunNameText", &ShopWeaponGUIVesmar::gunNameText);
}

namespace {
void Show(Button* button, bool value) {
  if (button) button->gameObject->SetActive(value);
}
void Fill(Image* bar, float value) {
  if (bar) bar->SetFillAmount(value);
}
void SetText(Text* text, const std::string& value) {
  if (text) text->SetText(value);
}
}  // namespace

// A smaller FireRate fills its bar further: a value equal to MAX_FIRE_RATE gives 1, twice that
// gives 0.5, and anything smaller is clamped to 1. Zero or less gives an empty bar instead of a
// division by zero.
ShopWeaponGUIVesmar::Stats ShopWeaponGUIVesmar::BarFills(const WeaponDataVesmar& weapon) {
  auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  const float fireRate = weapon.FireRate > 0 ? ConstantsVesmar::MAX_FIRE_RATE / weapon.FireRate : 0.0f;
  return {unit(static_cast<float>(weapon.Damage) / ConstantsVesmar::MAX_DAMAGE), unit(fireRate),
          unit(static_cast<float>(weapon.BulletNum) / ConstantsVesmar::MAX_MAGAZINE)};
}

void ShopWeaponGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  if (openSpinButton) openSpinButton->onClick.AddListener([this] { OnClickSpinShortcutButton(); });
  if (watchButton) watchButton->onClick.AddListener([this] { OnClickWatchButton(); });
  if (buyButton) buyButton->onClick.AddListener([this] { OnClickBuyButton(); });
  if (equipButton) equipButton->onClick.AddListener([this] { OnClickEquipButton(); });
  if (backButton) backButton->onClick.AddListener([this] { OnClickBackButton(); });
  if (skinShopButton) skinShopButton->onClick.AddListener([this] { OnClickSkinShopButton(); });
  // The bars are fills by definition, whatever their template says.
  for (Image* bar : {damageBar, fireRateBar, magazineBar}) {
    if (!bar) continue;
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
  }
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) coinToken = store->OnCoinChange.Add([this] { RefreshCoins(); });
}

void ShopWeaponGUIVesmar::OnDestroy() {
  // The store may already be gone at teardown, and a token of 0 means SetUp found no store to
  // subscribe to.
  if (DataManagerVesmar* store = DataManagerVesmar::Ins(); store && coinToken) store->OnCoinChange.Remove(coinToken);
  BaseGUI::OnDestroy();
}

void ShopWeaponGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  BaseGUI::Open(initParams, std::move(finish));
  RefreshCoins();
  SetupShop();
}

void ShopWeaponGUIVesmar::RefreshCoins() {
  if (DataManagerVesmar* store = DataManagerVesmar::Ins(); store && coinText) coinText->SetText(std::to_string(store->Coin()));
}

void ShopWeaponGUIVesmar::SetupCell(ShopItemVesmar* cell, WeaponDataVesmar* weapon) {
  cell->gameObject->SetActive(true);
  cell->SetUp(weapon);
}

// Runs on each Open and reuses the cells it has. With 5 cells and 3 weapons, cells 3 and 4 are
// hidden; with 8 weapons, cells 5 to 7 are created.
void ShopWeaponGUIVesmar::SetupShop() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  ListWeaponDataVesmar* list = store ? store->GetListWeaponData() : nullptr;
  const std::vector<WeaponDataVesmar*> weapons = list ? list->listWeapon : std::vector<WeaponDataVesmar*>{};
  const size_t n = weapons.size();
  for (size_t i = 0; i < shopItems.size(); ++i) {
    if (i < n) SetupCell(shopItems[i], weapons[i]);
    else shopItems[i]->gameObject->SetActive(false);
  }
  for (size_t i = shopItems.size(); i < n; ++i) {
    GameObject* go = GetWorld().Instantiate(shopItemTemplate, itemParent);
    ShopItemVesmar* cell = go ? go->GetComponent<ShopItemVesmar>() : nullptr;
    if (!cell) {
      Log::Error("[Shop] the cell template " + shopItemTemplate.path + " has no ShopItemVesmar; the list is cut short");
      if (go) GetWorld().Destroy(go);
      // Going on would push the next cell at the wrong index and break the rule that cell i shows
      // weapon i.
      break;
    }
    go->name = "Item" + std::to_string(i);
    // Added only when the cell is created, so reopening the shop does not stack a second listener
    // on it.
    cell->OnSelect.Add([this](ShopItemVesmar* c) { OnSelectItem(c); });
    shopItems.push_back(cell);
    SetupCell(cell, weapons[i]);
  }
}

// Null when no cell has been selected yet or when the cell's data is not a weapon; the equip, buy
// and watch handlers treat both as nothing to do.
WeaponDataVesmar* ShopWeaponGUIVesmar::Selected() const {
  return tryItem ? dynamic_cast<WeaponDataVesmar*>(tryItem->CurrentData()) : nullptr;
}

void ShopWeaponGUIVesmar::OnSelectItem(ShopItemVesmar* cell) {
  // A second click on the same cell must not deselect it.
  if (tryItem && tryItem != cell) tryItem->Select(false);
  tryItem = cell;
  curEquipItem = cell;
  WeaponDataVesmar* weapon = Selected();
  if (!weapon) return;
  if (curGunIcon) {
    curGunIcon->SetSprite(weapon->Avatar ? MakeSprite(weapon->Avatar) : nullptr);
    if (weapon->Avatar) curGunIcon->SetNativeSize();
  }
  SetText(gunNameText, weapon->DisplayName);
  const Stats fills = BarFills(*weapon);
  Fill(damageBar, fills.damage);
  SetText(damageText, std::to_string(weapon->Damage));
  Fill(fireRateBar, fills.fireRate);
  char ms[32];
  // Shown in thousandths: a FireRate of 0.15 reads 150.0.
  std::snprintf(ms, sizeof ms, "%.1f", static_cast<double>(weapon->FireRate) * 1000.0);
  SetText(fireRateText, ms);
  Fill(magazineBar, fills.magazine);
  SetText(magazineText, std::to_string(weapon->BulletNum));
  ResetButtonStates(weapon);
}

// Equipped is tested ahead of unlocked, and locked needs both to be false, so the groups exclude
// each other. An equipped weapon shows only equipedButton, an unlocked one only equip, a locked
// Spin weapon only the spin shortcut, and a locked Unlock weapon buy and watch together. With 1 of
// 3 videos seen, watchNumText reads Get 1/3.
void ShopWeaponGUIVesmar::ResetButtonStates(WeaponDataVesmar* item) {
  if (!item) return;
  SetText(priceText, std::to_string(item->Price));
  SetText(watchNumText, "Get " + std::to_string(item->NumWatched()) + "/" + std::to_string(item->NumWatch));
  const bool equipped = item->IsSelected();
  const bool unlocked = item->IsUnlocked();
  if (equipedButton) equipedButton->SetActive(equipped);
  Show(equipButton, !equipped && unlocked);
  const bool locked = !equipped && !unlocked;
  Show(openSpinButton, locked && item->UnlockType == UnlockTypeVesmar::Spin);
  Show(buyButton, locked && item->UnlockType == UnlockTypeVesmar::Unlock);
  Show(watchButton, locked && item->UnlockType == UnlockTypeVesmar::Unlock);
  if (tryItem) tryItem->ResetState();
}

void ShopWeaponGUIVesmar::ShowEquipped() {
  if (equipedButton) equipedButton->SetActive(true);
  Show(equipButton, false);
  Show(buyButton, false);
  Show(watchButton, false);
  Show(openSpinButton, false);
}

void ShopWeaponGUIVesmar::OnClickEquipButton() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  WeaponDataVesmar* weapon = Selected();
  if (!store || !weapon || !weapon->IsUnlocked()) return;
  // curEquipItem may be the very cell in tryItem, since OnSelectItem sets both, so the deselect
  // has to come before the select or the cell would end up deselected.
  if (curEquipItem) curEquipItem->Select(false);
  curEquipItem = tryItem;
  tryItem->Select(true);
  store->Equip(weapon, true);
  Preferences().Save();
  ShowEquipped();
}

void ShopWeaponGUIVesmar::LogBuyClick(const char* buyType) const {
  WeaponDataVesmar* weapon = Selected();
  if (!weapon) return;
  LogEventManager::Send("Click_Buy_Skin", {{"type", DataManagerVesmar::TypeName(weapon->Type)}, {"item_id", weapon->ID},
                                           {"buy_type", std::string(buyType)}});
}

void ShopWeaponGUIVesmar::OnClickBuyButton() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  WeaponDataVesmar* weapon = Selected();
  if (!store || !weapon) return;
  // Logged before the purchase is tried, so the event counts clicks, refused ones included.
  LogBuyClick("coin");
  if (!store->BuyWithCoins(weapon)) return;
  ShowEquipped();
}

void ShopWeaponGUIVesmar::WatchToUnlockCurrentItem() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  WeaponDataVesmar* weapon = Selected();
  if (!store || !weapon) return;
  store->WatchSkin(weapon);
  Preferences().Save();
  // This watch may have been the one that unlocked the weapon, so the buttons are derived again
  // from its stored state.
  ResetButtonStates(weapon);
}

void ShopWeaponGUIVesmar::OnClickWatchButton() {
  if (!Selected()) return;
  LogBuyClick("video");
  ShopItemVesmar* cell = tryItem;
  if (AdManager* ads = AdManager::Ins()) {
    ads->ShowRewardedVideo("shop", [this, cell](bool watched) {
      // Only the weapon the video was asked for gains the watch.
      if (watched && cell == tryItem) WatchToUnlockCurrentItem();
    });
  } else {
    // With no ad service the watch is granted at once.
    WatchToUnlockCurrentItem();
  }
}

void ShopWeaponGUIVesmar::OnClickSpinShortcutButton() {
  GUIController* gui = GUIController::Ins();
  if (!gui) return;
  gui->HideGUI(GUINamesVesmar::WeaponShop);
  // The screen name passed here becomes prevGUI in LuckySpinGUIVesmar::Open, so closing the wheel
  // comes back to this shop.
  gui->ShowGUI(GUINamesVesmar::LuckySpin, {GUIParam(GUINamesVesmar::WeaponShop)});
}

void ShopWeaponGUIVesmar::OnClickSkinShopButton() {
  GUIController* gui = GUIController::Ins();
  if (!gui) return;
  gui->HideGUI(GUINamesVesmar::WeaponShop);
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) store->ResetCurrentSkin();
  gui->ShowGUI(GUINamesVesmar::Shop);
}

void ShopWeaponGUIVesmar::OnClickBackButton() {
  // isFirstOpen exempts the first leave from the interstitial. Later ones wait for ShowFull to run
  // the callback, and the return there keeps Leave from running twice; without an AdManager the
  // screen is left directly.
  if (!isFirstOpen && ShopLeaving::ShowsInterstitial()) {
    if (AdManager* ads = AdManager::Ins()) {
      ads->ShowFull("close_shop", [] { ShopLeaving::Leave(GUINamesVesmar::WeaponShop); });
      return;
    }
  }
  isFirstOpen = false;
  ShopLeaving::Leave(GUINamesVesmar::WeaponShop);
}
