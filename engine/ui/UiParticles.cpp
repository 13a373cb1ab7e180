// Particle bursts drawn in the widget tree.
#include <algorithm>
#include <cmath>
#include <random>

#include "platform/time.h"
#include "platform/ui_particles.h"

namespace {
// A soft round dot, shared by every effect without a sprite.
const ImagePtr& DotTexture() {
  static ImagePtr dot = [] {
    auto img = std::make_shared<Bitmap>();
    img->width = img->height = 32;
    img->rgba.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Maps the pixel centre to -1..1 across the image, so d is 0 in the middle and 1 at the
        // edge.
        float dx = (x + 0.5f) / 16 - 1, dy = (y + 0.5f) / 16 - 1;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        uint8_t* p = &img->rgba[(static_cast<size_t>(y) * 32 + x) * 4];
        p[0] = p[1] = p[2] = 255;
        // The root makes the dot fuller: at d = 0.75 the alpha is 0.5 instead of 0.25.
        p[3] = static_cast<uint8_t>(std::sqrt(a) * 255);
      }
    return ImagePtr(img);
  }();
  return dot;
}

// Its own generator: effects are looks only and must not move the game's random sequence.
std::minstd_rand& Rng() {
  static std::minstd_rand rng(12345);
  return rng;
}
float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(Rng()); }

Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// Restarts the timing and sends the burst at once, even when rate is 0. Particles already alive
// stay.
void UiParticleEffect::Play() {
  emitting_ = rate > 0;
  emitTime_ = 0;
  emitCarry_ = 0;
  Emit(burst);
}

// Without clear, living particles finish their course.
void UiParticleEffect::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void UiParticleEffect::OnEnable() {
  Graphic::OnEnable();
  if (playOnEnable) Play();
}
void UiParticleEffect::OnDisable() {
  Stop(true);
  Graphic::OnDisable();
}

void UiParticleEffect::Emit(int count) {
  for (int i = 0; i < count; ++i) {
    // Angle 90 with a spread of 60 gives directions from 60 to 120 degrees.
    float a = (angle + Uniform(-0.5f, 0.5f) * spreadAngle) * 3.14159265f / 180.0f;
    float s = speed * (1 + Uniform(-speedRandomness, speedRandomness));
    particles_.push_back({Vector2(0), {std::cos(a) * s, std::sin(a) * s}, 0, lifetime * Uniform(0.8f, 1.0f)});
  }
}

void UiParticleEffect::Update() {
  Graphic::Update();
  float dt = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  if (dt <= 0) return;
  if (emitting_) {
    emitCarry_ += rate * dt;
    // Whole particles only; the fraction waits for the next frame. At rate 30 and steps of 0.05
    // the sum is 1.5, which emits one, then 2.0, which emits two.
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    emitTime_ += dt;
    // Ends emission only; particles already out live on.
    if (!loop && emitTime_ >= duration) emitting_ = false;
  }
  for (Live& p : particles_) {
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [](const Live& p) { return p.age >= p.lifetime; });
}

ImagePtr UiParticleEffect::MainTexture() const { return sprite ? sprite->texture : DotTexture(); }

void UiParticleEffect::PopulateMesh(UiMesh& mesh) const {
  Vector2 uvLo{0, 1}, uvHi{1, 0};
  if (sprite && sprite->texture && sprite->texture->width > 0) {
    float w = static_cast<float>(sprite->texture->width), h = static_cast<float>(sprite->texture->height);
    // The sprite rectangle is measured from the bottom and v from the top. In a texture 64 high, a
    // rectangle from 0 to 32 gives v from 1 to 0.5.
    uvLo = {sprite->rect.x / w, 1 - sprite->rect.y / h};
    uvHi = {(sprite->rect.x + sprite->rect.width) / w, 1 - (sprite->rect.y + sprite->rect.height) / h};
  }
  for (const Live& p : particles_) {
    // A lifetime of 0 counts as finished, which avoids dividing by zero.
    float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    float half = (startSize + (endSize - startSize) * t) * 0.5f;
    Color c = Lerp(startColor, endColor, t);
    // The graphic's own colour tints every particle, so fading it fades the whole effect.
    c = {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
    mesh.AddQuad(p.position - Vector2(half), p.position + Vector2(half), uvLo, uvHi, c);
  }
}
