#include "game/Level.h"

#include <algorithm>
#include <utility>

#include "data/Extensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/PlayerController.h"
#include "game/Zone.h"

namespace {
// Every zone root carries a Zone; a template without one fails here, at first use.
Zone& ZoneOf(const engine::Transform& zone) {
  Zone* found = zone.GetComponent<Zone>();
  if (!found) throw engine::MissingReferenceError("Level: zone '" + zone.gameObject().name + "' has no Zone");
  return *found;
}
}  // namespace

void Level::Awake() {
  // The queue's longest run, seen in bench_game's HeadlessLevel cases, is about 450 objects (the
  // first zones and the next spawn): room for twice that, so showing objects and queueing new zones
  // take no memory in play.
  constexpr size_t kWaitingObjects = 1024;
  allObjectsTransform.Reserve(kWaitingObjects);
  if (!currentInGameZones.empty()) {
    // Zone 0 is where the wave starts: left as authored, not streamed.
    mainBuildingsTransform.emplace_back(ZoneOf(*currentInGameZones[0]).GetGoldenBuilding());
  }
  for (size_t i = 1; i < currentInGameZones.size(); ++i) AddNewZoneElement(*currentInGameZones[i]);
  StartCoroutine(CheckVisibility());
}

void Level::Start() {
  MakeSpareZones(SpareCopiesFor(Extensions::Get(Datakeys::CurrentLevel)));
  StartCoroutine(CachePlayerOneFrameLater());
}

int Level::SpareCopiesFor(int currentLevel) {
  // Seen with autoplay from the balance probe's saves: no spawn on level 1, 9 on level 30 and 18 on
  // level 60, drawn from six templates, at most two and four of one. One copy of a zone takes about
  // 0.4 ms and 450 KB; those never spawned stay until the level's scene is unloaded.
  return std::clamp(1 + currentLevel / 15, 1, kMostSpareCopies);
}

void Level::MakeSpareZones(int copies) {
  if (!spareZones.empty()) return;
  spareCopies = copies;
  spareZones.resize(zones.size() * static_cast<size_t>(copies));
  for (size_t i = 0; i < spareZones.size(); ++i) {
    engine::Transform* source = zones[i / static_cast<size_t>(copies)].Get();
    // The templates are inactive, so their copies are too: nothing in them wakes until spawned.
    if (source) spareZones[i] = &engine::Instantiate(source->gameObject())->transform();
  }
}

engine::Coroutine Level::CachePlayerOneFrameLater() {
  co_await engine::NextFrame();
  if (PlayerController* wave = PlayerController::Instance.Get()) playerControllerTransform = &wave->transform();
}

void Level::Init() { Extensions::Set(Datakeys::CoinsInLevel, 0); }

void Level::OnGameFinished() { gameIsOver = true; }

engine::Coroutine Level::CheckVisibility() {
  while (true) {
    co_await engine::Seconds(kVisibilityPeriod);
    ShowObjectsAhead();
    if (gameIsOver) co_return;
  }
}

void Level::ShowObjectsAhead() {
  const engine::Transform* wave = playerControllerTransform.Get();
  if (!wave) return;
  const float waveZ = wave->GetPosition().z;
  // The queue is sorted within each zone only: the pass stops at the first head too far ahead.
  while (!allObjectsTransform.Empty()) {
    engine::Transform* head = allObjectsTransform.Front().Get();
    if (head && head->GetPosition().z - waveZ >= kVisibleDistance) break;
    allObjectsTransform.PopFront();
    if (head) head->gameObject().SetActive(true);
  }
}

float Level::GetNextBuildingTransformZ() {
  const size_t index = static_cast<size_t>(currentZone);
  ++currentZone;
  if (static_cast<size_t>(currentZone) >= currentInGameZones.size()) SpawnNewZone();
  return mainBuildingsTransform.at(index)->GetPosition().z;
}

void Level::AddNewZoneElement(engine::Transform& zone) {
  mainBuildingsTransform.emplace_back(ZoneOf(zone).GetGoldenBuilding());
  zoneObjects_.clear();
  CollectChildren(zone, zoneObjects_);
  // By z, and objects at the same z in child order (a stable sort, without the buffer
  // std::stable_sort takes).
  zoneOrder_.clear();
  for (size_t i = 0; i < zoneObjects_.size(); ++i) zoneOrder_.emplace_back(zoneObjects_[i]->GetPosition().z, i);
  std::sort(zoneOrder_.begin(), zoneOrder_.end());
  for (const auto& [z, i] : zoneOrder_) allObjectsTransform.PushBack(zoneObjects_[i]);
}

void Level::SpawnNewZone() {
  if (zones.empty()) {
    engine::Log::Warning("Level: no zone templates to spawn from");
    return;
  }
  // Every template may be drawn, the last one included.
  const int index = engine::Random::Range(0, static_cast<int>(zones.size()));
  engine::Transform& source = *zones[static_cast<size_t>(index)];
  engine::Transform& last = *currentInGameZones.back();
  engine::GameObject* copy = nullptr;
  const size_t first = static_cast<size_t>(index) * static_cast<size_t>(spareCopies);
  for (size_t i = first; i < first + static_cast<size_t>(spareCopies) && i < spareZones.size() && !copy; ++i) {
    if (spareZones[i]) copy = &std::exchange(spareZones[i], nullptr)->gameObject();
  }
  if (!copy) copy = engine::Instantiate(source.gameObject());
  engine::Transform& placed = copy->transform();
  placed.SetPosition(last.GetPosition() + engine::Vector3(0, 0, kZoneSpacing));
  // Hidden and queued before the copy wakes, so its objects never show at once.
  AddNewZoneElement(placed);
  copy->SetActive(true);
  currentInGameZones.emplace_back(&placed);
}

std::vector<engine::Ref<engine::Transform>> Level::GetAllChild(engine::Transform& parentTransform) {
  std::vector<engine::Ref<engine::Transform>> result;
  CollectChildren(parentTransform, result);
  return result;
}

void Level::CollectChildren(engine::Transform& parent, std::vector<engine::Ref<engine::Transform>>& out) {
  // By index: deactivating a child does not reorder its siblings.
  for (int i = 0; i < parent.ChildCount(); ++i) {
    engine::Transform* child = parent.GetChild(i);
    out.emplace_back(child);
    if (child->gameObject().layer == kGroupingLayer) CollectChildren(*child, out);
    child->gameObject().SetActive(false);
  }
}
