#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// A colour with channels from 0 to 1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}
  bool operator==(const Color&) const = default;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }

  glm::vec4 ToVec4() const { return {r, g, b, a}; }
  static Color Lerp(const Color& from, const Color& to, float t);

  // Hue, saturation and value, each 0..1 (hue 1 wraps to 0). Channels outside 0..1 are clamped
  // first. A grey has hue 0 and black has saturation 0: callers that must keep a hue through greys
  // hold their own HSV state.
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
  static Color HSVToRGB(float h, float s, float v, float alpha = 1);

  // "RRGGBB" or "RRGGBBAA", upper-case, each channel clamped and rounded to 0..255. `out` needs 9
  // characters (the last one the terminating zero); returns the number of digits written.
  int WriteHex(char* out, bool withAlpha) const;
  std::string ToHex(bool withAlpha) const;
  // Reads "RRGGBB" or "RRGGBBAA", with or without a leading "#", in either case (six digits give
  // an opaque colour). Anything else leaves `out` untouched and returns false.
  static bool TryParseHex(std::string_view text, Color& out);
};

// The world is left-handed like the content expects: x right, y up, z forward.
constexpr Vector3 kRight{1, 0, 0};
constexpr Vector3 kUp{0, 1, 0};
constexpr Vector3 kForward{0, 0, 1};

// Euler angles in degrees, applied z, then x, then y.
Quaternion EulerToQuaternion(const Vector3& degrees);
Vector3 QuaternionToEuler(const Quaternion& rotation);

}  // namespace engine
