// The renderer of the headless backend: keeps count, draws nothing.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/render.h"
#include "platform/ui_draw.h"

// Sides below 1 are raised to 1, so the image always has at least one pixel; it starts as zeros in
// all four channels.
RenderTexture::RenderTexture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), image_(std::make_shared<Bitmap>()) {
  static std::atomic<uint64_t> next{1};
  // Ids start at 1 and are shared by the whole process. Relaxed order is enough because the
  // counter guards no other data; the atomic add alone keeps ids distinct between threads.
  id_ = next.fetch_add(1, std::memory_order_relaxed);
  image_->width = width_;
  image_->height = height_;
  image_->rgba.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

namespace engine {
namespace {

// Calls between BeginFrame and EndFrame count into current_; Stats returns stats_, the last
// finished frame, so a read in mid-frame still gives the previous totals.
class NullRenderer final : public IRenderer {
 public:
  std::string Name() const override { return "null"; }
  void SetScreenSize(const Vector2& windowSize, const Vector2&) override { screen_ = windowSize; }
  Vector2 ScreenSize() const override { return screen_; }
  void SetLighting(const Lighting& lighting) override { lighting_ = lighting; }
  const Lighting& GetLighting() const override { return lighting_; }

  void BeginFrame(const Camera& camera, const RenderTexturePtr& target) override {
    // The frame count is the one figure that outlives the reset. It comes from stats_, so a frame
    // begun but never ended is not counted.
    long frames = stats_.frames;
    current_ = RenderStats{};
    current_.frames = frames;
    camera_ = camera;
    target_ = target;
  }
  void Submit(const MeshPtr& mesh, const Material&, const Matrix4&, bool) override {
    if (mesh) ++current_.meshesSubmitted;
  }
  void SubmitBillboard(const ImagePtr&, const Vector3&, const Vector2&, const Color&, BillboardMode) override {
    ++current_.billboards;
  }
  void SubmitSprite(const ImagePtr&, const Matrix4&, const Color&) override { ++current_.sprites; }
  void SubmitLine(const Vector3&, const Vector3&, const Color&, bool) override { ++current_.lines; }
  void SubmitTrail(const Trail& trail) override {
    // A trail needs two points to have a segment.
    if (trail.points.size() >= 2) ++current_.trails;
  }
  void SubmitParticles(std::span<const Particle> particles, const ImagePtr&, bool) override {
    current_.particles += static_cast<int>(particles.size());
  }
  void DrawUi(const UiDrawList& list) override {
    for (const UiDrawBatch& b : list.batches) {
      // Three vertices make a triangle, so a smaller batch counts as nothing; 7 vertices count as
      // 2 triangles.
      if (b.vertices.size() < 3) continue;
      ++current_.uiBatches;
      current_.uiTriangles += static_cast<int>(b.vertices.size() / 3);
    }
  }
  void EndFrame() override {
    // With a target, the frame's result is the camera's clear colour over the whole image. The
    // target is let go afterwards, so a second EndFrame would not fill it again.
    if (target_) {
      Bitmap& image = *target_->GetImage();
      // Clamps before scaling, so the cast cannot wrap: 0.5 gives 127.5 and rounds to 128, 1.7
      // gives 255.
      auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
      const uint8_t px[4] = {byte(camera_.clearColor.r), byte(camera_.clearColor.g), byte(camera_.clearColor.b),
                             byte(camera_.clearColor.a)};
      for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) std::copy(px, px + 4, image.rgba.begin() + static_cast<std::ptrdiff_t>(i));
      ++image.version;
      target_.reset();
    }
    // Counted before publishing: BeginFrame reads the count back from stats_, so in the other
    // order it would stay at 0.
    ++current_.frames;
    stats_ = current_;
  }
  // There is no screen image to read, so callers must handle null.
  ImagePtr ReadPixels() override { return nullptr; }
  const RenderStats& Stats() const override { return stats_; }

 private:
  Vector2 screen_{1280.0f, 720.0f};
  Lighting lighting_;
  Camera camera_;
  RenderTexturePtr target_;
  RenderStats current_;
  RenderStats stats_;
};

}  // namespace
}  // namespace engine

std::unique_ptr<IRenderer> CreateNullRenderer() { return std::make_unique<engine::NullRenderer>(); }
