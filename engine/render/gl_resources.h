#pragma once
// GPU-side copies of CPU resources, keyed by the resource's id: programs, meshes, textures and
// render targets. Each entry watches its source through a weak pointer; Sweep() frees entries
// whose source is gone. Internal to the OpenGL renderer (needs a current context).
#include <GL/glew.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/sun_faces.h"
#include "platform/render.h"

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  ~GlProgram();
  // Compiles and links; false with one log line naming the program on failure.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
  GLuint Id() const { return program_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  GLuint program_ = 0;
};

// Vertex layout on the GPU: position, normal, uv as floats; colour as 4 normalised bytes.
// Attributes 4..12 are the per-instance data, pointed at by the renderer per batch.
struct GlMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  GLenum indexType = GL_UNSIGNED_SHORT;
  // The triangles again after the first indexCount, in the orders of `sun` (its groups and
  // counts; its index lists are on the GPU only).
  SunFaces sun;
  uint32_t version = 0;
  const Mesh* source = nullptr;
  std::weak_ptr<const Mesh> owner;
};

class GlMeshCache {
 public:
  ~GlMeshCache() { Clear(); }
  // The uploaded mesh (uploading it first when new or changed). instanceBuffer is bound to the
  // instance attributes when the vertex array is made.
  GlMesh* Get(const MeshPtr& mesh, GLuint instanceBuffer);
  void Sweep();
  void Clear();

 private:
  void Upload(GlMesh& entry, const Mesh& mesh, GLuint instanceBuffer);
  std::unordered_map<uint64_t, GlMesh> entries_;
};

struct GlTexture {
  GLuint texture = 0;
  int width = 0;
  int height = 0;
  uint32_t version = 0;
  bool mipmaps = false;  // the levels below the picture are those of its current pixels
  bool mask = false;     // one channel (a coverage mask), read as white at that alpha
  const Bitmap* source = nullptr;
  std::weak_ptr<Bitmap> owner;
};

class GlTextureCache {
 public:
  ~GlTextureCache() { Clear(); }
  // Creates the plain white texture used for "no texture".
  void Init();
  // The texture of an image (uploaded when new or changed); white for null or malformed images.
  // With `mipmapped` the levels a minifying sampler reads are built too; without, the texture
  // holds the picture alone (the interface draws pictures at their size) until a mipmapped use.
  // Rows an image marks as the only ones changed are all that is uploaded again.
  GLuint Get(const ImagePtr& image, bool mipmapped = true);
  GLuint White() const { return white_; }
  void Sweep();
  void Clear();

 private:
  void BuildMipmaps(GlTexture& entry, const Bitmap& image);
  std::unordered_map<uint64_t, GlTexture> entries_;
  std::vector<uint8_t> scratch_;
  GLuint white_ = 0;
};

struct GlTarget {
  GLuint framebuffer = 0;
  GLuint color = 0;
  GLuint depth = 0;
  // The picture the right way up (rows from the top, as images are), copied on the GPU after each
  // frame of a target without read-back; made on first use.
  GLuint uprightFramebuffer = 0;
  GLuint upright = 0;
  uint64_t imageId = 0;  // the target's image
  int width = 0;
  int height = 0;
  std::weak_ptr<RenderTexture> owner;
};

class GlTargetCache {
 public:
  ~GlTargetCache() { Clear(); }
  // The framebuffer of a render texture; null with one log line when it cannot be made.
  GlTarget* Get(const RenderTexturePtr& target);
  // Copies the target's last frame into its upright texture; false when that cannot be made.
  bool UpdateUpright(GlTarget& target);
  // The upright texture of the target whose image this is; 0 when none (or it reads back).
  GLuint UprightTextureOf(uint64_t imageId) const;
  void Sweep();
  void Clear();

 private:
  static void Release(GlTarget& t);
  std::unordered_map<uint64_t, GlTarget> entries_;
  std::unordered_map<uint64_t, GLuint> uprightByImage_;
};

}  // namespace engine
