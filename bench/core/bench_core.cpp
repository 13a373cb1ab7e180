// The engine's per-frame cost: one world frame (start queue, fixed steps, Update, sequences,
// tweens, LateUpdate) with 5,000 active components, with 5,000 running tweens, and with both.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/tween.h"

namespace {
// A typical small behaviour: moves its object a little every frame.
class Spinner : public Component {
 public:
  float phase = 0;
  void Update() override {
    phase += 0.01f;
    transform->SetLocalPosition(Vector3(std::sin(phase), 0, std::cos(phase)));
  }
};

void Populate(int components, int tweens) {
  ResetWorld();
  for (int i = 0; i < components; ++i) GetWorld().CreateObject("Spinner")->AddComponent<Spinner>();
  for (int i = 0; i < tweens; ++i) {
    GameObject* go = GetWorld().CreateObject("Tweened");
    Transform* t = go->transform;
    Tweens::To([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, Vector3(2), 1.0f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo);
  }
  GetWorld().Step(1.0f / 60);  // starts everything
}

void WorldFrame(benchmark::State& state) {
  Populate(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) GetWorld().Step(1.0f / 60);
  state.counters["components"] = static_cast<double>(state.range(0));
  state.counters["tweens"] = static_cast<double>(state.range(1));
  ResetWorld();
}
}  // namespace

BENCHMARK(WorldFrame)->Args({0, 0})->Args({5000, 0})->Args({0, 5000})->Args({5000, 5000})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
