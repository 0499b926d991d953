#pragma once

#include <memory>

#include "engine/core/Types.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Transform;
}  // namespace engine
class PlayerController;

namespace content {

// The wave as the player sees it: a curling mass of glossy, translucent blue-green water with a
// white foam crest, built so that PlayerController's size model drives it.
//
// Size model the numbers below are made for: the controller scales the wave by 1 + 2 x size ratio
// and blends shape 0 ("Size") in with the clamped size, so the wave is about 2.4 x 0.6 units at
// size 0 and about 11 wide and 5 tall at size 100: half the view of the game's camera.
class WaveVisuals {
 public:
  // Profile of the wave at blend weight 0 and at weight 100 (width, height, depth), in local units.
  static constexpr engine::Vector3 kSmall{2.4f, 0.6f, 1.1f};
  static constexpr engine::Vector3 kLarge{3.6f, 1.7f, 1.8f};

  // The "Wave" object on layer 7 at `position`: skinned mesh with the size blend shape and the
  // wave material (its "_BaseMap" the scrolling water, "_EmissionMap" for the damage blink), a
  // trigger box, a kinematic body, the crest "TopOfWave", speed lines (stopped until a rush) and a
  // foam spray at the crest. PlayerController is added with every visual field set: the rainbow
  // and emission textures, the trigger box and its extremes, the crest and its extreme, the
  // renderer and the speed lines. The scene sets the upgrade records and wires the handlers.
  static PlayerController* Build(const engine::Vector3& position, engine::Transform* parent = nullptr);

  static std::shared_ptr<engine::Mesh> CreateMesh();
  // A new material instance over the shared wave shader and textures.
  static std::shared_ptr<engine::Material> CreateMaterial();
  static const std::shared_ptr<engine::Shader>& Shader();
  static const std::shared_ptr<engine::Texture2D>& WaterTexture();
  static const std::shared_ptr<engine::Texture2D>& RainbowTexture();
  static const std::shared_ptr<engine::Texture2D>& EmissionTexture();
};

}  // namespace content
