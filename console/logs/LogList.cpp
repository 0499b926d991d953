/*
 * Shows a scrolled slice of the log rows in pooled texts and turns wheel, keys, drags and clicks
 * into scrolling and selection. Positions are counted in rows and may be fractional. The input
 * handlers change only the scroll position, the following flag and the selection; Sync, run at the
 * end of Update, refreshes the view, corrects the scroll and calls Bind only when something
 * differs from what was last laid out. Bind is the one place that touches the texts and the
 * selection mark.
 */
#include "console/logs/LogList.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace {

// A 64-bit number has at most 20 digits, so the buffer always suffices and ec needs no check.
void AppendNumber(std::string& out, uint64_t v) {
  char buffer[24];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, end);
}

}  // namespace

void LogList::Awake() {
  // The first frame shows the newest rows.
  following_ = true;
}

engine::RectTransform* LogList::Rect() const { return static_cast<engine::RectTransform*>(&transform()); }

// Counts whole rows, never less than one: a height of 410 with rows of 40 gives 10.
int LogList::VisibleRowCount() const {
  const float h = Rect()->GetSize().y;
  return std::max(1, static_cast<int>(h / rowHeight));
}

// Keeps the fraction so the last row can end exactly at the bottom edge: 100 rows in a height of
// 410 at 40 each give 100 - 10.25 = 89.75. A list that fits gives 0.
float LogList::MaxScroll() const {
  const float visible = Rect()->GetSize().y / rowHeight;
  return std::max(0.0f, static_cast<float>(view_.RowCount()) - visible);
}

void LogList::ScrollTo(float rows) {
  scroll_ = std::clamp(rows, 0.0f, MaxScroll());
  // The small tolerance lets a position just short of the end count as the bottom. A list that
  // fits has its end at 0, so it always follows after a scroll.
  following_ = scroll_ >= MaxScroll() - 0.01f;
}

void LogList::ScrollToEnd() {
  scroll_ = MaxScroll();
  following_ = true;
}

// The event fires even when the same row is selected again. Sequence 0 stands for no selection in
// Bind.
void LogList::Select(uint64_t sequence) {
  selected_ = sequence;
  onRowSelected.Invoke(sequence);
}

void LogList::Update() {
  // Wheel over the list and the navigation keys while no text field takes the keys.
  const engine::Vector2 wheel = engine::Input::MouseScrollDelta();
  // A positive wheel step moves towards earlier rows, three rows per unit.
  if (wheel.y != 0 && Rect()->ContainsWorldPoint(engine::Input::PointerPosition())) ScrollBy(-wheel.y * 3);
  engine::EventSystem* events = engine::EventSystem::Current();
  if (!events || !events->WantsTextInput()) {
    // A page keeps one row in common with the last: with 10 visible rows it moves 9.
    const float page = static_cast<float>(std::max(1, VisibleRowCount() - 1));
    if (engine::Input::GetKeyDown(engine::Key::PageUp)) ScrollBy(-page);
    if (engine::Input::GetKeyDown(engine::Key::PageDown)) ScrollBy(page);
    if (engine::Input::GetKeyDown(engine::Key::Home)) ScrollTo(0);
    if (engine::Input::GetKeyDown(engine::Key::End)) ScrollToEnd();
  }
  Sync();
}

void LogList::Sync() {
  const bool changed = view_.Refresh();
  if (changed) {
    // A following list moves to the new end. Otherwise the position stays and is only clamped,
    // since a filter or a clear may have shortened the list.
    if (following_) {
      scroll_ = MaxScroll();
    } else {
      scroll_ = std::min(scroll_, MaxScroll());
    }
  }
  if (changed || !bound_ || scroll_ != boundScroll_ || selected_ != boundSelected_) Bind();
}

void LogList::FormatRow(const LogRow& row, std::string& out) {
  out.clear();
  const engine::LogEntry* e = LogView::Entry(row.last);
  if (!e) {
    out += "(dropped)";
    return;
  }
  char stamp[32];
  const auto [end, ec] = std::to_chars(stamp, stamp + sizeof stamp, e->time, std::chars_format::fixed, 3);
  // If the time could not be written, the range is empty and nothing is added.
  out.append(stamp, ec == std::errc() ? end : stamp);
  out += "s #";
  AppendNumber(out, static_cast<uint64_t>(e->frame));
  out += e->type == engine::LogType::Error ? "  E  " : e->type == engine::LogType::Warning ? "  W  " : "  I  ";
  // One line per row: breaks inside the text show as spaces (the detail view has them all).
  const size_t start = out.size();
  out += e->text;
  std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\n', ' ');
  if (row.count > 1) {
    out += "  (x";
    AppendNumber(out, row.count);
    out += ')';
  }
}

// Works in passes: match visible rows to texts already showing them, fill spare texts for the
// rest, hide what is left over, then place everything. Matching must finish before filling, or a
// text still needed by a later row could be overwritten.
void LogList::Bind() {
  bound_ = true;
  boundScroll_ = scroll_;
  boundSelected_ = selected_;
  const float top = Rect()->GetSize().y * (1 - Rect()->GetPivot().y);  // the top edge, from the pivot
  const float left = -Rect()->GetSize().x * Rect()->GetPivot().x;
  const int first = static_cast<int>(std::floor(scroll_));
  // The part of the first row above the top edge: at scroll 12.25 with rows of 40, first is 12 and
  // everything moves up by 10.
  const float shift = (scroll_ - static_cast<float>(first)) * rowHeight;
  bool selectionShown = false;
  const size_t pool = rows.size();
  if (shown_.size() != pool) shown_.assign(pool, Shown{});
  if (slotOf_.size() != pool) slotOf_.assign(pool, -1);
  if (taken_.size() != pool) taken_.assign(pool, 0);
  std::fill(taken_.begin(), taken_.end(), 0);
  // A row that some pooled text already shows keeps that text (scrolling, and the history dropping
  // its oldest entry, only move such rows); the others take what is left and are laid out anew.
  const size_t visible = first >= 0 && static_cast<size_t>(first) < view_.RowCount()
                             ? std::min(pool, view_.RowCount() - static_cast<size_t>(first))
                             : 0;
  for (size_t k = 0; k < visible; ++k) {
    const LogRow& row = view_.Row(static_cast<size_t>(first) + k);
    slotOf_[k] = -1;
    for (size_t s = 0; s < pool; ++s) {
      // A collapsed row that gains a repeat changes both values, so it no longer matches and is
      // formatted again. Rows have sequences above 0, so an empty record never matches.
      if (!taken_[s] && shown_[s].last == row.last && shown_[s].count == row.count) {
        slotOf_[k] = static_cast<int>(s);
        taken_[s] = 1;
        break;
      }
    }
  }
  // Only moves forward. No more rows are visible than the pool holds, so a spare text exists for
  // each unmatched row.
  size_t free = 0;
  for (size_t k = 0; k < visible; ++k) {
    if (slotOf_[k] >= 0) continue;
    while (taken_[free]) ++free;
    slotOf_[k] = static_cast<int>(free);
    taken_[free] = 1;
    const LogRow& row = view_.Row(static_cast<size_t>(first) + k);
    // Emptied first, so a slot whose text is missing is not recorded as showing the row.
    shown_[free] = Shown{};
    if (engine::Text* text = rows[free].Get()) {
      FormatRow(row, line_);
      text->SetText(line_);
      text->color = row.type == engine::LogType::Error     ? errorColor
                    : row.type == engine::LogType::Warning ? warningColor
                                                           : infoColor;
      shown_[free] = Shown{row.last, row.count};
    }
  }
  for (size_t s = 0; s < pool; ++s) {
    if (taken_[s]) continue;
    // Forgetting the content makes a hidden text be formatted anew when it is next used.
    shown_[s] = Shown{};
    if (engine::Text* text = rows[s].Get(); text && text->enabled()) text->SetEnabled(false);
  }
  for (size_t k = 0; k < visible; ++k) {
    engine::Text* text = rows[static_cast<size_t>(slotOf_[k])].Get();
    if (!text) continue;
    const LogRow& row = view_.Row(static_cast<size_t>(first) + k);
    if (!text->enabled()) text->SetEnabled(true);
    auto* r = static_cast<engine::RectTransform*>(&text->transform());
    const float y = top - static_cast<float>(k) * rowHeight + shift;  // the row's top edge
    // Converts the row's top-left corner to the text's pivot: with a height of 40 and a pivot y of
    // 0.5, the centre lies 20 below y.
    r->SetLocalPosition({left + r->GetSize().x * r->GetPivot().x, y - r->GetSize().y * (1 - r->GetPivot().y), 0});
    // Testing the range instead of the newest sequence keeps a collapsed row marked after further
    // repeats raise its last.
    if (selectionMark && selected_ != 0 && row.first <= selected_ && selected_ <= row.last) {
      auto* mark = static_cast<engine::RectTransform*>(&selectionMark->transform());
      mark->SetLocalPosition(
          {left + mark->GetSize().x * mark->GetPivot().x, y - mark->GetSize().y * (1 - mark->GetPivot().y), 0});
      selectionShown = true;
    }
  }
  if (engine::Image* mark = selectionMark.Get(); mark && mark->enabled() != selectionShown) {
    mark->SetEnabled(selectionShown);
  }
}

float LogList::LocalY(engine::Vector2 screenPoint) const { return Rect()->WorldToLocal(screenPoint).y; }

void LogList::OnBeginDrag(engine::PointerEventData&) {}

void LogList::OnDrag(engine::PointerEventData& data) {
  // Dragging up shows later rows, as a touch list does.
  const float dy = LocalY(data.position) - LocalY(data.position - data.delta);
  ScrollBy(dy / rowHeight);
}

void LogList::OnPointerClick(engine::PointerEventData& data) {
  const float fromTop = Rect()->GetSize().y * (1 - Rect()->GetPivot().y) - LocalY(data.position);
  // The inverse of the layout in Bind: at scroll 12.25 a click 70 below the top with rows of 40
  // gives 12.25 + 1.75 = 14.
  const float rowAt = scroll_ + fromTop / rowHeight;
  // Tested before the cast, since a negative float has no defined unsigned value.
  if (rowAt < 0) return;
  const size_t index = static_cast<size_t>(rowAt);
  if (index >= view_.RowCount()) return;
  Select(view_.Row(index).last);
}
