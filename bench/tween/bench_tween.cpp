// Per-frame cost of advancing many running tweens (Tweens::Update), the figure the frame budget
// cares about: 5,000 tweens must update well under a millisecond.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/tween.h"

namespace {

constexpr int COUNT = 5000;
constexpr float FRAME = 1.0f / 60.0f;

void Report(benchmark::State& state) {
  state.counters["tweens"] = COUNT;
  // Seconds per tween per frame.
  state.counters["per_tween"] =
      benchmark::Counter(COUNT, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Floats with a setter, endless yoyo loops: the shape of the looping screen effects.
void BM_Update5000Floats(benchmark::State& state) {
  Tweens::KillAll();
  std::vector<float> values(COUNT, 0.0f);
  for (int i = 0; i < COUNT; ++i) {
    float* v = &values[i];
    Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * float(i))
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(i % 2 == 0);
  }
  Tweens::Update(FRAME, FRAME);  // start values read
  for (auto _ : state) {
    Tweens::Update(FRAME, FRAME);
    benchmark::DoNotOptimize(values.data());
  }
  Report(state);
  Tweens::KillAll();
}
BENCHMARK(BM_Update5000Floats)->Unit(benchmark::kMicrosecond);

// Positions on Vector3 tweens with an OnUpdate callback each.
void BM_Update5000Vectors(benchmark::State& state) {
  Tweens::KillAll();
  std::vector<Vector3> values(COUNT, Vector3(0));
  int updates = 0;
  for (int i = 0; i < COUNT; ++i) {
    Vector3* v = &values[i];
    Tweens::To([v] { return *v; }, [v](Vector3 x) { *v = x; }, Vector3(1, 2, 3), 0.7f)
        .SetEase(Ease::OutBack)
        .SetLoops(-1, LoopType::Restart)
        .OnUpdate([&updates] { ++updates; });
  }
  Tweens::Update(FRAME, FRAME);
  for (auto _ : state) {
    Tweens::Update(FRAME, FRAME);
    benchmark::DoNotOptimize(values.data());
  }
  benchmark::DoNotOptimize(updates);
  Report(state);
  Tweens::KillAll();
}
BENCHMARK(BM_Update5000Vectors)->Unit(benchmark::kMicrosecond);

// 5,000 tweens inside 1,250 endless sequences of four steps each.
void BM_Update5000InSequences(benchmark::State& state) {
  Tweens::KillAll();
  std::vector<float> values(COUNT, 0.0f);
  for (int s = 0; s < COUNT / 4; ++s) {
    TweenSequence seq = Tweens::Sequence();
    for (int k = 0; k < 4; ++k) {
      float* v = &values[s * 4 + k];
      seq.Append(Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, float(k + 1), 0.25f).SetEase(Ease::InOutSine));
    }
    seq.SetLoops(-1).SetUpdate(true);
  }
  Tweens::Update(FRAME, FRAME);
  for (auto _ : state) {
    Tweens::Update(FRAME, FRAME);
    benchmark::DoNotOptimize(values.data());
  }
  Report(state);
  Tweens::KillAll();
}
BENCHMARK(BM_Update5000InSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
