/*
 * Runs the skin and hat shop from tab press to equipped item. A selected tab fills a reused set of
 * pages and cells; a tapped cell, or the equipped one while the list is being filled, becomes
 * tryingItem, goes onto the preview model and decides which buttons show. ResetButtonStates is the
 * common end of these paths and also equips an item that turns out to be owned. Store callbacks
 * keep the preview and the coin balance current, and OnDestroy must drop them because they capture
 * this screen.
 */
#include "screens/shop/ShopGUIVesmar.h"

#include <algorithm>

#include "characters/model/ModelRendererVesmar.h"
#include "platform/component_registry.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/render_components.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progression/data/HatDataVesmar.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/SkinDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/shop/ShopItemVesmar.h"
#include "screens/shop/ShopLeaving.h"
#include "screens/shop/ShopTabVesmar.h"
#include "services/AdManager.h"

HIDEOUT_COMPONENT(ShopGUIVesmar) { ShopGUIVesmar::RegisterFields(type); }

void ShopGUIVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  type.Field("backButton", &ShopGUIVesmar::backButton);
  type.Field("openSpinButton", &ShopGUIVesmar::openSpinButton);
  type.Field("openDailyButton", &ShopGUIVesmar::openDailyButton);
  type.Field("watchButton", &ShopGUIVesmar::watchButton);
  type.Field("buyButton", &ShopGUIVesmar::buyButton);
  type.Field("weaponShopButton", &ShopGUIVesmar::weaponShopButton);
  type.Field("pageTemplate", &ShopGUIVesmar::pageTemplate);
  type.Field("shopItemTemplate", &ShopGUIVesmar::shopItemTemplate);
  type.Field("pageParent", &ShopGUIVesmar::pageParent);
  type.Field("pagePool", &ShopGUIVesmar::pagePool);
  type.Field("scrollSnapRect", &ShopGUIVesmar::scrollSnapRect);
  type.Field("tabs", &ShopGUIVesmar::tabs);
  type.Field("watchNumText", &ShopGUIVesmar::watchNumText);
  type.Field("priceText", &ShopGUIVesmar::priceText);
  type.Field("coinText", &ShopGUIVesmar::coinText);
  type.Field("itemNameText", &ShopGUIVesmar::itemNameText);
  type.Field("pageText", &ShopGUIVesmar::pageText);
  type.Field("previewTemplate", &ShopGUIVesmar::previewTemplate);
  type.Field("previewImage", &ShopGUIVesmar::previewImage);
  type.Field("previewTurnSpeed", &ShopGUIVesmar::previewTurnSpeed);
}

namespace {
void Show(Button* button, bool value) {
  if (button) button->gameObject->SetActive(value);
}
// Walks the whole subtree, since the layer is set object by object and a part left out would stay
// on its old layer.
void SetLayer(Transform* t, int layer) {
  t->gameObject->layer = layer;
  for (Transform* child : t->Children()) SetLayer(child, layer);
}
}  // namespace

void ShopGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  if (backButton) backButton->onClick.AddListener([this] { OnClickBackButton(); });
  if (watchButton) watchButton->onClick.AddListener([this] { OnClickWatchButton(); });
  if (buyButton) buyButton->onClick.AddListener([this] { OnClickBuyButton(); });
  if (openSpinButton) openSpinButton->onClick.AddListener([this] { OnClickSpinShortcutButton(); });
  if (openDailyButton) openDailyButton->onClick.AddListener([this] { OnClickDailyShortcutButton(); });
  if (weaponShopButton) weaponShopButton->onClick.AddListener([this] { OnClickWeaponShopButton(); });
  MakePreview();
  if (scrollSnapRect) scrollSnapRect->onPageChanged.AddListener([this](int) { RefreshPageText(); });
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) coinToken = store->OnCoinChange.Add([this] { RefreshCoins(); });
}

// The preview is optional: with an unset template or a failed load the pointers stay null, and the
// methods that use the model or the turntable test for that, so the list and buttons keep working.
void ShopGUIVesmar::MakePreview() {
  if (!previewTemplate.IsSet()) return;
  previewStage = GetWorld().Instantiate(previewTemplate);
  if (!previewStage) {
    Log::Error("[Shop] the preview stage " + previewTemplate.path + " did not load; the shop shows no character");
    return;
  }
  previewCamera = previewStage->GetComponentInChildren<TextureCamera>(true);
  modelObject = previewStage->GetComponentInChildren<ModelRendererVesmar>(true);
  if (!previewCamera || !modelObject) {
    Log::Error("[Shop] the preview stage " + previewTemplate.path + " needs a TextureCamera and a ModelRendererVesmar");
    return;
  }
  // Only the texture camera draws the stage.
  SetLayer(previewStage->transform, previewCamera->cullingLayer);
  previewTurntable = modelObject->transform;
  if (previewImage) previewImage->renderTexture = previewCamera->Texture();
  // The stage is created without this screen as its parent, so its active state is matched by
  // hand: once here, then in OnEnable and OnDisable.
  previewStage->SetActive(gameObject->ActiveInHierarchy());
}

void ShopGUIVesmar::OnEnable() {
  BaseGUI::OnEnable();
  if (previewStage) previewStage->SetActive(true);
}

void ShopGUIVesmar::OnDisable() {
  if (previewStage) previewStage->SetActive(false);
  BaseGUI::OnDisable();
}

void ShopGUIVesmar::OnDestroy() {
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) {
    // A token of 0 means nothing was registered: coinToken is set in SetUp and skinToken only in
    // Start, so either can be missing.
    if (skinToken) store->OnChangeSkin.Remove(skinToken);
    if (coinToken) store->OnCoinChange.Remove(coinToken);
  }
  if (previewStage && !previewStage->IsDestroyed()) GetWorld().Destroy(previewStage);
  previewStage = nullptr;
  BaseGUI::OnDestroy();
}

void ShopGUIVesmar::Start() {
  BaseGUI::Start();
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) skinToken = store->OnChangeSkin.Add([this] { ResetSkin(); });
  ResetSkin();
  // Listeners go on before the first Select, because tab 0 raises OnSelect right there and that
  // call fills the pages; the other tabs get Select(false), which only restyles them.
  for (ShopTabVesmar* tab : tabs)
    if (tab) tab->OnSelect.Add([this](ShopTabVesmar* t, ListShopDataVesmar* list) { OnSelectTab(t, list); });
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i]) tabs[i]->Select(i == 0);
}

void ShopGUIVesmar::Update() {
  BaseGUI::Update();
  // Unscaled time keeps the character turning while game time is stopped; at 40 degrees per second
  // a full turn takes 9 seconds.
  if (previewTurntable) previewTurntable->Rotate({0, previewTurnSpeed * Time::UnscaledDeltaTime(), 0});
  if (!scrollSnapRect || isAnimating) return;
  const InputState& input = FrameInput();
  if (input.KeyPressed(Key::Left)) scrollSnapRect->PreviousPage();
  if (input.KeyPressed(Key::Right)) scrollSnapRect->NextPage();
}

void ShopGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  BaseGUI::Open(initParams, std::move(finish));
  RefreshCoins();
  ResetSkin();
  ResetButtonStates();
}

void ShopGUIVesmar::RefreshCoins() {
  if (DataManagerVesmar* store = DataManagerVesmar::Ins(); store && coinText) coinText->SetText(std::to_string(store->Coin()));
}

// CurrentPage counts from 0, so index 1 of 3 pages reads "2 / 3". The limits make an empty pager
// read "1 / 1" instead of "1 / 0".
void ShopGUIVesmar::RefreshPageText() {
  if (!pageText || !scrollSnapRect) return;
  const int pageCount = std::max(1, scrollSnapRect->PageCount());
  pageText->SetText(std::to_string(std::min(scrollSnapRect->CurrentPage() + 1, pageCount)) + " / " + std::to_string(pageCount));
}

// Rebuilds the preview from the store, which drops anything only tried on. With no equipped skin
// defaultSkin is used; a missing hat is passed on as null, while a missing weapon leaves the
// model's weapon as it is.
void ShopGUIVesmar::ResetSkin() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (!store) return;
  auto* skin = dynamic_cast<SkinDataVesmar*>(store->CurrentInventory(InventoryTypeVesmar::Skin));
  SetSkin(skin ? skin : store->defaultSkin);
  SetHat(dynamic_cast<HatDataVesmar*>(store->CurrentInventory(InventoryTypeVesmar::Hat)));
  // The character holds the equipped weapon's parts.
  auto* weapon = dynamic_cast<WeaponDataVesmar*>(store->CurrentInventory(InventoryTypeVesmar::Weapon));
  if (modelObject && weapon) modelObject->SetWeapon(weapon);
}

void ShopGUIVesmar::TryItem(ShopDataVesmar* data) {
  if (!data) return;
  if (data->Type == InventoryTypeVesmar::Skin) SetSkin(dynamic_cast<SkinDataVesmar*>(data));
  else if (data->Type == InventoryTypeVesmar::Hat) SetHat(dynamic_cast<HatDataVesmar*>(data));
}

void ShopGUIVesmar::SetSkin(SkinDataVesmar* skinData) {
  if (modelObject && skinData) modelObject->SetRendererMainTexture(skinData);
}

// Unlike SetSkin this forwards null, which is how ResetSkin reports that no hat is equipped.
void ShopGUIVesmar::SetHat(HatDataVesmar* hatData) {
  if (modelObject) modelObject->SetHat(hatData);
}

void ShopGUIVesmar::OnSelectTab(ShopTabVesmar* tab, ListShopDataVesmar* list) {
  // Cleared before the fill, not after: filling may raise OnSelect for the equipped item and set
  // tryingItem again, and the old cell is about to show other data.
  tryingItem = nullptr;
  if (selectedTab && selectedTab != tab) selectedTab->Select(false);
  selectedTab = tab;
  FillPages(list ? list->datas : std::vector<ShopDataVesmar*>{});
  ResetSkin();
  ResetButtonStates();
}

// Creates only the cells that earlier lists did not need and hides the surplus. With 6 cells
// present and 8 items, the loop makes cells 6 and 7; 6 / 6 = 1 asks for a second page, and both
// land there.
void ShopGUIVesmar::FillPages(const std::vector<ShopDataVesmar*>& items) {
  const size_t n = items.size();
  for (GameObject* page : pages)
    if (pagePool) page->transform->SetParent(pagePool, false);
  for (size_t i = shopItems.size(); i < n; ++i) {
    const size_t pageIndex = i / numItemInPage;
    if (pageIndex >= pages.size()) {
      GameObject* page = GetWorld().Instantiate(pageTemplate, pageParent);
      if (!page) {
        Log::Error("[Shop] the page template " + pageTemplate.path + " did not load; the list is cut short");
        break;
      }
      page->name = "Page" + std::to_string(pages.size());
      pages.push_back(page);
    }
    GameObject* cellObject = GetWorld().Instantiate(shopItemTemplate, pages[pageIndex]->transform);
    ShopItemVesmar* cell = cellObject ? cellObject->GetComponent<ShopItemVesmar>() : nullptr;
    if (!cell) {
      Log::Error("[Shop] the cell template " + shopItemTemplate.path + " has no ShopItemVesmar; the list is cut short");
      if (cellObject) GetWorld().Destroy(cellObject);
      // Stopping, not skipping, keeps the indexes dense: cell i must show item i on page i / 6. A
      // later fill that needs more cells tries again from here.
      break;
    }
    cellObject->name = "Item" + std::to_string(i);
    shopItems.push_back(cell);
    // Added once per cell, at creation, because later fills reuse the cell; it must also come
    // before SetUp below, which may raise OnSelect.
    cell->OnSelect.Add([this](ShopItemVesmar* c) { OnSelectItem(c); });
  }
  for (size_t i = 0; i < shopItems.size(); ++i) {
    if (i < n) {
      shopItems[i]->gameObject->SetActive(true);
      shopItems[i]->SetUp(items[i]);
    } else {
      shopItems[i]->gameObject->SetActive(false);
    }
  }
  // Rounds up over the cells that really exist: 8 give (8 + 5) / 6 = 2 pages, 0 give none, and a
  // list cut short at 5 gives 1.
  const size_t used = (std::min(n, shopItems.size()) + numItemInPage - 1) / numItemInPage;
  for (size_t p = 0; p < pages.size(); ++p) {
    if (p < used) {
      if (pageParent) pages[p]->transform->SetParent(pageParent, false);
      pages[p]->SetActive(true);
    } else {
      pages[p]->SetActive(false);
    }
  }
  if (scrollSnapRect) {
    scrollSnapRect->Refresh();
    scrollSnapRect->GoToPage(0, true);
  }
  RefreshPageText();
}

void ShopGUIVesmar::OnSelectItem(ShopItemVesmar* cell) {
  if (tryingItem && tryingItem != cell) tryingItem->Select(false);
  tryingItem = cell;
  TryItem(cell ? cell->CurrentData() : nullptr);
  ResetButtonStates();
}

// Hides all four buttons, then shows those that fit the tried item's state. It does more than
// display: an owned item not yet equipped is equipped and saved here, which is why a tap, a
// purchase and a counted video all finish by calling it.
void ShopGUIVesmar::ResetButtonStates() {
  Show(watchButton, false);
  Show(buyButton, false);
  Show(openSpinButton, false);
  Show(openDailyButton, false);
  ShopDataVesmar* item = tryingItem ? tryingItem->CurrentData() : nullptr;
  if (itemNameText) itemNameText->SetText(item ? item->ID : "");
  if (!item) return;
  if (priceText) priceText->SetText(std::to_string(item->Price));
  if (watchNumText)
    watchNumText->SetText("Get " + std::to_string(item->NumWatched()) + "/" + std::to_string(item->NumWatch));
  if (!item->IsSelected()) {
    if (item->IsUnlocked()) {
      if (DataManagerVesmar* store = DataManagerVesmar::Ins()) {
        store->Equip(item, true);
        Preferences().Save();
      }
    } else {
      switch (item->UnlockType) {
        case UnlockTypeVesmar::DailyReward: Show(openDailyButton, true); break;
        case UnlockTypeVesmar::Spin: Show(openSpinButton, true); break;
        case UnlockTypeVesmar::Unlock:
          Show(buyButton, true);
          Show(watchButton, true);
          break;
      }
    }
  }
  tryingItem->ResetState();
}

// A refused purchase changes nothing on screen; after a successful one the refresh equips the item
// if it now counts as unlocked.
void ShopGUIVesmar::OnClickBuyButton() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (!tryingItem || !store) return;
  if (!store->BuyWithCoins(tryingItem->CurrentData())) return;
  ResetButtonStates();
}

// Counts a video only if the ad callback reports it as watched; without an ad manager the press
// itself counts at once.
void ShopGUIVesmar::OnClickWatchButton() {
  if (!tryingItem) return;
  ShopItemVesmar* cell = tryingItem;
  auto addWatch = [this, cell] {
    DataManagerVesmar* store = DataManagerVesmar::Ins();
    if (!store || !cell->CurrentData()) return;
    store->WatchSkin(cell->CurrentData());
    Preferences().Save();
    // The player may have picked another cell in the meantime; the buttons then belong to that one
    // and stay as they are.
    if (cell == tryingItem) ResetButtonStates();
  };
  if (AdManager* ads = AdManager::Ins()) {
    ads->ShowRewardedVideo("shop", [addWatch](bool watched) {
      if (watched) addWatch();
    });
  } else {
    addWatch();
  }
}

void ShopGUIVesmar::OnClickSpinShortcutButton() {
  GUIController* gui = GUIController::Ins();
  if (!gui) return;
  gui->HideGUI(GUINamesVesmar::Shop);
  gui->ShowGUI(GUINamesVesmar::LuckySpin, {GUIParam(GUINamesVesmar::Shop)});
}

void ShopGUIVesmar::OnClickDailyShortcutButton() {
  if (GUIController* gui = GUIController::Ins()) gui->ShowGUI(GUINamesVesmar::DailyReward, {GUIParam(nullptr)});
}

void ShopGUIVesmar::OnClickWeaponShopButton() {
  GUIController* gui = GUIController::Ins();
  if (!gui) return;
  gui->HideGUI(GUINamesVesmar::Shop);
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) store->ResetCurrentSkin();
  gui->ShowGUI(GUINamesVesmar::WeaponShop);
}

// Leaves either from the ad's callback or, when no interstitial is due or there is no ad manager,
// directly. The return keeps the direct path from closing the shop as well once an ad was
// requested.
void ShopGUIVesmar::OnClickBackButton() {
  if (ShopLeaving::ShowsInterstitial()) {
    if (AdManager* ads = AdManager::Ins()) {
      ads->ShowFull("close_shop", [this] { Leave(); });
      return;
    }
  }
  Leave();
}

void ShopGUIVesmar::Leave() { ShopLeaving::Leave(GUINamesVesmar::Shop); }
