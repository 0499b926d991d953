#pragma once

#include "engine/core/Types.h"

namespace content {

// The city's small saturated palette. Walls come from kWalls; everything else has one colour of
// its own, so a player reads a zone at a glance: gold is only ever the checkpoint, red and white
// stripes only ever hurt.
struct Palette {
  static constexpr int kWallCount = 7;
  static constexpr engine::Color kWalls[kWallCount] = {
      {0.98f, 0.47f, 0.42f, 1},  // coral
      {0.22f, 0.74f, 0.72f, 1},  // teal
      {1.00f, 0.78f, 0.32f, 1},  // sunflower
      {0.40f, 0.62f, 0.96f, 1},  // cornflower
      {0.58f, 0.86f, 0.55f, 1},  // mint
      {0.72f, 0.56f, 0.92f, 1},  // lilac
      {0.99f, 0.92f, 0.80f, 1},  // cream
  };
  static constexpr engine::Color kGlass{0.30f, 0.48f, 0.66f, 1};
  static constexpr engine::Color kLitWindow{1.00f, 0.88f, 0.52f, 1};
  static constexpr engine::Color kWindowFrame{0.93f, 0.93f, 0.95f, 1};
  static constexpr engine::Color kRoofShade{0.78f, 0.78f, 0.84f, 1};  // vertex tint on roofs
  static constexpr engine::Color kRoofTile{0.86f, 0.36f, 0.30f, 1};   // suburban roofs
  static constexpr engine::Color kGold{1.00f, 0.80f, 0.22f, 1};
  static constexpr engine::Color kGoldGlow{0.55f, 0.36f, 0.02f, 1};
  static constexpr engine::Color kPavement{0.70f, 0.72f, 0.75f, 1};
  static constexpr engine::Color kRoad{0.38f, 0.40f, 0.47f, 1};
  static constexpr engine::Color kRoadMark{0.98f, 0.96f, 0.88f, 1};
  static constexpr engine::Color kGrass{0.42f, 0.72f, 0.33f, 1};
  static constexpr engine::Color kTreeLeaves{0.28f, 0.68f, 0.34f, 1};
  static constexpr engine::Color kTrunk{0.55f, 0.38f, 0.26f, 1};
  static constexpr engine::Color kSand{0.97f, 0.87f, 0.62f, 1};
  static constexpr engine::Color kRock{0.56f, 0.56f, 0.62f, 1};
  static constexpr engine::Color kHazard{0.93f, 0.24f, 0.24f, 1};
  static constexpr engine::Color kConcrete{0.80f, 0.80f, 0.78f, 1};
  static constexpr engine::Color kTentacle{0.78f, 0.36f, 0.82f, 1};
  static constexpr engine::Color kTentacleSpots{0.98f, 0.78f, 0.95f, 1};
  static constexpr engine::Color kSkin{0.98f, 0.78f, 0.62f, 1};
  static constexpr engine::Color kWood{0.72f, 0.52f, 0.34f, 1};
  static constexpr engine::Color kWaterDeep{0.04f, 0.42f, 0.62f, 1};
  static constexpr engine::Color kWaterShallow{0.16f, 0.78f, 0.80f, 1};
  static constexpr engine::Color kWaveBody{0.10f, 0.66f, 0.78f, 1};
  static constexpr engine::Color kFoam{0.96f, 0.99f, 1.00f, 1};
  static constexpr engine::Color kSkyTop{0.36f, 0.64f, 0.96f, 1};
  static constexpr engine::Color kSkyHorizon{0.86f, 0.93f, 0.99f, 1};
  static constexpr engine::Color kSun{1.00f, 0.96f, 0.88f, 1};
  static constexpr engine::Color kAmbient{0.44f, 0.48f, 0.58f, 1};

  // The beach resort: white sand, a turquoise lagoon, pastel hotels, striped umbrellas.
  static constexpr engine::Color kBeachSand{1.00f, 0.93f, 0.74f, 1};
  static constexpr engine::Color kWetSand{0.86f, 0.76f, 0.56f, 1};
  static constexpr engine::Color kBoardwalk{0.80f, 0.60f, 0.40f, 1};
  static constexpr engine::Color kPromenade{0.96f, 0.90f, 0.86f, 1};
  static constexpr engine::Color kPalmLeaves{0.20f, 0.78f, 0.42f, 1};
  static constexpr engine::Color kUmbrellaStripe{0.99f, 0.99f, 0.97f, 1};
  static constexpr int kHotelCount = 4;
  static constexpr engine::Color kHotels[kHotelCount] = {
      {0.99f, 0.92f, 0.80f, 1},  // cream
      {0.99f, 0.70f, 0.66f, 1},  // salmon
      {0.60f, 0.88f, 0.86f, 1},  // aqua
      {0.99f, 0.86f, 0.55f, 1},  // butter
  };
  // The port: dark asphalt with yellow markings, containers in shipping colours, orange cranes.
  static constexpr engine::Color kAsphalt{0.36f, 0.37f, 0.40f, 1};
  static constexpr engine::Color kPortLine{1.00f, 0.82f, 0.18f, 1};
  static constexpr engine::Color kCrane{1.00f, 0.55f, 0.12f, 1};
  static constexpr engine::Color kSteel{0.52f, 0.55f, 0.60f, 1};
  static constexpr engine::Color kGravel{0.62f, 0.58f, 0.52f, 1};
  static constexpr int kContainerCount = 5;
  static constexpr engine::Color kContainers[kContainerCount] = {
      {0.80f, 0.22f, 0.18f, 1},  // red
      {0.16f, 0.42f, 0.76f, 1},  // blue
      {0.96f, 0.56f, 0.14f, 1},  // orange
      {0.20f, 0.60f, 0.38f, 1},  // green
      {0.88f, 0.86f, 0.80f, 1},  // white
  };
  // The old town: warm cobbles, a green canal, brick and ochre houses with dark slate roofs.
  static constexpr engine::Color kCobbles{0.66f, 0.58f, 0.50f, 1};
  static constexpr engine::Color kStone{0.78f, 0.72f, 0.62f, 1};
  static constexpr engine::Color kSlate{0.30f, 0.32f, 0.40f, 1};
  static constexpr int kBrickCount = 5;
  static constexpr engine::Color kBricks[kBrickCount] = {
      {0.72f, 0.32f, 0.24f, 1},  // brick
      {0.86f, 0.62f, 0.30f, 1},  // ochre
      {0.94f, 0.88f, 0.74f, 1},  // limestone
      {0.56f, 0.30f, 0.30f, 1},  // claret
      {0.60f, 0.70f, 0.62f, 1},  // sage
  };
  // A wall the wave is too small for shows red and white; the same wall once it can break it,
  // cracked cream.
  static constexpr engine::Color kWallWeak{0.96f, 0.90f, 0.74f, 1};
};

}  // namespace content
