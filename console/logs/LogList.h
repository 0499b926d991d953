#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/logs/LogView.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The log list: a viewport showing the rows of its LogView through a fixed pool of row texts, so
// its cost does not grow with the history. It scrolls by drag, mouse wheel and PageUp/PageDown/
// Home/End, follows the newest row while it is scrolled to the bottom and stops following while
// scrolled up. A tap selects a row (onRowSelected gives the sequence of the row's newest entry).
class LogList : public engine::Component,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler,
                public engine::IPointerClickHandler {
 public:
  float rowHeight = 40;                         // canvas units
  std::vector<engine::Ref<engine::Text>> rows;  // the pool, each a child of this object's rectangle
  engine::Ref<engine::Image> selectionMark;     // drawn behind the selected row
  engine::Color infoColor{0.86f, 0.88f, 0.9f, 1};
  engine::Color warningColor{1, 0.82f, 0.3f, 1};
  engine::Color errorColor{1, 0.42f, 0.38f, 1};
  engine::SceneEvent<uint64_t> onRowSelected;

  LogView& View() { return view_; }

  void Awake() override;
  void Update() override;

  // Rows scrolled past the top edge; 0 is the top of the list.
  float ScrollRows() const { return scroll_; }
  void ScrollTo(float rows);
  void ScrollBy(float rows) { ScrollTo(scroll_ + rows); }
  void ScrollToEnd();
  float MaxScroll() const;
  bool IsFollowing() const { return following_; }
  int VisibleRowCount() const;

  uint64_t SelectedSequence() const { return selected_; }
  void Select(uint64_t sequence);

  // Brings the view and the pooled rows up to date (Update calls it; tests and benchmarks may too).
  void Sync();

  // "12.345s #678 W text (x3)" into `out`, reusing its buffer.
  static void FormatRow(const LogRow& row, std::string& out);

  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData&) override {}
  void OnPointerClick(engine::PointerEventData& data) override;

 private:
  engine::RectTransform* Rect() const;
  void Bind();
  float LocalY(engine::Vector2 screenPoint) const;

  // What each pooled row shows now (the newest entry's sequence and the count), so that a scroll
  // or a new entry lays out again only the rows that come into view.
  struct Shown {
    uint64_t last = 0;
    uint32_t count = 0;
  };
  std::vector<Shown> shown_;
  std::vector<int> slotOf_;     // per visible row: its pooled text
  std::vector<uint8_t> taken_;  // per pooled text: used in this bind
  LogView view_;
  float scroll_ = 0;
  bool following_ = true;
  uint64_t selected_ = 0;
  bool bound_ = false;
  float boundScroll_ = -1;
  uint64_t boundSelected_ = 0;
  std::string line_;
};
