/*
 * OnWinning reads the wave's position once and moves this object before playing the effects.
 */
#include "game/Confettis.h"

#include "engine/core/Transform.h"

void Confettis::OnWinning() {
  const engine::Vector3 at = wave->GetPosition();
  transform().SetPosition({at.x, 0.0f, at.z});
  for (const auto& system : confettis) system->Play();
}
