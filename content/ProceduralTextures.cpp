#include "content/ProceduralTextures.h"

#include <algorithm>
#include <cmath>

#include "content/Palette.h"

namespace content {

using engine::Color;
using engine::Texture2D;

namespace {

constexpr float kTau = 6.2831853f;

// The weight is clamped, so callers may pass one that strays outside 0 to 1.
Color Mix(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Caps each channel at 1 when brightening and leaves alpha alone.
Color Scale(const Color& c, float k) {
  return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

// Seamless over a period of 1 in u and v: sines with whole frequencies.
float Ripple(float u, float v, int seed) {
  // The seed shifts each wave by a different amount, which changes the pattern without breaking
  // the repeat. The weights add up to 1, so the result stays within -1 to 1, and callers map it to
  // 0 to 1 with 0.5 + 0.5 * r.
  const float s = static_cast<float>(seed);
  return 0.5f * std::sin(kTau * (u * 2 + v * 1) + s) + 0.3f * std::sin(kTau * (u * -1 + v * 3) + s * 1.7f) +
         0.2f * std::sin(kTau * (u * 5 + v * 2) + s * 2.3f);
}

// Texel (x, y) of a window grid is a lit window's pane, so it glows.
bool Glows(int x, int y) {
  const int cx = x % ProceduralTextures::kCellPixels, cy = y % ProceduralTextures::kCellPixels;
  const bool pane = cx >= 4 && cx <= 11 && cy >= 4 && cy <= 12 && cx != 7 && cx != 8;
  return pane && ProceduralTextures::IsLit(x / ProceduralTextures::kCellPixels, y / ProceduralTextures::kCellPixels);
}

std::shared_ptr<Texture2D> Make(const char* name, int w, int h) {
  auto t = std::make_shared<Texture2D>(w, h);
  t->name = name;
  return t;
}

}  // namespace

// Depends on nothing but the cell, so WindowGrid and WindowGlow agree on which windows are lit
// without sharing any state.
bool ProceduralTextures::IsLit(int bay, int floor) {
  // A fixed scatter of about one window in five.
  uint32_t x = static_cast<uint32_t>(bay * 73856093) ^ static_cast<uint32_t>(floor * 19349663) ^ 0x5bd1e995u;
  x ^= x >> 13;
  x *= 0x85ebca6bu;
  x ^= x >> 16;
  return x % 5 == 0;
}

std::shared_ptr<Texture2D> ProceduralTextures::WindowGrid(const Color& wall, bool glowInAlpha) {
  const int size = kCellPixels * kWindowBays;
  auto t = Make("WindowGrid", size, kCellPixels * kWindowFloors);
  const Color wallDark = Scale(wall, 0.9f);
  for (int y = 0; y < t->Height(); ++y) {
    for (int x = 0; x < t->Width(); ++x) {
      const int bay = x / kCellPixels, floor = y / kCellPixels;
      const int cx = x % kCellPixels, cy = y % kCellPixels;
      Color c = wall;
      // A darker band under each floor's windows gives the facade its rhythm.
      if (cy <= 1) c = wallDark;
      const bool frame = cx >= 3 && cx <= 12 && cy >= 3 && cy <= 13;
      const bool pane = cx >= 4 && cx <= 11 && cy >= 4 && cy <= 12;
      if (frame) c = Palette::kWindowFrame;
      if (pane) {
        if (IsLit(bay, floor)) {
          c = Mix(Palette::kLitWindow, Color(1, 0.97f, 0.85f, 1), static_cast<float>(cy - 4) / 10.0f);
        } else {
          // Glass: darker at the bottom, a pale sky reflection across the top corner.
          const float t01 = static_cast<float>(cy - 4) / 8.0f;
          c = Mix(Scale(Palette::kGlass, 0.8f), Mix(Palette::kGlass, Palette::kSkyHorizon, 0.45f), t01);
          if (cx - 4 + (12 - cy) < 4) c = Mix(c, Color(1, 1, 1, 1), 0.55f);
        }
        if (cx == 7 || cx == 8) c = Palette::kWindowFrame;  // the mullion
      }
      if (glowInAlpha) c.a = Glows(x, y) ? 1.0f : 0.0f;
      t->SetPixel(x, y, c);
    }
  }
  Color plain = wall;
  if (glowInAlpha) plain.a = 0;
  t->SetPixel(0, 0, plain);
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> ProceduralTextures::WaterFlow() {
  const int n = 128;
  auto t = Make("WaterFlow", n, n);
  const Color deep{0.05f, 0.50f, 0.70f, 1}, bright{0.30f, 0.86f, 0.90f, 1}, pale{0.80f, 0.97f, 1.0f, 1};
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
      const float r = Ripple(u, v, 3);
      // Bands along v, so the scrolling offset reads as water flowing over the wave.
      const float band = 0.5f + 0.5f * std::sin(kTau * (v * 4 + 0.15f * std::sin(kTau * u * 2)));
      Color c = Mix(deep, bright, 0.35f + 0.45f * band + 0.2f * r);
      const float streak = std::sin(kTau * (v * 8 + u * 1 + 0.25f * r));
      // Only the crests turn pale, and they fade in from the threshold: a streak of 0.93 gives 0.5
      // * 0.8 = 0.4, and the full crest 0.8.
      if (streak > 0.86f) c = Mix(c, pale, (streak - 0.86f) / 0.14f * 0.8f);
      t->SetPixel(x, y, c);
    }
  }
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> ProceduralTextures::Rainbow() {
  const int n = 64;
  auto t = Make("Rainbow", n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
      float hue = v + 0.08f * std::sin(kTau * u);
      // The wobble can push the hue below 0 or past 1; dropping the whole part brings it round the
      // colour circle, so -0.05 becomes 0.95. The same wrap joins the top edge to the bottom.
      hue -= std::floor(hue);
      Color c = Color::HSVToRGB(hue, 0.75f, 1.0f);
      t->SetPixel(x, y, c);
    }
  }
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> ProceduralTextures::WaveEmission() {
  const int n = 64;
  auto t = Make("WaveEmission", n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
      // Grey between 0.7 and 1, so the glow shimmers but never drops below 70 percent.
      const float k = 0.7f + 0.3f * (0.5f + 0.5f * Ripple(u, v, 7));
      t->SetPixel(x, y, Color(k, k, k, 1));
    }
  }
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> ProceduralTextures::Streak() {
  // A white core with a sky-blue fringe, so a line reads on pale sky and foam as well as on the
  // city; bright at the head (the top row) and thinning to nothing at the tail.
  const int w = 16, h = 64;
  auto t = Make("Streak", w, h);
  t->wrapMode = engine::TextureWrapMode::Clamp;
  const Color fringe(0.45f, 0.7f, 1.0f, 1);
  for (int y = 0; y < h; ++y) {
    const float along = (static_cast<float>(y) + 0.5f) / h;  // 0 at the tail, 1 at the head
    // The first factor climbs from the tail and is full from about 0.71 of the length; the second
    // rounds off the head over its last twelfth.
    const float body = std::min(1.0f, along * 1.4f) * std::clamp((1.0f - along) * 12.0f, 0.0f, 1.0f);
    for (int x = 0; x < w; ++x) {
      const float across = std::abs((static_cast<float>(x) + 0.5f) / w * 2 - 1);  // 0 in the middle
      // The white core is solid to 0.2 of the half width and gone at 0.5, while the edge holds to
      // 0.6 and reaches zero at the border. In between only the fringe shows, at 0.7 of the
      // opacity.
      const float core = 1.0f - std::clamp((across - 0.2f) / 0.3f, 0.0f, 1.0f);
      const float edge = 1.0f - std::clamp((across - 0.6f) / 0.4f, 0.0f, 1.0f);
      const Color c = Color::Lerp(fringe, Color(1, 1, 1, 1), core);
      t->SetPixel(x, y, Color(c.r, c.g, c.b, std::clamp(edge * (0.7f + 0.3f * core) * body, 0.0f, 1.0f)));
    }
  }
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> ProceduralTextures::Puff() {
  const int n = 32;
  auto t = Make("Puff", n, n);
  t->wrapMode = engine::TextureWrapMode::Clamp;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      // A smoothstep of the distance to the rim, flat at both ends, so neither the centre nor the
      // edge shows a crease. Halfway out alpha is 0.5, and the corners are fully clear.
      t->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
    }
  }
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> ProceduralTextures::CoinFace() {
  const int n = 32;
  auto t = Make("CoinFace", n, n);
  t->wrapMode = engine::TextureWrapMode::Clamp;
  const Color rim{0.86f, 0.58f, 0.08f, 1}, face{1.0f, 0.84f, 0.25f, 1}, shine{1, 0.97f, 0.75f, 1};
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      Color c = d < 0.72f ? face : rim;
      // A stripe through the centre that leans with dy: at dy = 0.5 its middle is at dx = -0.15.
      // It is limited to the face, so the rim stays unbroken.
      if (d < 0.72f && std::abs(dx + dy * 0.3f) < 0.12f) c = shine;
      // Softens the outline over the outer twelfth of the radius, a little over one pixel at this
      // size.
      c.a = std::clamp((1.0f - d) * 12.0f, 0.0f, 1.0f);
      t->SetPixel(x, y, c);
    }
  }
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> ProceduralTextures::SeaRipples() {
  const int n = 128;
  auto t = Make("SeaRipples", n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
      const float r = 0.5f + 0.5f * Ripple(u, v, 11);
      const float cell = 0.5f + 0.5f * std::sin(kTau * (u * 6 + 0.3f * std::sin(kTau * v * 3))) *
                                    std::sin(kTau * (v * 6 + 0.3f * std::sin(kTau * u * 2)));
      Color c = Mix(Palette::kWaterDeep, Palette::kWaterShallow, 0.25f + 0.5f * r);
      // Sparkles appear only where the product of the two sines exceeds 0.95, so they stay small
      // and sparse, and they add at most 35 percent of the pale colour.
      if (cell > 0.975f) c = Mix(c, Color(0.85f, 0.98f, 1, 1), (cell - 0.975f) / 0.025f * 0.35f);
      t->SetPixel(x, y, c);
    }
  }
  t->Apply();
  return t;
}

}  // namespace content
