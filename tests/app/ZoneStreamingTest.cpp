// The zones a level streams in play, in the running game: whether a spawn takes the copy of its
// template made when the level started or copies the template there and then, the zone plays as
// the level tuned it when the level started (obstacle bites, the share of the wave a gate needs).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/SceneRefs.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/Obstacle.h"
#include "game/SizeGate.h"
#include "tests/app/GameStart.h"

namespace {

std::vector<Obstacle*> ObstaclesIn(const engine::Transform& zone) {
  std::vector<Obstacle*> found;
  zone.gameObject().GetComponentsInChildren(found, true);
  return found;
}

TEST(ZoneStreaming, SpawnedZonesPlayAsTheLevelWasTunedWhetherCopiedAheadOrAtTheSpawn) {
  GameOnSave game(11, 0, "{}");  // level 12: its obstacles bite harder than the built-in rate
  app::Options options;
  options.headless = true;
  std::string error;
  ASSERT_TRUE(game.Start(options, &error)) << error;
  game.Frames(3);
  const auto& start = static_cast<const engine::RectTransform&>(content::SceneRefs::Current().startButton->transform());
  game.Tap(start.GetWorldBounds().Center());
  Level* level = content::SceneRefs::Current().levelManager->level.Get();
  ASSERT_NE(level, nullptr);
  ASSERT_FALSE(level->zones.empty());
  ASSERT_EQ(level->spareZones.size(), level->zones.size()) << "a copy of each template, made at the start";

  const std::vector<Obstacle*> authored = ObstaclesIn(*level->zones[0]);
  ASSERT_FALSE(authored.empty());
  const float bite = authored[0]->decreaseSizeMultiplier;
  ASSERT_NE(bite, Obstacle().decreaseSizeMultiplier) << "the level start tuned the templates";

  // Twice as many spawns as templates: every template's first spawn takes its copy, and some
  // template comes round again and is copied at its spawn.
  const size_t placed = level->currentInGameZones.size();
  const size_t spawns = 2 * level->zones.size();
  while (level->currentInGameZones.size() < placed + spawns) level->GetNextBuildingTransformZ();
  std::vector<SizeGate*> authoredGates;
  for (const auto& t : level->zones) t->gameObject().GetComponentsInChildren(authoredGates, true);
  int takenAhead = 0;
  for (const auto& spare : level->spareZones) takenAhead += spare ? 0 : 1;
  EXPECT_GT(takenAhead, 0);
  EXPECT_LT(static_cast<size_t>(takenAhead), spawns);
  for (size_t i = placed; i < level->currentInGameZones.size(); ++i) {
    const engine::Transform& zone = *level->currentInGameZones[i];
    SCOPED_TRACE(zone.gameObject().name);
    for (const Obstacle* o : ObstaclesIn(zone)) EXPECT_FLOAT_EQ(o->decreaseSizeMultiplier, bite);
    std::vector<SizeGate*> gates;
    zone.gameObject().GetComponentsInChildren(gates, true);
    for (const SizeGate* g : gates) EXPECT_FLOAT_EQ(g->sizeToBreak, authoredGates.at(0)->sizeToBreak);
  }
}

}  // namespace
