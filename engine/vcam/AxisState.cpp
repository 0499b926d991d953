/*
 * Integrates input into Value, then forces it into range; an empty range pins it to MinValue.
 */
#include "engine/vcam/AxisState.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AxisState::Update(float deltaTime) {
  Value += InputAxisValue * MaxSpeed * deltaTime;
  const float range = MaxValue - MinValue;
  if (!(range > 0)) {
    Value = MinValue;
  } else if (Wrap) {
    // The second fmod lifts negative remainders: in -180..180, -190 becomes 170.
    if (Value > MaxValue || Value < MinValue)
      Value = MinValue + std::fmod(std::fmod(Value - MinValue, range) + range, range);
  } else {
    Value = std::clamp(Value, MinValue, MaxValue);
  }
}

}  // namespace engine
