#pragma once

namespace content {

// How the autoplay driver plays a level: as well as it can, not at all (the wave rolls straight
// on), or by steering at random. Comparing them measures how much steering is worth.
enum class AutoplayStyle { Best, Idle, Random };

}  // namespace content
