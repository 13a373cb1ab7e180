/*
 * Builds shader programs and turns CPU-side meshes, images and render textures into OpenGL objects
 * the first time they are asked for. Each cache looks its entry up by id, compares it with the
 * live source and uploads again only on a mismatch, so an unchanged resource costs one map lookup.
 * The entries hold weak pointers and so never keep a source alive; Sweep() compares nothing but
 * those pointers, and Clear() empties a cache completely. These calls change the current GL
 * bindings and do not restore them, so a caller must bind its own state again afterwards.
 */
#include "engine/render/gl_resources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/mip_chain.h"
#include "platform/image.h"
#include "platform/log.h"

namespace engine {
namespace {

// Returns 0 on failure, after logging, with the failed shader already deleted. `name` serves the
// log message alone, and a driver log longer than the buffer is cut to 1023 characters and a
// terminator.
GLuint Compile(GLenum type, const char* source, const char* name) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    Log::Error(std::string("[Render] ") + name + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
               " shader does not compile: " + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The interleaved layout that Upload() fills and describes to attributes 0 to 3. A field added or
// moved here needs the matching glVertexAttribPointer call changed as well.
struct GpuVertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};
// 12 + 12 + 8 + 4 bytes. Padding would change the stride and the size of each upload.
static_assert(sizeof(GpuVertex) == 36);

// Clamping comes first because a value outside 0..1 would wrap when narrowed to a byte. Rounding
// is to nearest: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

// program_ is assigned only after a successful link, so a failed build leaves Id() as it was. Both
// shaders are released on every path.
bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
  // The fragment shader is not tried once the vertex shader has failed, which keeps the failure to
  // one log message.
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, name) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Detached, the shaders are freed now (with their compiled code) rather than with the program.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  // The link status and log belong to the program, so they can still be read after the shaders are
  // gone.
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    Log::Error(std::string("[Render] ") + name + " program does not link: " + log);
    glDeleteProgram(program);
    return false;
  }
  program_ = program;
  return true;
}

// ---------------------------------------------------------------------------------------------

GlMesh* GlMeshCache::Get(const MeshPtr& mesh, GLuint instanceBuffer) {
  // A missing id gets an empty entry here, whose zero vao forces the upload below. The pointer
  // returned stays valid while other meshes are added, since unordered_map does not move its
  // elements, but not after Sweep() or Clear() removes the entry.
  GlMesh& entry = entries_[mesh->Id()];
  // The version catches edits to the same mesh. The pointer checks catch a different mesh under
  // the same id; the weak pointer is needed too, because a new mesh may be allocated at a dead
  // one's address, and an expired owner yields null, which never equals the live mesh.
  if (entry.vao == 0 || entry.version != mesh->version || entry.source != mesh.get() ||
      entry.owner.lock().get() != mesh.get()) {
    Upload(entry, *mesh, instanceBuffer);
    entry.version = mesh->version;
    entry.source = mesh.get();
    entry.owner = mesh;
  }
  return &entry;
}

// Creates the GL objects once per entry, then replaces the contents of both buffers on each call.
// The attribute setup survives re-uploads because the buffer names stay the same, so
// `instanceBuffer` matters only on the first call for an entry.
void GlMeshCache::Upload(GlMesh& entry, const Mesh& mesh, GLuint instanceBuffer) {
  if (entry.vao == 0) {
    glGenVertexArrays(1, &entry.vao);
    glGenBuffers(1, &entry.vertexBuffer);
    glGenBuffers(1, &entry.indexBuffer);
    glBindVertexArray(entry.vao);
    // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at that moment,
    // so this bind must come before the four pointers below and the instance buffer's bind after
    // them.
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE maps bytes 0..255 back to 0..1, undoing ToByte().
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Nine vec4 slots: the model matrix takes 4 to 7, the normal matrix columns 8 to 10, the
    // colour 11 and the texture scale and offset 12. A divisor of 1 advances them once per
    // instance instead of once per vertex.
    for (GLuint a = 4; a <= 12; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
      glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    // The index buffer binding is part of the vertex array's state, unlike GL_ARRAY_BUFFER. Made
    // while the array is bound, it comes back with glBindVertexArray, and the index uploads below
    // rely on that.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  } else {
    glBindVertexArray(entry.vao);
  }

  std::vector<GpuVertex> vertices(mesh.vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const MeshVertex& v = mesh.vertices[i];
    vertices[i] = GpuVertex{{v.position.x, v.position.y, v.position.z},
                            {v.normal.x, v.normal.y, v.normal.z},
                            {v.uv.x, v.uv.y},
                            {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)}};
  }
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
               GL_STATIC_DRAW);

  // Indices past the vertex list would read outside the buffer; such triangles are dropped.
  const uint32_t vertexCount = static_cast<uint32_t>(mesh.vertices.size());
  std::vector<uint32_t> indices;
  indices.reserve(mesh.indices.size());
  // Whole triangles only: with 7 indices the loop takes those at 0 and 3, and the last one is left
  // out.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    if (mesh.indices[i] >= vertexCount || mesh.indices[i + 1] >= vertexCount || mesh.indices[i + 2] >= vertexCount)
      continue;
    indices.insert(indices.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(i),
                   mesh.indices.begin() + static_cast<std::ptrdiff_t>(i) + 3);
  }
  if (indices.size() != mesh.indices.size())
    Log::Warning("[Render] mesh '" + mesh.name + "' has indices outside its vertices; those triangles are skipped");
  // Counted before the second set is appended, so a plain draw of indexCount indices covers each
  // kept triangle once. With 12 kept indices, the sun-ordered ones begin at index 12 of the same
  // buffer.
  entry.indexCount = static_cast<GLsizei>(indices.size());
  entry.sun = SplitSunFaces(mesh.vertices, indices);
  indices.insert(indices.end(), entry.sun.indices.begin(), entry.sun.indices.end());
  // The list has been copied into `indices`; the rest of entry.sun stays for drawing.
  entry.sun.indices = {};
  // 65536 vertices still fit 16 bits, as the highest index is then 65535. The choice is made again
  // at each upload, so a mesh that grows past the limit switches type along with its buffer.
  if (vertexCount <= 65536) {
    std::vector<uint16_t> shorts(indices.begin(), indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)), shorts.data(),
                 GL_STATIC_DRAW);
    entry.indexType = GL_UNSIGNED_SHORT;
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    entry.indexType = GL_UNSIGNED_INT;
  }
  // Unbound so that a later index buffer bind elsewhere does not alter this vertex array.
  glBindVertexArray(0);
}

// Frees the GL objects of meshes that no longer exist. erase() returns the next iterator, so the
// loop advances by itself only when the entry is kept.
void GlMeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vertexBuffer);
      glDeleteBuffers(1, &it->second.indexBuffer);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// Also run by the destructor; with the map emptied, a second call has nothing to delete.
void GlMeshCache::Clear() {
  for (auto& [id, e] : entries_) {
    glDeleteVertexArrays(1, &e.vao);
    glDeleteBuffers(1, &e.vertexBuffer);
    glDeleteBuffers(1, &e.indexBuffer);
  }
  entries_.clear();
}

// ---------------------------------------------------------------------------------------------

void GlTextureCache::Init() {
  // One opaque white texel: shaders multiply the texture by the vertex colour, so sampling this
  // leaves the colour unchanged.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter reads mipmaps, and without this limit a texture with a single
  // level would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

namespace {
// The pixels of `image`: its own, or those of its file read again (into `reread`) when a GPU copy
// let them go; the image itself when the file cannot give them.
const Bitmap* PixelsOf(const Bitmap& image, ImagePtr& reread) {
  // With no file to go back to, the bitmap is returned even when it is empty, and the caller's
  // size check then deals with it.
  if (!image.rgba.empty() || image.file.empty()) return &image;
  reread = LoadImageFile(image.file);
  // A file whose picture now has another size does not match the dimensions the caller uses, so
  // its pixels are not taken. `reread` owns the loaded bitmap and must outlive the pointer
  // returned.
  if (!reread || reread->width != image.width || reread->height != image.height) return &image;
  return reread.get();
}

// A picture read from a file, unchanged since, keeps no CPU copy once the texture holds it.
void DropPixelsOnceUploaded(Bitmap& image) {
  // A non-zero version means the pixels may differ from the file, so reading it again could not
  // restore them.
  if (image.file.empty() || image.version != 0) return;
  // Swapping with a temporary releases the storage; clear() would keep the capacity.
  std::vector<uint8_t>().swap(image.rgba);
}
}  // namespace

// An unchanged image returns early, at most gaining its mipmaps. Otherwise the pixels are checked,
// uploaded in part or in full, and then possibly dropped from the CPU copy.
GLuint GlTextureCache::Get(const ImagePtr& image, bool mipmapped) {
  if (!image) return white_;
  GlTexture& entry = entries_[image->id];
  // Both tests are needed for the same reason as for meshes: an address can be reused after its
  // image dies.
  const bool known = entry.source == image.get() && entry.owner.lock().get() == image.get();
  ImagePtr reread;
  if (known && entry.version == image->version) {
    // This version was refused earlier; it is not examined again until the image's version
    // changes.
    if (!entry.texture) return white_;
    // First used without mipmaps, now with them. The CPU pixels may have been dropped since, in
    // which case they are read from the file again.
    if (mipmapped && !entry.mipmaps) BuildMipmaps(entry, *PixelsOf(*image, reread));
    return entry.texture;
  }
  const Bitmap& pixels = *PixelsOf(*image, reread);

  const bool mask = image->channels == 1;
  // Negative sides count as 0, since converting them to size_t would give huge numbers. A 4x2
  // picture needs 32 bytes, or 8 as a mask.
  const size_t expected = static_cast<size_t>(std::max(image->width, 0)) * static_cast<size_t>(std::max(image->height, 0)) *
                          (mask ? 1 : 4);
  // A width of -1 marks a refused image. It is read before the entry is overwritten, so an image
  // that stays malformed through several versions is logged once.
  const bool reported = known && entry.width == -1;
  entry.source = image.get();
  entry.owner = image;
  entry.version = image->version;
  if (image->width <= 0 || image->height <= 0 || (image->channels != 1 && image->channels != 4) ||
      pixels.rgba.size() != expected) {
    if (!reported)
      Log::Error("[Render] image " + std::to_string(image->id) + " has " + std::to_string(pixels.rgba.size()) +
                 " bytes for " + std::to_string(image->width) + "x" + std::to_string(image->height) +
                 " pixels; drawn plain");
    entry.width = -1;
    if (entry.texture) {
      glDeleteTextures(1, &entry.texture);
      entry.texture = 0;
    }
    image->ClearChangedRows();
    return white_;
  }
  if (entry.texture == 0) glGenTextures(1, &entry.texture);
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  // Rows are tightly packed. With the default alignment of 4, a mask 5 pixels wide would be read
  // as 8 bytes per row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The texture's storage can be kept only if the size and the format both match; `mask` stands
  // for the format.
  const bool sameSize = known && entry.width == image->width && entry.height == image->height && entry.mask == mask;
  // The marked rows are cut to the picture, so the partial upload cannot read past its pixels. An
  // empty range leads to a full upload.
  const int top = std::clamp(image->dirtyTop, 0, image->height), bottom = std::clamp(image->dirtyBottom, 0, image->height);
  // A coverage mask is one red channel, read as white at that alpha (a quarter of the memory).
  const GLenum format = mask ? GL_RED : GL_RGBA;
  if (sameSize && !image->allDirty && bottom > top) {
    // Only the marked rows (new glyphs of the font atlas, for one).
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, image->width, bottom - top, format, GL_UNSIGNED_BYTE,
                    pixels.rgba.data() + static_cast<size_t>(top) * static_cast<size_t>(image->width) * (mask ? 1 : 4));
  } else if (sameSize) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image->width, image->height, format, GL_UNSIGNED_BYTE, pixels.rgba.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, mask ? GL_R8 : GL_RGBA8, image->width, image->height, 0, format, GL_UNSIGNED_BYTE,
                 pixels.rgba.data());
    const GLint white[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED}, plain[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, mask ? white : plain);
  }
  entry.mask = mask;
  image->ClearChangedRows();
  entry.width = image->width;
  entry.height = image->height;
  // The picture alone until the levels below are built again: a sampler reading mipmaps then
  // reads the picture rather than stale levels (or an incomplete texture).
  entry.mipmaps = false;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // Must come before the pixels are dropped, because `pixels` may refer to the image itself.
  if (mipmapped) BuildMipmaps(entry, pixels);
  DropPixelsOnceUploaded(*image);
  return entry.texture;
}

void GlTextureCache::BuildMipmaps(GlTexture& entry, const Bitmap& image) {
  // Masks and bitmaps without their full pixels keep the base level alone, and entry.mipmaps stays
  // false.
  if (image.channels != 4 || image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) return;
  glBindTexture(GL_TEXTURE_2D, entry.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const int levels = MipLevelsBelow(image.width, image.height);
  MipLevel level;
  const uint8_t* above = image.rgba.data();
  int width = image.width, height = image.height;
  for (int i = 1; i <= levels; ++i) {
    level = HalveLevel(above, width, height);
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
    width = level.width;
    height = level.height;
    // `above` must not point into level.rgba, which the next HalveLevel result replaces; the swap
    // moves the pixels into scratch_, where they last through that call.
    scratch_.swap(level.rgba);  // the next level reads this one
    above = scratch_.data();
  }
  // The limit is raised only once all the levels are in place.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
  entry.mipmaps = true;
}

void GlTextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      if (it->second.texture) glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// The white texture goes too, so Init() must run again before the cache is used further.
void GlTextureCache::Clear() {
  for (auto& [id, e] : entries_)
    if (e.texture) glDeleteTextures(1, &e.texture);
  entries_.clear();
  if (white_) glDeleteTextures(1, &white_);
  white_ = 0;
}

// ---------------------------------------------------------------------------------------------

GlTarget* GlTargetCache::Get(const RenderTexturePtr& target) {
  // Reuses the framebuffer while the size is unchanged; a resize rebuilds everything under the
  // same entry.
  GlTarget& t = entries_[target->Id()];
  if (t.framebuffer && t.width == target->Width() && t.height == target->Height()) return &t;
  // Done while t.imageId still holds the old id, so that no lookup returns the texture Release()
  // is about to delete.
  uprightByImage_.erase(t.imageId);
  Release(t);
  t.width = target->Width();
  t.height = target->Height();
  t.owner = target;
  t.imageId = target->GetImage()->id;
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  // A null pointer allocates storage without filling it; the contents are undefined until
  // something is drawn or cleared.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Leaves the default framebuffer bound, whatever was bound before, so the caller must bind the
  // target it wants.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("[Render] cannot make a " + std::to_string(t.width) + "x" + std::to_string(t.height) +
               " render texture (framebuffer status " + std::to_string(status) + ")");
    // The map entry goes last, since `t` refers into it and is dead afterwards. With no entry
    // left, the next Get() tries again from the start.
    uprightByImage_.erase(t.imageId);
    Release(t);
    entries_.erase(target->Id());
    return nullptr;
  }
  return &t;
}

// Skips names that are 0 and zeroes them all, so releasing twice does no harm. The size, owner and
// image id are left for the caller.
void GlTargetCache::Release(GlTarget& t) {
  if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
  if (t.color) glDeleteTextures(1, &t.color);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  if (t.uprightFramebuffer) glDeleteFramebuffers(1, &t.uprightFramebuffer);
  if (t.upright) glDeleteTextures(1, &t.upright);
  t.framebuffer = t.color = t.depth = t.uprightFramebuffer = t.upright = 0;
}

bool GlTargetCache::UpdateUpright(GlTarget& t) {
  // Get() releases this copy on a resize, so an existing one has the target's current size.
  if (!t.upright) {
    glGenTextures(1, &t.upright);
    glBindTexture(GL_TEXTURE_2D, t.upright);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenFramebuffers(1, &t.uprightFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.uprightFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.upright, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      Log::Error("[Render] cannot make the upright copy of a render texture (framebuffer status " +
                 std::to_string(status) + ")");
      glDeleteFramebuffers(1, &t.uprightFramebuffer);
      glDeleteTextures(1, &t.upright);
      // Zeroed so that the next call makes a new attempt.
      t.uprightFramebuffer = t.upright = 0;
      return false;
    }
  }
  // GL rows run from the bottom; images' from the top: the copy turns it over.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.uprightFramebuffer);
  // The destination's y runs from height to 0, which flips the rows: in a target 4 high, row 0
  // lands in row 3. Source and destination are the same size, so nearest filtering copies pixels
  // exactly.
  glBlitFramebuffer(0, 0, t.width, t.height, 0, t.height, t.width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Entered only after a copy has been made, so UprightTextureOf() gives 0 before the first one.
  uprightByImage_[t.imageId] = t.upright;
  return true;
}

GLuint GlTargetCache::UprightTextureOf(uint64_t imageId) const {
  auto it = uprightByImage_.find(imageId);
  return it == uprightByImage_.end() ? 0 : it->second;
}

void GlTargetCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      // Erased first, while the entry still holds the image id.
      uprightByImage_.erase(it->second.imageId);
      Release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlTargetCache::Clear() {
  for (auto& [id, t] : entries_) Release(t);
  entries_.clear();
  uprightByImage_.clear();
}

}  // namespace engine
