#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/frame_costs.h"
#include "test_world.h"

namespace {
std::vector<std::string> calls;

struct Recorder : Component {
  std::string id;
  explicit Recorder(std::string i = "r") : id(std::move(i)) {}
  void Awake() override { calls.push_back(id + ".Awake"); }
  void OnEnable() override { calls.push_back(id + ".OnEnable"); }
  void Start() override { calls.push_back(id + ".Start"); }
  void FixedUpdate() override { calls.push_back(id + ".FixedUpdate"); }
  void Update() override { calls.push_back(id + ".Update"); }
  void LateUpdate() override { calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
};

using Lifecycle = WorldTest;

TEST_F(Lifecycle, OneFrameRunsEveryStageInOrder) {
  calls.clear();
  GameObject* go = GetWorld().CreateObject("a");
  go->AddComponent<Recorder>();
  GetWorld().AddFrameHook(World::Phase::FixedStep, [] { calls.push_back("physics"); });
  GetWorld().AddFrameHook(World::Phase::Tweens, [] { calls.push_back("tweens"); });
  // Awake and OnEnable have already run inside AddComponent because the object is active; this
  // frame adds Start and the first round of stages.
  Frames(1);
  // Destroy only queues the teardown: the next frame still runs a full round, and OnDisable and
  // OnDestroy follow its LateUpdate.
  GetWorld().Destroy(go);
  Frames(1);
  std::vector<std::string> expected = {"r.Awake",      "r.OnEnable", "r.Start",      "r.FixedUpdate", "physics",
                                       "r.Update",     "tweens",     "r.LateUpdate", "r.FixedUpdate", "physics",
                                       "r.Update",     "tweens",     "r.LateUpdate", "r.OnDisable",   "r.OnDestroy"};
  EXPECT_EQ(calls, expected);
}

// With frame costs on, the frame makes the same calls in the same order, and every call is
// counted once under its phase and its component's type or its hook.
TEST_F(Lifecycle, FrameCostsCountEveryCallAndLeaveTheFrameAsItWas) {
  struct Other : Recorder {
    using Recorder::Recorder;
  };
  std::vector<std::string> plain;
  for (bool costed : {false, true}) {
    ResetWorld();
    calls.clear();
    FrameCosts::SetEnabled(costed);
    FrameCosts::Take();
    for (const char* id : {"a", "b", "c"}) {
      GameObject* go = GetWorld().CreateObject(id);
      if (id[0] == 'b')
        go->AddComponent<Other>(id);
      else
        go->AddComponent<Recorder>(id);
    }
    GetWorld().AddFrameHook(World::Phase::FixedStep, [] { calls.push_back("physics"); });
    GetWorld().AddFrameHook(World::Phase::AfterUpdate, [] { calls.push_back("after"); });
    Frames(2);
    FrameCosts::SetEnabled(false);
    const std::vector<FrameCosts::Part> parts = FrameCosts::Take();
    if (!costed) {
      plain = calls;
      EXPECT_TRUE(parts.empty());
      continue;
    }
    EXPECT_EQ(calls, plain);
    std::map<std::string, long> counted;
    for (const FrameCosts::Part& p : parts) {
      EXPECT_GE(p.ms, 0) << p.name;
      for (const char* type : {"Recorder", "Other"})
        if (p.name.ends_with(std::string("::") + type))
          counted[p.name.substr(0, p.name.find(' ')) + " " + type] += p.calls;
      if (p.name.starts_with("hook ") && p.name.find("TestBody") != std::string::npos) counted["hook"] += p.calls;
    }
    const std::map<std::string, long> expected = {
        {"Start Recorder", 2},      {"Start Other", 1},      {"FixedUpdate Recorder", 4}, {"FixedUpdate Other", 2},
        {"Update Recorder", 4},     {"Update Other", 2},     {"LateUpdate Recorder", 4},  {"LateUpdate Other", 2},
        {"hook", 4}};
    EXPECT_EQ(counted, expected);
    EXPECT_TRUE(FrameCosts::Take().empty());  // taking starts the count again
  }
}

// An object destroyed in a frame that then unloads a scene (a screen's button leading home) is
// disabled and destroyed before it is freed, and no frame loop reaches it afterwards.
TEST_F(Lifecycle, AnObjectDestroyedBeforeASceneUnloadIsTornDownBeforeItIsFreed) {
  struct Freed : Recorder {
    using Recorder::Recorder;
    ~Freed() override { calls.push_back(id + ".freed"); }
  };
  calls.clear();
  GameObject* gone = GetWorld().CreateObject("gone");
  gone->AddComponent<Freed>("gone");
  GetWorld().SetActiveSceneIndex(1);
  GameObject* scenery = GetWorld().CreateObject("scenery");
  scenery->AddComponent<Freed>("scenery");
  GetWorld().SetActiveSceneIndex(0);
  Frames(1);
  calls.clear();
  GetWorld().Destroy(gone);
  GetWorld().DestroyScene(1);
  Frames(1);
  for (const char* id : {"gone", "scenery"}) {
    std::vector<std::string> own;
    for (const std::string& c : calls)
      if (c.starts_with(std::string(id) + ".")) own.push_back(c);
    EXPECT_EQ(own, (std::vector<std::string>{std::string(id) + ".OnDisable", std::string(id) + ".OnDestroy",
                                             std::string(id) + ".freed"}))
        << id;
  }
}

TEST_F(Lifecycle, DeactivationDisablesChildrenAndReactivationDoesNotAwakeAgain) {
  calls.clear();
  GameObject* parent = GetWorld().CreateObject("p");
  GameObject* child = GetWorld().CreateObject("c");
  child->transform->SetParent(parent->transform);
  child->AddComponent<Recorder>("c");
  // No frame has run yet, so switching off and on again gives a second OnEnable but a single
  // Awake, and Start still waits for the first frame.
  parent->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  parent->SetActive(true);
  Frames(1);
  std::vector<std::string> expected = {"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable",
                                       "c.Start", "c.FixedUpdate", "c.Update",  "c.LateUpdate"};
  EXPECT_EQ(calls, expected);
}

TEST_F(Lifecycle, ComponentOnInactiveObjectWakesOnFirstActivation) {
  calls.clear();
  GameObject* go = GetWorld().CreateObject("a");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  Frames(1);
  EXPECT_TRUE(calls.empty());
  go->SetActive(true);
  // No frame is stepped in between: activation itself wakes and enables the component.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(Lifecycle, NoFixedStepsWhileTimeScaleIsZero) {
  calls.clear();
  GameObject* go = GetWorld().CreateObject("a");
  go->AddComponent<Recorder>();
  Time::SetTimeScale(0);
  Frames(3);
  // The scale is set through a static call, so it goes back to 1 before the checks.
  Time::SetTimeScale(1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.FixedUpdate"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Update"), 3);
}

TEST_F(Lifecycle, TransformsComposeAndReparentKeepsWorldPose) {
  GameObject* a = GetWorld().CreateObject("a");
  GameObject* b = GetWorld().CreateObject("b");
  a->transform->SetPosition({10, 0, 0});
  a->transform->SetEulerAngles({0, 90, 0});
  b->transform->SetParent(a->transform, false);
  b->transform->SetLocalPosition({0, 0, 1});
  Vector3 p = b->transform->Position();
  EXPECT_NEAR(p.x, 11, 1e-4);  // +Z turned 90 degrees about Y points along +X
  EXPECT_NEAR(p.z, 0, 1e-4);
  b->transform->SetParent(nullptr, true);
  EXPECT_NEAR(b->transform->Position().x, 11, 1e-4);
  EXPECT_NEAR(b->transform->EulerAngles().y, 90, 1e-3);
  EXPECT_EQ(a->transform->Find("b"), nullptr);
}

// Turns given as angles, the same angles again and others in between: each gives its own turn,
// and a steady turn adds up.
TEST_F(Lifecycle, TurnsByAnglesFollowEachAngleGivenInTurn) {
  Transform* t = GetWorld().CreateObject("t")->transform;
  const struct {
    Vector3 set;
    Vector3 forward;
  } cases[] = {
      {{0, 90, 0}, {1, 0, 0}},  {{0, 90, 0}, {1, 0, 0}},  {{0, -90, 0}, {-1, 0, 0}},
      {{-90, 0, 0}, {0, 1, 0}}, {{90, 0, 0}, {0, -1, 0}}, {{0, 90, 0}, {1, 0, 0}},
      {{0, 0, 0}, {0, 0, 1}},   {{-0.0f, 0, 0}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    t->SetLocalEulerAngles(c.set);
    const Vector3 f = t->Forward();
    EXPECT_NEAR(glm::distance(f, c.forward), 0, 1e-5) << c.set.x << " " << c.set.y << " " << c.set.z;
  }
  t->SetLocalEulerAngles({0, 0, 0});
  for (int i = 0; i < 3; ++i) t->Rotate({0, 30, 0}, true);
  t->Rotate({0, 0, 0}, true);
  EXPECT_NEAR(glm::distance(t->Forward(), Vector3(1, 0, 0)), 0, 1e-5) << "three steps of 30 degrees";
  t->Rotate({0, -45, 0}, false);
  t->Rotate({0, -45, 0}, false);
  EXPECT_NEAR(glm::distance(t->Forward(), Vector3(0, 0, 1)), 0, 1e-5);
}

// A child whose world rotation alone was read follows its parent's later turns and moves, in
// rotation, matrix and pose version alike; a change after any read moves the version again.
TEST_F(Lifecycle, RotationReadAloneFollowsTheParentAndVersionsMove) {
  Transform* a = GetWorld().CreateObject("a")->transform;
  Transform* b = GetWorld().CreateObject("b")->transform;
  b->SetParent(a, false);
  b->SetLocalPosition({0, 0, 1});
  (void)b->Position();
  const uint64_t start = b->PoseVersion();
  a->SetEulerAngles({0, 90, 0});
  EXPECT_NEAR(glm::degrees(glm::angle(b->Rotation())), 90, 1e-3);
  const uint64_t turned = b->PoseVersion();
  EXPECT_GT(turned, start);
  a->SetEulerAngles({0, 180, 0});  // after a read of the rotation only
  EXPECT_GT(b->PoseVersion(), turned);
  EXPECT_NEAR(b->Forward().z, -1, 1e-4);
  EXPECT_NEAR(b->Position().z, -1, 1e-4) << "the matrix follows too";
  a->SetPosition({5, 0, 0});
  EXPECT_NEAR(b->Rotation().w, a->Rotation().w, 1e-6);
  EXPECT_NEAR(b->Position().x, 5, 1e-4);
}
}  // namespace

// Updates keep the order components were (re-)enabled in while many come and go every frame,
// each enabled one runs once per frame, and the count of enabled components stays right.
TEST_F(Lifecycle, UpdateOrderFollowsEnablingThroughManyDisablesAndDestroys) {
  std::vector<Recorder*> all;
  std::vector<std::string> expected;  // ids in the order they were last enabled
  for (int i = 0; i < 60; ++i) {
    GameObject* go = GetWorld().CreateObject("o");
    all.push_back(go->AddComponent<Recorder>(std::to_string(i)));
    expected.push_back(all.back()->id);
  }
  Frames(1);
  for (size_t frame = 0; frame < 40; ++frame) {
    std::vector<std::string> destroyed;
    for (size_t i = 0; i < all.size(); ++i) {
      Recorder* r = all[i];
      if (!r) continue;
      // Flips an object every seventh frame; in frame 0 these are 0, 7, 14 and so on up to 56.
      if ((i + frame) % 7 == 0) {
        const bool enable = !r->IsEnabled();
        r->SetEnabled(enable);
        // A re-enabled component loses its old place and joins the end of the order, so the id is
        // removed before it is added again.
        std::erase(expected, r->id);
        if (enable) expected.push_back(r->id);
      } else if (frame % 10 == 9 && i % 13 == frame % 13) {
        GetWorld().Destroy(r->gameObject);  // still updates this frame, torn down at its end
        destroyed.push_back(r->id);
        // The component is gone once the frame ends, so the slot is emptied and later frames skip
        // it.
        all[i] = nullptr;
      }
    }
    calls.clear();
    Frames(1);
    std::vector<std::string> updated;
    // The dot in the suffix keeps FixedUpdate and LateUpdate out; "12.Update" loses its last 7
    // characters and leaves "12".
    for (const std::string& c : calls)
      if (c.ends_with(".Update")) updated.push_back(c.substr(0, c.size() - 7));
    EXPECT_EQ(updated, expected) << "frame " << frame;
    // Destroyed ids leave the list only after the order check, since they still updated in this
    // frame, but before the count, which no longer includes them.
    for (const std::string& id : destroyed) std::erase(expected, id);
    EXPECT_EQ(GetWorld().EnabledComponentCount(), expected.size()) << "frame " << frame;
  }
}

namespace {
struct UpdateOnly : Component {
  std::string id;
  explicit UpdateOnly(std::string i) : id(std::move(i)) {}
  void Update() override { calls.push_back(id + ".Update"); }
};
struct LateBase : Component {
  void LateUpdate() override { calls.push_back("late"); }
};
struct LateViaBase : LateBase {};
struct Quiet : Component {
  void Start() override { calls.push_back("quiet.Start"); }
};
class HiddenUpdate : public Component {
  void Update() override {}
};
}  // namespace

// The frame loops visit the components whose type has code for the call (its own or a base's,
// public or not), in the order they were enabled.
TEST_F(Lifecycle, EachFrameCallReachesTheTypesThatHaveIt) {
  static_assert(Component::FramePhasesOf<Recorder>() == Component::ALL_PHASES);
  static_assert(Component::FramePhasesOf<UpdateOnly>() == Component::UPDATE);
  static_assert(Component::FramePhasesOf<LateViaBase>() == Component::LATE_UPDATE);
  static_assert(Component::FramePhasesOf<Quiet>() == 0);
  static_assert(Component::FramePhasesOf<HiddenUpdate>() & Component::UPDATE, "a private override is visited too");
  calls.clear();
  GameObject* a = GetWorld().CreateObject("a");
  auto* first = a->AddComponent<UpdateOnly>("u1");
  a->AddComponent<Quiet>();
  a->AddComponent<LateViaBase>();
  a->AddComponent<Recorder>("r");
  a->AddComponent<UpdateOnly>("u2");
  Frames(1);
  calls.clear();
  first->SetEnabled(false);
  first->SetEnabled(true);  // enabled last now
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "u2.Update", "u1.Update", "late",
                                             "r.LateUpdate"}));
}
