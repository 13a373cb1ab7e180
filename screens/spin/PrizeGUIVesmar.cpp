/*
 * Deals prizes into the boxes each time the screen opens, then trades one key for one box per
 * click until the keys run out. ResetBoxs picks the best-prize box, fills the others from the coin
 * table and sets the key count; OnClickBox spends a key, pays the prize and saves; ShowEndButtons
 * then offers more keys or the way out. The store holds the real keys, while keyCount tracks those
 * usable in this cycle, so both must be positive before a box opens. OnClickMoreKey refills the
 * cycle without dealing again, so boxes already opened stay open.
 */
#include "screens/spin/PrizeGUIVesmar.h"

#include <algorithm>

#include "platform/component_registry.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progression/data/DailyQuestDataVesmar.h"
#include "progression/data/DataAssetField.h"
#include "progression/data/ShopDataVesmar.h"
#include "progression/data/SpinRewardDataVesmar.h"
#include "progression/rewards/RewardedVideoVesmar.h"
#include "progression/rewards/RewardsVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/common/DevMode.h"
#include "screens/framework/GUIController.h"
#include "screens/spin/PrizeBoxVesmar.h"

HIDEOUT_COMPONENT(PrizeGUIVesmar) { PrizeGUIVesmar::RegisterFields(type); }

void PrizeGUIVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  type.Field("boxs", &PrizeGUIVesmar::boxs);
  type.Field("doneButton", &PrizeGUIVesmar::doneButton);
  type.Field("moreKeyButton", &PrizeGUIVesmar::moreKeyButton);
  type.Field("glowLight", &PrizeGUIVesmar::glowLight);
  type.Field("keys", &PrizeGUIVesmar::keys);
  type.CustomField("openBoxQuest", DataAssetField(&PrizeGUIVesmar::openBoxQuest));
  type.Field("bestPrizeIcon", &PrizeGUIVesmar::bestPrizeIcon);
  type.Field("coinBestPrize", &PrizeGUIVesmar::coinBestPrize);
  type.CustomField("coinTable", DataAssetField(&PrizeGUIVesmar::coinTable));
}

// The listeners are added here and not in Open, where each opening would add another and one click
// would run its handler several times.
void PrizeGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  if (doneButton) doneButton->onClick.AddListener([this] { OnClickDone(); });
  if (moreKeyButton) moreKeyButton->onClick.AddListener([this] { OnClickMoreKey(); });
  for (PrizeBoxVesmar* b : boxs)
    if (b) b->OnClickBox = [this](PrizeBoxVesmar* box) { OnClickBox(box); };
}

void PrizeGUIVesmar::Start() {}

void PrizeGUIVesmar::Update() {
  // A developer key that deals the boxes again while the screen is open; the stored keys are read
  // but not changed.
  if (DevMode() && isOpenning && FrameInput().KeyPressed(Key::Space)) ResetBoxs();
}

void PrizeGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  BaseGUI::Open(initParams, std::move(finish));
  if (glowLight) glowLight->gameObject->SetActive(false);
  ResetBoxs();
  if (openBoxQuest) openBoxQuest->AddProgress(1);
}

int32_t PrizeGUIVesmar::CoinsFor(int r) const {
  if (!coinTable) return 0;
  std::vector<int32_t> weights;
  for (const auto& entry : coinTable->ListReward) weights.push_back(entry.Percent);
  // The weights are copied in table order, so the index picked also addresses ListReward. A
  // negative index means nothing could be picked and gives 0 coins, as does an entry with a
  // negative value.
  const int i = RewardsVesmar::PickWeighted(weights, r);
  return i < 0 ? 0 : std::max(0, coinTable->ListReward[static_cast<size_t>(i)].value);
}

void PrizeGUIVesmar::ResetBoxs() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  // The upper bound is exclusive, so every index of the list can come up; -1 matches no box when
  // the list is empty.
  const int best = boxs.empty() ? -1 : Random::Range(0, static_cast<int>(boxs.size()));
  if (coinBestPrize) coinBestPrize->SetActive(false);
  if (moreKeyButton) moreKeyButton->gameObject->SetActive(false);
  if (doneButton) doneButton->gameObject->SetActive(false);
  numOpen = 0;
  // With 7 keys stored the cycle gets 3, with 1 it gets 1, and without a store 0. Keys above the
  // limit stay in the store for later.
  keyCount = std::clamp(store ? store->Key() : 0, 0, keyReset);
  ShowKeys();
  if (coinTable && CoinsFor(0) == 0) Log::Error("[Prize] the coin table has no positive weight; coin boxes give nothing");
  for (int i = 0; i < static_cast<int>(boxs.size()); ++i) {
    PrizeBoxVesmar* b = boxs[static_cast<size_t>(i)];
    if (!b) continue;
    b->isSkinSlot = i == best;
    if (!b->isSkinSlot) {
      b->SetUpBox(CoinsFor(Random::Range(0, 1000)), nullptr);
      continue;
    }
    // Null when no store is there or no locked item is found. The box then falls back on its 2000
    // coins, and the screen shows the coin picture in place of the item icon.
    ShopDataVesmar* item = store ? store->GetRandomBestPrizeLocked() : nullptr;
    b->SetUpBox(BEST_PRIZE_COINS, item);
    if (bestPrizeIcon) {
      bestPrizeIcon->gameObject->SetActive(item != nullptr);
      if (item && item->Avatar) bestPrizeIcon->SetSprite(MakeSprite(item->Avatar));
    }
    if (coinBestPrize) coinBestPrize->SetActive(item == nullptr);
  }
  // A player who arrives without keys must still be able to leave or ask for more.
  if (keyCount <= 0) ShowEndButtons();
}

void PrizeGUIVesmar::OnClickBox(PrizeBoxVesmar* box) {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  // The stored count is checked besides the screen's own, so the subtraction below cannot take it
  // under zero.
  if (!box || box->isOpened || keyCount <= 0 || !store || store->Key() <= 0) return;
  // The key and the prize are one save.
  store->SetKey(store->Key() - 1);
  if (box->shopData) store->UnLockSkin(box->shopData);
  else store->AddCoin(box->coinQualtity);
  RewardsVesmar::Commit();
  // The box is shown open after the save, so what the player sees has already been kept.
  box->ShowOpened();
  --keyCount;
  ++numOpen;
  ShowKeys();
  // Plays at the third box since the deal and not at the sixth or ninth, because numOpen keeps
  // counting across refills.
  if (numOpen == keyReset) PlayGlow();
  if (keyCount <= 0) ShowEndButtons();
}

void PrizeGUIVesmar::ShowEndButtons() {
  // With 3 or 6 boxes opened more keys are on offer; at 9 the done button stands alone.
  if (moreKeyButton) moreKeyButton->gameObject->SetActive(numOpen < MAX_OPEN);
  if (doneButton) doneButton->gameObject->SetActive(true);
}

void PrizeGUIVesmar::OnClickMoreKey() {
  if (keyCount > 0 || numOpen >= MAX_OPEN) return;
  RewardedVideoVesmar::Show("add_key", [this] {
    DataManagerVesmar* store = DataManagerVesmar::Ins();
    // The reward arrives later than the click, so the state is tested again before anything is
    // granted.
    if (!store || keyCount > 0) return;
    // The keys are added to the stored ones rather than replacing them. numOpen is left as it is,
    // which is what makes MAX_OPEN hold across refills.
    store->SetKey(store->Key() + keyReset);
    RewardsVesmar::Commit();
    keyCount = keyReset;
    if (moreKeyButton) moreKeyButton->gameObject->SetActive(false);
    if (doneButton) doneButton->gameObject->SetActive(false);
    ShowKeys();
  });
}

void PrizeGUIVesmar::OnClickDone() {
  GUIController* gui = GUIController::Ins();
  if (!gui) {
    Close();
    return;
  }
  gui->HideGUI(GUINamesVesmar::Prize);
  gui->ShowGUI(GUINamesVesmar::Home);
}

void PrizeGUIVesmar::ShowKeys() {
  // With keyCount 2, icons 0 and 1 are on and icon 2 is off.
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i]) keys[i]->gameObject->SetActive(static_cast<int32_t>(i) < keyCount);
}

void PrizeGUIVesmar::PlayGlow() {
  Image* glow = glowLight;
  if (!glow) return;
  glow->gameObject->SetActive(true);
  glow->SetAlpha(1);
  // Alpha falls from 1 to 0.3 in half a second, three times over, each pass starting again at
  // full; the image is hidden after about 1.5 seconds. The lambdas hold the image pointer and not
  // this screen.
  Tweens::To([glow] { return glow->GetColor().a; }, [glow](float a) { glow->SetAlpha(a); }, 0.3f, 0.5f)
      .SetLoops(3, LoopType::Restart)
      .SetUpdate(true)
      .OnComplete([glow] { glow->gameObject->SetActive(false); });
}
