// The authored screen templates themselves: each loads without a content error, opens and closes
// through the controller, and lays out with every control inside the window's safe area and no two
// controls on top of each other, at 16:9, 4:3, 21:9 and on a 19.5:9 phone with a notch; the
// in-match screen keeps its thumbs' controls clear of each other and of the ad banner.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "screens/framework/GUIController.h"
#include "match/vocabulary/Vocabulary.h"
#include "screens/framework/GUINamesVesmar.h"

namespace {
struct Size {
  const char* name;
  float width, height;
  float notch = 0;  // window pixels kept clear at the left and right edges
  Rect Safe() const { return {notch, 0, width - 2 * notch, height}; }
};
const Size kSizes[] = {{"16:9", 1280, 720},         {"4:3", 960, 720},
                       {"21:9", 1680, 720},         {"large 16:9", 1920, 1080},
                       {"19.5:9 notch", 2340, 1080, 90}};

// Lays the screens out at a window shape: the safe-area panels and canvas fitting follow on the frame.
void ShowAt(const Size& size) {
  UiScreen::SetSize(size.width, size.height);
  UiScreen::SetSafeArea(size.Safe());
  GetWorld().Step(1.0f / 60);
  Canvas::ForceUpdateCanvases();
}

bool Overlap(const Rect& a, const Rect& b) {
  const float slack = 1;  // touching edges are fine
  return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
         b.y + slack < a.y + a.height;
}
bool Inside(const Rect& r, const Rect& area) {
  return r.x >= area.x - 0.5f && r.y >= area.y - 0.5f && r.x + r.width <= area.x + area.width + 0.5f &&
         r.y + r.height <= area.y + area.height + 0.5f;
}
// Scrolled out of its view: wholly outside the rectangle of a RectMask2D above it (a pager's
// other pages, the rows of a list below its fold).
bool ClippedAway(const Component* c) {
  const Rect r = c->GetComponent<RectTransform>()->ScreenRect();
  for (Transform* t = c->transform->Parent(); t; t = t->Parent())
    if (t->gameObject->GetComponent<RectMask2D>() && !Overlap(r, t->gameObject->GetComponent<RectTransform>()->ScreenRect()))
      return true;
  return false;
}
std::string Describe(const Rect& r) {
  return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " + std::to_string(int(r.width)) +
         " x " + std::to_string(int(r.height)) + ")";
}

class ScreenTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    Time::Reset();
    previousRoot = Resources::Root();
    Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
    Resources::ClearCache();
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
    controller = GetWorld().CreateObject("GUIController")->AddComponent<GUIController>();
    GetWorld().Step(1.0f / 60);
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    ResetWorld();
    UiScreen::Reset();
    Resources::SetRoot(previousRoot);
    Resources::ClearCache();
  }
  std::string previousRoot;
  GUIController* controller = nullptr;
  std::vector<std::string> errors;
};

TEST_F(ScreenTemplatesTest, EveryScreenLoadsOpensAndLaysOutCleanly) {
  for (const char* name : GUINamesVesmar::All) {
    if (std::string(name) == GUINamesVesmar::GamePlay || std::string(name) == GUINamesVesmar::Loading) continue;
    SCOPED_TRACE(name);
    errors.clear();
    BaseGUI* gui = controller->GetGUI(name);
    ASSERT_NE(gui, nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(gui->MainCanvas(), nullptr);
    controller->ShowGUI(name);
    for (int i = 0; i < 40; ++i) GetWorld().Step(1.0f / 60);  // past any slide-in
    // Controls that grow in after a delay (a popup's skip button) are measured once they are in.
    auto collapsed = [&] {
      std::vector<Button*> all;
      gui->gameObject->GetComponentsInChildren(all);
      for (Button* b : all)
        for (Transform* t = b->transform; t && t != gui->transform; t = t->Parent())
          if (t->LocalScale().x < 0.999f) return true;
      return false;
    };
    for (int i = 0; i < 180 && collapsed(); ++i) GetWorld().Step(1.0f / 60);
    EXPECT_TRUE(gui->gameObject->ActiveSelf());
    EXPECT_FALSE(gui->isAnimating);

    for (const Size& size : kSizes) {
      SCOPED_TRACE(size.name);
      ShowAt(size);
      std::vector<Button*> buttons;
      gui->gameObject->GetComponentsInChildren(buttons);
      // Scrolled out of view, or scaled to nothing (a layout shown or hidden by scale): not there
      // for a player.
      std::erase_if(buttons, [](Button* b) {
        Rect r = b->Rect()->ScreenRect();
        return ClippedAway(b) || r.width <= 0 || r.height <= 0;
      });
      std::vector<Text*> texts;
      gui->gameObject->GetComponentsInChildren(texts);
      for (Button* b : buttons) {
        Rect r = b->Rect()->ScreenRect();
        EXPECT_TRUE(Inside(r, size.Safe())) << b->gameObject->name << " " << Describe(r);
        // Thumb-friendly: at least 40 window pixels each way at the 720-pixel-high reference.
        EXPECT_GE(std::min(r.width, r.height) * 720 / size.height, 40) << b->gameObject->name;
      }
      for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
          Rect a = buttons[i]->Rect()->ScreenRect(), c = buttons[j]->Rect()->ScreenRect();
          EXPECT_FALSE(Overlap(a, c)) << buttons[i]->gameObject->name << " " << Describe(a) << " and "
                                      << buttons[j]->gameObject->name << " " << Describe(c);
        }
      for (Text* t : texts) {
        Rect r = t->Rect()->ScreenRect();
        if (!t->text.empty() && !ClippedAway(t)) {
          EXPECT_TRUE(Inside(r, size.Safe())) << t->gameObject->name << " " << Describe(r);
        }
      }
    }
    UiScreen::Reset();
    controller->HideGUI(name);
    for (int i = 0; i < 40; ++i) GetWorld().Step(1.0f / 60);
    EXPECT_FALSE(gui->gameObject->ActiveSelf());
  }
}

TEST_F(ScreenTemplatesTest, TheLoadingOverlayTemplateIsComplete) {
  GameObject* go = GetWorld().Instantiate(Prefab{"GUI/LoadingGUI"});
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
}
}  // namespace

namespace {
TEST_F(ScreenTemplatesTest, TheRoleRevealClosesItselfOnceEvenWhenChosenAgain) {
  controller->ShowGUI(GUINamesVesmar::ShowRole, {GUIParam(TeamNextBot::Hider), GUIParam<class WeaponDataVesmar*>(nullptr)});
  BaseGUI* gui = controller->GetGUI(GUINamesVesmar::ShowRole);
  ASSERT_NE(gui, nullptr);
  auto* name = gui->transform->Find("Content/Team")->gameObject->GetComponent<Text>();
  EXPECT_EQ(name->text, "YOU ARE A HIDER");
  for (int i = 0; i < 60; ++i) GetWorld().Step(1.0f / 60);
  controller->ShowGUI(GUINamesVesmar::ShowRole,
                      {GUIParam(TeamNextBot::Seeker), GUIParam<class CharacterDataVesmar*>(nullptr)});
  EXPECT_EQ(name->text, "YOU ARE A SEEKER");
  for (int i = 0; i < 58; ++i) GetWorld().Step(1.0f / 60);
  EXPECT_TRUE(gui->isOpenning);
  for (int i = 0; i < 5; ++i) GetWorld().Step(1.0f / 60);
  EXPECT_FALSE(gui->isOpenning);  // 2 s after the first opening
}
}  // namespace

namespace {
Transform* Named(Transform* t, const std::string& name) {
  if (t->gameObject->name == name) return t;
  for (Transform* c : t->Children())
    if (Transform* found = Named(c, name)) return found;
  return nullptr;
}

// The in-match screen in a fight and while seekers are placed on a sandbox map: every control under
// a thumb (buttons, jump, fire, the joystick's pad) inside the safe area, none on another, none
// under the ad banner (as wide as the network makes it on that shape).
TEST_F(ScreenTemplatesTest, InMatchControlsStayInTheSafeAreaClearOfEachOtherAndOfTheBanner) {
  GameObject* hud = GetWorld().Instantiate(Prefab{"GUI/GamePlayGUI"});
  GameObject* banner = GetWorld().Instantiate(Prefab{"GUI/HouseBanner"});
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
  hud->SetActive(true);
  banner->SetActive(true);
  Transform* sandbox = Named(hud->transform, "Sandbox");
  ASSERT_NE(sandbox, nullptr);
  auto* strip = banner->transform->Find("Strip")->gameObject->GetComponent<RectTransform>();
  for (bool placing : {false, true}) {
    SCOPED_TRACE(placing ? "sandbox placing" : "fight");
    sandbox->gameObject->SetActive(placing);
    for (const char* skill : {"Scan", "Invisible", "Speed"}) Named(hud->transform, skill)->gameObject->SetActive(!placing);
    for (const Size& size : kSizes) {
      SCOPED_TRACE(size.name);
      strip->SetWidth(std::max(size.width, size.height) / std::min(size.width, size.height) < 1.5f ? 800 : 350);
      ShowAt(size);
      std::vector<std::pair<std::string, Rect>> controls;
      std::vector<Button*> buttons;
      hud->GetComponentsInChildren(buttons);
      for (Button* b : buttons) controls.emplace_back(b->gameObject->name, b->Rect()->ScreenRect());
      for (const char* name : {"Jump", "Fire", "Pad"}) {
        Transform* t = Named(hud->transform, name);
        ASSERT_NE(t, nullptr) << name;
        controls.emplace_back(name, t->gameObject->GetComponent<RectTransform>()->ScreenRect());
      }
      ASSERT_GE(controls.size(), placing ? 10u : 9u);
      const Rect ad = strip->ScreenRect();
      for (size_t i = 0; i < controls.size(); ++i) {
        const auto& [name, r] = controls[i];
        EXPECT_TRUE(Inside(r, size.Safe())) << name << " " << Describe(r);
        EXPECT_FALSE(Overlap(r, ad)) << name << " " << Describe(r) << " under the banner " << Describe(ad);
        for (size_t j = i + 1; j < controls.size(); ++j)
          EXPECT_FALSE(Overlap(r, controls[j].second))
              << name << " " << Describe(r) << " and " << controls[j].first << " " << Describe(controls[j].second);
      }
    }
  }
}
}  // namespace
