#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

// How a material's emission takes part in global illumination. This renderer has no baked or
// bounced light: the flags are kept for the content that sets them, emission itself follows the
// "_EMISSION" keyword.
enum class MaterialGlobalIlluminationFlags { None = 0, RealtimeEmissive = 1, BakedEmissive = 2, EmissiveIsBlack = 4 };

// A shader plus named properties. Properties are addressed by name or by Shader::PropertyToID.
// Reading a property that was never set gives the shader's default or a zero value.
class Material : public Object {
 public:
  explicit Material(std::shared_ptr<Shader> shader);
  static std::shared_ptr<Material> Create(std::string_view shaderName);  // "Lit" when unknown
  Material(const Material& other);  // a copy with its own properties, named "<name> (Instance)"
  Material& operator=(const Material&) = delete;
  // Takes `other`'s shader, settings and properties as the copy constructor does, into this
  // material's own arrays (so a material refilled from one like it takes no memory); keeps its
  // identity.
  void CopyFrom(const Material& other);

  const std::shared_ptr<Shader>& GetShader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader);

  void SetColor(int id, const Color& value);
  void SetColor(std::string_view name, const Color& value) { SetColor(Shader::PropertyToID(name), value); }
  Color GetColor(int id) const;
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }

  void SetVector(int id, const Vector4& value);
  void SetVector(std::string_view name, const Vector4& value) { SetVector(Shader::PropertyToID(name), value); }
  Vector4 GetVector(int id) const;
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }

  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }

  void SetInt(int id, int value);
  void SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
  int GetInt(int id) const;
  int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }

  // The first set fixes the array's length; later sets copy what fits and keep the rest.
  void SetFloatArray(int id, const float* values, size_t count);
  void SetFloatArray(int id, const std::vector<float>& values) { SetFloatArray(id, values.data(), values.size()); }
  void SetFloatArray(std::string_view name, const std::vector<float>& values) {
    SetFloatArray(Shader::PropertyToID(name), values);
  }
  const std::vector<float>* GetFloatArray(int id) const;  // null when never set
  const std::vector<float>* GetFloatArray(std::string_view name) const {
    return GetFloatArray(Shader::PropertyToID(name));
  }

  // A null texture stands for none (drawn as white).
  void SetTexture(int id, std::shared_ptr<Texture2D> texture);
  void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
    SetTexture(Shader::PropertyToID(name), std::move(texture));
  }
  std::shared_ptr<Texture2D> GetTexture(int id) const;
  std::shared_ptr<Texture2D> GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
  void SetTextureScale(int id, Vector2 scale);
  void SetTextureScale(std::string_view name, Vector2 scale) { SetTextureScale(Shader::PropertyToID(name), scale); }
  Vector2 GetTextureScale(int id) const;
  Vector2 GetTextureScale(std::string_view name) const { return GetTextureScale(Shader::PropertyToID(name)); }
  void SetTextureOffset(int id, Vector2 offset);
  void SetTextureOffset(std::string_view name, Vector2 offset) { SetTextureOffset(Shader::PropertyToID(name), offset); }
  Vector2 GetTextureOffset(int id) const;
  Vector2 GetTextureOffset(std::string_view name) const { return GetTextureOffset(Shader::PropertyToID(name)); }

  // Same shader, queue, depth test, property values and textures: drawn with this material or the
  // other, a mesh comes out the same (so the two may share a draw).
  bool DrawsLike(const Material& other) const;

  bool HasProperty(int id) const;
  bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<int>& EnabledKeywords() const { return keywords_; }

  MaterialGlobalIlluminationFlags globalIlluminationFlags = MaterialGlobalIlluminationFlags::None;
  // 2000 opaque geometry; up to 2500 opaque too, queue by queue in ascending order; above 2500
  // the material is drawn in the transparent pass, blended.
  int renderQueue = Shader::kGeometryQueue;
  bool IsTransparent() const { return renderQueue > 2500; }
  // Off: drawn over whatever the frame already holds, whatever its depth (effects that must read
  // through the scene, such as speed lines round the wave).
  bool depthTest = true;

  // The usual shorthands: "_BaseColor", "_BaseMap" and its tiling and offset.
  Color GetMainColor() const { return GetColor(kBaseColor); }
  void SetMainColor(const Color& c) { SetColor(kBaseColor, c); }
  std::shared_ptr<Texture2D> GetMainTexture() const { return GetTexture(kBaseMap); }
  void SetMainTexture(std::shared_ptr<Texture2D> t) { SetTexture(kBaseMap, std::move(t)); }

  struct TextureSlot {
    int id = 0;
    std::shared_ptr<Texture2D> texture;
    Vector2 scale{1, 1}, offset{0, 0};
  };
  const std::vector<std::pair<int, Vector4>>& Vectors() const { return vectors_; }  // colours too
  const std::vector<std::pair<int, float>>& Floats() const { return floats_; }
  const std::vector<std::pair<int, int>>& Ints() const { return ints_; }
  const std::vector<std::pair<int, std::vector<float>>>& FloatArrays() const { return floatArrays_; }
  const std::vector<TextureSlot>& Textures() const { return textures_; }

  // With "_EMISSION_IN_BASE_ALPHA" the Lit shader takes the emission mask from the base map's
  // alpha (instead of the emission map) and draws the surface as opaque as its colours say.
  static const int kBaseColor, kBaseMap, kEmissionColor, kEmissionMap, kEmissionKeyword, kEmissionInBaseAlphaKeyword;

 private:
  TextureSlot& Slot(int id);
  const TextureSlot* FindSlot(int id) const;

  std::shared_ptr<Shader> shader_;
  std::vector<std::pair<int, Vector4>> vectors_;
  std::vector<std::pair<int, float>> floats_;
  std::vector<std::pair<int, int>> ints_;
  std::vector<std::pair<int, std::vector<float>>> floatArrays_;
  std::vector<TextureSlot> textures_;
  std::vector<int> keywords_;
};

}  // namespace engine
