#include <string>
#include <vector>

#include "platform/animation.h"
#include "tests/core/test_world.h"

namespace {
// Records the events its object's animator delivers, with the clip time they came at.
class EventLog : public Component, public IAnimationEventReceiver {
 public:
  std::vector<std::string> names;
  void OnAnimationEvent(const std::string& name) override { names.push_back(name); }
};

// Idle (0) loops; Attack (3) has two variants chosen by AttackType and returns to Idle.
const char* kSet = R"({
  "integers": {"StateType": 0, "AttackType": 0},
  "triggers": ["OnChangeState"],
  "blendTime": 0,
  "states": {
    "Idle": {"value": 0, "length": 1, "loop": true, "events": {"Step": 0.5}},
    "Run": {"value": 1, "length": 0.5, "loop": true},
    "Attack": {"value": 3, "variantBy": "AttackType", "exit": "Idle", "variants": [
      {"length": 1, "loop": false, "events": {"EndAttack": 0.8, "Attack": 0.3}},
      {"length": 0.6, "loop": false, "events": {"Attack": 0.1, "EndAttack": 0.5}}
    ]}
  },
  "transitions": [{"trigger": "OnChangeState", "select": "StateType"}]
})";

class AnimatorTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Write("Animations/Test.json", kSet);
    GameObject* go = GetWorld().CreateObject("Model");
    log = go->AddComponent<EventLog>();
    animator = go->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetAnimationSet("Animations/Test"));
  }
  void ChangeState(int state, int attack = 0) {
    animator->SetInteger(Animator::StringToHash("StateType"), state);
    animator->SetInteger(Animator::StringToHash("AttackType"), attack);
    animator->SetTrigger(Animator::StringToHash("OnChangeState"));
  }
  EventLog* log = nullptr;
  Animator* animator = nullptr;
};
}  // namespace

TEST_F(AnimatorTest, LoopingEventFiresOncePerCycle) {
  Frames(1, 0.49f);
  EXPECT_TRUE(log->names.empty());
  Frames(1, 0.02f);
  EXPECT_EQ(log->names, std::vector<std::string>{"Step"});
  Frames(1, 2.0f);  // one large step crossing two more cycles
  EXPECT_EQ(log->names.size(), 3u);
}

TEST_F(AnimatorTest, AttackVariantsDeliverEventsInTimeOrderThenExit) {
  struct Case {
    int variant;
    float length;
  } cases[] = {{0, 1.0f}, {1, 0.6f}};
  for (const Case& c : cases) {
    log->names.clear();
    ChangeState(3, c.variant);
    Frames(1, 0.0f);  // the transition is taken
    EXPECT_EQ(animator->CurrentState(), "Attack");
    EXPECT_EQ(animator->CurrentVariant(), c.variant);
    Frames(1, c.length * 0.99f);  // one step across both events: still in time order
    EXPECT_EQ(log->names, (std::vector<std::string>{"Attack", "EndAttack"})) << "variant " << c.variant;
    Frames(2, 0.05f);
    EXPECT_EQ(animator->CurrentState(), "Idle") << "variant " << c.variant;
  }
}

TEST_F(AnimatorTest, StateFollowsStateTypeOnlyOnTrigger) {
  animator->SetInteger(Animator::StringToHash("StateType"), 1);
  Frames(2);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  animator->SetTrigger(Animator::StringToHash("OnChangeState"));
  Frames(1);
  EXPECT_EQ(animator->CurrentState(), "Run");
  EXPECT_EQ(animator->CurrentStateValue(), 1);
  EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("OnChangeState")));
}

TEST_F(AnimatorTest, DisabledAnimatorDeliversNothingAndBadSetKeepsTheOld) {
  animator->SetEnabled(false);
  Frames(1, 0.6f);
  EXPECT_TRUE(log->names.empty());
  animator->SetEnabled(true);

  Write("Animations/Broken.json", R"({"states": {"A": {"value": 0, "lenght": 1}}})");
  EXPECT_FALSE(animator->SetAnimationSet("Animations/Broken"));
  EXPECT_TRUE(animator->HasAnimationSet());
  EXPECT_EQ(animator->CurrentState(), "Idle");
}

// Parts are looked up once and again only when the model's tree changes: a part added, moved
// away or destroyed after the first frame is picked up, dropped or forgotten on the next.
TEST_F(WorldTest, PartsFollowChangesOfTheModelsTree) {
  Write("Animations/Lift.json", R"({"states": {"Idle": {"value": 0, "length": 1, "loop": true,
    "motion": [{"part": "Arm", "move": [0, 1, 0], "wave": "constant"}]}}})");
  GameObject* model = GetWorld().CreateObject("Model");
  Animator* animator = model->AddComponent<Animator>();
  ASSERT_TRUE(animator->SetAnimationSet("Animations/Lift"));
  GameObject* body = GetWorld().CreateObject("Body");
  body->transform->SetParent(model->transform);
  Frames(1);  // no arm yet

  GameObject* arm = GetWorld().CreateObject("Arm");
  arm->transform->SetParent(body->transform, false);
  Frames(1);
  EXPECT_FLOAT_EQ(arm->transform->LocalPosition().y, 1.0f);

  GameObject* elsewhere = GetWorld().CreateObject("Elsewhere");
  arm->transform->SetParent(elsewhere->transform, false);
  arm->transform->SetLocalPosition(Vector3(0));
  Frames(1);
  EXPECT_FLOAT_EQ(arm->transform->LocalPosition().y, 0.0f) << "a part moved out of the model is left alone";

  GameObject* second = GetWorld().CreateObject("Arm");
  second->transform->SetParent(body->transform, false);
  Frames(1);
  EXPECT_FLOAT_EQ(second->transform->LocalPosition().y, 1.0f);
  GetWorld().Destroy(second);
  Frames(2);  // the destroyed part is forgotten (a freed part written to would crash here)
  EXPECT_EQ(body->transform->ChildCount(), 0);
}

// A new set keeps the rest pose of the parts both sets move and puts the parts only the old one
// moved back at rest; a part moved by the new set alone starts from where it stands.
TEST_F(WorldTest, ANewSetKeepsSharedPartsAndRestoresTheOthers) {
  Write("Animations/Walk.json", R"({"blendTime": 0, "states": {"Idle": {"value": 0, "length": 1, "loop": true,
    "motion": [{"part": "Arm", "move": [0, 1, 0], "wave": "constant"},
               {"part": "Leg", "move": [0, 0, 1], "wave": "constant"}]}}})");
  Write("Animations/Wave.json", R"({"blendTime": 0, "states": {"Idle": {"value": 0, "length": 1, "loop": true,
    "motion": [{"part": "Head", "move": [3, 0, 0], "wave": "constant"},
               {"part": "Arm", "move": [0, 2, 0], "wave": "constant"},
               {"part": "Head", "move": [1, 0, 0], "wave": "constant"}]}}})");
  GameObject* model = GetWorld().CreateObject("Model");
  Animator* animator = model->AddComponent<Animator>();
  std::vector<Transform*> parts;
  for (const char* name : {"Arm", "Leg", "Head"}) {
    GameObject* part = GetWorld().CreateObject(name);
    part->transform->SetParent(model->transform, false);
    part->transform->SetLocalPosition(Vector3(5));
    parts.push_back(part->transform);
  }
  Transform *arm = parts[0], *leg = parts[1], *head = parts[2];
  ASSERT_TRUE(animator->SetAnimationSet("Animations/Walk"));
  Frames(1);
  EXPECT_EQ(arm->LocalPosition(), Vector3(5, 6, 5));
  EXPECT_EQ(leg->LocalPosition(), Vector3(5, 5, 6));
  EXPECT_EQ(head->LocalPosition(), Vector3(5));

  ASSERT_TRUE(animator->SetAnimationSet("Animations/Wave"));
  EXPECT_EQ(leg->LocalPosition(), Vector3(5)) << "a part the new set leaves alone goes back to rest";
  Frames(1);
  EXPECT_EQ(arm->LocalPosition(), Vector3(5, 7, 5)) << "from the same rest pose";
  EXPECT_EQ(head->LocalPosition(), Vector3(9, 5, 5)) << "two motions of one part add up";
  EXPECT_EQ(leg->LocalPosition(), Vector3(5));

  ASSERT_TRUE(animator->SetAnimationSet("Animations/Walk"));
  EXPECT_EQ(head->LocalPosition(), Vector3(5));
  Frames(1);
  EXPECT_EQ(arm->LocalPosition(), Vector3(5, 6, 5));
  EXPECT_EQ(leg->LocalPosition(), Vector3(5, 5, 6));
}
