/*
 * Holds the GLSL text for lit meshes, their shadow map, unlit geometry and the interface. Vertex
 * stages compute lighting shares and fog per vertex, and fragment stages combine them with colour
 * and texture. Attribute locations and uniform names are a contract with the C++ side, so a change
 * here needs one there. The lit fragment source is written for several variants chosen by
 * preprocessor defines.
 */
#include "engine/render/gl_shaders.h"

namespace engine {

const char* const LIT_VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iUvST;

uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uToLight;
uniform vec3 uFog;  // start, end, on
uniform int uMode;
uniform mat4 uLightViewProj;

// Light as shares of the uniform colours (each pixel's interpolated value costs the driver per
// component); the sun's position is orthographic, so its w is 1.
out vec4 vColor;
out vec2 vUv;
out float vHemi;
out float vSun;
out vec3 vShadowPos;
out float vFog;
out float vRim;

void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  gl_Position = uViewProj * world;
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vec3 toCamera = uCameraPos - world.xyz;
  float dist = length(toCamera);
  vRim = 1.0 - abs(dot(n, toCamera / max(dist, 1e-4)));
  // Sky-tinted ambient from above, a little darker from below; the sun apart, for its shadow.
  vHemi = 0.8 + 0.2 * n.y;
  vSun = max(dot(n, uToLight), 0.0);
  // Pushed a little along the normal so surfaces do not shadow themselves.
  vShadowPos = (uLightViewProj * vec4(world.xyz + n * 0.04, 1.0)).xyz;
  vColor = uMode == 2 ? iColor : aColor * iColor;
  vec2 uv = aUv * iUvST.xy + iUvST.zw;
  vUv = vec2(uv.x, 1.0 - uv.y);
  vFog = uFog.z > 0.5 ? clamp((uFog.y - dist) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0) : 1.0;
}
)";

// With SHADOWS defined, ShadowFilter must be inserted after the #version line and before Sunlit().
// Points outside the shadow map count as lit; the 0.0015 depth offset, like the push along the
// normal, keeps surfaces from shadowing themselves. A strength of 0.6 leaves 0.4 of the sunlight
// in full shadow. Mode 2 returns before texture, cutoff and fog, and mode 0 forces alpha to 1.
// Premultiplying comes after fog, so the fog colour is scaled by alpha too.
const char* const LIT_FRAGMENT_SHADER = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
in float vHemi;
in float vSun;
in vec3 vShadowPos;
in float vFog;
in float vRim;

uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2D uTexture;     // with TEXTURED
uniform sampler2DShadow uShadowMap;  // with SHADOWS: the sun casts shadows this frame
uniform float uShadowStrength;  // share of the sunlight a shadow takes away
uniform int uMode;
uniform float uCutoff;
uniform int uPremultiply;
uniform vec3 uFogColor;

out vec4 oColor;

// 1 in full sun, lower in shadow.
float Sunlit() {
#ifndef SHADOWS
  return 1.0;
#else
  vec3 p = vShadowPos * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  return mix(1.0 - uShadowStrength, 1.0, ShadowFilter(uShadowMap, vec3(p.xy, p.z - 0.0015)));
#endif
}

void main() {
  if (uMode == 2) {
    oColor = vec4(vColor.rgb * (0.6 + 0.4 * vRim), vColor.a);
    return;
  }
#ifdef TEXTURED
  vec4 c = vColor * texture(uTexture, vUv);
#else
  vec4 c = vColor;
#endif
#ifdef ALPHA_TEST
  if (c.a < uCutoff) discard;
#endif
  // The shadow map is read only where the sun reaches and the fog leaves something to see.
  float sun = vSun;
#ifdef SHADOWS
  if (sun > 0.0 && vFog > 0.0) sun *= Sunlit();
#endif
  vec3 rgb = mix(uFogColor, c.rgb * (uAmbient * vHemi + uLightColor * sun), vFog);
  if (uMode == 0) {
    oColor = vec4(rgb, 1.0);
    return;
  }
  if (uPremultiply != 0) rgb *= c.a;
  oColor = vec4(rgb, c.a);
}
)";

// Has no #version line because it is inserted into another source. On a map 4 texels wide, p.x =
// 0.6 gives t = 1.4, so cell is 1 and f is 0.4: texels 1, 2 and 3 weigh 0.6, 1 and 0.4. The
// weights add up to 2 along each axis, 4 in all, hence the final factor of 0.25.
const char* const SHADOW_FILTER_SHADER = R"(
float ShadowFilter(sampler2DShadow map, vec3 p) {
  vec2 size = vec2(textureSize(map, 0));
  vec2 t = p.xy * size - 1.0;  // the lower left tap's place among the texels' centres
  vec2 cell = floor(t);
  vec2 f = t - cell;
  vec2 texel = 1.0 / size;
  vec2 c = (cell + 0.5) * texel;
  float x1 = c.x + texel.x, x2 = c.x + 2.0 * texel.x;
  float lit = 0.0;
  for (int j = 0; j < 3; ++j) {
    float y = c.y + float(j) * texel.y;
    float row = (1.0 - f.x) * texture(map, vec3(c.x, y, p.z)) + texture(map, vec3(x1, y, p.z)) +
                f.x * texture(map, vec3(x2, y, p.z));
    lit += (j == 0 ? 1.0 - f.y : j == 1 ? 1.0 : f.y) * row;
  }
  return lit * 0.25;
}
)";

// Depth only, from the sun: the shadow map of the lit meshes.
const char* const SHADOW_VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;

uniform mat4 uLightViewProj;

void main() { gl_Position = uLightViewProj * (iModel * vec4(aPosition, 1.0)); }
)";

// The body is empty because depth is written without any colour output.
const char* const SHADOW_FRAGMENT_SHADER = R"(#version 330 core
void main() {}
)";

// Positions are already in world space, so there is no model matrix and the fog distance uses them
// directly. Locations 1 and 2 are uv and colour here, unlike in the lit shader, so the two need
// different vertex arrays. The uv is passed on without a flip.
const char* const UNLIT_VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uFog;  // start, end, on

out vec4 vColor;
out vec2 vUv;
out float vFog;

void main() {
  gl_Position = uViewProj * vec4(aPosition, 1.0);
  vColor = aColor;
  vUv = aUv;
  float dist = length(uCameraPos - aPosition);
  vFog = uFog.z > 0.5 ? clamp((uFog.y - dist) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0) : 1.0;
}
)";

// Mode 2 scales the colour towards black, which adds nothing under additive blending, whereas
// mixing in the fog colour would brighten the scene. Alpha is left unchanged by fog.
const char* const UNLIT_FRAGMENT_SHADER = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
in float vFog;

uniform sampler2D uTexture;
uniform float uCutoff;
uniform int uFogMode;
uniform vec3 uFogColor;

out vec4 oColor;

void main() {
  vec4 c = vColor * texture(uTexture, vUv);
  if (c.a < uCutoff) discard;
  vec3 rgb = c.rgb;
  if (uFogMode == 1) rgb = mix(uFogColor, rgb, vFog);
  else if (uFogMode == 2) rgb *= vFog;
  oColor = vec4(rgb, c.a);
}
)";

// Maps pixels to clip space with y counted up from the bottom edge: on an 800x600 screen, (400,
// 150) becomes (0, -0.5). uScreen must not be zero on either axis.
const char* const UI_VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform vec2 uScreen;

out vec4 vColor;
out vec2 vUv;

void main() {
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
  vColor = aColor;
  vUv = aUv;
}
)";

// Coverage masks need no branch here: the texture's swizzle returns them as white with the
// coverage in alpha, so vColor tints them as it does pictures.
const char* const UI_FRAGMENT_SHADER = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;

uniform sampler2D uTexture;

out vec4 oColor;

void main() { oColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace engine
