#pragma once

// GLSL of the built-in shaders, and the chunks any shader may take in with `#include <name>`
// (AssembleShaderSource in GlProgram.h puts them in).
namespace engine::shaders {

// <fog>: the scene's linear distance fog, for every shader that draws the world. FOG, when the
// source leaves it undefined, follows the frame's uFogOn.
inline constexpr const char* kFogChunk = R"(uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#ifndef FOG
#define FOG (uFogOn != 0)
#endif
// 1 where the eye sees clearly, 0 in full fog.
float FogVisibility(float eyeDistance) {
  return clamp((uFogRange.y - eyeDistance) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
}
vec3 ApplyFog(vec3 color, float eyeDistance) {
  return FOG ? mix(uFogColor, color, FogVisibility(eyeDistance)) : color;
}
)";

// <mesh_inputs>: a mesh's vertex attributes and the per-instance model matrix, at the locations the
// renderer binds them, and the camera's view-projection.
inline constexpr const char* kMeshInputsChunk = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
)";

// <lighting>: the scene's one directional light, its ambient term and the eye, as the renderer sets
// them for every shader that lights the world.
inline constexpr const char* kLightingChunk = R"(uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
)";

inline constexpr const char* kMeshVertex = R"(#version 330 core
#include <mesh_inputs>
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  // Rotation-and-scale matrices: the inverse transpose is M * S^-2.
  mat3 m = mat3(aModel);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(s2, vec3(1e-8)));
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// The same vertex stage for batches of many meshes in one draw: each instance names its range of
// the shared mesh pool, and vertices past the end of a shorter mesh collapse outside the view.
inline constexpr const char* kPooledVertex = R"(#version 330 core
layout(location = 4) in mat4 aModel;
layout(location = 8) in ivec4 aRange;  // first index, index count, base vertex
uniform mat4 uViewProj;
uniform samplerBuffer uVertexPool;
uniform usamplerBuffer uIndexPool;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
  if (gl_VertexID >= aRange.y) {
    vWorldPos = vec3(0.0);
    vNormal = vec3(0.0, 1.0, 0.0);
    vUV = vec2(0.0);
    vColor = vec4(0.0);
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    return;
  }
  int index = int(texelFetch(uIndexPool, aRange.x + gl_VertexID).r) + aRange.z;
  vec4 a = texelFetch(uVertexPool, index * 3);
  vec4 b = texelFetch(uVertexPool, index * 3 + 1);
  vec4 c = texelFetch(uVertexPool, index * 3 + 2);
  vec4 world = aModel * vec4(a.xyz, 1.0);
  vWorldPos = world.xyz;
  mat3 m = mat3(aModel);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (b.xyz / max(s2, vec3(1e-8)));
  vUV = vec2(a.w, b.w);
  vColor = c;
  gl_Position = uViewProj * world;
}
)";

// The device builds the built-in fragment stages once per choice of EMISSION, FOG, BASE_MAP,
// EMISSION_MAP and EMISSION_IN_BASE_ALPHA, defined as true or false after the version line, so a
// pixel runs no branch and no texture read it does not need (a map left unset is white). Left
// undefined, the uniforms decide and both maps are read.
inline constexpr const char* kLitFragment = R"(#version 330 core
#ifndef EMISSION
#define EMISSION (_EMISSION != 0)
#endif
#ifndef BASE_MAP
#define BASE_MAP true
#endif
#ifndef EMISSION_MAP
#define EMISSION_MAP true
#endif
#ifndef EMISSION_IN_BASE_ALPHA
#define EMISSION_IN_BASE_ALPHA false
#endif
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _BaseMap;
uniform vec4 _BaseMap_ST;
uniform vec4 _BaseColor;
uniform sampler2D _EmissionMap;
uniform vec4 _EmissionColor;
uniform int _EMISSION;
#include <lighting>
#include <fog>
out vec4 fragColor;
void main() {
  vec2 uv = vUV * _BaseMap_ST.xy + _BaseMap_ST.zw;
  vec4 map = BASE_MAP ? texture(_BaseMap, uv) : vec4(1.0);
  // A base map carrying the emission mask in its alpha leaves the surface's alpha to the colours.
  vec4 base = (BASE_MAP ? (EMISSION_IN_BASE_ALPHA ? vec4(map.rgb, 1.0) : map) * _BaseColor : _BaseColor) * vColor;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 color = base.rgb * (uAmbient + uLightColor * diffuse);
  // The emission map follows the base map's tiling and offset.
  if (EMISSION) {
    color += EMISSION_IN_BASE_ALPHA ? map.a * _EmissionColor.rgb
             : EMISSION_MAP         ? texture(_EmissionMap, uv).rgb * _EmissionColor.rgb
                                    : _EmissionColor.rgb;
  }
  color = ApplyFog(color, distance(vWorldPos, uCameraPosition));
  fragColor = vec4(color, base.a);
}
)";

inline constexpr const char* kUnlitFragment = R"(#version 330 core
#ifndef BASE_MAP
#define BASE_MAP true
#endif
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _BaseMap;
uniform vec4 _BaseMap_ST;
uniform vec4 _BaseColor;
uniform vec3 uCameraPosition;
#include <fog>
out vec4 fragColor;
void main() {
  vec4 base = (BASE_MAP ? texture(_BaseMap, vUV * _BaseMap_ST.xy + _BaseMap_ST.zw) * _BaseColor : _BaseColor) * vColor;
  fragColor = vec4(ApplyFog(base.rgb, distance(vWorldPos, uCameraPosition)), base.a);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 330 core
#ifndef BASE_MAP
#define BASE_MAP true
#endif
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _BaseMap;
uniform vec4 _BaseMap_ST;
uniform vec4 _BaseColor;
out vec4 fragColor;
void main() {
  fragColor = (BASE_MAP ? texture(_BaseMap, vUV * _BaseMap_ST.xy + _BaseMap_ST.zw) * _BaseColor : _BaseColor) * vColor;
}
)";

// One triangle over the screen at the far plane, so that it fills only what the scene left
// uncovered. The view ray's two ends are linear in screen position: worked out per vertex, they
// arrive exact at every pixel.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
noperspective out vec4 vNear;
noperspective out vec4 vFar;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNear = uInverseViewProj * vec4(p, -1.0, 1.0);
  vFar = uInverseViewProj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
noperspective in vec4 vNear;
noperspective in vec4 vFar;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
  // Up to the top or down to the ground: one pow a pixel, its exponent picked by the side.
  bool up = dir.y >= 0.0;
  vec3 color = mix(uSkyHorizon, up ? uSkyTop : uSkyGround, pow(abs(dir.y), up ? 0.6 : 0.4));
  fragColor = vec4(color, 1.0);
}
)";

}  // namespace engine::shaders
