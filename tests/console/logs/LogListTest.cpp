#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/logs/LogList.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogHistory.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Log;
using engine::RectTransform;

// A list 400 units high with rows of 40 (ten on screen) over a pool of eleven row texts.
class LogListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    engine::LogHistory::ResetForTesting(capacity);
    LogView::ClearAll();
    engine::Canvas::SetScreenSize(1080, 1920);
    auto* canvas = engine::GameObject::CreateWith<RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* o = engine::GameObject::CreateWith<RectTransform>("Log List", &canvas->transform());
    auto* r = static_cast<RectTransform*>(&o->transform());
    r->SetAnchors({0, 0}, {0, 0});
    r->SetSizeDelta({800, 400});
    list = o->AddComponent<LogList>();
    for (int i = 0; i < 11; ++i) {
      auto* row = engine::GameObject::CreateWith<RectTransform>("Row", r);
      auto* rr = static_cast<RectTransform*>(&row->transform());
      rr->SetAnchors({0, 1}, {1, 1});
      rr->SetPivot({0.5f, 1});
      rr->SetSizeDelta({0, 40});
      list->rows.emplace_back(row->AddComponent<engine::Text>());
    }
    for (int i = 1; i <= 100; ++i) Log::Info("line " + std::to_string(i));
    runtime.Step(1.0f / 60);
  }
  void TearDown() override {
    engine::LogHistory::ResetForTesting();
    Log::SetEcho(true);
  }
  // The texts of the rows that show at least half inside the list, top to bottom, without their
  // time stamps.
  std::vector<std::string> OnScreen() {
    list->Sync();
    std::vector<std::pair<float, std::string>> shown;
    for (const auto& t : list->rows) {
      if (!t->enabled()) continue;
      const float y = t->transform().GetLocalPosition().y;
      if (y < -190 || y > 201) continue;  // the pool's spare row, below the bottom edge
      const std::string& text = t->GetText();
      shown.emplace_back(-y, text.substr(text.find("line ")));
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> out;
    for (auto& [y, text] : shown) out.push_back(text);
    return out;
  }

  size_t capacity = engine::LogHistory::kCapacity;
  engine::Runtime runtime;
  engine::UiSystem ui{runtime};
  LogList* list = nullptr;
};

// The same list over a history that holds only 30 entries (71 to 100 of the hundred logged).
class SmallHistoryLogListTest : public LogListTest {
 protected:
  SmallHistoryLogListTest() { capacity = 30; }
};

TEST_F(LogListTest, ScrollsThroughThePooledRowsInOrderAndFollowsOnlyAtTheBottom) {
  EXPECT_TRUE(list->IsFollowing());
  EXPECT_EQ(OnScreen().back(), "line 100");
  EXPECT_EQ(OnScreen().size(), 10u);

  list->ScrollTo(0);
  EXPECT_FALSE(list->IsFollowing());
  EXPECT_EQ(OnScreen().front(), "line 1");
  EXPECT_EQ(OnScreen().back(), "line 10");
  // Row by row, as a wheel or a drag moves it: the pool's rows are reused and stay in order.
  for (int i = 0; i < 7; ++i) list->ScrollBy(1);
  const std::vector<std::string> expected = {"line 8",  "line 9",  "line 10", "line 11", "line 12",
                                             "line 13", "line 14", "line 15", "line 16", "line 17"};
  EXPECT_EQ(OnScreen(), expected);
  list->ScrollBy(-2);
  EXPECT_EQ(OnScreen().front(), "line 6");

  // New entries while scrolled up leave the view where it is.
  Log::Info("line 101");
  EXPECT_EQ(OnScreen().front(), "line 6");
  list->ScrollBy(1000);
  EXPECT_TRUE(list->IsFollowing()) << "back at the bottom it follows again";
  Log::Info("line 102");
  EXPECT_EQ(OnScreen().back(), "line 102");
}

}  // namespace

namespace {

TEST_F(SmallHistoryLogListTest, AFullHistoryDroppingItsOldestKeepsTheRowsInOrder) {
  EXPECT_EQ(OnScreen().front(), "line 91");
  for (int i = 101; i <= 105; ++i) {
    Log::Info("line " + std::to_string(i));
    const std::vector<std::string> shown = OnScreen();
    ASSERT_EQ(shown.size(), 10u);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(shown[static_cast<size_t>(k)], "line " + std::to_string(i - 9 + k));
  }
  // Scrolled to the top of what is held, a drop moves the view on to the new oldest.
  list->ScrollTo(0);
  EXPECT_EQ(OnScreen().front(), "line 76");
  Log::Info("line 106");
  EXPECT_EQ(OnScreen().front(), "line 77");
}

}  // namespace
