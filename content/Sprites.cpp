#include "content/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace content::sprites {
namespace {

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Fills a square picture from a function of the pixel centre in -1..1 that gives colour and coverage.
struct Shade {
  float r = 1, g = 1, b = 1, a = 0;
};
std::shared_ptr<engine::UiTexture> Draw(int size, const std::function<Shade(float, float)>& shade) {
  auto t = std::make_shared<engine::UiTexture>(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The half pixel samples centres and keeps the picture symmetric: at size 64, x runs from
      // -0.984 to 0.984.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
      const Shade s = shade(u, v);
      t->SetPixel(x, y, Byte(s.r), Byte(s.g), Byte(s.b), Byte(s.a));
    }
  }
  t->MarkChanged();
  return t;
}

// Coverage of a signed distance (negative inside), with an edge about a pixel wide.
float Cover(float distance, float pixel) { return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f); }

// An icon's coverage with a slash across it, for a setting that is off.
float CrossedOut(float u, float v, float coverage) {
  const float slash = std::abs(u + v) / 1.4142f - 0.07f;
  if (std::abs(u) < 0.75f && std::abs(v) < 0.75f) coverage = std::max(coverage, Cover(slash, 0.03f));
  return coverage;
}

Shade Phone(float u, float v, bool crossed) {
  const float body = std::max(std::abs(u) - 0.32f, std::abs(v) - 0.55f);
  const float screen = std::max(std::abs(u) - 0.22f, std::abs(v + 0.05f) - 0.4f);
  float a = Cover(body, 0.03f) * (1 - Cover(screen, 0.03f) * 0.6f);
  if (!crossed) {
    for (float side : {-1.0f, 1.0f}) {
      const float arc = std::abs(std::hypot(u - side * 0.1f, v) - 0.7f) - 0.05f;
      if (u * side > 0.45f && std::abs(v) < 0.35f) a = std::max(a, Cover(arc, 0.03f));
    }
    return {1, 1, 1, a};
  }
  return {1, 1, 1, CrossedOut(u, v, a)};
}

// A speaker: a box and a cone opening to the right, with two arcs of sound, or crossed out like the
// phone.
Shade Speaker(float u, float v, bool crossed) {
  const float box = std::max(std::abs(u + 0.45f) - 0.13f, std::abs(v) - 0.18f);
  // The cone widens from the box's height at x = -0.32 to 0.5 at x = 0.05.
  const float along = std::clamp((u + 0.32f) / 0.37f, 0.0f, 1.0f);
  const float cone = std::max(std::abs(u + 0.135f) - 0.185f, std::abs(v) - (0.18f + 0.32f * along));
  float a = Cover(std::min(box, cone), 0.03f);
  if (!crossed) {
    for (float radius : {0.3f, 0.52f}) {
      const float arc = std::abs(std::hypot(u - 0.02f, v) - radius) - 0.05f;
      if (u > 0.12f && std::abs(v) < radius * 0.85f) a = std::max(a, Cover(arc, 0.03f));
    }
    return {1, 1, 1, a};
  }
  return {1, 1, 1, CrossedOut(u, v, a)};
}

}  // namespace

std::shared_ptr<engine::UiTexture> Circle() {
  // Big enough that its quarters, the corners of every round panel, stay sharp on a phone.
  static auto t = Draw(128, [](float u, float v) { return Shade{1, 1, 1, Cover(std::hypot(u, v) - 0.985f, 0.02f)}; });
  return t;
}

std::shared_ptr<engine::UiTexture> Coin() {
  static auto t = Draw(64, [](float u, float v) {
    const float d = std::hypot(u, v);
    const float rim = d > 0.78f ? 0.8f : 1.0f;
    const bool mark = std::abs(u) < 0.12f && std::abs(v) < 0.42f;
    // Runs from about 0.8 to 1 along v and leaves blue out, so the gold shifts slightly in hue as
    // well as brightness.
    const float shine = 0.9f + 0.1f * v;
    Shade s{1.0f * rim * shine, 0.78f * rim * shine, 0.18f * rim, Cover(d - 0.97f, 0.04f)};
    if (mark) s = {1, 0.93f, 0.55f, s.a};
    return s;
  });
  return t;
}

std::shared_ptr<engine::UiTexture> WaveIcon() {
  static auto t = Draw(96, [](float u, float v) {
    // A round badge with a white wave crest across it.
    const float d = std::hypot(u, v);
    Shade s{0.2f, 0.6f, 0.95f, Cover(d - 0.97f, 0.04f)};
    // The crest line moves between -0.45 and 0.15. Everything below it turns pale, except beyond
    // 0.92, where a blue rim remains.
    const float crest = -0.15f + 0.3f * std::sin(u * 3.3f + 0.8f);
    if (v < crest && d < 0.92f) s = {0.85f, 0.95f, 1, s.a};
    return s;
  });
  return t;
}

std::shared_ptr<engine::UiTexture> SpeedIcon() {
  static auto t = Draw(96, [](float u, float v) {
    const float d = std::hypot(u, v);
    Shade s{0.95f, 0.45f, 0.2f, Cover(d - 0.97f, 0.04f)};
    for (float offset : {-0.28f, 0.22f}) {
      const float x = u - offset;
      // Negative inside a band 0.2 wide that bends back as v leaves 0: x from 0 to 0.2 in the
      // middle, -0.36 to -0.16 at the ends. The tips therefore point towards +u, at -0.08 and
      // 0.42.
      const float chevron = std::abs(x + std::abs(v) * 0.8f - 0.1f) - 0.1f;
      if (std::abs(v) < 0.45f && chevron < 0) s = {1, 1, 1, s.a};
    }
    return s;
  });
  return t;
}

std::shared_ptr<engine::UiTexture> VibrationOn() {
  static auto t = Draw(96, [](float u, float v) { return Phone(u, v, false); });
  return t;
}

std::shared_ptr<engine::UiTexture> VibrationOff() {
  static auto t = Draw(96, [](float u, float v) { return Phone(u, v, true); });
  return t;
}

std::shared_ptr<engine::UiTexture> SoundOn() {
  static auto t = Draw(96, [](float u, float v) { return Speaker(u, v, false); });
  return t;
}

std::shared_ptr<engine::UiTexture> SoundOff() {
  static auto t = Draw(96, [](float u, float v) { return Speaker(u, v, true); });
  return t;
}

}  // namespace content::sprites
