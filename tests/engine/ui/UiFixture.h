/*
 * Gives UI tests a runtime, a UiSystem and a root canvas, plus short helpers to build rectangles
 * and feed touches. Tests hang objects under root with Rect or Box, attach components with Add,
 * and then update the canvases or send pointer input through ui.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

// A runtime with the canvas system and one 1080x1920 canvas at scale 1, so canvas units and
// screen pixels coincide unless a test changes the screen.
class UiFixture : public testing::Test {
 protected:
  UiFixture() {
    // The screen size is static state, so it is set before the canvas exists and put back by the
    // destructor for the next test.
    engine::Canvas::SetScreenSize(1080, 1920);
    canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas = canvasObject->AddComponent<engine::Canvas>();
    root = static_cast<engine::RectTransform*>(&canvasObject->transform());
  }
  ~UiFixture() override { engine::Canvas::SetScreenSize(1080, 1920); }

  engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                              engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 sizeDelta,
                              engine::Vector2 anchored = {0, 0}) {
    // A null parent means the canvas root. The size delta is added to the span between the
    // anchors, so {0, 0} with anchors {0, 0} and {1, 1} fills the parent.
    auto* o = engine::GameObject::CreateWith<engine::RectTransform>(name, parent ? parent : root);
    auto* r = static_cast<engine::RectTransform*>(&o->transform());
    r->SetAnchors(anchorMin, anchorMax);
    r->SetPivot(pivot);
    r->SetSizeDelta(sizeDelta);
    r->SetAnchoredPosition(anchored);
    return r;
  }
  // A fixed-size box whose lower-left corner is at (x, y) of its parent's lower-left corner.
  engine::RectTransform* Box(const std::string& name, engine::Transform* parent, float x, float y, float w, float h) {
    return Rect(name, parent, {0, 0}, {0, 0}, {0, 0}, {w, h}, {x, y});
  }
  template <class T>
  T* Add(engine::RectTransform* r) {
    return r->gameObject().AddComponent<T>();
  }

  // The three flags are pressed now, held, and released now; a tap is a press and a release with
  // no hold between.
  void Down(engine::Vector2 p) { ui.Events().Feed({p, true, true, false}); }
  void Hold(engine::Vector2 p) { ui.Events().Feed({p, false, true, false}); }
  void Up(engine::Vector2 p) { ui.Events().Feed({p, false, false, true}); }
  void Tap(engine::Vector2 p) {
    Down(p);
    Up(p);
  }

  // Declared before ui, which is built from it and has to be destroyed first.
  engine::Runtime runtime;
  engine::UiSystem ui{runtime};
  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::RectTransform* root = nullptr;
};

// Compares x and y only; z is ignored.
inline void ExpectPoint(const engine::Vector3& actual, float x, float y, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, x, tolerance);
  EXPECT_NEAR(actual.y, y, tolerance);
}
