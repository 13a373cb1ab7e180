// The loading overlay: the map-load joining list and its handshake with the match controller,
// the fade, and the start-up load going on when a remote fetch or the data never arrive.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/render_components.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/loading/LoadingGUIVesmar.h"
#include "tests/core/test_world.h"

namespace {
constexpr int kSlots = 4;

class LoadingOverlayTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Time::Reset();
    Random::InitState(7);
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level != LogLevel::Info) warnings.push_back(line);
    });
    // The overlay as its template lays it out: a root with the component, a "Main" canvas
    // holding the bar, the player's own entry and the name slots.
    GameObject* root = GetWorld().CreateObject("LoadingGUI");
    GameObject* main = GetWorld().CreateObject("Main");
    main->transform->SetParent(root->transform, false);
    main->AddComponent<Canvas>();
    auto child = [&](const std::string& name) {
      GameObject* go = GetWorld().CreateObject(name);
      go->transform->SetParent(main->transform, false);
      return go;
    };
    backdrop = child("Background")->AddComponent<Image>();
    bar = child("Bar")->AddComponent<Image>();
    user = child("UserName")->AddComponent<Text>();
    for (int i = 0; i < kSlots; ++i) slots.push_back(child("Name" + std::to_string(i))->AddComponent<Text>());
    loading = root->AddComponent<LoadingGUIVesmar>();
    loading->main = main;
    loading->loadingProgress = bar;
    loading->backdrop = backdrop;
    loading->images = {backdrop, bar, user};
    for (Text* t : slots) {
      loading->playerName.push_back(t);
      loading->images.push_back(t);
    }
    loading->userName = user;
    loading->botNameColor = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 1, 0, 1)};
    loading->SetUp();  // the authored fields are in place now
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    Time::SetTimeScale(1);
    WorldTest::TearDown();
  }
  // Steps until `done` or `seconds` of frames have passed; the seconds it took.
  float StepUntil(const std::function<bool()>& done, float seconds) {
    int frames = 0;
    while (!done() && frames < seconds * 60) {
      Frames(1);
      ++frames;
    }
    return frames / 60.0f;
  }
  int ShownSlots() const {
    int n = 0;
    for (Text* t : slots) n += t->gameObject->ActiveSelf();
    return n;
  }

  LoadingGUIVesmar* loading = nullptr;
  Image* backdrop = nullptr;
  Image* bar = nullptr;
  Text* user = nullptr;
  std::vector<Text*> slots;
  std::vector<std::string> warnings;
};

TEST_F(LoadingOverlayTest, TheBarIsAFillAndTheOverlayStartsHidden) {
  EXPECT_EQ(bar->type, ImageType::Filled);
  EXPECT_FALSE(loading->main->ActiveSelf());
}

TEST_F(LoadingOverlayTest, MapLoadListsTheNamesThenWaitsForTheSceneAndFades) {
  bool finished = false;
  loading->MapLoad({"Ann", "Bob", "Cy"}, [&] { finished = true; });
  EXPECT_TRUE(loading->main->ActiveSelf());
  EXPECT_TRUE(user->gameObject->ActiveSelf());
  EXPECT_EQ(ShownSlots(), 1);  // the first name joins at once
  EXPECT_FALSE(loading->TurnOff);

  StepUntil([&] { return ShownSlots() == 3; }, 3);
  ASSERT_EQ(ShownSlots(), 3);
  EXPECT_EQ(slots[0]->text, std::string("Ann") + LoadingGUIVesmar::JOINED_SUFFIX);
  EXPECT_EQ(slots[2]->text, std::string("Cy") + LoadingGUIVesmar::JOINED_SUFFIX);
  std::set<std::vector<float>> colours;
  for (int i = 0; i < 3; ++i) colours.insert({slots[i]->color.r, slots[i]->color.g, slots[i]->color.b});
  EXPECT_EQ(colours.size(), 3u);  // each colour used once per load
  EXPECT_FALSE(slots[3]->gameObject->ActiveSelf());

  // The map scene is ready early: the overlay still waits for its full bar.
  loading->TurnOff = true;
  float full = StepUntil([&] { return bar->fillAmount >= 1; }, 6);
  EXPECT_GT(full, 3.5f);
  EXPECT_TRUE(loading->TurnOff);
  Frames(2);
  EXPECT_FALSE(loading->TurnOff);  // the fade has started and released the controller
  EXPECT_FALSE(finished);
  StepUntil([&] { return finished; }, 1);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(loading->main->ActiveSelf());
  EXPECT_NEAR(user->color.a, 0, 0.01f);
}

TEST_F(LoadingOverlayTest, MapLoadHoldsTheFullBarUntilTheSceneIsReady) {
  bool finished = false;
  loading->MapLoad({}, [&] { finished = true; });
  Frames(6 * 60);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  EXPECT_EQ(ShownSlots(), 0);
  EXPECT_FALSE(finished);
  EXPECT_FLOAT_EQ(user->color.a, 1);  // no fade before the scene is there
  loading->TurnOff = true;
  StepUntil([&] { return finished; }, 2);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(loading->TurnOff);
}

TEST_F(LoadingOverlayTest, AMapLoadAfterAFadeShowsEverythingAgain) {
  loading->MapLoad({"Ann"});
  loading->TurnOff = true;
  StepUntil([&] { return !loading->main->ActiveSelf(); }, 8);
  ASSERT_FALSE(loading->main->ActiveSelf());
  loading->MapLoad({});
  EXPECT_FALSE(slots[0]->gameObject->ActiveSelf());  // last load's names are gone
  Frames(1);
  for (Graphic* g : loading->images) EXPECT_FLOAT_EQ(g->color.a, 1);
  EXPECT_LT(bar->fillAmount, 0.05f);
}

TEST_F(LoadingOverlayTest, ASecondMapLoadReplacesOneStillRunning) {
  int firstDone = 0, secondDone = 0;
  loading->MapLoad({"Ann", "Bob"}, [&] { ++firstDone; });
  Frames(60);
  loading->MapLoad({"Cy"}, [&] { ++secondDone; });
  loading->TurnOff = true;
  StepUntil([&] { return secondDone > 0; }, 8);
  Frames(60);
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
  EXPECT_EQ(slots[0]->text, std::string("Cy") + LoadingGUIVesmar::JOINED_SUFFIX);
  EXPECT_FALSE(slots[1]->gameObject->ActiveSelf());
  EXPECT_FALSE(loading->main->ActiveSelf());
}

// Meshes the window's frame submits now (a box in front of the camera), and a render texture's.
TEST_F(LoadingOverlayTest, TheWorldIsDrawnOnlyWhereTheMapLoadsBackdropDoesNotHideIt) {
  GameObject* box = GetWorld().CreateObject("Box");
  box->AddComponent<MeshRenderer>();
  box->transform->SetPosition(Vector3(0, 0, 5));
  auto renderer = CreateNullRenderer();
  Camera camera;
  auto submitted = [&](const RenderTexturePtr& target = nullptr) {
    SceneRenderer::Render(*renderer, camera, nullptr, target);
    return renderer->Stats().meshesSubmitted;
  };
  Frames(1);
  ASSERT_EQ(submitted(), 1);
  loading->FirstLoad({});
  Frames(1);
  EXPECT_EQ(submitted(), 1) << "the start-up load draws the home scene under it";
  loading->MapLoad({"Ann"});
  Frames(1);
  EXPECT_EQ(submitted(), 0) << "the map load's opaque backdrop hides the whole window";
  EXPECT_EQ(submitted(std::make_shared<RenderTexture>(8, 8)), 1) << "render textures are still drawn";
  backdrop->SetAlpha(0.99f);
  EXPECT_EQ(submitted(), 1) << "a see-through backdrop hides nothing";
  backdrop->SetAlpha(1);
  backdrop->SetEnabled(false);
  EXPECT_EQ(submitted(), 1);
  backdrop->SetEnabled(true);
  EXPECT_EQ(submitted(), 0);
  loading->TurnOff = true;
  StepUntil([&] { return backdrop->color.a < 1; }, 8);
  EXPECT_EQ(submitted(), 1) << "the world shows through the fade";
  StepUntil([&] { return !loading->main->ActiveSelf(); }, 2);
  ASSERT_FALSE(loading->main->ActiveSelf());
  EXPECT_EQ(submitted(), 1);
}

TEST_F(LoadingOverlayTest, TheFadeRunsOnRealTimeAndReleasesAtOnce) {
  loading->TurnOff = true;
  Time::SetTimeScale(0);
  loading->FadeAll();
  EXPECT_FALSE(loading->TurnOff);
  Frames(40);
  for (Graphic* g : loading->images) EXPECT_NEAR(g->color.a, 0, 0.01f);
  loading->ActiveAll(true);
  for (Graphic* g : loading->images) EXPECT_FLOAT_EQ(g->color.a, 1);
}

TEST_F(LoadingOverlayTest, FirstLoadGoesOnWhenTheFetchAndTheDataNeverCome) {
  loading->maxStartWait = 2;
  loading->timeLoad = 1;
  bool finished = false;
  loading->FirstLoad([&] { finished = true; });
  EXPECT_TRUE(loading->main->ActiveSelf());
  EXPECT_FALSE(user->gameObject->ActiveSelf());
  // 1 s to a fifth of the bar, 2 s for the fetch, 1 s of bar, 2 s for the data.
  float took = StepUntil([&] { return finished; }, 10);
  EXPECT_TRUE(finished);
  EXPECT_NEAR(took, 6, 0.2f);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("remote configuration"), std::string::npos);
  EXPECT_NE(warnings[1].find("game data"), std::string::npos);
  StepUntil([&] { return !loading->main->ActiveSelf(); }, 1);
  EXPECT_FALSE(loading->main->ActiveSelf());
}

TEST_F(LoadingOverlayTest, FirstLoadGoesOnAsSoonAsTheDataIsLoaded) {
  loading->maxStartWait = 3;
  loading->timeLoad = 1;
  // A store that is not loading (disabled before its first frame) but reports its data.
  auto* store = GetWorld().CreateObject("DataManager")->AddComponent<DataManagerVesmar>();
  store->SetEnabled(false);
  bool finished = false;
  loading->FirstLoad([&] { finished = true; });
  // 1 s, 3 s waiting for the fetch, 1 s of bar: the data wait has begun by 5.5 s.
  Frames(330);
  EXPECT_FALSE(finished);
  store->IsDataLoaded = true;
  Frames(2);
  EXPECT_TRUE(finished);
  EXPECT_EQ(warnings.size(), 1u);  // only the fetch was given up
}

TEST_F(LoadingOverlayTest, AMapLoadStartedAsTheFirstLoadFadesKeepsTheOverlayUp) {
  loading->maxStartWait = 0.2f;
  loading->timeLoad = 1;
  bool mapDone = false;
  loading->FirstLoad([&] { loading->MapLoad({"Ann"}, [&] { mapDone = true; }); });
  Frames(4 * 60);  // the first load has ended and its fade is over
  EXPECT_TRUE(loading->main->ActiveSelf());
  EXPECT_GT(user->color.a, 0.99f);
  loading->TurnOff = true;
  StepUntil([&] { return mapDone; }, 6);
  EXPECT_TRUE(mapDone);
  EXPECT_FALSE(loading->main->ActiveSelf());
}

TEST(LoadingOverlayRules, RemoteLoadSecondsAndTheJoinPause) {
  struct Seconds {
    const char* text;
    float expected;
  };
  const Seconds seconds[] = {{"4", 4}, {" 6 ", 6}, {"12", 12}, {"abc", 3}, {"", 3}, {"2.5", 3}, {"-1", 3}, {"0", 3}};
  for (const Seconds& c : seconds) EXPECT_FLOAT_EQ(LoadingGUIVesmar::ParseLoadSeconds(c.text, 3), c.expected) << c.text;

  struct Pause {
    size_t names;
    float mapTime;
    float expected;
  };
  const Pause pauses[] = {{0, 5, 0}, {2, 5, 2 / 4.9f}, {9, 5, 9 / 4.9f}, {3, 0.1f, 0}};
  for (const Pause& c : pauses)
    EXPECT_NEAR(LoadingGUIVesmar::MaxJoinWait(c.names, c.mapTime), c.expected, 1e-5f) << c.names << " names";
}
}  // namespace
