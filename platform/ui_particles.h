#pragma once
// A burst or a stream of small sprites drawn in the widget tree (coin showers, sparkles on a prize),
// on real time by default so it plays over a paused game. Positions are canvas units relative to
// the pivot of the effect's rectangle.
#include <vector>

#include "platform/ui.h"

class UiParticleEffect : public Graphic {
 public:
  // Authored.
  SpritePtr sprite;            // null: soft round dots
  int burst = 20;              // particles emitted by Play()
  float rate = 0;              // particles per second while playing (0: the burst only)
  float duration = 1;          // seconds a looping-off stream emits after Play()
  bool loop = false;           // emit until Stop()
  float lifetime = 1;          // seconds
  float speed = 300;           // canvas units per second
  float speedRandomness = 0.5f;  // speed varies by up to this fraction
  float angle = 90;            // direction of emission, degrees from +x (90: up)
  float spreadAngle = 360;     // width of the emission cone, degrees
  float startSize = 16;
  float endSize = 4;
  float gravity = -600;        // canvas units per second squared along y
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  bool playOnEnable = false;
  bool useUnscaledTime = true;

  void Play();
  // Stops emitting; with clear the live particles go at once.
  void Stop(bool clear = false);
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool IsEmitting() const { return emitting_; }
  size_t ParticleCount() const { return particles_.size(); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void PopulateMesh(UiMesh& mesh) const override;
  ImagePtr MainTexture() const override;
  bool Raycast(Vector2) const override { return false; }

  static void RegisterFields(ComponentType& type);

 private:
  struct Live {
    Vector2 position, velocity;
    float age, lifetime;
  };
  void Emit(int count);
  std::vector<Live> particles_;
  bool emitting_ = false;
  float emitTime_ = 0;
  float emitCarry_ = 0;
};
