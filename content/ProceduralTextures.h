#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Types.h"
#include "engine/render/Texture2D.h"

namespace content {

// Every texture of the game, painted in code.
class ProceduralTextures {
 public:
  // The window grid of a facade: kWindowBays x kWindowFloors windows on a `wall` coloured face,
  // glass with a sky reflection, and the same lit windows (warm yellow) in every facade. Pixel
  // (0, 0) is plain wall: roofs sample it.
  static constexpr int kWindowBays = 8, kWindowFloors = 8, kCellPixels = 16;
  // glowInAlpha: its alpha carries the lit windows' glow mask (1 where a window glows), for
  // materials that read the emission mask from the base map's alpha (one texture read a pixel).
  static std::shared_ptr<engine::Texture2D> WindowGrid(const engine::Color& wall, bool glowInAlpha = false);
  // Is window (bay, floor) of the grid lit?
  static bool IsLit(int bay, int floor);
  // The wave's body: teal to cyan bands with pale ripples, seamless in both directions.
  static std::shared_ptr<engine::Texture2D> WaterFlow();
  // Rush mode: saturated hue bands, seamless.
  static std::shared_ptr<engine::Texture2D> Rainbow();
  // The wave's emission mask outside rush mode: bright ripples, so a red emission colour (the
  // damage blink) lights the whole wave.
  static std::shared_ptr<engine::Texture2D> WaveEmission();
  // A speed line along v: a white core with a blue fringe, bright at the head (v = 1), fading to
  // the tail.
  static std::shared_ptr<engine::Texture2D> Streak();
  // A round soft puff (dust, spray).
  static std::shared_ptr<engine::Texture2D> Puff();
  // A gold coin face: a disc with a rim and a bright bar.
  static std::shared_ptr<engine::Texture2D> CoinFace();
  // The sea under the city: ripples, seamless.
  static std::shared_ptr<engine::Texture2D> SeaRipples();
};

}  // namespace content
