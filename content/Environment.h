#pragma once

#include "content/ZoneTemplates.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace content {

// Keeps the sea under the camera: the plane is big but finite, so it follows the camera along
// x and z in whole ripple periods (the ripples never slide).
class SeaFollower : public engine::Component {
 public:
  float period = 16;
  void LateUpdate() override;
};

// The daylight: a soft blue sky fading to a pale horizon, distance fog of the horizon's colour, a
// warm sun from behind the camera's shoulder, ambient light, and the sea under the city.
class Environment {
 public:
  static constexpr float kSeaLevel = -0.35f;
  static constexpr float kFogStart = 70, kFogEnd = 175;
  static void ApplyRenderSettings();
  // The sky and fog of a level that opens on `kind`: bright over the beach, hazy over the port,
  // warm late-afternoon light over the old town, the plain daylight elsewhere.
  static void ApplyTheme(ZoneKind kind);
  // Debris meets only its floor: not the wave, the city, the game's triggers or itself (pieces
  // pressing on each other are the costliest physics of a frame). Needs the physics world;
  // nothing without.
  static void ApplyDebrisLayers();
  // Sky, sun, sea and the debris floor (with ApplyDebrisLayers): an endless plane at street level,
  // seen only by the debris layer (the city's ground is drawn, not solid). Returns the sun.
  static engine::GameObject* Build();
};

}  // namespace content
