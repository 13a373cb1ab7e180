/*
 * Draws the scene's enabled renderers, trails and particles and holds the settings that shape a
 * frame. Components enter shared lists on enable and leave them on disable, and SceneRenderer
 * walks those lists for each render. A main frame first draws every texture camera with a usable
 * layer into its own texture, then the world, the overlay and the UI. The most recently enabled
 * RenderSettings replaces the camera's sky and fog and supplies the lighting. Particles are
 * simulated only after a first frame has been drawn.
 */
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render_components.h"
#include "platform/time.h"
#include "platform/ui_draw.h"

namespace {
// Live drawables of the current world, in enable order.
struct Registry {
  std::vector<Renderer*> renderers;
  std::vector<TrailRenderer*> trails;
  std::vector<ParticleSystem*> particles;
  // The last entry is the one in force, so disabling it brings back the settings enabled before
  // it.
  std::vector<RenderSettings*> settings;
  std::vector<TextureCamera*> textureCameras;
  std::function<void(IRenderer&)> overlay;
  std::function<bool()> worldCovered;
  // Zero or less turns shadows off by giving the lighting a shadow distance of 0.
  int shadowQuality = 1;
  bool everDrawn = false;  // a frame was drawn: effects are simulated only where someone sees them
};
// Built on first use, so callers do not depend on the order in which static objects are
// initialised.
Registry& Lists() {
  static Registry r;
  return r;
}
template <class T> void Remove(std::vector<T*>& v, T* x) { std::erase(v, x); }

Matrix4 ModelOf(const Transform& t) { return glm::make_mat4(t.LocalToWorld()); }
}  // namespace

ImagePtr LoadTexture(const std::string& path) {
  static std::unordered_map<std::string, ImagePtr> cache;
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  ImagePtr img = LoadImageFileForDrawing(path);
  if (!img) Log::Error("[Render] missing texture " + path);
  // A failed load is cached as well, so a missing file is logged once and not tried again. Entries
  // are never dropped.
  cache[path] = img;
  return img;
}

// --- Renderer ---
void Renderer::Awake() {
  // Each renderer gets a material of its own, so a new colour or texture on one does not reach the
  // others.
  auto m = std::make_shared<Material>(gameObject->name);
  m->SetColor(color);
  if (!texture.empty()) {
    m->SetMainTexture(LoadTexture(texture));
    // Repeats the texture by object size. The vertical count uses the larger of y and z, which
    // suits both walls and flat floors. With textureScale 0.5 on both axes and a scale of (8, 0.2,
    // 4), the repeats are 4 and 2. The lower limit of 1 keeps at least one full repeat.
    if (textureScale.x > 0 || textureScale.y > 0) {
      Vector3 s = transform->LossyScale();
      m->SetMainTextureScale({std::max(1.0f, s.x * textureScale.x), std::max(1.0f, std::max(s.y, s.z) * textureScale.y)});
    }
  }
  materials = {m};
}
void Renderer::OnEnable() { Lists().renderers.push_back(this); }
void Renderer::OnDisable() { Remove(Lists().renderers, this); }
// Does nothing when OnDisable() has already removed the entry.
void Renderer::OnDestroy() { Remove(Lists().renderers, this); }
void Renderer::SetMainTexture(const ImagePtr& image) {
  for (auto& m : materials) m->SetMainTexture(image);
}
// Treats the object as a unit cube and ignores rotation: a scale of 2 gives a half size of 1.
Bounds Renderer::GetBounds() const { return {transform->Position(), transform->LossyScale() * 0.5f}; }

void MeshRenderer::Awake() {
  Renderer::Awake();
  meshData = GetPrimitiveMesh(mesh);
  // An unknown name is logged and drawn as a box, so the object stays visible.
  if (!meshData) {
    Log::Error("[Render] unknown mesh \"" + mesh + "\" on " + gameObject->name);
    meshData = GetPrimitiveMesh("box");
  }
}
void MeshRenderer::Draw(IRenderer& r, const Camera&) {
  if (!meshData) return;
  Matrix4 model = ModelOf(*transform);
  // The mesh is submitted once for each material, with the same model matrix.
  for (auto& m : materials) r.Submit(meshData, *m, model, gameObject->isStatic);
}
Bounds MeshRenderer::GetBounds() const {
  if (!meshData) return Renderer::GetBounds();
  return TransformBounds(meshData->LocalBounds(), ModelOf(*transform));
}

void BillboardRenderer::Awake() {
  // Must come before MeshRenderer::Awake(), which looks the mesh up by this name.
  mesh = "quad";
  MeshRenderer::Awake();
  for (auto& m : materials) {
    m->SetInt(MAT_CULL, 0);
    m->EnableKeyword(MAT_KEYWORD_ALPHATEST);  // the face picture's transparent border is cut out
  }
}
// Builds a model matrix that turns the quad to the camera. Only position and scale come from the
// transform; its rotation is not used.
void BillboardRenderer::Draw(IRenderer& r, const Camera& cam) {
  if (!meshData) return;
  Vector3 p = transform->Position();
  Vector3 toCam = cam.position - p;
  // Dropping the height difference lets the quad turn about the vertical axis only, so it does not
  // tilt.
  if (upright) toCam.y = 0;
  // A camera at the same point, or straight above or below an upright quad, leaves no direction. A
  // fixed one avoids normalising a zero vector.
  if (glm::length(toCam) < 1e-4f) toCam = Vector3(0, 0, -1);
  // The quad faces -Z: point its -Z at the camera.
  Vector3 fwd = glm::normalize(-toCam);
  Vector3 up = upright ? Vector3(0, 1, 0) : cam.Up();
  // up is computed again from the other two so that all three axes are perpendicular. For fwd (0,
  // 0, 1) and up (0, 1, 0), right is (1, 0, 0) and up stays as it was.
  Vector3 right = glm::normalize(glm::cross(up, fwd));
  up = glm::cross(fwd, right);
  Vector3 s = transform->LossyScale();
  Matrix4 model(1);
  // The first three columns are the scaled axes and the fourth is the position.
  model[0] = glm::vec4(right * size.x * s.x, 0);
  model[1] = glm::vec4(up * size.y * s.y, 0);
  model[2] = glm::vec4(fwd * s.z, 0);
  model[3] = glm::vec4(p, 1);
  for (auto& m : materials) r.Submit(meshData, *m, model);
}

// --- Trail ---
void TrailRenderer::OnEnable() {
  // Old points are dropped so that the trail does not stretch from where the object was last
  // enabled.
  Clear();
  Lists().trails.push_back(this);
}
void TrailRenderer::OnDisable() { Remove(Lists().trails, this); }
void TrailRenderer::Clear() { points.clear(); }
void TrailRenderer::LateUpdate() {
  double now = Time::GameTime();
  // Runs even when emitting is off, so an existing trail still dies out.
  std::erase_if(points, [&](const Point& p) { return now - p.born > time; });
  if (emitting) {
    Vector3 here = transform->Position();
    // The newest point is at the front. A new one needs more than 0.05 of movement, so an object
    // at rest ends up with a single point, which Draw() skips.
    if (points.empty() || glm::distance(points.front().position, here) > 0.05f)
      points.insert(points.begin(), {here, now});
  }
}
void TrailRenderer::Draw(IRenderer& r) {
  if (points.size() < 2) return;
  Trail t;
  t.startWidth = startWidth;
  t.endWidth = endWidth;
  t.startColor = startColor;
  t.endColor = endColor;
  t.points.reserve(points.size());
  for (auto& p : points) t.points.push_back(p.position);
  r.SubmitTrail(t);
}

// --- Particles ---
void ParticleSystem::OnEnable() {
  Lists().particles.push_back(this);
  particles.clear();
  // Comes after the clear, which would otherwise remove the burst that Play() adds.
  if (playOnEnable) Play();
}
void ParticleSystem::OnDisable() {
  Remove(Lists().particles, this);
  particles.clear();
  playing = false;
}
void ParticleSystem::Play() {
  // playing governs only the steady emission in Update(). A plain burst, with rate 0 and no loop,
  // leaves it false.
  playing = loop || rate > 0;
  // A run that draws nothing (headless) simulates no particles and draws no random numbers for them.
  if (!Lists().everDrawn) return;
  Vector3 origin = transform->Position();
  for (int i = 0; i < burst; ++i) {
    // spread blends straight up (0) with any direction (1). At 0.5 a downward random direction
    // cancels the upward part exactly, so a vector near zero is replaced by straight up before it
    // is normalised.
    Vector3 dir = Random::OnUnitSphere() * spread + Vector3(0, 1 - spread, 0);
    if (glm::length(dir) < 1e-3f) dir = Vector3(0, 1, 0);
    particles.push_back({origin, glm::normalize(dir) * speed * Random::Range(0.5f, 1.0f), 0});
  }
}
// Ends emission only; particles already in flight live out their time.
void ParticleSystem::Stop() { playing = false; }
void ParticleSystem::Update() {
  if (!Lists().everDrawn) return;
  float dt = Time::DeltaTime();
  for (auto& p : particles) {
    p.age += dt;
    // gravity is added with its own sign, so a negative value pulls down. The velocity changes
    // before the position, so the move uses the new speed.
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles, [&](const Live& p) { return p.age >= lifetime; });
  if (playing && rate > 0) {
    // Carries fractions of a particle between frames: a rate of 30 at 1/60 second adds 0.5, so one
    // appears every second frame. New particles come after the ageing loop and start with age 0.
    emitCarry += rate * dt;
    Vector3 origin = transform->Position();
    while (emitCarry >= 1) {
      emitCarry -= 1;
      Vector3 dir = glm::normalize(Random::OnUnitSphere() * spread + Vector3(0, 1.001f - spread, 0));
      particles.push_back({origin, dir * speed, 0});
    }
  }
}
void ParticleSystem::Draw(IRenderer& r) {
  if (particles.empty()) return;
  std::vector<Particle> out;
  out.reserve(particles.size());
  for (auto& p : particles) {
    // The share of life used up. At age 0.5 of 2 it is 0.25, so an alpha going from 1 to 0 stands
    // at 0.75. A lifetime of 0 gives 1 instead of a division by zero.
    float t = lifetime > 0 ? p.age / lifetime : 1;
    Color c(startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t);
    out.push_back({p.position, size, c});
  }
  r.SubmitParticles(out, nullptr, additive);
}

// --- Settings ---
void RenderSettings::OnEnable() { Lists().settings.push_back(this); }
void RenderSettings::OnDisable() { Remove(Lists().settings, this); }
RenderSettings* RenderSettings::Current() { return Lists().settings.empty() ? nullptr : Lists().settings.back(); }

// --- SceneRenderer ---
namespace {
// Writes into the camera it is given, so both callers pass a copy of their own. Without enabled
// settings, camera and lighting stay as they are.
void Apply(IRenderer& r, Camera& cam) {
  if (RenderSettings* s = RenderSettings::Current()) {
    cam.clearColor = s->skyColor;
    cam.fog = s->fog;
    cam.fogColor = s->fogColor;
    cam.fogStart = s->fogStart;
    cam.fogEnd = s->fogEnd;
    Lighting l;
    l.lightDirection = s->lightDirection;
    l.lightColor = s->lightColor;
    l.lightIntensity = s->lightIntensity;
    l.ambientColor = s->ambientColor;
    l.shadowDistance = Lists().shadowQuality > 0 ? s->shadowDistance : 0.0f;
    l.shadowStrength = s->shadowStrength;
    r.SetLighting(l);
  }
}
}  // namespace

// --- TextureCamera ---
void TextureCamera::OnEnable() { Lists().textureCameras.push_back(this); }
void TextureCamera::OnDisable() { Remove(Lists().textureCameras, this); }
const std::vector<TextureCamera*>& TextureCamera::Enabled() { return Lists().textureCameras; }
// Makes the texture on first use and again when the clamped size changes, so a pointer kept from
// before a size change shows the old texture. A width of 0 becomes 1.
const RenderTexturePtr& TextureCamera::Texture() {
  const int w = std::clamp(width, 1, 4096), h = std::clamp(height, 1, 4096);
  if (!texture_ || texture_->Width() != w || texture_->Height() != h) {
    texture_ = std::make_shared<RenderTexture>(w, h);
    texture_->SetReadBack(false);  // shown by a widget, never read on the CPU
  }
  return texture_;
}
// Apply() is not run on this camera, so it keeps its own clear colour and stays without fog.
Camera TextureCamera::View() const {
  Camera cam;
  cam.position = transform->Position();
  cam.rotation = transform->Rotation();
  cam.fieldOfView = fieldOfView;
  cam.nearClip = nearClip;
  cam.farClip = farClip;
  cam.clearColor = clearColor;
  cam.fog = false;
  return cam;
}

namespace {
// The layers only texture cameras draw.
uint32_t TextureOnlyLayers() {
  uint32_t mask = 0;
  // Layers outside 0 to 31 have no bit in the mask and are left out; layer 5 sets bit 5, the value
  // 32.
  for (TextureCamera* c : Lists().textureCameras)
    if (c->cullingLayer >= 0 && c->cullingLayer < 32) mask |= 1u << c->cullingLayer;
  return mask;
}
}  // namespace

void SceneRenderer::Render(IRenderer& r, Camera camera, const UiDrawList* ui, const RenderTexturePtr& target) {
  Lists().everDrawn = true;
  Apply(r, camera);
  const uint32_t hidden = TextureOnlyLayers();
  // Done only for the main frame and before it begins, so frames do not nest and the textures are
  // ready when the UI is drawn.
  if (!target) {
    for (TextureCamera* c : Lists().textureCameras) {
      if (c->cullingLayer < 0 || c->cullingLayer >= 32) continue;
      const Camera view = c->View();
      r.BeginFrame(view, c->Texture());
      for (Renderer* x : Lists().renderers)
        if (x->gameObject->layer == c->cullingLayer) x->Draw(r, view);
      r.EndFrame();
      ++c->passes_;
    }
  }
  r.BeginFrame(camera, target);
  // A render into a target always draws the world. In the main frame the covered check can skip
  // it, overlay included, while the UI is drawn either way. No check set means not covered.
  if (target || !Lists().worldCovered || !Lists().worldCovered()) {
    for (Renderer* x : Lists().renderers)
      if (!(hidden & (1u << (x->gameObject->layer & 31)))) x->Draw(r, camera);
    for (TrailRenderer* t : Lists().trails) t->Draw(r);
    for (ParticleSystem* p : Lists().particles) p->Draw(r);
    if (Lists().overlay) Lists().overlay(r);
  }
  if (ui) r.DrawUi(*ui);
  r.EndFrame();
}

// Draws the renderers on the masked layers, without trails, particles, overlay or UI. Layers
// reserved for texture cameras are not held back here, so the mask alone decides.
void SceneRenderer::RenderLayers(IRenderer& r, const Camera& camera, uint32_t mask, const RenderTexturePtr& target) {
  Lists().everDrawn = true;
  Camera cam = camera;
  Apply(r, cam);
  // Must follow Apply(), which may have copied the fog setting into the camera.
  cam.fog = false;
  r.BeginFrame(cam, target);
  for (Renderer* x : Lists().renderers)
    if (mask & (1u << x->gameObject->layer)) x->Draw(r, cam);
  r.EndFrame();
}

size_t SceneRenderer::RendererCount() { return Lists().renderers.size(); }
// This is the live list, not a copy, so enabling or disabling a renderer while looping over it
// invalidates the loop.
const std::vector<Renderer*>& SceneRenderer::Renderers() { return Lists().renderers; }
void SceneRenderer::SetShadowQuality(int quality) { Lists().shadowQuality = quality; }
int SceneRenderer::ShadowQuality() { return Lists().shadowQuality; }
void SceneRenderer::SetOverlay(std::function<void(IRenderer&)> overlay) { Lists().overlay = std::move(overlay); }
// The check runs for each main frame; an empty function takes it away.
void SceneRenderer::SetWorldCoveredCheck(std::function<bool()> covered) { Lists().worldCovered = std::move(covered); }

// --- registration ---
namespace {
void RendererFields(ComponentType& t) {
  t.Field("color", &Renderer::color).Field("texture", &Renderer::texture).Field("textureScale", &Renderer::textureScale);
}
}  // namespace
HIDEOUT_COMPONENT(MeshRenderer) {
  RendererFields(type);
  type.Field("mesh", &MeshRenderer::mesh);
}
// mesh is not registered here, because Awake() sets it to the quad in any case.
HIDEOUT_COMPONENT(BillboardRenderer) {
  RendererFields(type);
  type.Field("upright", &BillboardRenderer::upright).Field("size", &BillboardRenderer::size);
}
HIDEOUT_COMPONENT(TrailRenderer) {
  type.Field("time", &TrailRenderer::time)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("startColor", &TrailRenderer::startColor)
      .Field("endColor", &TrailRenderer::endColor)
      .Field("emitting", &TrailRenderer::emitting);
}
HIDEOUT_COMPONENT(ParticleSystem) {
  type.Field("burst", &ParticleSystem::burst)
      .Field("rate", &ParticleSystem::rate)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("speed", &ParticleSystem::speed)
      .Field("spread", &ParticleSystem::spread)
      .Field("size", &ParticleSystem::size)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("playOnEnable", &ParticleSystem::playOnEnable)
      .Field("additive", &ParticleSystem::additive)
      .Field("loop", &ParticleSystem::loop);
}
HIDEOUT_COMPONENT(TextureCamera) {
  type.Field("width", &TextureCamera::width)
      .Field("height", &TextureCamera::height)
      .Field("cullingLayer", &TextureCamera::cullingLayer)
      .Field("fieldOfView", &TextureCamera::fieldOfView)
      .Field("nearClip", &TextureCamera::nearClip)
      .Field("farClip", &TextureCamera::farClip)
      .Field("clearColor", &TextureCamera::clearColor);
}
HIDEOUT_COMPONENT(RenderSettings) {
  type.Field("skyColor", &RenderSettings::skyColor)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogStart", &RenderSettings::fogStart)
      .Field("fogEnd", &RenderSettings::fogEnd)
      .Field("lightDirection", &RenderSettings::lightDirection)
      .Field("lightColor", &RenderSettings::lightColor)
      .Field("lightIntensity", &RenderSettings::lightIntensity)
      .Field("ambientColor", &RenderSettings::ambientColor)
      .Field("shadowDistance", &RenderSettings::shadowDistance)
      .Field("shadowStrength", &RenderSettings::shadowStrength);
}
