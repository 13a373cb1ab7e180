/*
 * Exercises sandbox mode from aiming a preview seeker to fighting the ones placed, then the picker
 * that decides how the next seekers look. Aiming at the ground moves a preview that is in no
 * active list; placing adds a seeker to the roster, and starting the fight sends the preview back
 * to the pool. The picker tests build on the same fixture and press the real popup's buttons, with
 * a photo picker that answers with a file path. The popup and the controller share the current
 * look, so a choice in one shows in the next placement.
 */
#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <stb_image_write.h>

#include "platform/photo_picker.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/sandbox/SandboxSelectItemVesmar.h"
#include "screens/sandbox/SandboxSelectPopupGUIVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "tests/match/match_fixture.h"

namespace {

class Sandbox : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    store = MakeStore(false);
    // Step 2 is past the tutorial. At step 0 the first aim would freeze time, which one test below
    // sets up on purpose.
    store->SetSandboxTutorialStep(2);
    controller->curGameplayMode = GameplayModeNextbot::Sandbox;
    controller->StartPlay();
  }
  void TearDown() override {
    // The time scale is global, so a test that ends while the tutorial holds it at 0 would freeze
    // the ones after it.
    Time::SetTimeScale(1);
    MatchTest::TearDown();
  }
  FakeBotMatch* Preview() const { return static_cast<FakeBotMatch*>(controller->curSpawnBot); }
  // Aims first, because placing is refused without a visible preview. The check is an EXPECT since
  // gtest's ASSERT macros need a function that returns void.
  BotVesmar* Place(Vector3 at) {
    controller->OnSandboxTargetGround(at);
    EXPECT_TRUE(controller->SpawnSandboxBot());
    return roster->createdSeekerBots.back();
  }
  DataManagerVesmar* store = nullptr;
};

TEST_F(Sandbox, AimingShowsHidesAndSelects) {
  controller->OnSandboxTargetGround(Vector3(3, 0, 4));
  ASSERT_NE(Preview(), nullptr);
  EXPECT_TRUE(Preview()->gameObject->ActiveSelf());
  EXPECT_EQ(Preview()->transform->Position(), Vector3(3, 0, 4));
  EXPECT_TRUE(roster->activingSeekers.empty()) << "a preview joins no list";

  controller->OnSandboxTargetGround(Vector3(0, -999, 0));  // the sky
  // The preview object is kept and just switched off, so the pointer stays valid for the next aim.
  EXPECT_FALSE(Preview()->gameObject->ActiveSelf());
  EXPECT_FALSE(controller->SpawnSandboxBot()) << "nothing to place while the preview is hidden";

  BotVesmar* placed = Place(Vector3(1, 0, 1));
  controller->OnSandboxTargetBot(placed);
  EXPECT_EQ(controller->curTargetBot, placed);
  EXPECT_FALSE(Preview()->gameObject->ActiveSelf());
  controller->OnSandboxTargetGround(Vector3(2, 0, 2));
  EXPECT_EQ(controller->curTargetBot, nullptr);
}

TEST_F(Sandbox, PlaceThreeDeleteOneStartAndWinTheFightBackToPlacing) {
  std::vector<int> counts;
  auto sub = GameCharactersControllerVesmar::UpdateCharacterNum.Add(
      [&](CharacterVesmar*, TeamNextBot, int delta) { counts.push_back(delta); });
  int cleared = 0;
  controller->OnKillAllSandboxMode.Add([&] { ++cleared; });
  EXPECT_FALSE(controller->StartPlaySandboxMode()) << "no seeker placed yet";
  BotVesmar* first = Place(Vector3(1, 0, 1));
  Place(Vector3(2, 0, 1));
  Place(Vector3(3, 0, 1));
  controller->OnSandboxTargetBot(first);
  controller->DeleteSandboxBot();
  controller->DeleteSandboxBot();  // no selection left: nothing
  // Three placed and one deleted: the counts read 1, 1, 1, -1 and two seekers are left. Moving the
  // preview about adds nothing to them.
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, -1}));
  ASSERT_EQ(roster->activingSeekers.size(), 2u);

  ASSERT_TRUE(controller->StartPlaySandboxMode());
  EXPECT_EQ(controller->curSpawnBot, nullptr) << "the preview goes back to the pool";
  for (CharacterVesmar* c : roster->activingSeekers) {
    auto* bot = static_cast<FakeBotMatch*>(c);
    EXPECT_TRUE(bot->isOverrideTargetPlayer);
    EXPECT_EQ(bot->started, 1);
  }
  // A copy, because RemoveCharacter takes entries out of activingSeekers while the loop is
  // running.
  std::vector<CharacterVesmar*> fighters = roster->activingSeekers;
  for (CharacterVesmar* c : fighters) roster->RemoveCharacter(c, TeamNextBot::Seeker);
  EXPECT_EQ(cleared, 1);
  // Unlike a normal match, an emptied seeker team does not finish play here.
  EXPECT_TRUE(controller->IsPlaying()) << "a won fight starts the placing again";
  EXPECT_TRUE(roster->createdSeekerBots.empty());
  GameCharactersControllerVesmar::UpdateCharacterNum.Remove(sub);
}

TEST_F(Sandbox, TheFirstAimFreezesTimeUntilTheFirstPlacement) {
  store->SetSandboxTutorialStep(0);
  std::vector<int> pages;
  controller->TurnOnSandboxTutorial.Add([&](int step) { pages.push_back(step); });
  controller->OnSandboxTargetGround(Vector3(1, 0, 1));
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_EQ(store->SandboxTutorialStep(), 1);
  controller->OnSandboxTargetGround(Vector3(2, 0, 1));
  // The first aim showed page 0 and moved the step to 1, so the second aim raises no page.
  EXPECT_EQ(pages, std::vector<int>{0});
  EXPECT_TRUE(controller->SpawnSandboxBot());
  EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(Sandbox, ALookChosenWithoutAPreviewStandsAtTheOrigin) {
  // There is no earlier preview whose position could be taken over.
  controller->OnSandboxModeChangeSeekerSpawn(nullptr);
  ASSERT_NE(Preview(), nullptr);
  EXPECT_EQ(Preview()->transform->Position(), Vector3(0.0f));
  controller->OnSandboxTargetGround(Vector3(5, 0, 5));
  controller->OnSandboxModeChangeSeekerSpawn(nullptr);
  EXPECT_EQ(Preview()->transform->Position(), Vector3(5, 0, 5)) << "a new look takes the old preview's place";
}

// The look picker on its real template: a picture of the player's own becomes the look of the
// next seekers placed, and can be taken away again.
class SandboxLooks : public Sandbox {
 protected:
  void SetUp() override {
    Sandbox::SetUp();
    // The real templates are copied into the test's own folder, so the popup is built from the
    // layout the game uses.
    for (const char* file : {"GUI/SandboxSelectGUI.json", "Templates/GUI/SandboxSelectItem.json"}) {
      std::ifstream in(std::string(HIDEOUT_RESOURCES_DIR) + "/" + file);
      std::stringstream text;
      text << in.rdbuf();
      Write(file, text.str());
    }
    for (CharacterDataVesmar* look : {&first, &second}) store->nextBotCharacterDatas.push_back(look);
    first.DisplayName = "First";
    second.DisplayName = "Second";
    gallery.DisplayName = "Gallery";
    store->galleryCharacterData = &gallery;
    controller->curSpawnBotData = &first;
    // The raw pointer is kept for SetPath while ownership goes to SetPhotoPicker; it must not be
    // used after TearDown replaces the picker.
    picker = new FilePathPhotoPicker();
    SetPhotoPicker(std::unique_ptr<IPhotoPicker>(picker));
  }
  void TearDown() override {
    SetPhotoPicker(nullptr);
    Sandbox::TearDown();
  }
  std::string Picture(const std::string& name) {
    // Four bytes a pixel: 64 x 48 x 4 = 12288 bytes, with 64 x 4 = 256 bytes a row as the stride.
    std::vector<unsigned char> px(64 * 48 * 4, 180);
    const std::string path = (dir / name).string();
    stbi_write_png(path.c_str(), 64, 48, 4, px.data(), 64 * 4);
    return path;
  }
  SandboxSelectPopupGUIVesmar* Open() {
    GUIController::Ins()->ShowGUI(GUINamesVesmar::SandboxSelectPopup);
    Frames(2);
    return GUIController::Ins()->GetGUI<SandboxSelectPopupGUIVesmar>(GUINamesVesmar::SandboxSelectPopup);
  }
  void Press(SandboxSelectPopupGUIVesmar* gui, const char* name) {
    Transform* t = gui->transform->Find(std::string("Content/Panel/") + name);
    // A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_NE(t, nullptr) << name;
    t->gameObject->GetComponent<Button>()->Press();
  }
  // The picture is decoded on a worker: frames go on until the picker has its answer.
  void Settle(const std::function<bool()>& done) {
    // Real time, not game time, since the worker does not follow frames. Running out is no failure
    // here; the checks after the call decide.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  CharacterDataVesmar first, second, gallery;
  FilePathPhotoPicker* picker = nullptr;
};

TEST_F(SandboxLooks, APictureBecomesTheFaceOfTheNextSeekersAndCanBeRemoved) {
  SandboxSelectPopupGUIVesmar* gui = Open();
  ASSERT_NE(gui, nullptr);
  ASSERT_EQ(gui->items.size(), 2u);
  EXPECT_EQ(gui->curSelectItem, gui->items[0]) << "the current look is selected";
  EXPECT_FALSE(gui->removeButton->interactable) << "only picture looks can be removed";

  picker->SetPath(Picture("me.png"));
  Press(gui, "AddButton");
  Settle([&] { return !store->GetAllGalleryCharacterData().empty(); });
  ASSERT_EQ(store->GetAllGalleryCharacterData().size(), 1u);
  CharacterDataVesmar* mine = store->GetAllGalleryCharacterData()[0];
  Frames(1);
  EXPECT_EQ(controller->CurSpawnBotData(), mine);
  ASSERT_NE(gui->curSelectItem, nullptr);
  EXPECT_EQ(gui->curSelectItem->GetData(), mine);
  // The first look stays at 0 and the picture goes in at 1, ahead of the second look.
  EXPECT_EQ(gui->curSelectItem->transform->SiblingIndex(), 1) << "picture looks stand after the first seeker look";
  EXPECT_TRUE(gui->removeButton->interactable);

  // The next seeker placed wears the picture.
  controller->OnSandboxTargetGround(Vector3(4, 0, 4));
  BotVesmar* placed = Place(Vector3(4, 0, 4));
  EXPECT_EQ(placed->CurrentData(), mine);

  Press(gui, "RemoveButton");
  EXPECT_TRUE(store->GetAllGalleryCharacterData().empty());
  EXPECT_EQ(controller->CurSpawnBotData(), &first) << "removing the selected picture look selects the first look";
  EXPECT_EQ(placed->CurrentData(), mine) << "a seeker already placed keeps its face";
}

TEST_F(SandboxLooks, ARefusedPictureSaysWhyAndAddsNothing) {
  SandboxSelectPopupGUIVesmar* gui = Open();
  ASSERT_NE(gui, nullptr);
  // The PNG signature is correct but no valid chunks follow, so the file passes for a PNG until it
  // is decoded.
  Write("broken.png", "\x89PNG\r\n\x1a\nnot really");
  picker->SetPath((dir / "broken.png").string());
  Press(gui, "AddButton");
  Settle([&] { return gui->messageText->gameObject->ActiveSelf(); });
  EXPECT_TRUE(gui->messageText->gameObject->ActiveSelf());
  EXPECT_EQ(gui->messageText->text, "That picture can't be used: the picture is damaged.");
  EXPECT_TRUE(store->GetAllGalleryCharacterData().empty());
  EXPECT_EQ(controller->CurSpawnBotData(), &first);
}

}  // namespace
