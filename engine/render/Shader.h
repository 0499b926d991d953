#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

// A GPU program by name. The built-ins are "Lit", "Unlit" and "Particles"; custom shaders come from
// GLSL source strings and are compiled on first use.
//
// Custom shader conventions (GLSL 3.30 core, the source carries its own #version line,
// which the browser build replaces with ES 3.00's; so no feature ES 3.00 lacks):
//   attributes   0 aPosition vec3, 1 aNormal vec3, 2 aUV vec2, 3 aColor vec4,
//                4..7 aModel mat4 (per instance; canvases may leave it unused)
//   uniforms     uViewProj, uView, uProj (mat4), uCameraPosition (vec3), uTime (float)
//   fog          `#include <fog>` declares the fog uniforms and FOG, FogVisibility(eyeDistance) and
//                ApplyFog(color, eyeDistance) (GlProgram.h)
//   chunks       `#include <mesh_inputs>` declares the attributes above and uViewProj;
//                `#include <lighting>` the light's uniforms (uLightDirection, uLightColor,
//                uAmbient) and uCameraPosition
//   material     each property by its own name: colours and vectors vec4, floats float, ints int,
//                float arrays `uniform float Name[N]`, textures sampler2D plus `Name_ST` (vec4:
//                tiling xy, offset zw); an enabled keyword K sets `uniform int K` to 1.
class Shader : public Object {
 public:
  enum class Kind { Custom, Lit, Unlit, Particles };
  static constexpr int kGeometryQueue = 2000;
  static constexpr int kGeometryLastQueue = 2500;  // still opaque, drawn after the rest of it
  static constexpr int kTransparentQueue = 3000;

  // Ids are process-wide and stable for the run; the same name always gives the same id.
  static int PropertyToID(std::string_view name);
  static const std::string& PropertyName(int id);

  static std::shared_ptr<Shader> Find(std::string_view name);  // null when unknown
  static std::shared_ptr<Shader> Create(std::string name, std::string vertexSource, std::string fragmentSource,
                                        int renderQueue = kGeometryQueue);

  Kind GetKind() const { return kind_; }
  int RenderQueue() const { return renderQueue_; }
  const std::string& VertexSource() const { return vertexSource_; }
  const std::string& FragmentSource() const { return fragmentSource_; }

  Shader(std::string shaderName, Kind kind, std::string vertexSource, std::string fragmentSource, int renderQueue);

 private:
  Kind kind_;
  std::string vertexSource_, fragmentSource_;
  int renderQueue_;
};

}  // namespace engine
