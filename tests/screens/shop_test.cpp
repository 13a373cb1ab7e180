// Both shops on the real main scene and content, driven through their buttons by name, as a
// player's taps would: the home screen's SHOP button, tabs, cells, the pager's arrows and keys,
// try-on, buy with too few coins and with enough, unlock by videos, equip, leave; then the store
// and the next match's player.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "characters/model/CharacterFullBodyModelVesmar.h"
#include "characters/model/ModelRendererVesmar.h"
#include "characters/player/PlayerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/ads.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/render_components.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/ui_events.h"
#include "progression/data/HatDataVesmar.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/SkinDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/shop/ShopGUIVesmar.h"
#include "screens/shop/ShopItemVesmar.h"
#include "screens/shop/ShopWeaponGUIVesmar.h"
#include "services/AdManager.h"
#include "services/AnalyticsEvent.h"
#include "services/LogEventManager.h"

namespace {

// Plays both shops on the loaded main scene by pressing buttons, keys and a finger, then checks
// the store, the screens, the preview and the player of the next match. SetUp returns once the
// data is loaded, the home screen is open and no ad is in the way. Frame is the single step by
// which input, interface and world advance, and Press, Key, Frames and Until are built on it.
// Screens, cells and buttons are looked up by name, so renaming one in a template breaks these
// tests. ShopWithAds runs the same set-up on a quick ad network, and TearDown fails a test during
// which an error was logged.
const std::string kPanel = "Content/Panel/";

class ShopFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    Time::Reset();
    Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
    Resources::ClearCache();
    SetPreferences(CreateMemoryPreferences());
    AnalyticsService::Clear();
    // A fixed seed, so that random choices repeat from run to run.
    Random::InitState(5);
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
    ASSERT_TRUE(SceneManager::LoadScene(0));
    store = DataManagerVesmar::Ins();
    ASSERT_NE(store, nullptr);
    // The ad is looked at again on each frame, because it may appear after the home screen is
    // already open and cannot be closed at once.
    ASSERT_TRUE(Until([&] {
      DismissAppOpenAd();
      return store->IsDataLoaded && IsOpen(GUINamesVesmar::Home) && !AdNetwork().ShownAd();
    }, 30));
  }
  // The start-up app-open ad (house network only), closed once it can be.
  static void DismissAppOpenAd() {
    const auto shown = AdNetwork().ShownAd();
    // An ad that is not closable yet is left for a later frame; ads of other formats are never
    // touched here.
    if (!shown || shown->format != AdFormat::AppOpen || !shown->closable) return;
    GameObject* ad = GetWorld().Find("HouseAd");
    Transform* close = ad ? ad->transform->Find("Card/CloseButton") : nullptr;
    if (close) close->gameObject->GetComponent<Button>()->Press();
  }
  void TearDown() override {
    // Removed before the world is reset, so lines logged while tearing down do not count as the
    // test's errors; the sink also points into this fixture.
    Log::SetSink(nullptr);
    ResetWorld();
    SetPreferences(nullptr);
    // Puts the offline network back after ShopWithAds, whose house network would otherwise stay
    // for the tests that follow.
    SetAdNetwork(CreateOfflineAdNetwork());
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
  // Steps frames (scene files are parsed on worker threads, so real time passes too) until
  // `done`, for at most `seconds` of game time.
  bool Until(const std::function<bool()>& done, float seconds) {
    // A limit of 2 seconds is 120 steps. The condition is tested before each step and once more
    // after the last, so a change made by the final step still counts.
    for (int i = 0; i < int(seconds * 60); ++i) {
      if (done()) return true;
      Frame();
      // Steps run much faster than real time, so every fourth one sleeps 0.2 ms to let the workers
      // get on: a 30 second wait is 1800 steps and gives them at least 90 ms.
      if (i % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  // One frame; `events` are this frame's input changes (fingers, keys).
  void Frame(const std::function<void(InputState&)>& events = {}) {
    // The events go in before the interface and the world look at the input, and the input moves
    // on to its next frame after both have run.
    if (events) events(FrameInput());
    // A fixed 1280 by 720 screen, all of it safe area. The drag further down uses pixel distances
    // that fit this size.
    UserInterface::BeginFrame(FrameInput(), {1280, 720}, {0, 0, 1280, 720});
    GetWorld().Step(1.0f / 60);
    FrameInput().BeginFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  static BaseGUI* Screen(const char* name) {
    GUIController* gui = GUIController::Ins();
    // With no controller the iterator is just a placeholder; the test of gui on the next line
    // keeps it from being compared.
    auto it = gui ? gui->listGuis.find(name) : decltype(gui->listGuis)::iterator{};
    return gui && it != gui->listGuis.end() ? it->second : nullptr;
  }
  static bool IsOpen(const char* name) {
    BaseGUI* s = Screen(name);
    return s && s->isOpenning;
  }
  static GameObject* Find(const char* screen, const std::string& path) {
    BaseGUI* s = Screen(screen);
    Transform* t = s ? s->transform->Find(path) : nullptr;
    return t ? t->gameObject : nullptr;
  }
  static bool Shown(const char* screen, const std::string& path) {
    GameObject* go = Find(screen, path);
    // Active in the hierarchy: a button whose parent group is switched off counts as hidden even
    // if its own flag is on.
    return go && go->ActiveInHierarchy();
  }
  // Taps a button that is drawn; a hidden or missing one fails the test.
  void Press(const char* screen, const std::string& path) {
    GameObject* go = Find(screen, path);
    ASSERT_TRUE(go && go->ActiveInHierarchy()) << screen << "/" << path << " is not shown";
    Button* button = go->GetComponent<Button>();
    ASSERT_NE(button, nullptr) << path;
    // The button is pressed directly and not through a touch, so something drawn over it would not
    // stop the press. The drag in the first test is what goes through the raycast.
    button->Press();
    Frames(2);
  }
  // Down for one frame and up for the next, so calling it twice with the same key makes two
  // separate presses.
  void Key(::Key key) {
    FrameInput().SetKey(key, true);
    Frame();
    FrameInput().SetKey(key, false);
    Frame();
  }
  // Item numbers run on across the pages: cell 13 is Page2/Item13, not Item1. Hats use these paths
  // too, since both tabs fill the same cells.
  std::string SkinCell(int i) const { return kPanel + "Pager/Viewport/Pages/Page" + std::to_string(i / 6) + "/Item" + std::to_string(i); }
  std::string WeaponCell(int i) const { return kPanel + "List/Viewport/Items/Item" + std::to_string(i); }
  ShopItemVesmar* Cell(const char* screen, const std::string& path) {
    GameObject* go = Find(screen, path);
    return go ? go->GetComponent<ShopItemVesmar>() : nullptr;
  }
  // Position of the item of that ID in its list.
  static int IndexOf(const ListShopDataVesmar* list, const std::string& id) {
    for (size_t i = 0; i < list->datas.size(); ++i)
      if (list->datas[i]->ID == id) return static_cast<int>(i);
    return -1;
  }
  int Events(const std::string& name) const {
    // An event may already be sent or still be held by the manager, so both places are counted.
    int n = static_cast<int>(AnalyticsService::SentNamed(name).size());
    if (LogEventManager* events = LogEventManager::Ins())
      for (auto& e : events->HeldEvents()) n += e.name == name;
    return n;
  }
  // The renderers the preview shows for hats are exactly those of the hat's group.
  static bool PreviewWears(const ShopGUIVesmar* shop, const HatDataVesmar* hat) {
    const ModelRendererVesmar* model = shop->modelObject;
    // The hat's group number comes from content, so it is checked against the list before it is
    // used as an index.
    if (!model || !hat || hat->SkinTurnOnId < 0 || hat->SkinTurnOnId >= int(model->hatObject.data.size())) return false;
    return model->hatRenderers == model->hatObject.data[size_t(hat->SkinTurnOnId)].ExtraSkinRenderer;
  }
  std::vector<std::string> errors;
  DataManagerVesmar* store = nullptr;
};

// One long visit in which each step starts from what the last one left: the hat tried last is the
// one bought, and the hat and skin bought here are what the player wears in the match at the end.
TEST_F(ShopFlow, SkinAndHatShopTriesBuysUnlocksAndRestores) {
  ListShopDataVesmar* hats = store->GetListShopData(InventoryTypeVesmar::Hat);
  ListShopDataVesmar* skins = store->GetListShopData(InventoryTypeVesmar::Skin);
  ASSERT_TRUE(hats && skins);
  const std::string startHat = store->SelectedEquipmentID(InventoryTypeVesmar::Hat);
  // Below the price of the hat bought later, which is asserted further down.
  store->SetCoin(100);

  Press(GUINamesVesmar::Home, "SafeArea/ShopButton");
  ASSERT_TRUE(IsOpen(GUINamesVesmar::Shop));
  auto* shop = dynamic_cast<ShopGUIVesmar*>(Screen(GUINamesVesmar::Shop));
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(Until([&] { return !shop->isAnimating; }, 2));
  ASSERT_NE(shop->scrollSnapRect, nullptr);
  // Skins first: pages of six.
  const int skinPages = int((skins->datas.size() + 5) / 6);
  EXPECT_EQ(shop->scrollSnapRect->PageCount(), skinPages);
  EXPECT_TRUE(Shown(GUINamesVesmar::Shop, SkinCell(int(skins->datas.size()) - 1)));

  // The pager: its arrow and the keyboard's right and left keys.
  Press(GUINamesVesmar::Shop, kPanel + "NextButton");
  EXPECT_EQ(shop->scrollSnapRect->CurrentPage(), 1);
  Key(Key::Right);
  // The arrow already went to page 1. With three or more pages this reaches page 2; with two it
  // has to stay on the last.
  EXPECT_EQ(shop->scrollSnapRect->CurrentPage(), std::min(2, skinPages - 1));
  // Two steps back reach page 0 from page 2, and from page 1 the second one has nowhere to go.
  Key(Key::Left);
  Key(Key::Left);
  EXPECT_EQ(shop->scrollSnapRect->CurrentPage(), 0);
  // A finger dragged slowly over most of a page lands on the next one (once the start-up
  // overlay, which fades on real time, has let go of the screen).
  const Rect pager = shop->scrollSnapRect->Rect()->ScreenRect();
  // Starts near the right edge at half height, which leaves room for a drag to the left.
  const Vector2 from{pager.x + pager.width * 0.8f, pager.y + pager.height * 0.5f};
  auto underShop = [&] {
    // A touch goes to the topmost object at its point, so the drag must wait until that object
    // belongs to the shop.
    GameObject* hit = EventSystem::RaycastTop(from);
    return hit && hit->transform->IsChildOf(shop->transform);
  };
  // Each round sleeps 10 ms, so the wait is at least 3 seconds of real time before it gives up;
  // stepping frames alone would not make the overlay fade.
  for (int i = 0; i < 300 && !underShop(); ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(underShop());
  Frame([&](InputState& in) { in.TouchDown(0, from); });
  // 30 moves of 11 pixels, 330 in half a second. The finger is lifted where the last move left it,
  // so the release adds no jump of its own.
  for (int i = 1; i <= 30; ++i) Frame([&](InputState& in) { in.TouchMove(0, from - Vector2(i * 11.0f, 0)); });
  Frame([&](InputState& in) { in.TouchUp(0, from - Vector2(330, 0)); });
  // A second for the pager to settle on a page.
  Frames(60);
  EXPECT_EQ(shop->scrollSnapRect->CurrentPage(), 1);
  Press(GUINamesVesmar::Shop, kPanel + "PrevButton");
  EXPECT_EQ(shop->scrollSnapRect->CurrentPage(), 0);

  // Hats: fewer pages, the extra page hidden; badges by how each locked hat is had.
  Press(GUINamesVesmar::Shop, kPanel + "HatsTab");
  EXPECT_EQ(shop->scrollSnapRect->PageCount(), int((hats->datas.size() + 5) / 6));
  EXPECT_FALSE(Shown(GUINamesVesmar::Shop, kPanel + "Pager/Viewport/Pages/Page" + std::to_string(skinPages - 1)));
  for (size_t i = 0; i < hats->datas.size(); ++i) {
    const ShopDataVesmar* hat = hats->datas[i];
    ShopItemVesmar* cell = Cell(GUINamesVesmar::Shop, SkinCell(int(i)));
    ASSERT_NE(cell, nullptr) << i;
    // The very record from the list, not one that merely looks the same.
    EXPECT_EQ(cell->CurrentData(), hat);
    // An unlocked hat shows none of the three badges and a locked one shows just the badge of its
    // unlock type. The equipped mark depends on the ID alone.
    const bool locked = !hat->IsUnlocked();
    EXPECT_EQ(cell->buyGroup->ActiveSelf(), locked && hat->UnlockType == UnlockTypeVesmar::Unlock) << hat->ID;
    EXPECT_EQ(cell->spinGroup->ActiveSelf(), locked && hat->UnlockType == UnlockTypeVesmar::Spin) << hat->ID;
    EXPECT_EQ(cell->dailyGroup->ActiveSelf(), locked && hat->UnlockType == UnlockTypeVesmar::DailyReward) << hat->ID;
    EXPECT_EQ(cell->curGroup->ActiveSelf(), hat->ID == startHat) << hat->ID;
  }

  // Three hats tried on: the preview wears each, nothing is stored, the action fits the hat.
  const int cowboy = IndexOf(hats, "Cowboy"), party = IndexOf(hats, "Party"), beret = IndexOf(hats, "Beret");
  ASSERT_TRUE(cowboy >= 0 && party >= 0 && beret >= 0);
  struct Try { int index; const char* shown; };
  // Cowboy comes last because the purchase below buys whatever is selected.
  for (const Try& t : {Try{party, "SpinShortcutButton"}, Try{beret, "DailyShortcutButton"}, Try{cowboy, "BuyButton"}}) {
    Press(GUINamesVesmar::Shop, SkinCell(t.index));
    auto* hat = dynamic_cast<HatDataVesmar*>(hats->datas[size_t(t.index)]);
    EXPECT_TRUE(PreviewWears(shop, hat)) << hat->ID;
    EXPECT_EQ(store->SelectedEquipmentID(InventoryTypeVesmar::Hat), startHat);
    // All four buttons are checked for each hat, so one left over from the hat before would be
    // noticed. Buying and watching are offered together, the spin and daily shortcuts each alone.
    for (const char* button : {"SpinShortcutButton", "DailyShortcutButton", "BuyButton", "WatchButton"})
      EXPECT_EQ(Shown(GUINamesVesmar::Shop, kPanel + button),
                std::string(button) == t.shown || (std::string(t.shown) == "BuyButton" && std::string(button) == "WatchButton"))
          << hat->ID << " " << button;
  }
  HatDataVesmar* cowboyHat = dynamic_cast<HatDataVesmar*>(hats->datas[size_t(cowboy)]);
  ASSERT_GT(cowboyHat->Price, 100);

  // Too few coins: nothing changes.
  Press(GUINamesVesmar::Shop, kPanel + "BuyButton");
  EXPECT_EQ(store->Coin(), 100);
  EXPECT_FALSE(cowboyHat->IsUnlocked());
  EXPECT_EQ(store->SelectedEquipmentID(InventoryTypeVesmar::Hat), startHat);

  // Enough: owned, equipped, paid; the equipped mark moves to its cell.
  store->SetCoin(cowboyHat->Price + 25);
  Press(GUINamesVesmar::Shop, kPanel + "BuyButton");
  EXPECT_TRUE(cowboyHat->IsUnlocked());
  EXPECT_EQ(store->Coin(), 25);
  EXPECT_EQ(store->SelectedEquipmentID(InventoryTypeVesmar::Hat), "Cowboy");
  EXPECT_TRUE(Cell(GUINamesVesmar::Shop, SkinCell(cowboy))->curGroup->ActiveSelf());
  EXPECT_FALSE(Cell(GUINamesVesmar::Shop, SkinCell(0))->curGroup->ActiveSelf());
  EXPECT_FALSE(Shown(GUINamesVesmar::Shop, kPanel + "BuyButton"));

  // A skin by videos: a video that is not watched counts nothing; without the ad component each
  // press counts one, and the last one unlocks and equips it.
  Press(GUINamesVesmar::Shop, kPanel + "SkinsTab");
  int videoSkin = -1;
  for (size_t i = 0; i < skins->datas.size() && videoSkin < 0; ++i)
    if (!skins->datas[i]->IsUnlocked() && skins->datas[i]->UnlockType == UnlockTypeVesmar::Unlock && skins->datas[i]->NumWatch >= 2)
      videoSkin = int(i);
  ASSERT_GE(videoSkin, 0);
  ShopDataVesmar* skin = skins->datas[size_t(videoSkin)];
  Press(GUINamesVesmar::Shop, SkinCell(videoSkin));
  ASSERT_TRUE(AdManager::Ins());
  Press(GUINamesVesmar::Shop, kPanel + "WatchButton");
  EXPECT_EQ(skin->NumWatched(), 0) << "the offline ad network fills nothing";
  GetWorld().Destroy(AdManager::Ins()->gameObject);
  // Lets the destroyed component go before the next press looks for it.
  Frames(1);
  for (int i = 1; i <= skin->NumWatch; ++i) {
    Press(GUINamesVesmar::Shop, kPanel + "WatchButton");
    const std::string label = "Get " + std::to_string(i) + "/" + std::to_string(skin->NumWatch);
    // For three videos the labels are Get 1/3 and Get 2/3; the third press unlocks the skin, and
    // its label is not checked.
    if (i < skin->NumWatch) {
      EXPECT_EQ(shop->watchNumText->GetText(), label);
    }
  }
  EXPECT_TRUE(skin->IsUnlocked());
  EXPECT_EQ(store->SelectedEquipmentID(InventoryTypeVesmar::Skin), skin->ID);
  EXPECT_FALSE(Shown(GUINamesVesmar::Shop, kPanel + "WatchButton"));

  // Trying a locked hat, then leaving: the shop closes, home opens, the bought hat is back.
  Press(GUINamesVesmar::Shop, kPanel + "HatsTab");
  Press(GUINamesVesmar::Shop, SkinCell(beret));
  EXPECT_TRUE(PreviewWears(shop, dynamic_cast<HatDataVesmar*>(hats->datas[size_t(beret)])));
  Press(GUINamesVesmar::Shop, kPanel + "BackButton");
  // Home can be open while the shop is still closing, so the wait also asks for the shop's object
  // to be switched off.
  ASSERT_TRUE(Until([] { return IsOpen(GUINamesVesmar::Home) && !Screen(GUINamesVesmar::Shop)->gameObject->ActiveSelf(); }, 2));
  EXPECT_EQ(store->SelectedEquipmentID(InventoryTypeVesmar::Hat), "Cowboy");
  Press(GUINamesVesmar::Home, "SafeArea/ShopButton");
  EXPECT_TRUE(PreviewWears(shop, cowboyHat)) << "the next opening shows the equipped hat again";

  // The next match's Hider wears them.
  Press(GUINamesVesmar::Shop, kPanel + "BackButton");
  store->SetIsTutorial(false);
  GamePlayControllerVesmar* match = GamePlayControllerVesmar::Ins();
  ASSERT_NE(match, nullptr);
  // The main scene's own map comes in from worker threads; a level is loaded once that one is
  // there.
  ASSERT_TRUE(Until([&] { return match->CurrentMap() != nullptr; }, 30));
  match->LoadLevel(store->GetListMapData()->Datas[2], false, false);
  ASSERT_TRUE(Until([&] { return match->IsPlaying(); }, 60));
  PlayerVesmar* player = match->CurrentPlayer();
  ASSERT_TRUE(player && player->currentFullBodyModel && player->currentFullBodyModel->MainRenderer());
  const ModelRendererVesmar* body = player->currentFullBodyModel->MainRenderer();
  // The same comparison as PreviewWears, made on the player's model in the match.
  EXPECT_EQ(body->hatRenderers, body->hatObject.data[size_t(cowboyHat->SkinTurnOnId)].ExtraSkinRenderer);
  auto* boughtSkin = dynamic_cast<SkinDataVesmar*>(skin);
  // Hats are compared as a list of renderers, while a skin is checked renderer by renderer: each
  // one in its group must be enabled.
  for (Renderer* r : body->skinObject.data[size_t(boughtSkin->SkinTurnOnId)].ExtraSkinRenderer)
    EXPECT_TRUE(r->IsEnabled()) << r->gameObject->name;
}

// The house ad network, quick: videos of 0.3 s that fill at once.
class ShopWithAds : public ShopFlow {
 protected:
  void SetUp() override {
    HouseAdSettings settings;
    settings.latencySeconds = 0.05;
    settings.skipDelaySeconds = 0.1;
    settings.videoSeconds = 0.3;
    // Installed before the base SetUp loads the scene, so the start-up ad already comes from this
    // network and is closed there.
    SetAdNetwork(CreateHouseAdNetwork(settings));
    ShopFlow::SetUp();
  }
  // Presses a button of the full-screen ad card.
  void PressAd(const char* path) {
    // The ad card is an object of its own in the world and not a screen of the GUI controller, so
    // Press cannot reach it.
    GameObject* ad = GetWorld().Find("HouseAd");
    Transform* t = ad ? ad->transform->Find(path) : nullptr;
    ASSERT_TRUE(t && t->gameObject->ActiveInHierarchy()) << path;
    t->gameObject->GetComponent<Button>()->Press();
    Frames(3);
  }
};

// The same skin is watched for twice, first to the end and then not, so the second round must
// leave the count at 1 and not at 0.
TEST_F(ShopWithAds, AWatchedVideoCountsOneAndAVideoLeftEarlyNone) {
  ListShopDataVesmar* skins = store->GetListShopData(InventoryTypeVesmar::Skin);
  int videoSkin = -1;
  for (size_t i = 0; i < skins->datas.size() && videoSkin < 0; ++i)
    if (!skins->datas[i]->IsUnlocked() && skins->datas[i]->UnlockType == UnlockTypeVesmar::Unlock && skins->datas[i]->NumWatch >= 2)
      videoSkin = int(i);
  ASSERT_GE(videoSkin, 0);
  ShopDataVesmar* skin = skins->datas[size_t(videoSkin)];
  Press(GUINamesVesmar::Home, "SafeArea/ShopButton");
  Press(GUINamesVesmar::Shop, SkinCell(videoSkin));
  // The watch button can show a video only after one has loaded, which takes the network its
  // latency.
  ASSERT_TRUE(Until([] { return AdNetwork().IsLoaded(AdFormat::Rewarded); }, 5));

  Press(GUINamesVesmar::Shop, kPanel + "WatchButton");
  ASSERT_TRUE(AdNetwork().ShownAd());
  // Reads the ad while it is up: it stays on screen after the reward is earned until its close
  // button is pressed.
  ASSERT_TRUE(Until([] { return AdNetwork().ShownAd()->rewardEarned; }, 5));
  EXPECT_EQ(skin->NumWatched(), 0) << "counted when the video closes";
  PressAd("Card/CloseButton");
  // The ad going away and the count going up may fall in different frames, so both are waited for
  // together.
  ASSERT_TRUE(Until([&] { return !AdNetwork().ShownAd() && skin->NumWatched() == 1; }, 2));
  auto* shop = dynamic_cast<ShopGUIVesmar*>(Screen(GUINamesVesmar::Shop));
  EXPECT_EQ(shop->watchNumText->GetText(), "Get 1/" + std::to_string(skin->NumWatch));

  // Left before its end: no reward, no count.
  ASSERT_TRUE(Until([] { return AdNetwork().IsLoaded(AdFormat::Rewarded); }, 5));
  Press(GUINamesVesmar::Shop, kPanel + "WatchButton");
  ASSERT_TRUE(AdNetwork().ShownAd());
  PressAd("Card/CloseButton");
  // Closing before the reward asks for confirmation first; the finished video above closed on one
  // press.
  PressAd("Card/Confirm/Box/LeaveButton");
  ASSERT_TRUE(Until([] { return !AdNetwork().ShownAd(); }, 2));
  // A few more frames, so that a count arriving late would still be caught.
  Frames(5);
  EXPECT_EQ(skin->NumWatched(), 1);
  EXPECT_FALSE(skin->IsUnlocked());
}

// Follows one locked weapon from first look to purchase, changes back to the old weapon and again
// to the new one, and ends in a match that must start with the new one.
TEST_F(ShopFlow, WeaponShopShowsStatsBuysAndEquipsForTheNextMatch) {
  ListWeaponDataVesmar* weapons = store->GetListWeaponData();
  ASSERT_TRUE(weapons && weapons->listWeapon.size() > 4);
  store->SetCoin(50);
  Press(GUINamesVesmar::Home, "SafeArea/ShopButton");
  Press(GUINamesVesmar::Shop, kPanel + "WeaponShopButton");
  ASSERT_TRUE(IsOpen(GUINamesVesmar::WeaponShop));
  EXPECT_FALSE(IsOpen(GUINamesVesmar::Shop));
  auto* shop = dynamic_cast<ShopWeaponGUIVesmar*>(Screen(GUINamesVesmar::WeaponShop));
  ASSERT_NE(shop, nullptr);
  // The equipped weapon is shown as selected, with the equipped mark instead of any action.
  EXPECT_EQ(shop->tryItem ? shop->tryItem->CurrentData()->ID : "", store->SelectedEquipmentID(InventoryTypeVesmar::Weapon));
  EXPECT_TRUE(Shown(GUINamesVesmar::WeaponShop, kPanel + "EquippedMark"));
  for (const char* b : {"EquipButton", "BuyButton", "WatchButton", "SpinShortcutButton"})
    EXPECT_FALSE(Shown(GUINamesVesmar::WeaponShop, kPanel + b)) << b;

  // A locked weapon: its record's stats on the bars and texts; buy and watch offered.
  int locked = -1;
  for (size_t i = 0; i < weapons->listWeapon.size() && locked < 0; ++i) {
    const WeaponDataVesmar* w = weapons->listWeapon[i];
    // Dearer than the 50 coins set above, so the first attempt to buy has to fail.
    if (!w->IsUnlocked() && w->UnlockType == UnlockTypeVesmar::Unlock && w->Price > 50) locked = int(i);
  }
  ASSERT_GE(locked, 0);
  WeaponDataVesmar* weapon = weapons->listWeapon[size_t(locked)];
  Press(GUINamesVesmar::WeaponShop, WeaponCell(locked));
  EXPECT_EQ(shop->gunNameText->GetText(), weapon->DisplayName);
  // Bars show a share of a fixed top value and stop at full: damage 70 fills 70 / 350 = 0.2, and
  // 400 fills 1.
  EXPECT_FLOAT_EQ(shop->damageBar->fillAmount, std::min(1.0f, weapon->Damage / 350.0f));
  // This bar runs the other way, as a smaller FireRate means faster fire: 0.12 fills half, 0.06 or
  // less fills it all.
  EXPECT_FLOAT_EQ(shop->fireRateBar->fillAmount, std::min(1.0f, 0.06f / weapon->FireRate));
  EXPECT_FLOAT_EQ(shop->magazineBar->fillAmount, std::min(1.0f, weapon->BulletNum / 100.0f));
  EXPECT_EQ(shop->damageText->GetText(), std::to_string(weapon->Damage));
  EXPECT_EQ(shop->magazineText->GetText(), std::to_string(weapon->BulletNum));
  EXPECT_TRUE(Shown(GUINamesVesmar::WeaponShop, kPanel + "BuyButton"));
  EXPECT_TRUE(Shown(GUINamesVesmar::WeaponShop, kPanel + "WatchButton"));
  EXPECT_FALSE(Shown(GUINamesVesmar::WeaponShop, kPanel + "EquipButton"));

  // Too few coins: the click is logged, nothing else changes.
  const std::string before = store->SelectedEquipmentID(InventoryTypeVesmar::Weapon);
  Press(GUINamesVesmar::WeaponShop, kPanel + "BuyButton");
  EXPECT_EQ(Events("click_buy_skin"), 1);
  EXPECT_EQ(store->Coin(), 50);
  EXPECT_FALSE(weapon->IsUnlocked());
  EXPECT_EQ(store->SelectedEquipmentID(InventoryTypeVesmar::Weapon), before);

  // Enough: bought and equipped at once.
  store->SetCoin(weapon->Price);
  Press(GUINamesVesmar::WeaponShop, kPanel + "BuyButton");
  EXPECT_EQ(store->Coin(), 0);
  EXPECT_TRUE(weapon->IsUnlocked());
  EXPECT_EQ(store->SelectedEquipmentID(InventoryTypeVesmar::Weapon), weapon->ID);
  EXPECT_TRUE(Shown(GUINamesVesmar::WeaponShop, kPanel + "EquippedMark"));

  // Selecting the old weapon stores nothing; equip does, and the mark moves to its cell.
  int old = -1;
  for (size_t i = 0; i < weapons->listWeapon.size(); ++i)
    if (weapons->listWeapon[i]->ID == before) old = int(i);
  ASSERT_GE(old, 0);
  Press(GUINamesVesmar::WeaponShop, WeaponCell(old));
  EXPECT_EQ(store->SelectedEquipmentID(InventoryTypeVesmar::Weapon), weapon->ID);
  EXPECT_TRUE(Shown(GUINamesVesmar::WeaponShop, kPanel + "EquipButton"));
  // Moves the selection to the equipped weapon and back before equipping, so the button must act
  // on the present selection and not on an earlier one.
  Press(GUINamesVesmar::WeaponShop, WeaponCell(locked));
  Press(GUINamesVesmar::WeaponShop, WeaponCell(old));
  Press(GUINamesVesmar::WeaponShop, kPanel + "EquipButton");
  EXPECT_EQ(store->SelectedEquipmentID(InventoryTypeVesmar::Weapon), before);
  EXPECT_TRUE(Cell(GUINamesVesmar::WeaponShop, WeaponCell(old))->curGroup->ActiveSelf());
  EXPECT_FALSE(Cell(GUINamesVesmar::WeaponShop, WeaponCell(locked))->curGroup->ActiveSelf());
  // Equips the bought weapon again, so the match below can be told from one that fell back to the
  // weapon of the start.
  Press(GUINamesVesmar::WeaponShop, WeaponCell(locked));
  Press(GUINamesVesmar::WeaponShop, kPanel + "EquipButton");

  // Leaving goes home; the next match starts with the equipped weapon.
  Press(GUINamesVesmar::WeaponShop, kPanel + "BackButton");
  ASSERT_TRUE(Until([] { return IsOpen(GUINamesVesmar::Home); }, 2));
  EXPECT_FALSE(IsOpen(GUINamesVesmar::WeaponShop));
  store->SetIsTutorial(false);
  GamePlayControllerVesmar* match = GamePlayControllerVesmar::Ins();
  ASSERT_TRUE(Until([&] { return match->CurrentMap() != nullptr; }, 30));
  match->LoadLevel(store->GetListMapData()->Datas[2], false, false);
  ASSERT_TRUE(Until([&] { return match->IsPlaying(); }, 60));
  ASSERT_NE(match->CurrentPlayer(), nullptr);
  // Compares pointers: the player must hold the store's own record.
  EXPECT_EQ(match->CurrentPlayer()->curWeaponData, weapon);
}

// Counts the preview camera's passes and the meshes sent to the window with the camera on, with it
// off, and after the shop has closed.
TEST_F(ShopFlow, PreviewPassRunsOnlyWhileTheShopIsOpen) {
  auto renderer = CreateNullRenderer();
  Press(GUINamesVesmar::Home, "SafeArea/ShopButton");
  auto* shop = dynamic_cast<ShopGUIVesmar*>(Screen(GUINamesVesmar::Shop));
  ASSERT_TRUE(shop && shop->PreviewCamera() && shop->modelObject);
  TextureCamera* camera = shop->PreviewCamera();
  // Passes may have been drawn before, so the checks look at the increase.
  const long before = camera->PassesDrawn();
  SceneRenderer::Render(*renderer, Camera{});
  EXPECT_EQ(camera->PassesDrawn(), before + 1);
  const int withPreview = renderer->Stats().meshesSubmitted;
  // The preview character is drawn into the texture, never into the window's frame: without its
  // camera the window frame would take exactly its renderers.
  int previewRenderers = 0;
  // Adds one for each renderer on the layer that the preview camera draws.
  for (const Renderer* r : SceneRenderer::Renderers()) previewRenderers += r->gameObject->layer == camera->cullingLayer;
  ASSERT_GT(previewRenderers, 0);
  camera->SetEnabled(false);
  SceneRenderer::Render(*renderer, Camera{});
  // With 12 preview renderers, a frame of 200 meshes becomes 212 once the camera no longer keeps
  // them for its texture.
  EXPECT_EQ(renderer->Stats().meshesSubmitted, withPreview + previewRenderers);
  camera->SetEnabled(true);
  Press(GUINamesVesmar::Shop, kPanel + "BackButton");
  // Closing takes some frames, and the check is about a shop whose object is already switched off.
  ASSERT_TRUE(Until([&] { return !shop->gameObject->ActiveSelf(); }, 2));
  const long closed = camera->PassesDrawn();
  SceneRenderer::Render(*renderer, Camera{});
  EXPECT_EQ(camera->PassesDrawn(), closed);
  EXPECT_TRUE(TextureCamera::Enabled().empty());
}

}  // namespace
