#pragma once
// GLSL 3.30 sources of the renderer's programs.
namespace engine {

// Lit meshes, instanced: vertex colour x base colour x texture, Lambert + ambient, linear fog.
// uMode: 0 opaque surface, 1 transparent surface, 2 flat through-wall colour.
extern const char* const LIT_VERTEX_SHADER;
extern const char* const LIT_FRAGMENT_SHADER;

// The lit program's shadow filter, put before its main when it reads shadows:
// float ShadowFilter(sampler2DShadow map, vec3 p) is the share of texels round p.xy (the map's
// coordinates) whose depth is at least p.z, the edge softened as four bilinear comparisons half a
// texel round p would (the 3 x 3 texels there weighed (1 - f, 1, f) along each axis, f p's place
// within its texel), each texel compared once. The map is read with nearest filtering.
extern const char* const SHADOW_FILTER_SHADER;

// Pre-transformed textured triangles and lines (billboards, sprites, trails, particles).
// uFogMode: 0 none, 1 blend to the fog colour, 2 fade out (additive).
extern const char* const SHADOW_VERTEX_SHADER;
extern const char* const SHADOW_FRAGMENT_SHADER;
extern const char* const UNLIT_VERTEX_SHADER;
extern const char* const UNLIT_FRAGMENT_SHADER;

// UI triangles in window pixels.
extern const char* const UI_VERTEX_SHADER;
extern const char* const UI_FRAGMENT_SHADER;

}  // namespace engine
