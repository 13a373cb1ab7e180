#pragma once
// Rendering: meshes drawn with materials, billboards, sprites, lines, trail ribbons, particles and
// the user interface, seen from one camera per frame, into the window or a render texture.
//
// A frame is BeginFrame(camera), any number of Submit*/DrawUi calls, then EndFrame(), which draws
// everything: opaque meshes, the through-wall ("_UseAlwayShow") pass, lines, transparent items
// back to front, lines on top, then the UI. What is submitted is copied or held by the renderer
// until EndFrame; changing a material after Submit does not change that frame.
//
// Material contract (property and keyword names of the lit surface shader):
//   "_BaseColor" colour   tint (vertex colour x base colour x main texture); its alpha counts only
//                         for transparent surfaces
//   "_Surface" float      0 opaque, 1 transparent: blended, depth writes off unless "_ZWrite" says
//                         otherwise, render queue 3000 when the queue is -1
//   "_SrcBlend", "_DstBlend" int   blend factors (BLEND_* numbers) when set
//   "_ZWrite" int         depth writes on (1) or off (0) when set
//   "_Cull" int           0 off, 1 front faces, 2 back faces (default)
//   "_ALPHAPREMULTIPLY_ON" keyword   colour is multiplied by alpha before blending
//   "_ALPHATEST_ON" keyword with "_Cutoff" float (0.5)   pixels below the cutoff alpha are dropped
//   "_UseAlwayShow" float 1: also drawn where hidden behind other geometry, flat in
//                         "_AlwayShowColor" (the scan view)
//   render queue          -1: the shader's own (2000 opaque, 3000 transparent); queues above 2500
//                         are drawn after the opaque ones, sorted back to front
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/camera_math.h"
#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/math.h"

struct UiDrawList;

// ---------------------------------------------------------------------------------------------
// Meshes

struct MeshVertex {
  Vector3 position{0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};
  Vector2 uv{0.0f};  // v = 0 at the bottom of the texture
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

// A triangle list on the CPU. Front faces wind clockwise seen from the front, i.e.
// cross(b - a, c - a) points out of the face. Bump version after changing it; the renderer
// uploads it again then. A copy is a new mesh with its own id.
class Mesh {
 public:
  Mesh() = default;
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  uint32_t version = 0;

  uint64_t Id() const { return id_; }
  // Box around the vertices (recomputed when version or the vertex count changed).
  const Bounds& LocalBounds() const;

 private:
  uint64_t id_ = NextId();
  mutable Bounds bounds_;
  mutable uint32_t boundsVersion_ = ~0u;
  mutable size_t boundsCount_ = 0;
  static uint64_t NextId();
};
using MeshPtr = std::shared_ptr<const Mesh>;

// Unit primitives, centred on the origin:
//   box       1 x 1 x 1
//   sphere    diameter 1
//   capsule   diameter 1, height 2 along Y (the default capsule collider)
//   cylinder  diameter 1, height 2 along Y, capped
//   plane     1 x 1 in XZ, facing +Y
//   quad      1 x 1 in XY, facing -Z (seen from a camera looking along +Z)
std::shared_ptr<Mesh> CreateBoxMesh();
std::shared_ptr<Mesh> CreateSphereMesh(int segments = 24, int rings = 16);
std::shared_ptr<Mesh> CreateCapsuleMesh(int segments = 24, int rings = 8);
std::shared_ptr<Mesh> CreateCylinderMesh(int segments = 24);
std::shared_ptr<Mesh> CreatePlaneMesh();
std::shared_ptr<Mesh> CreateQuadMesh();
// One shared instance per primitive name ("box", "sphere", "capsule", "cylinder", "plane", "quad"),
// so that every user of a shape draws in the same batch; null for an unknown name.
MeshPtr GetPrimitiveMesh(std::string_view name);

// ---------------------------------------------------------------------------------------------
// Materials

// Blend factor numbers of "_SrcBlend" / "_DstBlend".
inline constexpr int BLEND_ZERO = 0;
inline constexpr int BLEND_ONE = 1;
inline constexpr int BLEND_DST_COLOR = 2;
inline constexpr int BLEND_SRC_COLOR = 3;
inline constexpr int BLEND_ONE_MINUS_DST_COLOR = 4;
inline constexpr int BLEND_SRC_ALPHA = 5;
inline constexpr int BLEND_ONE_MINUS_SRC_COLOR = 6;
inline constexpr int BLEND_DST_ALPHA = 7;
inline constexpr int BLEND_ONE_MINUS_DST_ALPHA = 8;
inline constexpr int BLEND_SRC_ALPHA_SATURATE = 9;
inline constexpr int BLEND_ONE_MINUS_SRC_ALPHA = 10;

inline constexpr int RENDER_QUEUE_FROM_SHADER = -1;
inline constexpr int RENDER_QUEUE_GEOMETRY = 2000;
inline constexpr int RENDER_QUEUE_ALPHA_TEST = 2450;
inline constexpr int RENDER_QUEUE_TRANSPARENT = 3000;
// Queues above this are drawn after the opaque ones, back to front.
inline constexpr int RENDER_QUEUE_LAST_OPAQUE = 2500;

inline constexpr const char* MAT_BASE_COLOR = "_BaseColor";
inline constexpr const char* MAT_SURFACE = "_Surface";
inline constexpr const char* MAT_SRC_BLEND = "_SrcBlend";
inline constexpr const char* MAT_DST_BLEND = "_DstBlend";
inline constexpr const char* MAT_ZWRITE = "_ZWrite";
inline constexpr const char* MAT_CULL = "_Cull";
inline constexpr const char* MAT_CUTOFF = "_Cutoff";
inline constexpr const char* MAT_USE_ALWAY_SHOW = "_UseAlwayShow";
inline constexpr const char* MAT_ALWAY_SHOW_COLOR = "_AlwayShowColor";
inline constexpr const char* MAT_KEYWORD_ALPHATEST = "_ALPHATEST_ON";
inline constexpr const char* MAT_KEYWORD_ALPHABLEND = "_ALPHABLEND_ON";
inline constexpr const char* MAT_KEYWORD_ALPHAPREMULTIPLY = "_ALPHAPREMULTIPLY_ON";

enum class CullMode : uint8_t { Off = 0, Front = 1, Back = 2 };

// How a material draws, derived from its properties and keywords.
struct MaterialRenderState {
  int queue = RENDER_QUEUE_GEOMETRY;   // resolved render queue
  bool transparentSurface = false;     // "_Surface" 1: alpha kept in the output
  bool sortBackToFront = false;        // queue above RENDER_QUEUE_LAST_OPAQUE
  bool blend = false;                  // factors other than One, Zero
  int srcBlend = BLEND_ONE;
  int dstBlend = BLEND_ZERO;
  bool depthWrite = true;
  CullMode cull = CullMode::Back;
  bool premultiplyAlpha = false;
  bool alphaTest = false;
  float alphaCutoff = 0.5f;
  Color baseColor{1.0f, 1.0f, 1.0f, 1.0f};
  bool alwaysShow = false;
  Color alwaysShowColor{1.0f, 1.0f, 1.0f, 1.0f};
  bool operator==(const MaterialRenderState&) const = default;
};

// Properties by name: numbers (floats and ints share one store: SetInt then GetFloat reads the
// same value) and colours; shader keywords; a render queue; a main texture with tiling.
class Material {
 public:
  Material() = default;
  explicit Material(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }

  void SetFloat(std::string_view property, float value);
  // The number set under property, or fallback when none.
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  void SetInt(std::string_view property, int value);
  // The number set under property rounded to an int, or fallback.
  int GetInt(std::string_view property, int fallback = 0) const;
  void SetColor(std::string_view property, const Color& value);
  // The colour set under property, or fallback.
  Color GetColor(std::string_view property, const Color& fallback = Color()) const;
  // Whether a number or a colour is set under property.
  bool HasProperty(std::string_view property) const;

  // The base colour ("_BaseColor"; white when not set).
  Color GetColor() const { return GetColor(MAT_BASE_COLOR, Color()); }
  void SetColor(const Color& value) { SetColor(MAT_BASE_COLOR, value); }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& Keywords() const { return keywords_; }

  // -1 (RENDER_QUEUE_FROM_SHADER) takes the shader's own queue.
  void SetRenderQueue(int queue);
  // The queue as set (may be -1).
  int RawRenderQueue() const { return renderQueue_; }
  // The queue the material is drawn in.
  int RenderQueue() const { return RenderState().queue; }

  void SetMainTexture(ImagePtr texture);
  const ImagePtr& MainTexture() const { return mainTexture_; }
  // Texture repeats across the mesh's uv range, and its offset.
  void SetMainTextureScale(const Vector2& scale);
  Vector2 MainTextureScale() const { return textureScale_; }
  void SetMainTextureOffset(const Vector2& offset);
  Vector2 MainTextureOffset() const { return textureOffset_; }

  // How it draws now (recomputed after a change).
  const MaterialRenderState& RenderState() const;
  // Changes on every setter call.
  uint32_t Version() const { return version_; }

 private:
  struct Number {
    std::string name;
    float value;
  };
  struct NamedColor {
    std::string name;
    Color value;
  };
  void Changed() { ++version_; }

  std::string name_;
  std::vector<Number> numbers_;
  std::vector<NamedColor> colors_;
  std::vector<std::string> keywords_;
  int renderQueue_ = RENDER_QUEUE_FROM_SHADER;
  ImagePtr mainTexture_;
  Vector2 textureScale_{1.0f, 1.0f};
  Vector2 textureOffset_{0.0f, 0.0f};
  uint32_t version_ = 1;
  mutable uint32_t stateVersion_ = 0;
  mutable MaterialRenderState state_;
};
using MaterialPtr = std::shared_ptr<Material>;

// ---------------------------------------------------------------------------------------------
// Frame input

// A directional light (the sun) and the ambient light.
struct Lighting {
  Vector3 lightDirection{-0.35f, -1.0f, 0.45f};  // the way the light travels
  Color lightColor{1.0f, 0.97f, 0.92f, 1.0f};
  float lightIntensity = 0.85f;
  Color ambientColor{0.42f, 0.45f, 0.52f, 1.0f};
  // Shadows of the sun over this many metres around the view; 0: none (low quality).
  float shadowDistance = 0.0f;
  float shadowStrength = 0.6f;  // share of the sunlight a shadow takes away
};

enum class BillboardMode : uint8_t {
  FaceCamera,  // parallel to the screen
  Upright,     // turns about the world Y axis only
};

// A ribbon through points (newest first), facing the camera; width and colour go from the
// start values at the first point to the end values at the last.
struct Trail {
  std::vector<Vector3> points;
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  ImagePtr texture;  // null: plain colour; u runs along the trail
};

// A camera-facing square.
struct Particle {
  Vector3 position{0.0f};
  float size = 0.1f;  // width in world units
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

// An offscreen target. After a frame drawn into it has ended, GetImage() holds its pixels (the
// version bumped), ready to be saved or used as a texture (a mini-map picture). A target whose
// pixels only the screen needs can skip the read-back: its image then stays as it is on the CPU
// and whatever draws that image (a widget) samples the framebuffer's own texture.
class RenderTexture {
 public:
  RenderTexture(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint64_t Id() const { return id_; }
  const ImagePtr& GetImage() const { return image_; }
  bool ReadBack() const { return readBack_; }
  void SetReadBack(bool value) { readBack_ = value; }

 private:
  int width_;
  int height_;
  uint64_t id_;
  ImagePtr image_;
  bool readBack_ = true;
};
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

// Counts of the last ended frame.
struct RenderStats {
  int meshesSubmitted = 0;
  int meshesCulled = 0;  // outside the view volume, not drawn
  int billboards = 0;
  int sprites = 0;
  int lines = 0;
  int trails = 0;
  int particles = 0;
  int uiBatches = 0;
  int uiTriangles = 0;
  int drawCalls = 0;
  int shadowDrawCalls = 0;  // of drawCalls, those of the shadow map
  int stillShadowRedraws = 0;  // 1 when the shadow map of the still casters was drawn again
  int triangles = 0;
  long frames = 0;  // frames ended since creation
};

// ---------------------------------------------------------------------------------------------

class IRenderer {
 public:
  virtual ~IRenderer() = default;

  // Backend and device description (e.g. "OpenGL 4.5 (Core Profile) Mesa ... llvmpipe").
  virtual std::string Name() const = 0;
  // Window size (the space of UI coordinates) and drawable size in pixels (equal unless the
  // screen is high-density). The window is 1280 x 720 until told otherwise.
  virtual void SetScreenSize(const Vector2& windowSize, const Vector2& drawableSize) = 0;
  virtual Vector2 ScreenSize() const = 0;
  // Light used by lit materials from the next frame on.
  virtual void SetLighting(const Lighting& lighting) = 0;
  virtual const Lighting& GetLighting() const = 0;

  // Starts a frame seen from camera, drawn into target (null: the window) at EndFrame.
  virtual void BeginFrame(const Camera& camera, const RenderTexturePtr& target = nullptr) = 0;
  // A mesh with a material (its state now) at a model matrix; culled when out of view. still: its
  // object never moves (map geometry), so what the renderer derives from it, as its shadow, may
  // be kept across frames while the same still meshes come every frame.
  virtual void Submit(const MeshPtr& mesh, const Material& material, const Matrix4& model, bool still = false) = 0;
  // A picture of size (width, height) in world units centred on center, facing the camera.
  virtual void SubmitBillboard(const ImagePtr& image, const Vector3& center, const Vector2& size,
                               const Color& tint, BillboardMode mode = BillboardMode::FaceCamera) = 0;
  // A picture on the unit quad (1 x 1 in local XY, centred) moved by a model matrix, two-sided.
  virtual void SubmitSprite(const ImagePtr& image, const Matrix4& model, const Color& tint) = 0;
  // A one-pixel line; onTop draws it over everything (debug overlays).
  virtual void SubmitLine(const Vector3& from, const Vector3& to, const Color& color, bool onTop = false) = 0;
  virtual void SubmitTrail(const Trail& trail) = 0;
  // Camera-facing squares; null texture: soft round dots. Additive adds light instead of blending.
  virtual void SubmitParticles(std::span<const Particle> particles, const ImagePtr& texture = nullptr,
                               bool additive = false) = 0;
  // The UI triangles, drawn over the scene in list order (alpha blended, clipped by batch).
  virtual void DrawUi(const UiDrawList& list) = 0;
  // Draws the frame. For a render texture target, its GetImage() holds the result afterwards.
  virtual void EndFrame() = 0;
  // Hands what was drawn to the device now rather than at the buffer swap, so that a device
  // drawing on threads of its own (the software one) works beside what the caller does next.
  virtual void Flush() {}

  // The window's pixels as drawn by the last EndFrame (call before the window swaps buffers);
  // null when nothing can be read.
  virtual ImagePtr ReadPixels() = 0;
  virtual const RenderStats& Stats() const = 0;
};

// OpenGL 3.3 core on the calling thread's current context (the SDL window's). Null, with one log
// line, when there is no usable context. Destroy it before the window.
std::unique_ptr<IRenderer> CreateGlRenderer();
// Draws nothing and needs no GPU; counts what is submitted; a render texture's image is filled
// with the camera's clear colour.
std::unique_ptr<IRenderer> CreateNullRenderer();

// Writes an image as PNG (an absolute path or relative to the working directory); false with one
// log line on failure.
bool SavePng(const Bitmap& image, const std::string& path);
