// The OpenGL 3.3 core renderer: executes a DrawQueue with instanced meshes, one streamed buffer
// of unlit triangles and one of UI triangles per frame.
#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/draw_queue.h"
#include "engine/render/gl_resources.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/shadow_layout.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui_draw.h"

namespace engine {
namespace {

// Per-instance record: model matrix, normal matrix (3 columns), colour, uv scale/offset.
constexpr size_t INSTANCE_FLOATS = 16 + 9 + 4 + 4;
// 33 floats, so 132 bytes per instance. The offsets 0, 16, 25 and 29 in DrawInstances and the
// insert order in Prepare must change together with this layout.
constexpr GLsizei INSTANCE_STRIDE = static_cast<GLsizei>(INSTANCE_FLOATS * sizeof(float));
// Unused GPU copies are freed this often (frames).
constexpr long SWEEP_INTERVAL = 300;

// Turns a material's numeric blend factor into its GL constant by position in the table, so the
// order of entries is part of the contract: 5 gives GL_SRC_ALPHA, 10 gives GL_ONE_MINUS_SRC_ALPHA.
GLenum BlendFactor(int factor) {
  static const GLenum factors[] = {GL_ZERO,
                                   GL_ONE,
                                   GL_DST_COLOR,
                                   GL_SRC_COLOR,
                                   GL_ONE_MINUS_DST_COLOR,
                                   GL_SRC_ALPHA,
                                   GL_ONE_MINUS_SRC_COLOR,
                                   GL_DST_ALPHA,
                                   GL_ONE_MINUS_DST_ALPHA,
                                   GL_SRC_ALPHA_SATURATE,
                                   GL_ONE_MINUS_SRC_ALPHA};
  // Out-of-range numbers are pulled to the nearest end instead of reading past the table: -1 gives
  // GL_ZERO, 12 gives GL_ONE_MINUS_SRC_ALPHA.
  return factors[std::clamp(factor, 0, 10)];
}

// Filters redundant state calls.
class GlState {
 public:
  // Forgets what GL is believed to hold. Needed after code binds or deletes objects with direct GL
  // calls, or a later call could be filtered out although GL's real state differs.
  void Invalidate() { *this = GlState{}; }
  void Blend(bool on, GLenum src = GL_ONE, GLenum dst = GL_ZERO) {
    if ((on ? 1 : 0) != blend_) {
      on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
      blend_ = on ? 1 : 0;
    }
    // The factors are left alone while blending is off, so the remembered pair still matches GL
    // when it is switched on again.
    if (on && (src != src_ || dst != dst_)) {
      // Alpha has its own fixed factors, so a target's alpha gathers coverage whatever the colour
      // factors are. Drawing alpha 0.5 over 0 leaves 0.5; using GL_SRC_ALPHA for alpha as well
      // would leave 0.25.
      glBlendFuncSeparate(src, dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      src_ = src;
      dst_ = dst;
    }
  }
  // Test and write are tracked apart, but GL writes no depth while the test is disabled, so write
  // has an effect only together with test.
  void Depth(bool test, bool write, GLenum func = GL_LEQUAL) {
    if ((test ? 1 : 0) != depthTest_) {
      test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
      depthTest_ = test ? 1 : 0;
    }
    if ((write ? 1 : 0) != depthWrite_) {
      glDepthMask(write ? GL_TRUE : GL_FALSE);
      depthWrite_ = write ? 1 : 0;
    }
    // The comparison matters only while testing, so with the test off the old function stays set
    // and remembered.
    if (test && func != depthFunc_) {
      glDepthFunc(func);
      depthFunc_ = func;
    }
  }
  void Cull(CullMode mode) {
    int m = static_cast<int>(mode);
    if (m == cull_) return;
    if (mode == CullMode::Off) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(mode == CullMode::Front ? GL_FRONT : GL_BACK);
    }
    cull_ = m;
  }
  void Scissor(bool on) {
    if ((on ? 1 : 0) == scissor_) return;
    on ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
    scissor_ = on ? 1 : 0;
  }
  void Program(GLuint p) {
    if (p != program_) glUseProgram(p);
    program_ = p;
  }
  void VertexArray(GLuint v) {
    if (v != vao_) glBindVertexArray(v);
    vao_ = v;
  }
  // Binds on whichever texture unit is active, so unit 0 has to be active whenever this is called;
  // SetFrameUniforms switches back to it after binding the shadow map.
  void Texture(GLuint t) {
    if (t != texture_) glBindTexture(GL_TEXTURE_2D, t);
    texture_ = t;
  }
  // A sampler object overrides the filter and wrap settings of the texture on its unit. This one
  // sits on unit 0, so the shadow map on unit 1 keeps its own settings.
  void Sampler(GLuint s) {
    if (s != sampler_) glBindSampler(0, s);
    sampler_ = s;
  }
  void ArrayBuffer(GLuint b) {
    if (b != arrayBuffer_) glBindBuffer(GL_ARRAY_BUFFER, b);
    arrayBuffer_ = b;
  }

 private:
  // -1 and ~0 mark "unknown" (at start and after Invalidate): the first call always reaches GL.
  int blend_ = -1;
  // Zero cannot stand for "unknown" here, because GL_ZERO is a valid factor and 0 is a valid
  // object name to bind.
  GLenum src_ = ~0u, dst_ = ~0u;
  int depthTest_ = -1;
  int depthWrite_ = -1;
  GLenum depthFunc_ = ~0u;
  int cull_ = -1;
  int scissor_ = -1;
  GLuint program_ = ~0u, vao_ = ~0u, texture_ = ~0u, sampler_ = ~0u, arrayBuffer_ = ~0u;
};

struct LitUniforms {
  GLint viewProj, cameraPos, toLight, lightColor, ambient, fog, fogColor, mode, cutoff, premultiply, texture;
  GLint lightViewProj, shadowMap, shadowStrength;
};

// A build of the lit program and the per-draw values last given to it.
struct LitProgram {
  GlProgram program;
  LitUniforms u{};
  int mode = -1, premultiply = -1;
  float cutoff = -2.0f;
};

// What a build of the lit program has compiled in. The software driver runs both sides of a
// branch for every pixel, so what a draw does not need is left out rather than skipped.
enum LitFeature : int {
  LIT_ALPHA_TEST = 1,  // a shader that can discard has its depth tested after it runs
  LIT_TEXTURED = 2,    // reads the main texture (meshes with none use the plain white)
  LIT_SHADOWS = 4,     // reads the sun's shadow map
  LIT_VARIANTS = 8,
};

// Builds made at start-up, each drawn once by the warm-up. An alpha-tested mesh cuts its shape
// out of its texture, so the alpha-tested builds without one are made only if a draw needs them
// (each build kept costs the driver about a megabyte).
bool LitBuiltAtStart(int features) { return !(features & LIT_ALPHA_TEST) || (features & LIT_TEXTURED); }

std::string LitFragmentSource(int features) {
  std::string defines;
  if (features & LIT_ALPHA_TEST) defines += "#define ALPHA_TEST 1\n";
  if (features & LIT_TEXTURED) defines += "#define TEXTURED 1\n";
  if (features & LIT_SHADOWS) defines += std::string("#define SHADOWS 1\n") + SHADOW_FILTER_SHADER;
  std::string source = LIT_FRAGMENT_SHADER;
  source.insert(source.find('\n') + 1, defines);
  return source;
}

constexpr GLsizei SHADOW_MAP_SIZE = ShadowLayout::WINDOW_TEXELS;
// Both maps (they are copied into each other); 16 bits hold 3 mm steps over the light's depth range.
constexpr GLenum SHADOW_DEPTH_FORMAT = GL_DEPTH_COMPONENT16;

// A depth texture for a shadow map (compared when sampled, a texel at a time: the shader filters)
// and its framebuffer; false when the device cannot draw into it (both are deleted then).
bool MakeDepthMap(GLsizei width, GLsizei height, GLuint& texture, GLuint& framebuffer) {
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, SHADOW_DEPTH_FORMAT, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    framebuffer = texture = 0;
  }
  return complete;
}

// Drawing states the driver compiles code for the first time they show, drawn once each at
// start-up (see WarmUp) so that no later frame waits for the compiler.
enum class WarmKind : uint8_t { Lit, Unlit, Ui, ShadowDepth, UprightCopy };
enum class WarmBlend : uint8_t { Off, Alpha, Additive };
// Texture shapes the driver tells apart: power-of-two sides or not, mip levels or one level.
enum class WarmTexture : uint8_t { White, PotMips, NpotMips, Pot, PotByNpot, NpotByPot, Npot, PotMask };
struct WarmStep {
  WarmKind kind;
  int features = 0;  // LitFeature bits
  WarmBlend blend = WarmBlend::Off;
  bool depthTest = true, depthWrite = true;
  GLenum depthFunc = GL_LEQUAL;
  WarmTexture texture = WarmTexture::White;
};

std::vector<WarmStep> WarmUpSteps() {
  std::vector<WarmStep> steps;
  // The lit program as meshes use it: solid, and blended see-through surfaces.
  for (int features = 0; features < LIT_VARIANTS; ++features) {
    if (!LitBuiltAtStart(features)) continue;
    const bool textured = (features & LIT_TEXTURED) != 0;
    for (WarmTexture texture : {WarmTexture::PotMips, WarmTexture::NpotMips}) {
      WarmStep step{WarmKind::Lit, features};
      step.texture = textured ? texture : WarmTexture::White;
      steps.push_back(step);
      if (!(features & LIT_ALPHA_TEST)) {
        step.blend = WarmBlend::Alpha;
        step.depthWrite = false;
        steps.push_back(step);
      }
      if (!textured) break;
    }
  }
  WarmStep throughWall{WarmKind::Lit, 0, WarmBlend::Alpha, true, false, GL_GREATER};
  steps.push_back(throughWall);
  // Billboards, sprites, trails and particles; lines.
  for (WarmBlend blend : {WarmBlend::Alpha, WarmBlend::Additive})
    for (bool depthWrite : {true, false})
      for (WarmTexture texture : {WarmTexture::White, WarmTexture::PotMips, WarmTexture::NpotMips})
        steps.push_back(WarmStep{WarmKind::Unlit, 0, blend, true, depthWrite, GL_LEQUAL, texture});
  steps.push_back(WarmStep{WarmKind::Unlit, 0, WarmBlend::Alpha, false, false, GL_LEQUAL, WarmTexture::White});
  // The interface draws pictures at their size (one level) and render textures' copies.
  for (WarmTexture texture : {WarmTexture::White, WarmTexture::Pot, WarmTexture::PotByNpot, WarmTexture::NpotByPot,
                              WarmTexture::Npot, WarmTexture::PotMips, WarmTexture::NpotMips, WarmTexture::PotMask})
    steps.push_back(WarmStep{WarmKind::Ui, 0, WarmBlend::Alpha, false, false, GL_LEQUAL, texture});
  steps.push_back(WarmStep{WarmKind::ShadowDepth});
  steps.push_back(WarmStep{WarmKind::UprightCopy});
  return steps;
}

// Casters of one mesh drawn together into a shadow map: instance records [first, first + count).
struct ShadowRun {
  const Mesh* source;
  const GlMesh* mesh;
  uint32_t first, count;
};

// Folds one 32-bit word into a 64-bit FNV-1a hash.
uint64_t Fold(uint64_t hash, uint32_t word) { return (hash ^ word) * 0x100000001b3ull; }
uint64_t Fold(uint64_t hash, float value) {
  uint32_t word;
  std::memcpy(&word, &value, sizeof word);
  return Fold(hash, word);
}
struct UnlitUniforms {
  GLint viewProj, cameraPos, fog, fogColor, cutoff, fogMode, texture;
};

// Sends r, g and b times scale; alpha is dropped. Light intensity goes in through scale.
void SetColor3(GLint location, const Color& c, float scale = 1.0f) {
  glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

// Rows of a GL read (bottom first) into an Image (top first).
void FlipRowsInto(Bitmap& image, const std::vector<uint8_t>& bottomUp, bool opaque) {
  // Bytes per row at four per pixel, with no padding, which is how the callers read the pixels.
  const size_t row = static_cast<size_t>(image.width) * 4;
  image.rgba.resize(row * static_cast<size_t>(image.height));
  // Row y comes from row height - 1 - y: with height 3, image row 0 is read from row 2 and row 2
  // from row 0.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(image.height - 1 - y)), row,
                image.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
  // Every fourth byte from index 3 is alpha; setting it to 255 discards whatever alpha the
  // framebuffer held.
  if (opaque)
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
}

class GlRenderer final : public IRenderer {
 public:
  ~GlRenderer() override {
    meshes_.Clear();
    textures_.Clear();
    targets_.Clear();
    GLuint buffers[] = {instanceBuffer_, unlitBuffer_, uiBuffer_};
    glDeleteBuffers(3, buffers);
    GLuint arrays[] = {unlitVao_, uiVao_};
    glDeleteVertexArrays(2, arrays);
    GLuint samplers[] = {repeatSampler_, clampMipSampler_, uiSampler_};
    glDeleteSamplers(3, samplers);
    if (shadowMap_.framebuffer) glDeleteFramebuffers(1, &shadowMap_.framebuffer);
    if (shadowMap_.texture) glDeleteTextures(1, &shadowMap_.texture);
    ReleaseStillMap();
  }

  bool Init() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    name_ = std::string("OpenGL ") + (version ? version : "?") + " / " + (device ? device : "?");
    for (int features = 0; features < LIT_VARIANTS; ++features)
      if (LitBuiltAtStart(features) && !BuildLit(features)) return false;
    if (!unlit_.Build("unlit", UNLIT_VERTEX_SHADER, UNLIT_FRAGMENT_SHADER) ||
        !ui_.Build("ui", UI_VERTEX_SHADER, UI_FRAGMENT_SHADER))
      return false;
    if (!shadow_.Build("shadow", SHADOW_VERTEX_SHADER, SHADOW_FRAGMENT_SHADER)) return false;
    shadowViewProj_ = glGetUniformLocation(shadow_.Id(), "uLightViewProj");
    GLuint p = unlit_.Id();
    unlitU_ = {glGetUniformLocation(p, "uViewProj"), glGetUniformLocation(p, "uCameraPos"),
               glGetUniformLocation(p, "uFog"),      glGetUniformLocation(p, "uFogColor"),
               glGetUniformLocation(p, "uCutoff"),   glGetUniformLocation(p, "uFogMode"),
               glGetUniformLocation(p, "uTexture")};
    uiScreen_ = glGetUniformLocation(ui_.Id(), "uScreen");
    for (const GlProgram* program : {&unlit_, &ui_}) {
      state_.Program(program->Id());
      glUniform1i(glGetUniformLocation(program->Id(), "uTexture"), 0);
    }
    state_.Program(0);

    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, INSTANCE_STRIDE, nullptr, GL_STREAM_DRAW);

    glGenVertexArrays(1, &unlitVao_);
    glGenBuffers(1, &unlitBuffer_);
    glBindVertexArray(unlitVao_);
    glBindBuffer(GL_ARRAY_BUFFER, unlitBuffer_);
    const GLsizei us = sizeof(UnlitVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UnlitVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, reinterpret_cast<void*>(offsetof(UnlitVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, us, reinterpret_cast<void*>(offsetof(UnlitVertex, r)));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiBuffer_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    const GLsizei vs = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, vs, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, vs, reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);

    repeatSampler_ = MakeSampler(GL_REPEAT, GL_LINEAR_MIPMAP_LINEAR);
    clampMipSampler_ = MakeSampler(GL_CLAMP_TO_EDGE, GL_LINEAR_MIPMAP_LINEAR);
    uiSampler_ = MakeSampler(GL_CLAMP_TO_EDGE, GL_LINEAR);
    textures_.Init();
    warmSteps_ = WarmUpSteps();

    glFrontFace(GL_CW);  // see Mesh: clockwise seen from the front
    glDisable(GL_DITHER);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
      Log::Error("[Render] OpenGL set-up failed with error " + std::to_string(error));
      return false;
    }
    return true;
  }

  std::string Name() const override { return name_; }
  void SetScreenSize(const Vector2& windowSize, const Vector2& drawableSize) override {
    // Negative sizes become 0, which EndFrame and DrawUiRuns then treat as nothing to draw.
    windowSize_ = glm::max(windowSize, Vector2(0.0f));
    drawableSize_ = glm::max(drawableSize, Vector2(0.0f));
  }
  Vector2 ScreenSize() const override { return windowSize_; }
  void SetLighting(const Lighting& lighting) override { lighting_ = lighting; }
  const Lighting& GetLighting() const override { return lighting_; }

  void BeginFrame(const Camera& camera, const RenderTexturePtr& target) override {
    if (inFrame_) Log::Warning("[Render] BeginFrame before the last frame ended; that frame is dropped");
    inFrame_ = true;
    camera_ = camera;
    target_ = target;
    Vector2 size = ViewSize();
    queue_.Begin(camera, size.y > 0.0f ? size.x / size.y : 1.0f, WantsShadows(), size.y);
    long frames = stats_.frames;
    current_ = RenderStats{};
    current_.frames = frames;
  }

  void Submit(const MeshPtr& mesh, const Material& material, const Matrix4& model, bool still) override {
    if (!InFrame() || !mesh) return;
    ++current_.meshesSubmitted;
    queue_.AddMesh(mesh, material, model, still);
  }
  void SubmitBillboard(const ImagePtr& image, const Vector3& center, const Vector2& size, const Color& tint,
                       BillboardMode mode) override {
    if (!InFrame()) return;
    ++current_.billboards;
    queue_.AddBillboard(image, center, size, tint, mode);
  }
  void SubmitSprite(const ImagePtr& image, const Matrix4& model, const Color& tint) override {
    if (!InFrame()) return;
    ++current_.sprites;
    queue_.AddSprite(image, model, tint);
  }
  void SubmitLine(const Vector3& from, const Vector3& to, const Color& color, bool onTop) override {
    if (!InFrame()) return;
    ++current_.lines;
    queue_.AddLine(from, to, color, onTop);
  }
  void SubmitTrail(const Trail& trail) override {
    if (!InFrame() || trail.points.size() < 2) return;
    ++current_.trails;
    queue_.AddTrail(trail);
  }
  void SubmitParticles(std::span<const Particle> particles, const ImagePtr& texture, bool additive) override {
    if (!InFrame()) return;
    current_.particles += static_cast<int>(particles.size());
    queue_.AddParticles(particles, texture, additive);
  }
  void DrawUi(const UiDrawList& list) override {
    if (!InFrame()) return;
    queue_.AddUi(list);
  }

  void EndFrame() override {
    if (!InFrame()) return;
    inFrame_ = false;
    current_.meshesCulled = queue_.CulledCount();
    Vector2 size = ViewSize();
    GlTarget* target = target_ ? targets_.Get(target_) : nullptr;
    bool drawable = size.x >= 1.0f && size.y >= 1.0f && (!target_ || target);
    if (drawable) {
      if (!target && warmNext_ < warmSteps_.size()) WarmUp();
      queue_.Build();
      // The shadow map is drawn first: its copy of the still map reads GL memory on the calling
      // thread, which waits for every draw queued before it, so nothing of this frame may come
      // before it. Its own draws then run on the driver's threads while the scene is submitted.
      const bool shadows = WantsShadows() && EnsureShadowMap();
      if (shadows) PlanShadows();
      Prepare(shadows);
      if (shadows) DrawShadowMap();
      shadowsThisFrame_ = shadows;
      if (shadows) lightViewProj_ = shadowMap_.viewProj;
      glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer : 0);
      glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
      state_.Scissor(false);
      state_.Depth(true, true);
      const Color& c = camera_.clearColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      DrawScene();
      DrawUiRuns(size);
      if (target && target_->ReadBack()) ReadTarget(*target_);
      else if (target) targets_.UpdateUpright(*target);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      if (!target_) windowFrameReady_ = true;
    }
    target_.reset();
    ++current_.frames;
    stats_ = current_;
    if (stats_.frames % SWEEP_INTERVAL == 0) {
      meshes_.Sweep();
      textures_.Sweep();
      targets_.Sweep();
      state_.Invalidate();
    }
  }

  void Flush() override { glFlush(); }

  // Copies the window's last drawn frame. Call it before the buffers are swapped, as the back
  // buffer's content is undefined afterwards. Returns null before the first window frame, for an
  // empty window, or on a GL error.
  ImagePtr ReadPixels() override {
    if (!windowFrameReady_ || drawableSize_.x < 1.0f || drawableSize_.y < 1.0f) return nullptr;
    auto image = std::make_shared<Bitmap>();
    image->width = static_cast<int>(drawableSize_.x);
    image->height = static_cast<int>(drawableSize_.y);
    // Four bytes per pixel: 1280 x 720 needs 3,686,400 bytes.
    std::vector<uint8_t> raw(static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image->width, image->height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) {
      Log::Error("[Render] reading the window's pixels failed");
      return nullptr;
    }
    // Forces the copy opaque, because the blending done in the window leaves arbitrary alpha
    // behind.
    FlipRowsInto(*image, raw, true);
    return image;
  }

  const RenderStats& Stats() const override { return stats_; }

 private:
  // The minifying filter is a parameter because magnifying cannot use mipmaps and is linear for
  // all samplers.
  static GLuint MakeSampler(GLint wrap, GLint minFilter) {
    GLuint s = 0;
    glGenSamplers(1, &s);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return s;
  }

  // Guards the submit calls and EndFrame. The warning is logged once in the renderer's lifetime,
  // so stray calls do not flood the log; later ones are ignored silently.
  bool InFrame() {
    if (inFrame_) return true;
    if (!warnedOutsideFrame_) Log::Warning("[Render] drawing outside BeginFrame/EndFrame is ignored");
    warnedOutsideFrame_ = true;
    return false;
  }

  // Size in framebuffer pixels. It depends on target_, so its result changes once EndFrame has
  // reset that pointer.
  Vector2 ViewSize() const {
    if (target_) return Vector2(static_cast<float>(target_->Width()), static_cast<float>(target_->Height()));
    return drawableSize_;
  }
  // The UI coordinate space: window pixels, or the target's pixels.
  Vector2 UiSize() const { return target_ ? ViewSize() : windowSize_; }

  // The window's view only: small render textures (shop preview, mini-map) go without.
  bool WantsShadows() const { return !target_ && lighting_.shadowDistance > 0.0f && !shadowFailed_; }

  // Uploads every mesh, texture, instance record and vertex the frame needs, before drawing.
  void Prepare(bool shadows) {
    const auto& batches = queue_.Batches();
    const auto& order = queue_.Order();
    const auto& items = queue_.Meshes();
    const auto& unlits = queue_.Unlits();
    const auto& unlitSource = queue_.UnlitVertices();
    batchFirst_.resize(batches.size());
    batchMesh_.resize(batches.size());
    batchTexture_.resize(batches.size());
    batchSunRuns_.assign(batches.size() + 1, 0);
    sunRuns_.clear();
    const Vector3 toLight = ToLight();
    instances_.clear();
    unlitUpload_.clear();
    for (size_t b = 0; b < batches.size(); ++b) {
      const DrawBatch& batch = batches[b];
      batchSunRuns_[b + 1] = batchSunRuns_[b];
      if (batch.kind == BatchKind::Unlit) {
        batchFirst_[b] = static_cast<uint32_t>(unlitUpload_.size());
        batchMesh_[b] = nullptr;
        batchTexture_[b] = textures_.Get(unlits[order[batch.begin]].texture);
        for (uint32_t i = batch.begin; i < batch.end; ++i) {
          const UnlitItem& u = unlits[order[i]];
          unlitUpload_.insert(unlitUpload_.end(), unlitSource.begin() + u.firstVertex,
                              unlitSource.begin() + u.firstVertex + u.vertexCount);
        }
        continue;
      }
      const MeshItem& first = items[order[batch.begin]];
      batchFirst_[b] = static_cast<uint32_t>(instances_.size() / INSTANCE_FLOATS);
      batchMesh_[b] = meshes_.Get(first.mesh, instanceBuffer_);
      batchTexture_[b] = batch.kind == BatchKind::Mesh ? textures_.Get(first.texture) : textures_.White();
      auto record = [&](const MeshItem& m, const glm::mat3& normal) {
        const float* model = &m.model[0][0];
        instances_.insert(instances_.end(), model, model + 16);
        const float* n = &normal[0][0];
        instances_.insert(instances_.end(), n, n + 9);
        const Color& c = batch.kind == BatchKind::Silhouette ? m.state.alwaysShowColor : m.state.baseColor;
        instances_.insert(instances_.end(), {c.r, c.g, c.b, c.a});
        instances_.insert(instances_.end(), {m.textureST.x, m.textureST.y, m.textureST.z, m.textureST.w});
      };
      // Without blending the order of a batch's instances does not show: those turning the same
      // faces from the sun go together, to be drawn in two parts (see DrawBatchAt).
      const GlMesh* mesh = batchMesh_[b];
      const bool split = shadows && batch.kind == BatchKind::Mesh && !first.state.blend && mesh && mesh->sun.Splits();
      sunOrder_.clear();
      bool turned = false;
      for (uint32_t i = batch.begin; i < batch.end; ++i) {
        const MeshItem& m = items[order[i]];
        glm::mat3 normal = glm::mat3(m.model);
        float det = glm::determinant(normal);
        normal = std::fabs(det) > 1e-12f ? glm::transpose(glm::inverse(normal)) : glm::mat3(1.0f);
        if (!split) {
          record(m, normal);
          continue;
        }
        const uint32_t mask = SunFacingMask(mesh->sun, normal, toLight);
        turned = turned || mask != mesh->sun.AllFacing();
        sunOrder_.push_back(SunItem{mask, i, normal});
      }
      if (!split) continue;
      std::stable_sort(sunOrder_.begin(), sunOrder_.end(),
                       [](const SunItem& a, const SunItem& c) { return a.mask < c.mask; });
      for (const SunItem& item : sunOrder_) {
        record(items[order[item.index]], item.normal);
        if (!turned) continue;
        if (sunRuns_.size() == batchSunRuns_[b] || sunRuns_.back().mask != item.mask)
          sunRuns_.push_back(SunRun{item.mask, static_cast<uint32_t>(instances_.size() / INSTANCE_FLOATS) - 1, 0});
        ++sunRuns_.back().count;
      }
      batchSunRuns_[b + 1] = static_cast<uint32_t>(sunRuns_.size());
    }
    // The interface's pictures too: before a texture takes new pixels the driver finishes every
    // draw queued while it was bound, so an upload between this frame's draws (the glyph atlas
    // gains glyphs on most frames of a map load) would wait for the scene drawn so far.
    for (const UiRun& run : queue_.UiRuns())
      if (run.texture && !targets_.UprightTextureOf(run.texture->id)) textures_.Get(run.texture, false);
    if (shadows) {
      AppendShadowRuns(stillOrder_, stillRuns_);
      AppendShadowRuns(windowOrder_, windowRuns_);
    }
    linesFirst_ = static_cast<uint32_t>(unlitUpload_.size());
    unlitUpload_.insert(unlitUpload_.end(), queue_.Lines().begin(), queue_.Lines().end());
    linesOnTopFirst_ = static_cast<uint32_t>(unlitUpload_.size());
    unlitUpload_.insert(unlitUpload_.end(), queue_.LinesOnTop().begin(), queue_.LinesOnTop().end());

    Stream(instanceBuffer_, instances_.data(), instances_.size() * sizeof(float));
    Stream(unlitBuffer_, unlitUpload_.data(), unlitUpload_.size() * sizeof(UnlitVertex));
    Stream(uiBuffer_, queue_.UiVertices().data(), queue_.UiVertices().size() * sizeof(UiVertex));
    // Uploads above bound their own objects.
    state_.Invalidate();
  }

  static void Stream(GLuint buffer, const void* data, size_t bytes) {
    // An empty list leaves the old contents in place; no draw refers to them, as there are no
    // batches or runs for that data.
    if (bytes == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Fresh storage lets the driver keep the old block for draws still in flight, instead of
    // stalling until the GPU is done with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);  // orphan
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
  }

  Vector3 ToLight() const {
    const Vector3 toLight = -lighting_.lightDirection;
    return glm::length(toLight) > 1e-6f ? glm::normalize(toLight) : Vector3(0.0f, 1.0f, 0.0f);
  }

  // The lit build of `features` with its uniforms' locations and texture units; false (and an
  // error logged) when it does not compile or link.
  bool BuildLit(int features) {
    LitProgram* lit = &lit_[features];
    const std::string name = "lit " + std::to_string(features);
    if (!lit->program.Build(name.c_str(), LIT_VERTEX_SHADER, LitFragmentSource(features).c_str())) return false;
    GLuint p = lit->program.Id();
    lit->u = {glGetUniformLocation(p, "uViewProj"),   glGetUniformLocation(p, "uCameraPos"),
              glGetUniformLocation(p, "uToLight"),    glGetUniformLocation(p, "uLightColor"),
              glGetUniformLocation(p, "uAmbient"),    glGetUniformLocation(p, "uFog"),
              glGetUniformLocation(p, "uFogColor"),   glGetUniformLocation(p, "uMode"),
              glGetUniformLocation(p, "uCutoff"),     glGetUniformLocation(p, "uPremultiply"),
              glGetUniformLocation(p, "uTexture"),    glGetUniformLocation(p, "uLightViewProj"),
              glGetUniformLocation(p, "uShadowMap"),  glGetUniformLocation(p, "uShadowStrength")};
    state_.Program(p);
    glUniform1i(lit->u.texture, 0);
    glUniform1i(lit->u.shadowMap, 1);
    return true;
  }

  // The lit build for `features`, made now if it was left out at start-up and given this frame's
  // values. One that cannot be made is tried once; its draws use the build without the cut-out.
  LitProgram& LitFor(int features) {
    LitProgram& lit = lit_[features];
    if (lit.program.Id() || litFailed_[features]) return lit.program.Id() ? lit : lit_[features & ~LIT_ALPHA_TEST];
    if (!BuildLit(features)) {
      litFailed_[features] = true;
      return lit_[features & ~LIT_ALPHA_TEST];
    }
    LitFrameUniforms(lit);
    return lit;
  }

  void LitFrameUniforms(LitProgram& lit) {
    const Matrix4& vp = queue_.ViewProjection();
    const Vector3 toLight = ToLight();
    const Vector3 fog(camera_.fogStart, camera_.fogEnd, camera_.fog ? 1.0f : 0.0f);
    const LitUniforms& u = lit.u;
    state_.Program(lit.program.Id());
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &vp[0][0]);
    glUniform3f(u.cameraPos, camera_.position.x, camera_.position.y, camera_.position.z);
    glUniform3f(u.toLight, toLight.x, toLight.y, toLight.z);
    SetColor3(u.lightColor, lighting_.lightColor, lighting_.lightIntensity);
    SetColor3(u.ambient, lighting_.ambientColor);
    glUniform3f(u.fog, fog.x, fog.y, fog.z);
    SetColor3(u.fogColor, camera_.fogColor);
    if (shadowsThisFrame_) {
      glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, &lightViewProj_[0][0]);
      glUniform1f(u.shadowStrength, std::clamp(lighting_.shadowStrength, 0.0f, 1.0f));
    }
    lit.mode = -1;
    lit.cutoff = -2.0f;
    lit.premultiply = -1;
  }

  void SetFrameUniforms() {
    const Matrix4& vp = queue_.ViewProjection();
    const Vector3 fog(camera_.fogStart, camera_.fogEnd, camera_.fog ? 1.0f : 0.0f);
    for (LitProgram& lit : lit_)
      if (lit.program.Id()) LitFrameUniforms(lit);
    if (shadowsThisFrame_) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, shadowMap_.texture);
      glActiveTexture(GL_TEXTURE0);
    }
    state_.Program(unlit_.Id());
    glUniformMatrix4fv(unlitU_.viewProj, 1, GL_FALSE, &vp[0][0]);
    glUniform3f(unlitU_.cameraPos, camera_.position.x, camera_.position.y, camera_.position.z);
    glUniform3f(unlitU_.fog, fog.x, fog.y, fog.z);
    SetColor3(unlitU_.fogColor, camera_.fogColor);
    unlitCutoff_ = -2.0f;
    unlitFogMode_ = -1;
  }

  void LitParameters(int mode, float cutoff, int premultiply, GLuint texture, bool shadowed = true) {
    // The plain white texture multiplies by one: those meshes skip the read. The through-wall
    // colour (mode 2) reads neither texture nor shadow, nor do faces turned from the sun.
    int features = 0;
    if (cutoff >= 0.0f) features |= LIT_ALPHA_TEST;
    if (texture != textures_.White() && mode != 2) features |= LIT_TEXTURED;
    if (shadowsThisFrame_ && mode != 2 && shadowed) features |= LIT_SHADOWS;
    LitProgram& lit = LitFor(features);
    state_.Program(lit.program.Id());
    if (mode != lit.mode) glUniform1i(lit.u.mode, lit.mode = mode);
    if (cutoff != lit.cutoff) glUniform1f(lit.u.cutoff, lit.cutoff = cutoff);
    if (premultiply != lit.premultiply) glUniform1i(lit.u.premultiply, lit.premultiply = premultiply);
  }

  void DrawScene() {
    SetFrameUniforms();
    const auto& batches = queue_.Batches();
    bool linesDrawn = false;
    for (size_t b = 0; b < batches.size(); ++b) {
      // Depth-tested lines go in just before the first transparent batch, so transparent surfaces
      // blend over them. The flag keeps them from being drawn twice.
      if (!linesDrawn && batches[b].pass == DrawPass::Transparent) {
        DrawLines(linesFirst_, linesOnTopFirst_ - linesFirst_, true);
        linesDrawn = true;
      }
      DrawBatchAt(b);
    }
    // A frame without transparent batches never reaches the branch above, so its lines are drawn
    // here.
    if (!linesDrawn) DrawLines(linesFirst_, linesOnTopFirst_ - linesFirst_, true);
    // Drawn last and without depth test, so neither meshes nor transparent batches cover them.
    DrawLines(linesOnTopFirst_, static_cast<uint32_t>(unlitUpload_.size()) - linesOnTopFirst_, false);
  }

  void DrawBatchAt(size_t b) {
    const DrawBatch& batch = queue_.Batches()[b];
    const uint32_t count = batch.end - batch.begin;
    if (batch.kind == BatchKind::Unlit) {
      const UnlitItem& u = queue_.Unlits()[queue_.Order()[batch.begin]];
      uint32_t vertices = 0;
      for (uint32_t i = batch.begin; i < batch.end; ++i) vertices += queue_.Unlits()[queue_.Order()[i]].vertexCount;
      state_.Program(unlit_.Id());
      if (u.alphaCutoff != unlitCutoff_) glUniform1f(unlitU_.cutoff, unlitCutoff_ = u.alphaCutoff);
      int fogMode = camera_.fog ? (u.blend == UnlitBlend::Additive ? 2 : 1) : 0;
      if (fogMode != unlitFogMode_) glUniform1i(unlitU_.fogMode, unlitFogMode_ = fogMode);
      state_.Blend(true, GL_SRC_ALPHA, u.blend == UnlitBlend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      state_.Depth(true, u.depthWrite);
      state_.Cull(CullMode::Off);
      state_.Sampler(clampMipSampler_);
      state_.Texture(batchTexture_[b]);
      state_.VertexArray(unlitVao_);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batchFirst_[b]), static_cast<GLsizei>(vertices));
      ++current_.drawCalls;
      current_.triangles += static_cast<int>(vertices / 3);
      return;
    }

    const GlMesh* mesh = batchMesh_[b];
    if (!mesh || mesh->indexCount == 0) return;
    state_.Sampler(repeatSampler_);
    state_.Texture(batchTexture_[b]);
    if (batch.kind == BatchKind::Silhouette) {
      LitParameters(2, -1.0f, 0, textures_.White());
      state_.Blend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      state_.Depth(true, false, GL_GREATER);  // only where something nearer hides it
      state_.Cull(CullMode::Back);
    } else {
      const MaterialRenderState& s = queue_.Meshes()[queue_.Order()[batch.begin]].state;
      auto lit = [&](bool shadowed) {
        LitParameters(s.transparentSurface ? 1 : 0, s.alphaTest ? s.alphaCutoff : -1.0f, s.premultiplyAlpha ? 1 : 0,
                      batchTexture_[b], shadowed);
      };
      lit(true);
      state_.Blend(s.blend, BlendFactor(s.srcBlend), BlendFactor(s.dstBlend));
      state_.Depth(true, s.depthWrite);
      state_.Cull(s.cull);
      const uint32_t runsBegin = batchSunRuns_[b], runsEnd = batchSunRuns_[b + 1];
      if (runsBegin != runsEnd) {
        // Each run's triangles that may face the sun with the shadow read, then the rest without.
        const GLsizei all = mesh->indexCount;
        for (uint32_t r = runsBegin; r < runsEnd; ++r) {
          const SunRun& run = sunRuns_[r];
          const GLsizei facing = static_cast<GLsizei>(mesh->sun.facing[run.mask]);
          if (facing > 0) DrawInstancesFrom(run.first, *mesh, run.count, all * static_cast<GLsizei>(run.mask + 1), facing);
        }
        lit(false);
        for (uint32_t r = runsBegin; r < runsEnd; ++r) {
          const SunRun& run = sunRuns_[r];
          const GLsizei facing = static_cast<GLsizei>(mesh->sun.facing[run.mask]);
          if (facing < all)
            DrawInstancesFrom(run.first, *mesh, run.count, all * static_cast<GLsizei>(run.mask + 1) + facing,
                              all - facing);
        }
        return;
      }
    }
    DrawInstances(b, *mesh, count);
  }

  // The instanced draw of a mesh batch with the program in use.
  void DrawInstances(size_t b, const GlMesh& mesh, uint32_t count) { DrawInstancesFrom(batchFirst_[b], mesh, count); }
  // Instances [first, first + count) of the frame's records; the mesh's indices
  // [firstIndex, firstIndex + indexCount), all of its triangles when indexCount < 0.
  void DrawInstancesFrom(uint32_t first, const GlMesh& mesh, uint32_t count, GLsizei firstIndex = 0,
                         GLsizei indexCount = -1) {
    if (indexCount < 0) indexCount = mesh.indexCount;
    state_.VertexArray(mesh.vao);
    state_.ArrayBuffer(instanceBuffer_);
    const size_t base = static_cast<size_t>(first) * INSTANCE_STRIDE;
    auto at = [&](size_t floats) { return reinterpret_cast<void*>(base + floats * sizeof(float)); };
    for (GLuint c = 0; c < 4; ++c) glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, INSTANCE_STRIDE, at(c * 4));
    for (GLuint c = 0; c < 3; ++c) glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, INSTANCE_STRIDE, at(16 + c * 3));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, INSTANCE_STRIDE, at(25));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, INSTANCE_STRIDE, at(29));
    const size_t indexBytes = mesh.indexType == GL_UNSIGNED_SHORT ? sizeof(uint16_t) : sizeof(uint32_t);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, mesh.indexType,
                            reinterpret_cast<void*>(static_cast<size_t>(firstIndex) * indexBytes),
                            static_cast<GLsizei>(count));
    ++current_.drawCalls;
    current_.triangles += indexCount / 3 * static_cast<int>(count);
  }

  // Draws the next warm-up states into one pixel of the window, each once, for about a few
  // milliseconds a frame (one state at least): the software driver compiles the code of a
  // drawing state (program, blend, depth, texture shape, target) the first time it is drawn,
  // 20-90 ms each, which would otherwise fall on the frames where a map first shows. The frame's
  // clear then covers the pixel.
  void WarmUp() {
    constexpr double BUDGET_MS = 8.0;
    const auto start = std::chrono::steady_clock::now();
    if (warmImages_.empty()) {
      const int sides[][2] = {{1, 1}, {8, 8}, {12, 6}, {8, 8}, {8, 6}, {6, 8}, {6, 6}, {8, 8}};
      for (const auto& side : sides) {
        auto image = std::make_shared<Bitmap>();
        image->width = side[0];
        image->height = side[1];
        // The last is a coverage mask, as the glyph atlas is.
        image->channels = warmImages_.size() == static_cast<size_t>(WarmTexture::PotMask) ? 1 : 4;
        image->rgba.assign(static_cast<size_t>(side[0] * side[1] * image->channels), 255);
        warmImages_.push_back(image);
      }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<GLsizei>(drawableSize_.x), static_cast<GLsizei>(drawableSize_.y));
    state_.Scissor(true);
    glScissor(0, 0, 1, 1);
    do {
      DrawWarmStep(warmSteps_[warmNext_++]);
    } while (warmNext_ < warmSteps_.size() &&
             std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() < BUDGET_MS);
    state_.Scissor(false);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state_.Invalidate();
    if (warmNext_ == warmSteps_.size()) {
      warmImages_.clear();
      warmTarget_.reset();
      warmSteps_ = {};
      warmNext_ = 0;
    }
  }

  GLuint WarmTextureOf(WarmTexture texture) {
    if (texture == WarmTexture::White) return textures_.White();
    const bool mips = texture == WarmTexture::PotMips || texture == WarmTexture::NpotMips;
    return textures_.Get(warmImages_[static_cast<size_t>(texture)], mips);
  }

  // One warm-up draw; each kind streams its own few vertices (the uploads bind buffers behind the
  // state filter, hence the Invalidate) before setting the state it warms.
  // The warm-up's one triangle, from the start of the vertex array, through these bindings with
  // the blend and depth set before.
  void WarmTriangle(GLuint program, GLuint sampler, GLuint texture, GLuint vertexArray) {
    state_.Cull(CullMode::Off);
    state_.Program(program);
    state_.Sampler(sampler);
    state_.Texture(texture);
    state_.VertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }

  void DrawWarmStep(const WarmStep& step) {
    const GLuint texture = WarmTextureOf(step.texture);
    switch (step.kind) {
      case WarmKind::Lit: {
        if ((step.features & LIT_SHADOWS) && !EnsureShadowMap()) return;
        const GlMesh* mesh = meshes_.Get(GetPrimitiveMesh("quad"), instanceBuffer_);
        if (!mesh) return;
        std::vector<float> record(INSTANCE_FLOATS, 0.0f);
        for (int i = 0; i < 4; ++i) record[static_cast<size_t>(i * 5)] = 1.0f;
        Stream(instanceBuffer_, record.data(), record.size() * sizeof(float));
        state_.Invalidate();
        state_.Blend(step.blend != WarmBlend::Off, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        state_.Depth(step.depthTest, step.depthWrite, step.depthFunc);
        state_.Cull(CullMode::Off);
        state_.Program(lit_[step.features].program.Id());
        if (step.features & LIT_SHADOWS) {
          glActiveTexture(GL_TEXTURE1);
          glBindTexture(GL_TEXTURE_2D, shadowMap_.texture);
          glActiveTexture(GL_TEXTURE0);
        }
        state_.Sampler(repeatSampler_);
        state_.Texture(texture);
        DrawInstancesFrom(0, *mesh, 1);
        break;
      }
      case WarmKind::Unlit: {
        const UnlitVertex v[3] = {MakeUnlitVertex({0, 0, 0}, {0, 0}, Color()), MakeUnlitVertex({1, 0, 0}, {1, 0}, Color()),
                                  MakeUnlitVertex({0, 1, 0}, {0, 1}, Color())};
        Stream(unlitBuffer_, v, sizeof v);
        state_.Invalidate();
        state_.Blend(true, GL_SRC_ALPHA, step.blend == WarmBlend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        state_.Depth(step.depthTest, step.depthWrite, step.depthFunc);
        WarmTriangle(unlit_.Id(), clampMipSampler_, texture, unlitVao_);
        break;
      }
      case WarmKind::Ui: {
        UiVertex v[3]{};
        v[1].x = v[1].u = 1.0f;
        v[2].y = v[2].v = 1.0f;
        Stream(uiBuffer_, v, sizeof v);
        state_.Invalidate();
        state_.Blend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        state_.Depth(false, false);
        WarmTriangle(ui_.Id(), uiSampler_, texture, uiVao_);
        break;
      }
      case WarmKind::ShadowDepth: {
        if (!EnsureShadowMap()) return;
        const GlMesh* mesh = meshes_.Get(GetPrimitiveMesh("quad"), instanceBuffer_);
        if (!mesh) return;
        std::vector<float> record(INSTANCE_FLOATS, 0.0f);
        for (int i = 0; i < 4; ++i) record[static_cast<size_t>(i * 5)] = 1.0f;
        Stream(instanceBuffer_, record.data(), record.size() * sizeof(float));
        state_.Invalidate();
        glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.framebuffer);
        state_.Blend(false);
        state_.Depth(true, true);
        state_.Cull(CullMode::Off);
        state_.Scissor(true);
        glEnable(GL_POLYGON_OFFSET_FILL);
        state_.Program(shadow_.Id());
        DrawInstancesFrom(0, *mesh, 1);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        break;
      }
      case WarmKind::UprightCopy: {
        warmTarget_ = std::make_shared<RenderTexture>(4, 4);
        warmTarget_->SetReadBack(false);
        if (GlTarget* t = targets_.Get(warmTarget_)) targets_.UpdateUpright(*t);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        break;
      }
    }
  }

  bool EnsureShadowMap() {
    if (shadowMap_.framebuffer) return true;
    if (shadowFailed_) return false;
    const bool made = MakeDepthMap(SHADOW_MAP_SIZE, SHADOW_MAP_SIZE, shadowMap_.texture, shadowMap_.framebuffer);
    state_.Invalidate();
    if (!made) {
      Log::Error("[Render] the shadow map cannot be made on this device; drawing without shadows");
      shadowFailed_ = true;
    }
    return made;
  }

  // The still casters' map at this size (made again when the size changes); false when the device
  // cannot make it, and from then on every caster is drawn each frame.
  bool EnsureStillMap(const TexelRect& rect) {
    if (stillFailed_) return false;
    if (stillFramebuffer_ && stillWidth_ == rect.width && stillHeight_ == rect.height) return true;
    ReleaseStillMap();
    const bool made = MakeDepthMap(rect.width, rect.height, stillTexture_, stillFramebuffer_);
    state_.Invalidate();
    if (!made) {
      Log::Warning("[Render] the still shadow map cannot be made; every shadow is drawn each frame");
      stillFailed_ = true;
      return false;
    }
    stillWidth_ = rect.width;
    stillHeight_ = rect.height;
    return true;
  }
  void ReleaseStillMap() {
    if (stillFramebuffer_) glDeleteFramebuffers(1, &stillFramebuffer_);
    if (stillTexture_) glDeleteTextures(1, &stillTexture_);
    stillFramebuffer_ = stillTexture_ = 0;
    stillWidth_ = stillHeight_ = 0;
  }

  // Where the frame's shadow maps lie and which casters each must draw: the still ones only when
  // their map is drawn again, the moving ones (and all when there is no still map) every frame,
  // each culled to its map.
  void PlanShadows() {
    const auto& casters = queue_.Casters();
    uint64_t key = 0xcbf29ce484222325ull;
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    bool hasStill = false;
    if (!stillFailed_) {
      for (const ShadowCaster& c : casters) {
        if (!c.still) continue;
        hasStill = true;
        key = Fold(Fold(Fold(key, static_cast<uint32_t>(c.mesh->Id())), static_cast<uint32_t>(c.mesh->Id() >> 32)),
                   c.mesh->version);
        const float* m = &c.model[0][0];
        for (int i = 0; i < 16; ++i) key = Fold(key, m[i]);
        lo = glm::min(lo, c.world.Min());
        hi = glm::max(hi, c.world.Max());
      }
    }
    const Bounds stillBounds = hasStill ? Bounds::FromMinMax(lo, hi) : Bounds{};
    shadowFrame_ = shadowLayout_.Plan(camera_, lighting_.lightDirection, lighting_.shadowDistance, key, hasStill,
                                      stillBounds);
    if (shadowFrame_.redrawStill && !EnsureStillMap(shadowFrame_.still)) {
      hasStill = false;
      shadowLayout_.Invalidate();
      shadowFrame_ = shadowLayout_.Plan(camera_, lighting_.lightDirection, lighting_.shadowDistance, key, false, {});
    }
    stillOrder_.clear();
    windowOrder_.clear();
    for (uint32_t i = 0; i < casters.size(); ++i) {
      const ShadowCaster& c = casters[i];
      if (hasStill && c.still) {
        if (shadowFrame_.redrawStill && shadowLayout_.Reaches(c.world, shadowFrame_.still)) stillOrder_.push_back(i);
      } else if (shadowLayout_.Reaches(c.world, shadowFrame_.window)) {
        windowOrder_.push_back(i);
      }
    }
    // Depth alone is drawn: casters of one mesh share a draw, whatever their materials.
    auto byMesh = [&](uint32_t a, uint32_t b) { return casters[a].mesh->Id() < casters[b].mesh->Id(); };
    std::stable_sort(stillOrder_.begin(), stillOrder_.end(), byMesh);
    std::stable_sort(windowOrder_.begin(), windowOrder_.end(), byMesh);
  }

  // Instance records of casters in order, one run per mesh.
  void AppendShadowRuns(const std::vector<uint32_t>& order, std::vector<ShadowRun>& runs) {
    const auto& casters = queue_.Casters();
    runs.clear();
    for (uint32_t i : order) {
      const ShadowCaster& c = casters[i];
      const MeshPtr& mesh = CoarseMeshOf(c.mesh);
      if (runs.empty() || runs.back().source != mesh.get())
        runs.push_back(ShadowRun{mesh.get(), meshes_.Get(mesh, instanceBuffer_),
                                 static_cast<uint32_t>(instances_.size() / INSTANCE_FLOATS), 0});
      const float* model = &c.model[0][0];
      instances_.insert(instances_.end(), model, model + 16);
      instances_.resize(instances_.size() + (INSTANCE_FLOATS - 16), 0.0f);  // read by the lit program only
      ++runs.back().count;
    }
  }

  void DrawShadowRuns(const std::vector<ShadowRun>& runs, const Matrix4& viewProj) {
    state_.Program(shadow_.Id());
    glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, &viewProj[0][0]);
    for (const ShadowRun& run : runs) {
      if (!run.mesh || run.mesh->indexCount == 0) continue;
      DrawInstancesFrom(run.first, *run.mesh, run.count);
      ++current_.shadowDrawCalls;
    }
  }

  // The frame's shadow map of the planned casters: its part of the still map (drawn again first
  // when planned so), then the moving casters.
  void DrawShadowMap() {
    ShadowMap& map = shadowMap_;
    map.viewProj = shadowFrame_.windowViewProj;
    state_.Scissor(false);
    state_.Blend(false, GL_ONE, GL_ZERO);
    state_.Depth(true, true);
    state_.Cull(CullMode::Off);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    const TexelRect& still = shadowFrame_.still;
    if (shadowFrame_.redrawStill) {
      glBindFramebuffer(GL_FRAMEBUFFER, stillFramebuffer_);
      glViewport(0, 0, still.width, still.height);
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawShadowRuns(stillRuns_, shadowFrame_.stillViewProj);
      ++current_.stillShadowRedraws;
      shadowFrame_.redrawStill = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, map.framebuffer);
    glViewport(0, 0, SHADOW_MAP_SIZE, SHADOW_MAP_SIZE);
    const TexelRect& window = shadowFrame_.window;
    const TexelRect copy = still.Empty() ? TexelRect{} : Intersect(still, window);
    if (!(copy == window)) glClear(GL_DEPTH_BUFFER_BIT);
    if (!copy.Empty()) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFramebuffer_);
      const int sx = copy.x - still.x, sy = copy.y - still.y, dx = copy.x - window.x, dy = copy.y - window.y;
      glBlitFramebuffer(sx, sy, sx + copy.width, sy + copy.height, dx, dy, dx + copy.width, dy + copy.height,
                        GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, map.framebuffer);
    }
    DrawShadowRuns(windowRuns_, map.viewProj);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    state_.Invalidate();
  }

  // Draws count vertices, two per line, from the shared unlit buffer.
  void DrawLines(uint32_t first, uint32_t count, bool depthTested) {
    if (count < 2) return;
    state_.Program(unlit_.Id());
    // Turns the cutoff off through the same cached value as the unlit batches, so the next batch
    // sends its own again if it differs.
    if (unlitCutoff_ != -1.0f) glUniform1f(unlitU_.cutoff, unlitCutoff_ = -1.0f);
    // On-top lines get no fog, so they stay readable at any distance.
    int fogMode = camera_.fog && depthTested ? 1 : 0;
    if (fogMode != unlitFogMode_) glUniform1i(unlitU_.fogMode, unlitFogMode_ = fogMode);
    state_.Blend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    state_.Depth(depthTested, false);
    state_.Cull(CullMode::Off);
    state_.Texture(textures_.White());
    state_.VertexArray(unlitVao_);
    // Rounds down to whole pairs: 7 vertices draw 3 lines.
    glDrawArrays(GL_LINES, static_cast<GLint>(first), static_cast<GLsizei>(count / 2 * 2));
    ++current_.drawCalls;
  }

  void DrawUiRuns(const Vector2& viewSize) {
    const auto& runs = queue_.UiRuns();
    if (runs.empty()) return;
    Vector2 ui = UiSize();
    if (ui.x < 1.0f || ui.y < 1.0f) return;
    const Vector2 scale = viewSize / ui;  // UI units to framebuffer pixels
    state_.Program(ui_.Id());
    glUniform2f(uiScreen_, ui.x, ui.y);
    state_.Blend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    state_.Depth(false, false);
    state_.Cull(CullMode::Off);
    state_.Sampler(uiSampler_);
    state_.VertexArray(uiVao_);
    for (const UiRun& run : runs) {
      if (run.clip) {
        state_.Scissor(true);
        int x0 = static_cast<int>(std::floor(run.clipRect.x * scale.x));
        int y0 = static_cast<int>(std::floor(run.clipRect.y * scale.y));
        int x1 = static_cast<int>(std::ceil((run.clipRect.x + run.clipRect.width) * scale.x));
        int y1 = static_cast<int>(std::ceil((run.clipRect.y + run.clipRect.height) * scale.y));
        glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
      } else {
        state_.Scissor(false);
      }
      GLuint texture = run.texture ? targets_.UprightTextureOf(run.texture->id) : 0;
      if (!texture) texture = textures_.Get(run.texture, false);  // drawn at its size: no mipmaps
      state_.Texture(texture);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex), static_cast<GLsizei>(run.vertexCount));
      ++current_.drawCalls;
      ++current_.uiBatches;
      current_.uiTriangles += static_cast<int>(run.vertexCount / 3);
      current_.triangles += static_cast<int>(run.vertexCount / 3);
    }
    state_.Scissor(false);
  }

  // Copies the target's pixels into its CPU image. The target's framebuffer must still be bound,
  // and alpha is kept, unlike in ReadPixels.
  void ReadTarget(RenderTexture& target) {
    Bitmap& image = *target.GetImage();
    image.width = target.Width();
    image.height = target.Height();
    readBuffer_.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, readBuffer_.data());
    FlipRowsInto(image, readBuffer_, false);
    // Raised after the pixels are in place, marking the image content as changed.
    ++image.version;
  }

  std::string name_;
  LitProgram lit_[LIT_VARIANTS];
  bool litFailed_[LIT_VARIANTS] = {};
  GlProgram unlit_, ui_, shadow_;
  GLint shadowViewProj_ = -1;
  // The frame's shadow map.
  struct ShadowMap {
    GLuint texture = 0, framebuffer = 0;
    Matrix4 viewProj{1.0f};  // what it was drawn with
  };
  ShadowMap shadowMap_;
  bool shadowFailed_ = false, shadowsThisFrame_ = false;
  ShadowLayout shadowLayout_;
  ShadowFrame shadowFrame_;
  GLuint stillFramebuffer_ = 0, stillTexture_ = 0;
  int stillWidth_ = 0, stillHeight_ = 0;
  bool stillFailed_ = false;
  std::vector<uint32_t> stillOrder_, windowOrder_;  // indices into the queue's casters
  std::vector<ShadowRun> stillRuns_, windowRuns_;
  Matrix4 lightViewProj_{1.0f};
  UnlitUniforms unlitU_{};
  GLint uiScreen_ = -1;
  int unlitFogMode_ = -1;
  float unlitCutoff_ = -2.0f;
  GLuint instanceBuffer_ = 0, unlitVao_ = 0, unlitBuffer_ = 0, uiVao_ = 0, uiBuffer_ = 0;
  GLuint repeatSampler_ = 0, clampMipSampler_ = 0, uiSampler_ = 0;
  std::vector<WarmStep> warmSteps_;
  size_t warmNext_ = 0;
  std::vector<ImagePtr> warmImages_;  // by WarmTexture
  RenderTexturePtr warmTarget_;
  GlMeshCache meshes_;
  GlTextureCache textures_;
  GlTargetCache targets_;
  GlState state_;

  DrawQueue queue_;
  Camera camera_;
  // Null while drawing to the window; held from BeginFrame to the end of EndFrame.
  RenderTexturePtr target_;
  Lighting lighting_;
  // Window size is the UI's coordinate space, drawable size is in framebuffer pixels; they differ
  // on high-density displays.
  Vector2 windowSize_{1280.0f, 720.0f};
  Vector2 drawableSize_{1280.0f, 720.0f};
  bool inFrame_ = false;
  bool warnedOutsideFrame_ = false;
  // Set by the first frame drawn to the window and never cleared; ReadPixels returns null until
  // then.
  bool windowFrameReady_ = false;
  // Counters of the frame being built; stats_ holds the last finished one.
  RenderStats current_;
  RenderStats stats_;

  std::vector<float> instances_;
  std::vector<UnlitVertex> unlitUpload_;
  // Instances of a batch drawn in two parts (sun-facing triangles with the shadow read, the rest
  // without): runs of one mask, batch b's [batchSunRuns_[b], batchSunRuns_[b + 1]).
  struct SunRun {
    uint32_t mask, first, count;
  };
  struct SunItem {
    uint32_t mask, index;
    glm::mat3 normal;
  };
  std::vector<SunRun> sunRuns_;
  std::vector<uint32_t> batchSunRuns_;
  std::vector<SunItem> sunOrder_;
  std::vector<uint32_t> batchFirst_;
  // Borrowed from meshes_, which owns them; refilled each frame before use, as a sweep may free
  // unused meshes.
  std::vector<const GlMesh*> batchMesh_;
  std::vector<GLuint> batchTexture_;
  uint32_t linesFirst_ = 0, linesOnTopFirst_ = 0;
  std::vector<uint8_t> readBuffer_;
};

}  // namespace
}  // namespace engine

// Needs a GL context current on this thread. Returns null, with the reason logged, when the
// context is missing or older than 3.3, or when set-up fails.
std::unique_ptr<IRenderer> CreateGlRenderer() {
  // Has GLEW load entry points without relying on the old extension string, which core contexts no
  // longer offer.
  glewExperimental = GL_TRUE;
  GLenum status = glewInit();
  if (status != GLEW_OK) {
    Log::Error(std::string("[Render] no usable OpenGL context: ") +
               reinterpret_cast<const char*>(glewGetErrorString(status)));
    return nullptr;
  }
  while (glGetError() != GL_NO_ERROR) {
  }  // glewInit leaves an error behind on core contexts
  // Checked after glewInit, which fills in this flag.
  if (!GLEW_VERSION_3_3) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    Log::Error(std::string("[Render] OpenGL 3.3 is needed; the context offers ") + (version ? version : "none"));
    return nullptr;
  }
  auto renderer = std::make_unique<engine::GlRenderer>();
  // On failure the unique_ptr destroys the renderer, whose destructor frees what Init had created
  // so far.
  if (!renderer->Init()) return nullptr;
  return renderer;
}
