/*
 * Converts colours between RGB, HSV and hex text, and rotations between Euler degrees and
 * quaternions. The colour conversions clamp channels to 0..1 and wrap hue. The two Euler functions
 * depend on one shared order: one multiplies qy * qx * qz and the other reads the angles back from
 * the matrix of that product, so a change to either needs the matching change in the other.
 */
#include "engine/core/Types.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Color::Lerp(const Color& from, const Color& to, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

namespace {
// NaN fails both comparisons and x == x, so it becomes 0 and cannot reach an integer conversion.
float Clamp01(float x) { return x < 0 ? 0 : (x > 1 ? 1 : (x == x ? x : 0)); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  const float r = Clamp01(rgb.r), g = Clamp01(rgb.g), b = Clamp01(rgb.b);
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  const float range = max - min;
  v = max;
  s = max > 0 ? range / max : 0;
  if (range <= 0) {
    h = 0;
    return;
  }
  // Hue in sixths of a turn, offset by the largest channel: red 0, green 2, blue 4. For (1, 0,
  // 0.5), (0 - 0.5) / 1 = -0.5 wraps to 5.5, so h is about 0.917.
  float sixths;
  if (max == r) {
    sixths = (g - b) / range;
    if (sixths < 0) sixths += 6;
  } else if (max == g) {
    sixths = 2 + (b - r) / range;
  } else {
    sixths = 4 + (r - g) / range;
  }
  h = sixths / 6;
  // A tiny negative value plus 6 can round to exactly 6, which would give hue 1 instead of 0.
  if (h >= 1) h -= 1;
}

Color Color::HSVToRGB(float h, float s, float v, float alpha) {
  s = Clamp01(s);
  v = Clamp01(v);
  h = h == h ? h - std::floor(h) : 0;  // any hue wraps into 0..1
  const float sixths = h * 6;
  // A hue just below 0 can wrap to exactly 1 by rounding; sector then stays 5 with f = 1, giving
  // the same colour as hue 0.
  const int sector = std::min(5, static_cast<int>(sixths));
  const float f = sixths - static_cast<float>(sector);
  const float p = v * (1 - s);
  const float q = v * (1 - s * f);
  const float t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0:
      return {v, t, p, alpha};
    case 1:
      return {q, v, p, alpha};
    case 2:
      return {p, v, t, alpha};
    case 3:
      return {p, q, v, alpha};
    case 4:
      return {t, p, v, alpha};
    default:
      return {v, p, q, alpha};
  }
}

int Color::WriteHex(char* out, bool withAlpha) const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const float channels[4] = {r, g, b, a};
  const int count = withAlpha ? 4 : 3;
  for (int i = 0; i < count; ++i) {
    const int byte = static_cast<int>(std::lround(Clamp01(channels[i]) * 255.0f));
    out[2 * i] = kDigits[byte >> 4];
    out[2 * i + 1] = kDigits[byte & 15];
  }
  out[2 * count] = '\0';
  return 2 * count;
}

std::string Color::ToHex(bool withAlpha) const {
  char buffer[9];
  const int n = WriteHex(buffer, withAlpha);
  return std::string(buffer, static_cast<size_t>(n));
}

bool Color::TryParseHex(std::string_view text, Color& out) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  // Both lengths are even, so text[i + 1] stays in range below.
  if (text.size() != 6 && text.size() != 8) return false;
  float channels[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

Quaternion EulerToQuaternion(const Vector3& degrees) {
  const Vector3 r = glm::radians(degrees);
  const Quaternion qx = glm::angleAxis(r.x, kRight);
  const Quaternion qy = glm::angleAxis(r.y, kUp);
  const Quaternion qz = glm::angleAxis(r.z, kForward);
  return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // Rounding noise just under a full turn snaps to 0; -90 becomes 270.
  if (d >= 359.9999f) d = 0;
  return d;
}
}  // namespace

Vector3 QuaternionToEuler(const Quaternion& q) {
  // Inverse of qy * qx * qz: read the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; element (row 1, col 2) = -sin(x)
  const float sx = -m[2][1];
  float x, y, z;
  // Near x = 90 or -90 degrees, cos(x) approaches 0 and so do the elements that y and z are read
  // from.
  if (std::abs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: put everything into y
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine
