/*
 * Builds objects from small JSON templates and scenes and checks the fields and references they
 * end up with, the errors logged, and when a kept parse is used instead of the file. A log sink
 * gathers error lines into a list, so one report too many fails a test just as a missing one does.
 * The cache tests rewrite files on disk after a first read; the name that then turns up tells the
 * old parse from the new.
 */
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/scene_loading.h"
#include "test_world.h"

namespace {
// The fields up to spare are registered below and can be set from JSON; the last two are not, and
// record what Awake saw.
struct Gadget : Component {
  int count = 0;
  float speed = 0;
  bool on = false;
  std::string label;
  Vector3 offset{0};
  Color tint;
  Transform* target = nullptr;
  std::vector<Transform*> points;
  Prefab spare;
  int awakeCount = 0;
  bool targetSetAtAwake = false;
  void Awake() override {
    ++awakeCount;
    // Noted here because after loading the target would be set even if the loader had filled it in
    // too late for Awake.
    targetSetAtAwake = target != nullptr;
  }
};
}  // namespace

// The strings are the keys JSON may use. A key not listed fails the load as an unknown field, so a
// new member that files should set needs a line here too.
HIDEOUT_COMPONENT(Gadget) {
  type.Field("count", &Gadget::count)
      .Field("speed", &Gadget::speed)
      .Field("on", &Gadget::on)
      .Field("label", &Gadget::label)
      .Field("offset", &Gadget::offset)
      .Field("tint", &Gadget::tint)
      .Field("target", &Gadget::target)
      .Field("points", &Gadget::points)
      .Field("spare", &Gadget::spare);
}

namespace {
class Loading : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The sink must still get errors with the log turned off; the error counts in the tests rely
    // on it.
    Log::SetEnabled(false);
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to go before the fixture does.
    Log::SetSink(nullptr);
    Log::SetEnabled(true);
    WorldTest::TearDown();
  }
  std::vector<std::string> errors;
};

TEST_F(Loading, TemplateSetsFieldsAndReferencesBeforeAwake) {
  Write("Templates/Spare.json", R"({"name": "Spare"})");
  // The root's component points at children that come later in the file, so they must exist before
  // references are resolved. Paths start below the root and leave out its name.
  Write("Templates/Thing.json", R"({
    "name": "Thing", "position": [1, 2, 3],
    "components": [{"type": "Gadget", "count": 3, "speed": 1.5, "on": true, "label": "hi",
                    "offset": [0, 1, 0], "tint": "#ff000080", "target": {"ref": "Arm/Hand"},
                    "points": [{"ref": "Arm"}, {"ref": "Arm/Hand"}], "spare": "Templates/Spare"}],
    "children": [{"name": "Arm", "children": [{"name": "Hand", "active": false}]}]
  })");
  GameObject* go = GetWorld().Instantiate(Prefab{"Templates/Thing"});
  ASSERT_NE(go, nullptr);
  auto* g = go->GetComponent<Gadget>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->count, 3);
  EXPECT_FLOAT_EQ(g->speed, 1.5f);
  EXPECT_TRUE(g->on);
  EXPECT_EQ(g->label, "hi");
  // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(g->tint.a, 0.5f, 0.01f);
  EXPECT_EQ(g->target, go->transform->Find("Arm/Hand"));
  EXPECT_FALSE(g->target->gameObject->ActiveSelf());
  ASSERT_EQ(g->points.size(), 2u);
  EXPECT_TRUE(g->targetSetAtAwake);
  EXPECT_EQ(g->awakeCount, 1);
  EXPECT_EQ(g->spare.Name(), "Spare");
  EXPECT_EQ(go->transform->Position(), Vector3(1, 2, 3));
  EXPECT_TRUE(errors.empty());
}

struct BadCase {
  const char* json;
  const char* mustContain;
};

TEST_F(Loading, ErrorsNameTheFileTheObjectAndTheField) {
  const BadCase cases[] = {
      {R"({"name": "T", "children": [{"name": "Arm", "components": [{"type": "Gizmo"}]}]})", "unknown component Gizmo"},
      {R"({"name": "T", "children": [{"name": "Arm", "components": [{"type": "Gadget", "colour": 1}]}]})",
       "Gadget.colour: unknown field"},
      {R"({"name": "T", "children": [{"name": "Arm", "components": [{"type": "Gadget", "count": "three"}]}]})",
       "Gadget.count: expected a whole number"},
      {R"({"name": "T", "children": [{"name": "Arm", "components": [{"type": "Gadget", "target": {"ref": "Nope"}}]}]})",
       "no object at \"Nope\""},
      {R"({"name": "T", "children": [{"name": "Arm", "components": [{"type": "Gadget", "spare": "Templates/Missing"}]}]})",
       "no template at Templates/Missing"},
  };
  // Each case gets its own path, Bad0 to Bad4, so nothing remembered about one file can affect the
  // next.
  int i = 0;
  for (const BadCase& c : cases) {
    std::string path = "Templates/Bad" + std::to_string(i++);
    Write(path + ".json", c.json);
    errors.clear();
    size_t before = GetWorld().ObjectCount();
    EXPECT_EQ(GetWorld().Instantiate(Prefab{path}), nullptr);
    // Destroyed objects are torn down at the end of a frame, so the count is taken after one.
    Frames(1);
    EXPECT_EQ(GetWorld().ObjectCount(), before) << "a failed load leaves nothing behind";
    ASSERT_EQ(errors.size(), 1u) << c.json;
    EXPECT_NE(errors[0].find(path + ".json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("T/Arm"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.mustContain), std::string::npos) << errors[0];
  }
}

TEST_F(Loading, MissingTemplateAnswersNoneWithOneLine) {
  EXPECT_EQ(GetWorld().Instantiate(Prefab{"Templates/Nothing"}), nullptr);
  EXPECT_EQ(GetWorld().Instantiate(Prefab{"Templates/Nothing"}), nullptr);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(Resources::LoadJson("../../etc/passwd"), nullptr);  // never leaves the folder
}

TEST_F(Loading, PrefetchedResourcesAreCachedAndNeverReplaceATreeHandedOut) {
  Write("Templates/Early.json", R"({"name": "Early"})");
  Write("Templates/Handed.json", R"({"name": "Handed"})");
  Write("Templates/Broken.json", R"({"name": )");
  // Loaded before the prefetch and held, so that comparing pointers below shows the cache still
  // has this very tree and not an equal copy.
  JsonPtr handed = Resources::LoadJson("Templates/Handed");
  ASSERT_NE(handed, nullptr);
  Resources::Prefetch({"Templates/Early", "Templates/Handed", "Templates/Broken", "Templates/Absent"});
  // Without the wait a worker might open a file after it is rewritten below and parse the later
  // name.
  Resources::WaitForPrefetches();
  EXPECT_TRUE(errors.empty()) << "a prefetch reports nothing";
  // Files changed after the prefetch (the cache kept): what loads now is what the prefetch parsed.
  auto rewrite = [&](const std::string& path) { std::ofstream(dir / path) << R"({"name": "Later"})"; };
  rewrite("Templates/Early.json");
  rewrite("Templates/Handed.json");
  JsonPtr early = Resources::LoadJson("Templates/Early");
  ASSERT_NE(early, nullptr);
  EXPECT_EQ((*early)["name"], "Early");
  EXPECT_EQ(Resources::LoadJson("Templates/Handed"), handed);
  // Bad files are still reported once, by the load that meets them.
  EXPECT_EQ(Resources::LoadJson("Templates/Broken"), nullptr);
  EXPECT_EQ(Resources::LoadJson("Templates/Absent"), nullptr);
  EXPECT_EQ(Resources::LoadJson("Templates/Broken"), nullptr);
  // Three loads of bad files give two lines: one for Broken, one for Absent, none for Broken's
  // second load.
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(Loading, ScenesLoadAsynchronouslyByIndexAndUnload) {
  // A scene's index is its place in this list: Main is 0, Map 1, Broken 2.
  Write("Scenes/scenes.json", R"({"scenes": ["Main.json", "Map.json", "Broken.json"]})");
  Write("Scenes/Main.json", R"({"objects": [{"name": "Keeper"}]})");
  // In a scene the path starts with a top-level object's name, unlike in a template. Root points
  // at an object listed after it, so the reference has to wait until both are built.
  Write("Scenes/Map.json", R"({"objects": [{"name": "Root", "components": [{"type": "Gadget", "target": {"ref": "Other/Leaf"}}]},
                                            {"name": "Other", "children": [{"name": "Leaf"}]}]})");
  Write("Scenes/Broken.json", R"({"objects": [{"name": "X", "layer": "high"}]})");
  ASSERT_TRUE(SceneManager::LoadScene(0));
  auto load = SceneManager::LoadSceneAsync(1);
  // Parsed on a worker meanwhile, the scene is there exactly one frame after the request, however
  // fast the worker is: seeded runs see it on the same frame.
  EXPECT_FALSE(load->IsDone());
  Frames(1);
  ASSERT_TRUE(load->IsDone());
  ASSERT_TRUE(load->Succeeded()) << (errors.empty() ? "" : errors[0]);
  GameObject* root = GetWorld().Find("Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->SceneIndex(), 1);
  EXPECT_EQ(root->GetComponent<Gadget>()->target->gameObject->name, "Leaf");

  auto broken = SceneManager::LoadSceneAsync(2);
  Frames(1);
  EXPECT_TRUE(broken->IsDone());
  EXPECT_FALSE(broken->Succeeded());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Scenes/Broken.json"), std::string::npos);
  EXPECT_NE(errors[0].find("/objects/0/layer"), std::string::npos);

  SceneManager::UnloadScene(1);
  EXPECT_EQ(GetWorld().Find("Root"), nullptr);
  EXPECT_NE(GetWorld().Find("Keeper"), nullptr);
  // Index 7 is past the three listed scenes; the answer is still an object to ask, not null.
  EXPECT_FALSE(SceneManager::LoadSceneAsync(7)->Succeeded());
}

TEST_F(Loading, ASceneLoadedAgainComesFromItsKeptParseOnTheSameFrameAndFewAreKept) {
  Write("Scenes/scenes.json", R"({"scenes": ["Home.json", "Map.json", "Other.json", "Third.json"]})");
  for (const char* name : {"Home", "Map", "Other", "Third"})
    Write(std::string("Scenes/") + name + ".json", std::string(R"({"objects": [{"name": ")") + name + R"("}]})");
  // Rewrites a scene on disk behind the resources' back: a kept parse does not see it.
  const auto rewrite = [&](const char* file, const char* object) {
    std::ofstream(dir / "Scenes" / file) << R"({"objects": [{"name": ")" << object << R"("}]})";
  };
  // Loads a scene, answers which of the names it built, and unloads it again.
  const auto play = [&](int index, std::initializer_list<const char*> names) {
    auto load = SceneManager::LoadSceneAsync(index);
    EXPECT_FALSE(load->IsDone());  // seeded runs see the scene one frame after the request
    Frames(1);
    EXPECT_TRUE(load->Succeeded());
    std::string built;
    // The names found are joined: an old parse gives Home, a fresh read NewHome, and both at once
    // would give HomeNewHome and match neither.
    for (const char* name : names)
      if (GetWorld().Find(name)) built += name;
    // Unloaded so that the next call cannot find an object left over from this one.
    SceneManager::UnloadScene(index);
    return built;
  };
  EXPECT_EQ(play(0, {"Home"}), "Home");
  EXPECT_EQ(play(1, {"Map"}), "Map");
  rewrite("Home.json", "NewHome");
  rewrite("Map.json", "NewMap");
  // Home and the map take turns, as between matches: both stay kept.
  for (int match = 0; match < 3; ++match) {
    SCOPED_TRACE(match);
    EXPECT_EQ(play(0, {"Home", "NewHome"}), "Home");
    EXPECT_EQ(play(1, {"Map", "NewMap"}), "Map");
  }
  // Two other scenes later, the first is read again.
  EXPECT_EQ(play(2, {"Other"}), "Other");
  EXPECT_EQ(play(3, {"Third"}), "Third");
  EXPECT_EQ(play(0, {"Home", "NewHome"}), "NewHome");
  // Another resources folder keeps nothing of this one.
  rewrite("Third.json", "NewThird");
  // Third was played just one scene ago, a gap the turns above show a parse survives, so NewThird
  // comes from setting the root and not from Third having been pushed out.
  Resources::SetRoot(dir.string());
  EXPECT_EQ(play(3, {"Third", "NewThird"}), "NewThird");
  EXPECT_TRUE(errors.empty());
}
}  // namespace
