/*
 * Lays children out in wrapping lines along the start axis, called main here; cross is the other
 * one. Size calculation and placement both begin with Measure, which collects the children's sizes
 * into items_; where lines are needed, BreakLines then splits items_ into lines_. Both vectors are
 * rebuilt rather than kept up to date, so CrossExtent and LineCount describe whichever BreakLines
 * ran last.
 */
#include "console/layout/FlowLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

using engine::RectTransform;
using engine::TextAnchor;

namespace {
float ChildPreferred(const RectTransform& rect, int axis) {
  float min = 0, preferred = 0, flexible = 0;
  engine::LayoutGroup::GetSizes(rect, axis, min, preferred, flexible);
  // A child without a size opinion keeps the size it has.
  return preferred > 0 ? preferred : rect.GetSize()[axis];
}
}  // namespace

// The reversal applies only when the alignment is at the far side: the bottom for rows, the right
// for columns. Children A, B, C in rows of two then become C, B above A.
bool FlowLayoutGroup::Inverted() const {
  if (!invertOrder) return false;
  if (startAxis == Axis::Horizontal) {
    return childAlignment == TextAnchor::LowerLeft || childAlignment == TextAnchor::LowerCenter ||
           childAlignment == TextAnchor::LowerRight;
  }
  return childAlignment == TextAnchor::UpperRight || childAlignment == TextAnchor::MiddleRight ||
         childAlignment == TextAnchor::LowerRight;
}

void FlowLayoutGroup::Measure() {
  CollectChildren();
  items_.clear();
  items_.reserve(children_.size());
  for (const Child& c : children_) items_.push_back({c.rect, {ChildPreferred(*c.rect, 0), ChildPreferred(*c.rect, 1)}});
  if (Inverted()) std::reverse(items_.begin(), items_.end());
}

// Fills lines greedily. With a limit of 100 and a gap of 10, sizes 40, 50 and 30 give one line of
// 40 + 10 + 50 = 100, and the 30 starts the next, as 140 is over the limit. A break needs a
// non-empty line, so each line holds at least one child.
void FlowLayoutGroup::BreakLines(float innerMain) {
  const int main = MainAxis();
  const int cross = 1 - main;
  const float gap = main == 0 ? SpacingX : SpacingY;
  const float limit = std::max(0.0f, innerMain);
  lines_.clear();
  Line line{0, 0, 0, 0};
  for (size_t i = 0; i < items_.size(); ++i) {
    Item& item = items_[i];
    // This shortens the measured size itself, so run Measure again before breaking lines with a
    // larger limit.
    item.size[main] = std::min(item.size[main], limit);
    const float needed = line.end > line.begin ? line.length + gap + item.size[main] : item.size[main];
    if (line.end > line.begin && needed > limit) {
      lines_.push_back(line);
      line = {i, i, 0, 0};
    }
    line.length = line.end > line.begin ? line.length + gap + item.size[main] : item.size[main];
    line.thickness = std::max(line.thickness, item.size[cross]);
    line.end = i + 1;
  }
  if (line.end > line.begin) lines_.push_back(line);
}

float FlowLayoutGroup::CrossExtent() const {
  const float gap = MainAxis() == 0 ? SpacingY : SpacingX;
  float total = 0;
  for (size_t i = 0; i < lines_.size(); ++i) total += lines_[i].thickness + (i > 0 ? gap : 0);
  return total;
}

void FlowLayoutGroup::CalculateLayoutInputHorizontal() {
  Measure();
  const float pad = padding.left + padding.right;
  if (MainAxis() == 0) {
    // One row at most as wide as everything side by side; at least the widest child.
    float widest = 0, row = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      widest = std::max(widest, items_[i].size[0]);
      row += items_[i].size[0] + (i > 0 ? SpacingX : 0);
    }
    minSize_[0] = widest + pad;
    preferredSize_[0] = row + pad;
  } else {
    BreakLines(InnerSize(1));
    minSize_[0] = preferredSize_[0] = CrossExtent() + pad;
  }
  flexibleSize_[0] = -1;
}

void FlowLayoutGroup::CalculateLayoutInputVertical() {
  Measure();
  const float pad = padding.top + padding.bottom;
  if (MainAxis() == 0) {
    // Row breaks depend on the inner width, so this height fits only the width the group has now.
    BreakLines(InnerSize(0));
    minSize_[1] = preferredSize_[1] = CrossExtent() + pad;
  } else {
    float tallest = 0, column = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      tallest = std::max(tallest, items_[i].size[1]);
      column += items_[i].size[1] + (i > 0 ? SpacingY : 0);
    }
    minSize_[1] = tallest + pad;
    preferredSize_[1] = column + pad;
  }
  flexibleSize_[1] = -1;
}

void FlowLayoutGroup::SetLayoutHorizontal() { Place(0); }
void FlowLayoutGroup::SetLayoutVertical() { Place(1); }

// Sets every child's position and size along `axis` (0 = x from the left, 1 = y from the top).
void FlowLayoutGroup::Place(int axis) {
  Measure();
  const int main = MainAxis();
  BreakLines(InnerSize(main));
  const float mainGap = main == 0 ? SpacingX : SpacingY;
  const float crossGap = main == 0 ? SpacingY : SpacingX;
  const bool expandChildrenMain = main == 0 ? ChildForceExpandWidth : ChildForceExpandHeight;
  const bool expandChildrenCross = main == 0 ? ChildForceExpandHeight : ChildForceExpandWidth;
  const float start = axis == 0 ? padding.left : padding.top;
  const float align = AlignmentOnAxis(axis);
  const float inner = InnerSize(axis);
  if (axis == main) {
    for (const Line& line : lines_) {
      const size_t count = line.end - line.begin;
      // Leftover room has one use: growing the children, else widening the gaps, else shifting the
      // line. With 30 left and two children, each grows by 15, or the gap gains 30, or an
      // alignment of 0.5 shifts the line by 15.
      const float leftover = std::max(0.0f, inner - line.length);
      float gap = mainGap, grow = 0, pos = start;
      if (expandChildrenMain) {
        grow = leftover / static_cast<float>(count);
      } else if (ExpandHorizontalSpacing && count > 1) {
        gap += leftover / static_cast<float>(count - 1);
      } else {
        pos += leftover * align;
      }
      for (size_t i = line.begin; i < line.end; ++i) {
        const float size = items_[i].size[main] + grow;
        items_[i].rect->SetInsetAndSizeFromParentEdge(axis, pos, size);
        pos += size + gap;
      }
    }
    return;
  }
  // Across: the block of lines is aligned within the inner room, each child within its line.
  float pos = start + std::max(0.0f, inner - CrossExtent()) * align;
  for (const Line& line : lines_) {
    for (size_t i = line.begin; i < line.end; ++i) {
      const float size = expandChildrenCross ? line.thickness : items_[i].size[axis];
      // A child 20 thick in a line of 40 sits 10 in at an alignment of 0.5; an expanded child
      // fills the line and does not shift.
      items_[i].rect->SetInsetAndSizeFromParentEdge(axis, pos + (line.thickness - size) * align, size);
    }
    pos += line.thickness + crossGap;
  }
}
