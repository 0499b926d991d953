#pragma once

#include "engine/core/Component.h"

namespace engine {

// What an element tells the layout groups about its size. Negative values mean "no opinion".
class ILayoutElement {
 public:
  virtual float MinWidth() const { return -1; }
  virtual float MinHeight() const { return -1; }
  virtual float PreferredWidth() const { return -1; }
  virtual float PreferredHeight() const { return -1; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float FlexibleHeight() const { return -1; }
  // The higher priority wins when several components of one object have an opinion.
  virtual int LayoutPriority() const { return 0; }

 protected:
  ~ILayoutElement() = default;
};

// Authored size wishes for the enclosing layout group; overrides the content's own.
class LayoutElement : public Component, public ILayoutElement {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;

  float MinWidth() const override { return minWidth; }
  float MinHeight() const override { return minHeight; }
  float PreferredWidth() const override { return preferredWidth; }
  float PreferredHeight() const override { return preferredHeight; }
  float FlexibleWidth() const override { return flexibleWidth; }
  float FlexibleHeight() const override { return flexibleHeight; }
  int LayoutPriority() const override { return 1; }
  bool WantsFrameHooks() const override { return false; }
};

}  // namespace engine
