#include "game/Patrol.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Patrol::Start() {
  start_ = transform().GetLocalPosition();
  startEuler_ = transform().GetLocalEulerAngles();
}

float Patrol::DistanceAt(float seconds, bool* returning) const {
  const float length = glm::length(travel);
  if (length <= 0 || speed <= 0) {
    if (returning) *returning = false;
    return 0;
  }
  const float lap = 2 * length;
  const float t = std::fmod(phase * lap + seconds * speed, lap);
  const bool back = t > length;
  if (returning) *returning = back;
  const float along = back ? lap - t : t;
  if (!sway) return along;
  // Slow at the ends, fastest in the middle, over the same round trip.
  return length * 0.5f * (1 - std::cos(3.14159265f * along / length));
}

void Patrol::Update() {
  elapsed_ += engine::Time::DeltaTime();
  bool returning = false;
  const float along = DistanceAt(elapsed_, &returning);
  const float length = glm::length(travel);
  if (length <= 0) return;
  transform().SetLocalPosition(start_ + travel * (along / length));
  if (turnAround && returning != returning_) {
    engine::Vector3 euler = startEuler_;
    if (returning) euler.y += 180;
    transform().SetLocalEulerAngles(euler);
  }
  returning_ = returning;
}
