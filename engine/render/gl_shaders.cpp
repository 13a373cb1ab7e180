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
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFog;  // start, end, on
uniform int uMode;
uniform mat4 uLightViewProj;

out vec4 vColor;
out vec2 vUv;
out vec3 vLight;
out vec3 vSun;
out vec4 vShadowPos;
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
  float hemi = 0.8 + 0.2 * n.y;
  vLight = uAmbient * hemi;
  float facing = dot(n, uToLight);
  vSun = uLightColor * max(facing, 0.0);
  // Pushed a little along the normal so surfaces do not shadow themselves.
  vShadowPos = uLightViewProj * vec4(world.xyz + n * 0.04, 1.0);
  vColor = uMode == 2 ? iColor : aColor * iColor;
  vec2 uv = aUv * iUvST.xy + iUvST.zw;
  vUv = vec2(uv.x, 1.0 - uv.y);
  vFog = uFog.z > 0.5 ? clamp((uFog.y - dist) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0) : 1.0;
}
)";

const char* const LIT_FRAGMENT_SHADER = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
in vec3 vLight;
in vec3 vSun;
in vec4 vShadowPos;
in float vFog;
in float vRim;

uniform sampler2D uTexture;     // with TEXTURED
uniform sampler2DShadow uShadowMap;  // with SHADOWS: the sun casts shadows this frame
uniform float uShadowStrength;  // share of the sunlight a shadow takes away
uniform int uMode;
uniform float uCutoff;
uniform int uPremultiply;
uniform vec3 uFogColor;

out vec4 oColor;

// 1 in full sun, lower in shadow; four filtered taps soften the edge.
float Sunlit() {
#ifndef SHADOWS
  return 1.0;
#else
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float depth = p.z - 0.0015;
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, depth)) +
              texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, depth)) +
              texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, depth)) +
              texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, depth));
  return mix(1.0 - uShadowStrength, 1.0, lit * 0.25);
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
  vec3 sun = vSun;
#ifdef SHADOWS
  if (sun.r + sun.g + sun.b > 0.0 && vFog > 0.0) sun *= Sunlit();
#endif
  vec3 rgb = mix(uFogColor, c.rgb * (vLight + sun), vFog);
  if (uMode == 0) {
    oColor = vec4(rgb, 1.0);
    return;
  }
  if (uPremultiply != 0) rgb *= c.a;
  oColor = vec4(rgb, c.a);
}
)";

// Depth only, from the sun: the shadow map of the lit meshes.
const char* const SHADOW_VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;

uniform mat4 uLightViewProj;

void main() { gl_Position = uLightViewProj * (iModel * vec4(aPosition, 1.0)); }
)";

const char* const SHADOW_FRAGMENT_SHADER = R"(#version 330 core
void main() {}
)";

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

const char* const UI_FRAGMENT_SHADER = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;

uniform sampler2D uTexture;

out vec4 oColor;

void main() { oColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace engine
