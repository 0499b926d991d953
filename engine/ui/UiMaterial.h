#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Types.h"

namespace engine {

// A custom look for an image: a fragment shader and the named values it reads. The source is
// the body after a prelude the renderer supplies (`#version 330 core`, `in vec2 vUV;`,
// `in vec4 vColor;`, `uniform sampler2D uMainTex;`, `out vec4 fragColor;`); it declares its own
// uniforms by the property names (float arrays as `uniform float NAME[N]`, or packed four values
// to a vector as `uniform vec4 NAME[N / 4]`, which long arrays need to stay inside the uniform
// space GL 3.3 guarantees) and main(). Materials with the same source share one compiled program.
// Images with a material draw in a call of their own.
class UiMaterial : public Object {
 public:
  explicit UiMaterial(std::string fragmentSource);

  const std::string& FragmentSource() const { return fragmentSource_; }

  // Process-wide ids for property names, so hot paths skip the string lookups.
  static int PropertyToID(std::string_view name);
  static const std::string& PropertyName(int id);

  void SetFloat(int id, float value) {
    floats_[id] = value;
    ++version_;
  }
  void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
  void SetInt(int id, int value) {
    ints_[id] = value;
    ++version_;
  }
  void SetInt(std::string_view name, int value) { SetInt(PropertyToID(name), value); }
  void SetColor(int id, const Color& value) {
    colors_[id] = value;
    ++version_;
  }
  void SetColor(std::string_view name, const Color& value) { SetColor(PropertyToID(name), value); }
  // Copies the values; the array keeps the length of its first setting, like a shader array.
  void SetFloatArray(int id, const float* values, size_t count);
  void SetFloatArray(std::string_view name, const std::vector<float>& values) {
    SetFloatArray(PropertyToID(name), values.data(), values.size());
  }

  float GetFloat(int id) const;
  int GetInt(int id) const;
  Color GetColor(int id) const;
  const std::vector<float>* GetFloatArray(int id) const;

  const std::unordered_map<int, float>& Floats() const { return floats_; }
  const std::unordered_map<int, int>& Ints() const { return ints_; }
  const std::unordered_map<int, Color>& Colors() const { return colors_; }
  const std::unordered_map<int, std::vector<float>>& FloatArrays() const { return arrays_; }
  uint64_t Version() const { return version_; }

 private:
  std::string fragmentSource_;
  std::unordered_map<int, float> floats_;
  std::unordered_map<int, int> ints_;
  std::unordered_map<int, Color> colors_;
  std::unordered_map<int, std::vector<float>> arrays_;
  uint64_t version_ = 1;
};

}  // namespace engine
