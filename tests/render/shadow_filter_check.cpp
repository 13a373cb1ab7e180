// The lit program's shadow filter against what it stands for: four bilinear depth comparisons half
// a texel round the point. Both are drawn in one program over a small depth map of random depths
// (not square, so a swapped axis shows) at every pixel of a float target, each pixel with its own
// reference depth, the map's edges included; they must agree within float rounding.
//   shadow_filter_check   (needs a display: run under Xvfb)
#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/gl_resources.h"
#include "engine/render/gl_shaders.h"
#include "platform/render.h"
#include "platform/window.h"

namespace {

constexpr int MAP_W = 13, MAP_H = 9;      // texels of the depth map
constexpr int TARGET_W = 208, TARGET_H = 144;  // 16 pixels a texel

const char* const VERTEX = R"(#version 330 core
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";

const char* const FRAGMENT_MAIN = R"(
uniform sampler2DShadow uNearest;  // the map as the lit program reads it
uniform sampler2DShadow uLinear;   // the same map, bilinear
uniform vec2 uTarget;
out vec4 oColor;

void main() {
  vec2 p = gl_FragCoord.xy / uTarget;
  float depth = 0.25 + 0.5 * fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
  vec2 texel = 1.0 / vec2(textureSize(uLinear, 0));
  float four = texture(uLinear, vec3(p + vec2(-0.5, -0.5) * texel, depth)) +
               texture(uLinear, vec3(p + vec2(0.5, -0.5) * texel, depth)) +
               texture(uLinear, vec3(p + vec2(-0.5, 0.5) * texel, depth)) +
               texture(uLinear, vec3(p + vec2(0.5, 0.5) * texel, depth));
  oColor = vec4(ShadowFilter(uNearest, vec3(p, depth)), four * 0.25, 0.0, 1.0);
}
)";

GLuint MakeSampler(GLint filter) {
  GLuint s = 0;
  glGenSamplers(1, &s);
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(s, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glSamplerParameteri(s, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  return s;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "shadow_filter_check: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main() {
  WindowSettings settings;
  settings.title = "shadow_filter_check";
  settings.width = 64;
  settings.height = 64;
  settings.vsync = false;
  settings.targetFrameRate = 0;
  std::unique_ptr<IWindow> window = CreateSdlWindow(settings);
  if (!window) return Fail("no window");
  std::unique_ptr<IRenderer> renderer = CreateGlRenderer();  // also loads the GL entry points
  if (!renderer) return Fail("no OpenGL 3.3 context");

  engine::GlProgram program;
  const std::string fragment = std::string("#version 330 core\n") + engine::SHADOW_FILTER_SHADER + FRAGMENT_MAIN;
  if (!program.Build("shadow filter check", VERTEX, fragment.c_str())) return Fail("the program does not build");

  // Depths 0.2-0.8, from a fixed sequence.
  std::vector<uint16_t> depths(MAP_W * MAP_H);
  uint32_t state = 12345;
  for (uint16_t& d : depths) {
    state = state * 1664525u + 1013904223u;
    d = static_cast<uint16_t>(13107 + (state >> 16) % 39321);
  }
  GLuint map = 0;
  glGenTextures(1, &map);
  glBindTexture(GL_TEXTURE_2D, map);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, MAP_W, MAP_H, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
               depths.data());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, map);
  glActiveTexture(GL_TEXTURE0);
  GLuint nearest = MakeSampler(GL_NEAREST), linear = MakeSampler(GL_LINEAR);
  glBindSampler(0, nearest);
  glBindSampler(1, linear);

  GLuint target = 0, framebuffer = 0, vao = 0;
  glGenTextures(1, &target);
  glBindTexture(GL_TEXTURE_2D, target);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, TARGET_W, TARGET_H, 0, GL_RGBA, GL_FLOAT, nullptr);
  glBindTexture(GL_TEXTURE_2D, map);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return Fail("no float target");
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glViewport(0, 0, TARGET_W, TARGET_H);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(program.Id());
  glUniform1i(program.Uniform("uNearest"), 0);
  glUniform1i(program.Uniform("uLinear"), 1);
  glUniform2f(program.Uniform("uTarget"), static_cast<float>(TARGET_W), static_cast<float>(TARGET_H));
  glDrawArrays(GL_TRIANGLES, 0, 3);
  std::vector<float> pixels(static_cast<size_t>(TARGET_W * TARGET_H * 4));
  glReadPixels(0, 0, TARGET_W, TARGET_H, GL_RGBA, GL_FLOAT, pixels.data());
  if (glGetError() != GL_NO_ERROR) return Fail("a GL call failed");

  float worst = 0.0f;
  int soft = 0, worstX = 0, worstY = 0;
  for (int y = 0; y < TARGET_H; ++y)
    for (int x = 0; x < TARGET_W; ++x) {
      const float* p = &pixels[static_cast<size_t>((y * TARGET_W + x) * 4)];
      const float error = std::fabs(p[0] - p[1]);
      if (!(error <= worst)) {
        worst = error;
        worstX = x;
        worstY = y;
      }
      if (p[1] > 0.05f && p[1] < 0.95f) ++soft;
    }
  std::printf("shadow_filter_check: largest difference %.6f at pixel %d %d; %d of %d pixels between light and shadow\n",
              worst, worstX, worstY, soft, TARGET_W * TARGET_H);
  // Half of the pixels at least sit between light and shadow, so the weights count everywhere.
  if (soft < TARGET_W * TARGET_H / 2) return Fail("too few pixels between light and shadow to tell filters apart");
  if (!(worst <= 1e-3f)) return Fail("the filter differs from four bilinear comparisons");
  return 0;
}
