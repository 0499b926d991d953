#pragma once

#include <vector>

#include "data/Singleton.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/RingQueue.h"
#include "engine/core/Transform.h"

// The level in play: an endless strip of zones along +z. Zone 0 of the template stays as authored;
// the objects of every further zone are hidden when the zone is added and shown, in z order, once
// the wave comes within 175 units of them. A new zone, 150 units beyond the last one, is spawned
// each time the progress bar asks for the next checkpoint past the zones in play. Nothing is
// destroyed during a run. When the level starts it copies each zone template a few times, hidden
// (more for later levels, which run farther): a spawn takes one of its template's copies, so
// spawning builds nothing during play unless a template comes round more often than that.
class Level : public Singleton<Level> {
 public:
  std::vector<engine::Ref<engine::Transform>> zones;                   // templates to spawn from
  std::vector<engine::Ref<engine::Transform>> currentInGameZones;      // in order along +z
  engine::RingQueue<engine::Ref<engine::Transform>> allObjectsTransform;  // hidden, waiting to be shown
  std::vector<engine::Ref<engine::Transform>> mainBuildingsTransform;  // golden buildings, zone order
  // The copies made at the start, until spawned: those of template i at [i * spareCopies, (i + 1) * spareCopies).
  std::vector<engine::Ref<engine::Transform>> spareZones;
  int spareCopies = 0;
  engine::Ref<engine::Transform> playerControllerTransform;
  int currentZone = 0;  // next golden building to hand out
  bool gameIsOver = false;

  static constexpr float kVisibleDistance = 175;
  static constexpr float kZoneSpacing = 150;
  static constexpr float kVisibilityPeriod = 0.1f;
  static constexpr int kGroupingLayer = 0;
  static constexpr int kMostSpareCopies = 4;

  // Copies of each template made at the start of level `currentLevel` (0 the first).
  static int SpareCopiesFor(int currentLevel);

  void Awake() override;
  void Start() override;

  // A new level starts with no coins earned.
  void Init();
  // The world z of the next golden building; spawns a zone when the zones in play run out.
  float GetNextBuildingTransformZ();
  void OnGameFinished();

  // Queues a zone's objects, hidden and sorted by z, and records its golden building.
  void AddNewZoneElement(engine::Transform& zone);
  // A copy of a random zone template 150 units beyond the last zone.
  void SpawnNewZone();
  // `copies` copies of each zone template, which spawns take first (made in Start).
  void MakeSpareZones(int copies);
  // The direct children of `parentTransform` in child order, each deactivated; a child on the
  // grouping layer 0 is followed by everything under it (likewise collected and deactivated),
  // a child on any other layer is one unit with what it carries.
  std::vector<engine::Ref<engine::Transform>> GetAllChild(engine::Transform& parentTransform);

  // One pass of the visibility checker (public for tests and the benchmark).
  void ShowObjectsAhead();

 private:
  void CollectChildren(engine::Transform& parent, std::vector<engine::Ref<engine::Transform>>& out);
  // AddNewZoneElement's working lists, kept from one spawn to the next.
  std::vector<engine::Ref<engine::Transform>> zoneObjects_;
  std::vector<std::pair<float, size_t>> zoneOrder_;
  engine::Coroutine CachePlayerOneFrameLater();
  engine::Coroutine CheckVisibility();
};
