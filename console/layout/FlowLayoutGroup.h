#pragma once

#include <vector>

#include "engine/ui/LayoutGroup.h"

// Places its children in wrapping rows (or columns): each child takes its preferred size, at most
// the inner length of the start axis, and a child that no longer fits starts a new row. Rows are
// aligned by the child alignment; the expand settings hand a row's leftover room to the spacing or
// to the children. Filling rows, it reports the height of all rows plus padding as its own, so a
// block grows with its content.
class FlowLayoutGroup : public engine::LayoutGroup {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  float SpacingX = 0;
  float SpacingY = 0;
  bool ExpandHorizontalSpacing = false;
  bool ChildForceExpandWidth = false;
  bool ChildForceExpandHeight = false;
  bool invertOrder = false;
  Axis startAxis = Axis::Horizontal;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  // The number of rows (or columns) of the last layout.
  int LineCount() const { return static_cast<int>(lines_.size()); }

 private:
  struct Item {
    engine::RectTransform* rect;
    float size[2];  // preferred, the main axis limited to the inner length
  };
  struct Line {
    size_t begin, end;  // items_[begin, end)
    float length;       // along the main axis, with spacing
    float thickness;    // across
  };
  int MainAxis() const { return static_cast<int>(startAxis); }
  bool Inverted() const;
  void Measure();
  void BreakLines(float innerMain);
  float CrossExtent() const;
  void Place(int axis);

  std::vector<Item> items_;
  std::vector<Line> lines_;
};
