#pragma once

// The physics layers of the game's world, one number each, for the scene's layer matrix and for
// every component that tells what it touched by its layer.
struct WorldLayers {
  static constexpr int kGrouping = 0;  // parents that only group their children
  static constexpr int kWave = 7;
  static constexpr int kDestroyable = 8;  // what breaks for coins, and the swimmers
  static constexpr int kObstacle = 9;     // hard things that shrink the wave
  static constexpr int kLand = 10;        // quays and land strips the wave runs aground on
  static constexpr int kDebris = 11;       // fracture pieces
  static constexpr int kDebrisFloor = 12;  // the endless plane the pieces land on
  static constexpr int kVolumes = 13;      // moving trigger volumes: the fragmenter and the deactivator

  // The objects the world is made of: what the volumes act on and the wave meets.
  static constexpr bool IsWorldObject(int layer) {
    return layer == kDestroyable || layer == kObstacle || layer == kLand;
  }
};
