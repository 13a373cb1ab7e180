#pragma once
// The skin and hat shop: the human character turning in a preview (drawn into a render texture
// shown by a widget), tabs for the shop lists, and pages of six item cells in a page-snapping
// pager (drag, arrows, or the keyboard's left and right keys). Tapping a cell tries the item on;
// an owned item is equipped for good at once, a locked one shows how it is had: buy for coins
// or unlock by rewarded videos, or a shortcut to the lucky spin or the daily rewards. Leaving
// puts the last item equipped for good back on.
#include <vector>

#include "platform/scene.h"
#include "screens/framework/BaseGUI.h"

class Button;
class ComponentType;
class HatDataVesmar;
class ListShopDataVesmar;
class ModelRendererVesmar;
class RawImage;
class ScrollSnapRect;
class ShopDataVesmar;
class ShopItemVesmar;
class ShopTabVesmar;
class SkinDataVesmar;
class Text;
class TextureCamera;

class ShopGUIVesmar : public BaseGUI {
 public:
  static constexpr int numItemInPage = 6;

  Button* backButton = nullptr;
  Button* openSpinButton = nullptr;
  Button* openDailyButton = nullptr;
  Button* watchButton = nullptr;
  Button* buyButton = nullptr;
  Button* weaponShopButton = nullptr;  // to the weapon shop
  Prefab pageTemplate;                 // one page of the pager
  Prefab shopItemTemplate;             // one item cell
  Transform* pageParent = nullptr;     // the pager's content: pages in use
  Transform* pagePool = nullptr;       // parking parent of pages not in use
  ScrollSnapRect* scrollSnapRect = nullptr;
  std::vector<ShopTabVesmar*> tabs;    // tab 0 is selected first
  Text* watchNumText = nullptr;        // "Get {0}/{1}"
  Text* priceText = nullptr;           // "{0}"
  Text* coinText = nullptr;            // the balance
  Text* itemNameText = nullptr;        // the tried item's name
  Text* pageText = nullptr;            // "page / pages" of the pager
  Prefab previewTemplate;              // the preview stage: the character and its texture camera
  RawImage* previewImage = nullptr;    // shows the preview camera's texture
  float previewTurnSpeed = 40;         // degrees per second of real time

  std::vector<GameObject*> pages;           // created so far, never destroyed
  std::vector<ShopItemVesmar*> shopItems;   // cell i lives on page i / 6
  ModelRendererVesmar* modelObject = nullptr;  // the preview character's renderer set
  ShopTabVesmar* selectedTab = nullptr;
  ShopItemVesmar* tryingItem = nullptr;

  void SetUp() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;

  // The store's equipped skin and hat on the preview.
  void ResetSkin();
  // A skin or a hat on the preview, nothing stored; other types are ignored.
  void TryItem(ShopDataVesmar* data);
  void SetSkin(SkinDataVesmar* skinData);
  void SetHat(HatDataVesmar* hatData);
  void OnSelectTab(ShopTabVesmar* tab, ListShopDataVesmar* list);
  void OnSelectItem(ShopItemVesmar* cell);
  void ResetButtonStates();

  void OnClickBackButton();
  void OnClickWatchButton();
  void OnClickBuyButton();
  void OnClickSpinShortcutButton();
  void OnClickDailyShortcutButton();
  void OnClickWeaponShopButton();

  // The preview stage's camera (null until the stage exists).
  TextureCamera* PreviewCamera() const { return previewCamera; }

  static void RegisterFields(ComponentType& type);

 private:
  void FillPages(const std::vector<ShopDataVesmar*>& items);
  void MakePreview();
  void Leave();
  void RefreshCoins();
  void RefreshPageText();
  GameObject* previewStage = nullptr;
  TextureCamera* previewCamera = nullptr;
  Transform* previewTurntable = nullptr;
  int skinToken = 0, coinToken = 0;
};
