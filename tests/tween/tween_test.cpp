/*
 * Drives the tween system with a clock moved by hand and compares the values with results worked
 * out beforehand. Easing curves and path shapes are called directly as functions; the remaining
 * tests go through the global Tweens state, which the TweenTest fixture clears before and after
 * each test. Time passes only in Tweens::Update, which takes a scaled and an unscaled step, so an
 * expected value follows from the sum of the steps so far. Tweens read and write local variables
 * through captured references, and callbacks count or log what happened and in which order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/tween_path.h"
#include "platform/tween.h"

namespace {

// ---- easing ---------------------------------------------------------------------------------

struct EaseCase {
  // The columns hold the curve's value at 0, 25, 50, 75 and 100 percent of the time. OutQuad at
  // one half is 1 - 0.5 * 0.5 = 0.75. The Back curves leave the range from 0 to 1 on purpose.
  Ease ease;
  float at0, at25, at50, at75, at100;
};

// Values of the closed forms, worked out independently of the code under test.
const EaseCase EASE_CASES[] = {
    {Ease::Linear, 0, 0.25f, 0.5f, 0.75f, 1},
    {Ease::InOutSine, 0, 0.146447f, 0.5f, 0.853553f, 1},
    {Ease::OutBack, 0, 0.817410f, 1.087697f, 1.064137f, 1},
    {Ease::InBack, 0, -0.064137f, -0.087698f, 0.182590f, 1},
    {Ease::OutQuad, 0, 0.4375f, 0.75f, 0.9375f, 1},
    {Ease::OutCirc, 0, 0.661438f, 0.866025f, 0.968246f, 1},
    {Ease::OutBounce, 0, 0.472656f, 0.765625f, 0.972656f, 1},
    {Ease::InSine, 0, 0.076120f, 0.292893f, 0.617317f, 1},
    {Ease::InOutCubic, 0, 0.0625f, 0.5f, 0.9375f, 1},
    {Ease::InOutBack, 0, -0.099682f, 0.5f, 1.099682f, 1},
    {Ease::InOutBounce, 0, 0.117188f, 0.5f, 0.882812f, 1},
};

TEST(Easing, MatchesClosedFormsAtKnownPoints) {
  for (const EaseCase& c : EASE_CASES) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_NEAR(EvaluateEase(c.ease, 0), c.at0, 1e-5);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.at25, 1e-5);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.at50, 1e-5);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.75f), c.at75, 1e-5);
    EXPECT_NEAR(EvaluateEase(c.ease, 1), c.at100, 1e-6);
  }
}

TEST(Easing, EveryCurveRunsFromZeroToOneAndIsNamed) {
  // Takes InOutBounce as the last value of the enum; a curve added behind it is not covered until
  // this bound moves.
  for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
    const Ease e = Ease(i);
    SCOPED_TRACE(EaseName(e));
    // Time outside 0 to 1 is clamped, so these give the end values exactly.
    EXPECT_EQ(EvaluateEase(e, -1), 0);
    EXPECT_EQ(EvaluateEase(e, 2), 1);
    EXPECT_NEAR(EvaluateEase(e, 0.0001f), 0, 0.02);  // no jump at either end
    EXPECT_NEAR(EvaluateEase(e, 0.9999f), 1, 0.02);
    Ease parsed = Ease::Linear;
    EXPECT_TRUE(ParseEase(EaseName(e), parsed));
    EXPECT_EQ(parsed, e);
  }
  Ease untouched = Ease::OutBack;
  // Names are case sensitive, and a failed parse leaves the output as it was.
  EXPECT_FALSE(ParseEase("outback", untouched));
  EXPECT_EQ(untouched, Ease::OutBack);
}

TEST(Easing, OvershootShapesTheBackCurves) {
  // Without overshoot OutBack reduces to OutCubic, 1 - 0.5 * 0.5 * 0.5 = 0.875 at one half. A
  // larger overshoot swings further past the end.
  EXPECT_NEAR(EvaluateEase(Ease::OutBack, 0.5f, 0), EvaluateEase(Ease::OutCubic, 0.5f), 1e-6);
  EXPECT_GT(EvaluateEase(Ease::OutBack, 0.5f, 3), EvaluateEase(Ease::OutBack, 0.5f));
}

// ---- tweens ---------------------------------------------------------------------------------

class TweenTest : public ::testing::Test {
 protected:
  // The tween state is shared by the whole process, so tweens left by an earlier test are killed
  // and the default curve is set to the one the expected values assume.
  void SetUp() override {
    Tweens::KillAll();
    Tweens::Update(0, 0);
    Tweens::SetDefaultEase(Ease::OutQuad);
    Tweens::SetErrorHandler([this](const std::string& m) { errors.push_back(m); });
  }
  void TearDown() override {
    Tweens::KillAll();
    // The handler captures this fixture and must not outlive it.
    Tweens::SetErrorHandler(nullptr);
  }
  // Advances both clocks by `seconds`, in `steps` equal frames.
  static void Run(float seconds, int steps = 1) {
    // Scaled and unscaled time get the same step here; a test that needs them to differ calls
    // Update itself.
    for (int i = 0; i < steps; ++i) Tweens::Update(seconds / float(steps), seconds / float(steps));
  }
  // A tween from the variable's value at its start to `end`, with progress proportional to time so
  // that expected values are easy to work out. The variable is held by reference and has to live
  // as long as the tween is updated.
  Tween Linear(float& value, float end, float duration) {
    return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration).SetEase(Ease::Linear);
  }

  std::vector<std::string> errors;
};

TEST_F(TweenTest, FloatTweenEasesToItsEndAndCompletesOnce) {
  float x = 0;
  int completes = 0, updates = 0;
  Tween t = Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f)
                .OnUpdate([&] { ++updates; })
                .OnComplete([&] { ++completes; });
  Run(0.5f);
  EXPECT_NEAR(x, 7.5f, 1e-5);  // the default curve is OutQuad
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-6);
  // The clock reaches 1.25 s, past the end at 1 s, and the value must stop at exactly 10 rather
  // than run on.
  Run(0.75f);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
  Run(1);
  // One update for each of the two frames in which the tween was active; the frame after its end
  // adds none.
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(completes, 1);
  t.SetEase(Ease::Linear).Restart().Kill(true);  // a dead handle does nothing
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, VectorColourAndRotationTweens) {
  Vector2 a(0);
  Vector3 b(1, 2, 3);
  Color c(0, 0, 0, 1);
  // The w component comes first, so this is the identity rotation.
  Quaternion q(1, 0, 0, 0);
  const Quaternion quarter = glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0));
  Tweens::To([&] { return a; }, [&](Vector2 v) { a = v; }, Vector2(4, -4), 2).SetEase(Ease::Linear);
  Tweens::To([&] { return b; }, [&](Vector3 v) { b = v; }, Vector3(3, 2, 1), 2).SetEase(Ease::Linear);
  Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color(1, 0.5f, 0, 0), 2).SetEase(Ease::Linear);
  Tweens::To([&] { return q; }, [&](Quaternion v) { q = v; }, quarter, 2).SetEase(Ease::Linear);
  // Half of the 2 seconds, so each component is midway between start and end: b.x goes from 1 to 3
  // and stands at 2.
  Run(1);
  EXPECT_FLOAT_EQ(a.x, 2);
  EXPECT_FLOAT_EQ(a.y, -2);
  EXPECT_FLOAT_EQ(b.x, 2);
  EXPECT_FLOAT_EQ(b.z, 2);
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.g, 0.25f);
  EXPECT_FLOAT_EQ(c.a, 0.5f);
  EXPECT_NEAR(glm::degrees(glm::angle(q)), 45, 1e-3);  // halfway along the arc
  EXPECT_NEAR(glm::length(q), 1, 1e-5);
  Run(1);
  // q and -q are the same rotation, so the sign of the dot product is ignored.
  EXPECT_NEAR(std::abs(glm::dot(q, quarter)), 1, 1e-5);
}

TEST_F(TweenTest, StartsAfterItsDelayFromTheValueThen) {
  float x = 0;
  int starts = 0;
  Tween t = Linear(x, 10, 1).SetDelay(0.5f).OnStart([&] { ++starts; });
  Run(0.4f);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(starts, 0);
  x = 4;  // changed during the delay: the tween starts from here
  // 0.4 + 0.35 = 0.75 s have passed; less the delay of 0.5 s this leaves 0.25 s, both for the
  // value and for Elapsed(), which does not count the delay.
  Run(0.35f);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(x, 4 + 6 * 0.25f, 1e-5);
  EXPECT_NEAR(t.Elapsed(), 0.25f, 1e-5);
  Run(1);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, RelativeAndFrom) {
  float x = 3, y = 7;
  // With SetRelative the 5 is a distance and not a target: x goes from 3 to 8 and is at 5.5
  // halfway. From replaces the start, so y goes from 2 to 10 and is at 6 halfway.
  Linear(x, 5, 1).SetRelative();
  Linear(y, 10, 1).From(2.0f);
  EXPECT_EQ(y, 2);  // From shows its value at once
  Run(0.5f);
  EXPECT_FLOAT_EQ(x, 5.5f);
  EXPECT_FLOAT_EQ(y, 6);
  Run(0.5f);
  EXPECT_FLOAT_EQ(x, 8);
  EXPECT_FLOAT_EQ(y, 10);

  // A start value of another type than the tween's is reported to the error handler and leaves x
  // alone.
  Tween wrongType = Linear(x, 1, 1).From(Vector3(1));
  EXPECT_EQ(x, 8);
  EXPECT_EQ(errors.size(), 1u);
  wrongType.Kill();
}

// One way to end a tween after a quarter of its way from 0 to 10. Stopping keeps the 2.5 reached
// so far, completing jumps to 10.
struct KillCase {
  const char* name;
  void (*end)(Tween&);
  bool completes;
  float value;
};
const KillCase KILL_CASES[] = {
    {"Kill", [](Tween& t) { t.Kill(); }, false, 2.5f},
    {"Kill(complete)", [](Tween& t) { t.Kill(true); }, true, 10},
    {"Complete", [](Tween& t) { t.Complete(); }, true, 10},
};

TEST_F(TweenTest, KillingMidwayStopsItAndCompletesOnlyWhenAsked) {
  for (const KillCase& c : KILL_CASES) {
    SCOPED_TRACE(c.name);
    float x = 0;
    int updates = 0, completes = 0, kills = 0;
    Tween t = Linear(x, 10, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Run(0.25f);
    c.end(t);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(x, c.value);
    // Ending a tween may itself cause an update, so the count is taken afterwards; only later
    // updates are forbidden.
    const int updatesAtEnd = updates;
    Run(1);
    EXPECT_EQ(updates, updatesAtEnd);
    EXPECT_FLOAT_EQ(x, c.value);
    EXPECT_EQ(completes, c.completes ? 1 : 0);
    // OnKill runs exactly once however the tween ended, completion included.
    EXPECT_EQ(kills, 1);
  }
}

// Expected values at 0.25 s, at 1.25 s and after the end, for two loops of one second. At 1.25 s
// the second loop is a quarter done: Restart gives 0.25, Yoyo runs back to 1 - 0.25 = 0.75, and
// Incremental adds to the first loop for 1 + 0.25 = 1.25.
struct LoopCase {
  LoopType type;
  float at25, at125, end;
};
const LoopCase LOOP_CASES[] = {
    {LoopType::Restart, 0.25f, 0.25f, 1},
    {LoopType::Yoyo, 0.25f, 0.75f, 0},
    {LoopType::Incremental, 0.25f, 1.25f, 2},
};

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
  for (const LoopCase& c : LOOP_CASES) {
    SCOPED_TRACE(int(c.type));
    float x = 0;
    int steps = 0, completes = 0;
    Tween t = Linear(x, 1, 1).SetLoops(2, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    Run(0.25f);
    EXPECT_NEAR(x, c.at25, 1e-5);
    // This step crosses the border between the loops, and the time left over must count towards
    // the second loop.
    Run(1);
    EXPECT_NEAR(x, c.at125, 1e-5);
    EXPECT_EQ(t.CompletedLoops(), 1);
    EXPECT_EQ(steps, 1);
    // A step far past the end finishes the second loop once and then completes; no further loops
    // are counted.
    Run(5);
    EXPECT_NEAR(x, c.end, 1e-5);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
  float x = 0;
  Tween t = Linear(x, 1, 0.5f).SetLoops(-1, LoopType::Yoyo);
  // 100.25 s at 0.5 s a loop is 200.5 loops. Half a loop is left over, where x is 0.5 in either
  // direction. The tolerance is wider because of the large time value.
  Run(100.25f);  // one long frame: 200 loops pass
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(x, 0.5f, 1e-3);
  EXPECT_EQ(t.Duration(), INFINITY);
  t.Kill();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
  float scaled = 0, unscaled = 0;
  int calls = 0;
  Linear(scaled, 1, 1);
  Linear(unscaled, 1, 1).SetUpdate(true);
  Tweens::DelayedCall(0.5f, [&] { ++calls; }).SetUpdate(true);
  // Six frames with scaled time standing still. The unscaled tween gets 0.6 s, and the unscaled
  // delayed call is due once, at 0.5 s.
  for (int i = 0; i < 6; ++i) Tweens::Update(0, 0.1f);
  EXPECT_EQ(scaled, 0);
  EXPECT_NEAR(unscaled, 0.6f, 1e-5);
  EXPECT_EQ(calls, 1);
  // Scaled time moves again, and the first tween starts from 0 as if the frozen frames had not
  // happened.
  Tweens::Update(0.5f, 0.5f);
  EXPECT_NEAR(scaled, 0.5f, 1e-5);
}

TEST_F(TweenTest, PausePlayRestart) {
  float x = 0;
  Tween t = Linear(x, 1, 1).SetDelay(0.5f);
  Run(0.75f);
  EXPECT_NEAR(x, 0.25f, 1e-5);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  // Time spent paused is lost to the tween: after Play it goes on from 0.25 and reaches 0.5 a
  // quarter of a second later.
  Run(1);
  EXPECT_NEAR(x, 0.25f, 1e-5);
  t.Play();
  Run(0.25f);
  EXPECT_NEAR(x, 0.5f, 1e-5);
  t.Restart();
  EXPECT_EQ(x, 0);  // start value shown at once, then the delay again
  // Uses up exactly the delay of 0.5 s, so the value has not moved yet; the next half second
  // brings it to 0.5.
  Run(0.5f);
  EXPECT_EQ(x, 0);
  Run(0.5f);
  EXPECT_NEAR(x, 0.5f, 1e-5);
}

TEST_F(TweenTest, VirtualValuesAndDelayedCalls) {
  std::vector<float> values;
  int calls = 0;
  // Runs from 5 down to 0 in 5 seconds, so the value is 5 minus the time passed. There is one call
  // per frame: 4.1 after 0.9 s, 4 after 1 s and 0 at the end.
  Tweens::Virtual(5, 0, 5, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
  Tweens::DelayedCall(1, [&] { ++calls; });
  Run(0.9f);
  EXPECT_EQ(calls, 0);
  Run(0.1f);
  EXPECT_EQ(calls, 1);
  Run(4);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_FLOAT_EQ(values[0], 4.1f);
  EXPECT_FLOAT_EQ(values[1], 4);
  EXPECT_FLOAT_EQ(values[2], 0);
}

TEST_F(TweenTest, HandlesOfEndedTweensNeverReachANewOne) {
  float x = 0, y = 0;
  Tween old = Linear(x, 1, 0.1f);
  Run(1);
  Tween fresh = Linear(y, 1, 1);  // may take the freed slot
  // The old handle must recognise that its tween is gone even if the new one sits in the same
  // slot; otherwise these calls would stop the wrong tween.
  old.Kill();
  old.Pause();
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsPlaying());
  Run(0.5f);
  EXPECT_NEAR(y, 0.5f, 1e-5);
}

// ---- sequences ------------------------------------------------------------------------------

TEST_F(TweenTest, SequencePlaysItsPartsInTimelineOrder) {
  for (bool oneFrame : {false, true}) {  // small frames, and one frame over the whole sequence
    SCOPED_TRACE(oneFrame);
    float x = 0, y = 0;
    std::vector<std::string> log;
    // Makes a callback that adds its text to the log. The text is captured by value because the
    // argument is gone by the time the callback runs.
    auto note = [&log](std::string s) { return [&log, s] { log.push_back(s); }; };
    Tween a = Linear(x, 1, 1).OnStart(note("a start")).OnComplete(note("a end"));
    Tween b = Linear(x, 3, 1).OnStart(note("b start")).OnComplete(note("b end"));
    Tween c = Linear(y, 1, 0.5f).SetDelay(0.25f).OnStart(note("c start")).OnComplete(note("c end"));
    TweenSequence s = Tweens::Sequence();
    // Timeline: a from 0 to 1, b from 1 to 2, c joined at the start of b and delayed to 1.25 to
    // 1.75, then the interval up to 2.5, where the callback sits.
    s.Append(a).Append(b).Join(c).AppendInterval(0.5f).AppendCallback(note("callback"));
    s.InsertCallback(0.5f, note("at 0.5")).OnComplete(note("sequence end"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the parts belong to the sequence
    if (oneFrame) {
      Run(3);
    } else {
      // 15 frames of 0.1 s bring the clock to 1.5. By then b is halfway from 1 to 3, and c has
      // used 0.25 of its 0.5 s.
      Run(1.5f, 15);
      EXPECT_NEAR(x, 2, 1e-4);    // b starts from a's end value
      EXPECT_NEAR(y, 0.5f, 1e-4);  // c started 0.25 s after b
      EXPECT_TRUE(b.IsActive());
      Run(1.5f, 15);
    }
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 1);
    // Passed in one frame, each part runs from its start to its end in timeline order.
    const std::vector<std::string> expected =
        oneFrame ? std::vector<std::string>{"a start", "a end", "at 0.5", "b start", "b end", "c start", "c end",
                                            "callback", "sequence end"}
                 : std::vector<std::string>{"a start", "at 0.5", "a end", "b start", "c start", "c end", "b end",
                                            "callback", "sequence end"};
    // The two orders differ in two places. In one frame "a end" comes before "at 0.5", because a
    // begins earlier and is run to its end first; likewise b finishes before c starts.
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(TweenTest, SequenceInsertPlacesByTimeWhateverTheOrderOfCalls) {
  float x = 0;
  Tween late = Linear(x, 5, 1);   // 1..2: from wherever `early` left x
  Tween early = Linear(x, 1, 1);  // 0..1
  // Inserted in reverse order on purpose. At 1.5 s `late` has to have started from the 1 that
  // `early` left, giving 1 + 4 * 0.5 = 3; reading its start value when inserted would give 2.5.
  Tweens::Sequence().Insert(1, late).Insert(0, early);
  Run(0.5f);
  EXPECT_NEAR(x, 0.5f, 1e-5);
  Run(1.0f);
  EXPECT_NEAR(x, 3, 1e-5);
}

TEST_F(TweenTest, SequenceLoopsReplayTheirPartsAndCallbacks) {
  float x = 0;
  int calls = 0, partEnds = 0;
  TweenSequence restart = Tweens::Sequence();
  // One loop is one second long, with the callback at its very end, so three loops must run both
  // the part's OnComplete and the callback three times.
  restart.Append(Linear(x, 1, 1).OnComplete([&] { ++partEnds; })).AppendCallback([&] { ++calls; }).SetLoops(3);
  Run(1.25f, 5);
  EXPECT_NEAR(x, 0.25f, 1e-5);  // the second loop starts over
  // Brings the total to 3.25 s, just past the third loop.
  Run(2, 8);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(partEnds, 3);
  EXPECT_FALSE(restart.IsActive());

  float y = 0;
  Tweens::Sequence().Append(Linear(y, 1, 1)).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
  // 1.25 s is a quarter into the way back, 1 - 0.25 = 0.75. Another second puts it a quarter into
  // the third loop, which runs forward again.
  Run(1.25f, 5);
  EXPECT_NEAR(y, 0.75f, 1e-5);  // going back
  Run(1, 4);
  EXPECT_NEAR(y, 0.25f, 1e-5);  // and forth again
}

TEST_F(TweenTest, KillingASequenceEndsItsParts) {
  float x = 0;
  int partKills = 0, partCompletes = 0;
  Tween part = Linear(x, 1, 1).OnKill([&] { ++partKills; }).OnComplete([&] { ++partCompletes; });
  TweenSequence s = Tweens::Sequence().Append(part);
  Run(0.5f);
  part.Kill();  // a part is driven by its sequence only
  EXPECT_TRUE(part.IsActive());
  // The part ends with its sequence: its OnKill runs once, its value stays where it was, and
  // OnComplete is not called.
  s.Kill();
  EXPECT_FALSE(part.IsActive());
  EXPECT_EQ(partKills, 1);
  Run(1);
  EXPECT_NEAR(x, 0.5f, 1e-5);
  EXPECT_EQ(partCompletes, 0);
}

TEST_F(TweenTest, SequenceRefusesStartedOrPlacedTweens) {
  float x = 0, y = 0;
  Tween running = Linear(x, 1, 1);
  Run(0.1f);
  Tween placed = Linear(y, 1, 1);
  TweenSequence first = Tweens::Sequence().Append(placed);
  TweenSequence second = Tweens::Sequence();
  // Three refusals for three reasons: the first tween has already started, the second belongs to
  // another sequence, and the third is the sequence itself. Each one reports an error and adds no
  // time.
  second.Append(running).Append(placed).Append(second);
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_EQ(second.Duration(), 0);
  EXPECT_EQ(first.Duration(), 1);
  Run(0.5f);
  // A refused tween is left untouched: 0.1 s before and 0.5 s after the attempt make 0.6.
  EXPECT_NEAR(x, 0.6f, 1e-5);  // still running on its own
  first.AppendInterval(1);      // too late: it has started
  EXPECT_EQ(first.Duration(), 1);
}

// ---- callbacks during Update ----------------------------------------------------------------

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensDuringUpdate) {
  float a = 0, b = 0, c = 0, d = 0;
  Tween later;
  int selfUpdates = 0, selfCompletes = 0;
  Tween killer = Linear(a, 1, 1);
  Tween victim = Linear(b, 1, 1);
  // The killer was created first and so is updated first. The victim dies before its own first
  // step, and b stays 0.
  killer.OnUpdate([&] {
    victim.Kill();  // placed after it in the update order
    // The handle is empty until the first update fills it, so later updates do not create another
    // tween.
    if (!later.Valid()) later = Linear(c, 1, 1);
  });
  Tween self = Linear(d, 1, 1);
  self.OnUpdate([&] {
    ++selfUpdates;
    // Killing a tween from its own OnUpdate must end it at once, with no second update and no
    // OnComplete.
    self.Kill();
  });
  self.OnComplete([&] { ++selfCompletes; });
  Run(0.5f);
  EXPECT_EQ(b, 0);
  EXPECT_FALSE(victim.IsActive());
  EXPECT_EQ(c, 0);  // created during this update: moves from the next one
  EXPECT_TRUE(later.IsActive());
  Run(0.5f);
  EXPECT_NEAR(c, 0.5f, 1e-5);
  EXPECT_EQ(selfUpdates, 1);
  EXPECT_EQ(selfCompletes, 0);

  int chained = 0;
  // Two calls are due in the same frame. The first creates another delayed call, then the second
  // kills everything, so `chained` is still 0 when the new call would have been due.
  Tweens::DelayedCall(0.1f, [&] { Tweens::DelayedCall(0.1f, [&] { ++chained; }); });
  Tweens::DelayedCall(0.1f, [] { Tweens::KillAll(); });  // kills the one just created too
  Run(0.1f);
  Run(0.1f);
  EXPECT_EQ(chained, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, AFailingCallbackKillsOnlyItsTween) {
  float x = 0;
  // The exception is caught and its text handed to the error handler. The throwing call is
  // removed, while the other tween still moves in the same frame.
  Tweens::DelayedCall(0.1f, [] { throw std::runtime_error("boom"); });
  Tween fine = Linear(x, 1, 1);
  Run(0.5f);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
  EXPECT_TRUE(fine.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  EXPECT_NEAR(x, 0.5f, 1e-5);
}

// ---- kill by identifier and target ----------------------------------------------------------

TEST_F(TweenTest, KillByIdentifierAndTarget) {
  float v[5] = {};
  int object = 0, other = 0;
  Linear(v[0], 1, 1).SetId(7);
  Linear(v[1], 1, 1).SetId(8);
  Linear(v[2], 1, 1).SetId("fade");
  Linear(v[3], 1, 1).SetTarget(&object);
  Tweens::Sequence().Append(Linear(v[4], 1, 1)).SetTarget(&object);
  EXPECT_EQ(Tweens::Kill(7), 1);
  // The second argument completes the tween before it goes, so v[2] jumps to 1, while the other
  // kills leave their values at 0.
  EXPECT_EQ(Tweens::Kill("fade", true), 1);
  EXPECT_EQ(Tweens::Kill(&other), 0);
  // Counts the single tween and the sequence, but not the part inside the sequence.
  EXPECT_EQ(Tweens::Kill(&object), 2);
  EXPECT_EQ(Tweens::Kill(7), 0);
  EXPECT_EQ(v[2], 1);  // completed
  // Of the five only the tween with id 8 is left, and it moves on undisturbed.
  Run(0.5f);
  EXPECT_EQ(v[0], 0);
  EXPECT_NEAR(v[1], 0.5f, 1e-5);
  EXPECT_EQ(v[3], 0);
  EXPECT_EQ(v[4], 0);
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

// ---- paths ----------------------------------------------------------------------------------

const std::vector<Vector3> WAYPOINTS = {{0, 0, 0}, {4, 0, 0}, {4, 3, 2}, {0, 5, 0}, {-2, 0, 1}};

TEST(TweenPathShape, CatmullRomPassesThroughEveryWaypointAtConstantSpeed) {
  engine::TweenPath path;
  path.Build(WAYPOINTS, PathType::CatmullRom, 10);
  for (size_t i = 0; i < WAYPOINTS.size(); ++i) {
    SCOPED_TRACE(i);
    // WaypointFraction turns the index of a waypoint into its place along the path, so PointAt has
    // to lead back to that waypoint.
    const Vector3 p = path.PointAt(path.WaypointFraction(i));
    EXPECT_LT(glm::distance(p, WAYPOINTS[i]), 1e-3f);
  }
  // A curve, not the polyline: the middle of the first segment bends off the straight line.
  const float mid = (path.WaypointFraction(1) + path.WaypointFraction(2)) / 2;
  const Vector3 m = path.PointAt(mid);
  // The cross product with a unit direction has the length of the perpendicular distance from the
  // line, so this asks for a visible bend.
  EXPECT_GT(glm::length(glm::cross(m - WAYPOINTS[1], glm::normalize(WAYPOINTS[2] - WAYPOINTS[1]))), 0.05f);
  // Equal fractions cover equal lengths.
  const int steps = 50;
  for (int i = 0; i < steps; ++i) {
    // Measured as a straight line between two points, which is a little shorter than the curve
    // between them; hence the tolerance of 5 percent.
    const float d = glm::distance(path.PointAt(float(i) / steps), path.PointAt(float(i + 1) / steps));
    EXPECT_NEAR(d, path.Length() / steps, path.Length() / steps * 0.05f);
  }
}

TEST(TweenPathShape, LinearPathIsExact) {
  engine::TweenPath path;
  path.Build({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, PathType::Linear, 10);
  // Two legs of 10 make 20. A quarter is 5 along the first leg, three quarters is 15 and so 5 up
  // the second, and a fraction above 1 stays at the end.
  EXPECT_FLOAT_EQ(path.Length(), 20);
  EXPECT_EQ(path.PointAt(0.25f), Vector3(5, 0, 0));
  EXPECT_EQ(path.PointAt(0.75f), Vector3(10, 5, 0));
  EXPECT_EQ(path.PointAt(2), Vector3(10, 10, 0));
}

TEST_F(TweenTest, PathTweenFollowsTheCurveAndLooksAhead) {
  Vector3 pos = WAYPOINTS[0];  // the first waypoint is the current position: not doubled
  Vector3 look(0);
  int looks = 0;
  std::vector<Vector3> seen;
  Tween t = Tweens::Path([&] { return pos; }, [&](Vector3 p) { pos = p; }, WAYPOINTS, 2, PathType::CatmullRom, 10)
                .SetEase(Ease::Linear)
                .SetLookAhead(0.1f, [&](Vector3 p, Vector3 dir) {
                  ++looks;
                  // The position has already been set when the look callback runs, so both must
                  // agree.
                  EXPECT_EQ(p, pos);
                  EXPECT_NEAR(glm::length(dir), 1, 1e-4);
                  if (!seen.empty()) {
                    EXPECT_GT(glm::dot(dir, p - seen.back()), 0);  // ahead, not behind
                  }
                  seen.push_back(p);
                  look = dir;
                });
  // 199 steps reach 1.99 s and the next one passes the end at 2 s. The callback runs in that last
  // frame too, 200 times in all, and still needs a direction of length 1 although no path lies
  // ahead.
  for (int i = 0; i < 199; ++i) Run(0.01f);
  Run(0.05f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_LT(glm::distance(pos, WAYPOINTS.back()), 1e-4f);
  EXPECT_EQ(looks, 200);
  for (const Vector3& w : WAYPOINTS) {  // the dense trail passes close by every waypoint
    float best = 1e9f;
    for (const Vector3& p : seen) best = std::min(best, glm::distance(p, w));
    EXPECT_LT(best, 0.1f);
  }
}

}  // namespace
