#pragma once
// Scene components that are drawn: meshes with their own material instances, camera-facing
// pictures, sprites, trails and particle effects; the scene's sky, fog and light; and the
// system that submits them to the renderer each frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/scene.h"

// Something drawn with materials. Each renderer owns its material instances, so a change to one
// character's materials affects only that character.
class Renderer : public Component {
 public:
  Color color{1, 1, 1, 1};
  std::string texture;     // "Textures/..."; empty: none
  Vector2 textureScale{0, 0};  // tiles per metre along the object's scale; 0: one copy per face

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  const std::vector<MaterialPtr>& GetMaterials() const { return materials; }
  Material* GetMaterial() const { return materials.empty() ? nullptr : materials.front().get(); }
  // Replaces the main texture of every material.
  void SetMainTexture(const ImagePtr& image);
  // World bounds of what is drawn.
  virtual Bounds GetBounds() const;
  virtual void Draw(IRenderer& renderer, const Camera& camera) = 0;

 protected:
  std::vector<MaterialPtr> materials;
};

class MeshRenderer : public Renderer {
 public:
  std::string mesh = "box";  // a primitive name: box, sphere, capsule, cylinder, plane, quad

  void Awake() override;
  void Draw(IRenderer& renderer, const Camera& camera) override;
  Bounds GetBounds() const override;
  void SetMesh(MeshPtr m) { meshData = std::move(m); }

 protected:
  MeshPtr meshData;
};

// A picture on a quad that turns to face the camera (about world up when `upright`): the face of a
// seeker monster. It is a mesh with a material, so invisibility and the scan view apply to it.
class BillboardRenderer : public MeshRenderer {
 public:
  bool upright = true;
  Vector2 size{1, 1};
  void Awake() override;
  void Draw(IRenderer& renderer, const Camera& camera) override;
};

// A ribbon along the object's recent positions.
class TrailRenderer : public Component {
 public:
  float time = 0.15f;  // seconds a point lives
  float startWidth = 0.06f;
  float endWidth = 0.0f;
  Color startColor{1, 0.9f, 0.5f, 1};
  Color endColor{1, 0.6f, 0.2f, 0};
  bool emitting = true;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Clear();
  void Draw(IRenderer& renderer);

 private:
  struct Point {
    Vector3 position;
    double born;
  };
  std::vector<Point> points;
};

// A small burst or stream of camera-facing dots with gravity, fading over their lifetime.
class ParticleSystem : public Component {
 public:
  int burst = 12;            // particles emitted by Play()
  float rate = 0;            // particles per second while playing (0: burst only)
  float lifetime = 0.6f;
  float speed = 3;
  float spread = 1;          // 0: straight up, 1: every direction
  float size = 0.15f;
  float gravity = -6;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  bool playOnEnable = false;
  bool additive = false;
  bool loop = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Play();
  void Stop();
  bool IsPlaying() const { return playing || !particles.empty(); }
  void Draw(IRenderer& renderer);

 private:
  struct Live {
    Vector3 position, velocity;
    float age;
  };
  std::vector<Live> particles;
  bool playing = false;
  float emitCarry = 0;
};

// Sky colour, fog and sun of the scene it is in (the most recently enabled one wins).
class RenderSettings : public Component {
 public:
  Color skyColor{0.52f, 0.74f, 0.92f, 1};
  bool fog = true;
  Color fogColor{0.62f, 0.78f, 0.92f, 1};
  float fogStart = 60;
  float fogEnd = 220;
  Vector3 lightDirection{-0.35f, -1.0f, 0.45f};
  Color lightColor{1.0f, 0.97f, 0.92f, 1};
  float lightIntensity = 0.85f;
  Color ambientColor{0.42f, 0.45f, 0.52f, 1};
  float shadowDistance = 60;   // metres of sun shadows round the view (high quality only)
  float shadowStrength = 0.55f;
  void OnEnable() override;
  void OnDisable() override;
  static RenderSettings* Current();
};

// A camera of its own that draws only the renderers on `cullingLayer` into a render texture of
// its own size (an offscreen framebuffer), before each window frame, while it is enabled: a
// shop's preview character. Renderers on a layer that an enabled texture camera draws are left
// out of the window's frame. Its pose is its object's; it looks along its local +Z.
class TextureCamera : public Component {
 public:
  int width = 512;                 // pixels of the texture
  int height = 512;
  int cullingLayer = 12;           // the layer it draws
  float fieldOfView = 30;          // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 50;
  Color clearColor{0, 0, 0, 0};    // transparent: the widget's background shows around the model

  void OnEnable() override;
  void OnDisable() override;
  // The texture, made at width x height on first use (again when the size was changed); it skips
  // the read-back, so its pixels reach only what draws its image.
  const RenderTexturePtr& Texture();
  // The view it draws from.
  Camera View() const;
  // Passes drawn since it was created.
  long PassesDrawn() const { return passes_; }
  // Every enabled texture camera, in enable order.
  static const std::vector<TextureCamera*>& Enabled();

 private:
  friend class SceneRenderer;
  RenderTexturePtr texture_;
  long passes_ = 0;
};

// Submits every active renderer, trail and particle effect of the world.
class SceneRenderer {
 public:
  // One frame seen from camera into target (null: the window), with the UI on top when given.
  // A window frame first draws every enabled texture camera's pass into its texture.
  static void Render(IRenderer& renderer, Camera camera, const UiDrawList* ui = nullptr,
                     const RenderTexturePtr& target = nullptr);
  // Only the renderers whose objects are on layers of `layerMask` (mini-map pictures).
  static void RenderLayers(IRenderer& renderer, const Camera& camera, uint32_t layerMask,
                           const RenderTexturePtr& target);
  static size_t RendererCount();
  // Every enabled renderer of the world, in enable order.
  static const std::vector<Renderer*>& Renderers();
  // Graphics quality: 1 high (the sun casts shadows), 0 low (none). High until set.
  static void SetShadowQuality(int quality);
  static int ShadowQuality();
  // Extra drawing for the frame (developer overlay), called after the scene is submitted.
  static void SetOverlay(std::function<void(IRenderer&)> overlay);
  // Asked at each window frame: while it answers true an opaque overlay covers the whole window,
  // so the frame draws the interface alone (the world would be drawn only to be hidden). Texture
  // cameras still draw. None until set; an empty function clears it.
  static void SetWorldCoveredCheck(std::function<bool()> covered);
};

// Loads a texture below resources/ once and shares it; null when missing (logged once).
ImagePtr LoadTexture(const std::string& path);
