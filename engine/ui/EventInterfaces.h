#pragma once

#include "engine/core/Types.h"

namespace engine {

class GameObject;

// What a pointer handler learns about the event. Positions are screen pixels, origin lower left.
struct PointerEventData {
  Vector2 position{0};
  Vector2 delta{0};                    // movement since the previous event (drags)
  Vector2 pressPosition{0};            // where the press began
  GameObject* pointerPress = nullptr;  // the object that took the press
  GameObject* hovered = nullptr;       // the topmost element under the pointer
  bool dragging = false;
  // A drag handler may clear it in OnInitializePotentialDrag to start dragging at once.
  bool useDragThreshold = true;
};

// Components implement these to receive pointer events. An event goes to the topmost element
// under the pointer that takes hits, and from there up its parents to the first object with a
// component taking that kind of event; every such component of that object receives it.
class IPointerDownHandler {
 public:
  virtual void OnPointerDown(PointerEventData& data) = 0;

 protected:
  ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
 public:
  virtual void OnPointerUp(PointerEventData& data) = 0;

 protected:
  ~IPointerUpHandler() = default;
};

// Pressed and released on the same object, without a drag taken by another.
class IPointerClickHandler {
 public:
  virtual void OnPointerClick(PointerEventData& data) = 0;

 protected:
  ~IPointerClickHandler() = default;
};

class IInitializePotentialDragHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;

 protected:
  ~IInitializePotentialDragHandler() = default;
};

class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& data) = 0;

 protected:
  ~IBeginDragHandler() = default;
};

// Objects that take drags must implement this one; begin and end are optional.
class IDragHandler {
 public:
  virtual void OnDrag(PointerEventData& data) = 0;

 protected:
  ~IDragHandler() = default;
};

class IEndDragHandler {
 public:
  virtual void OnEndDrag(PointerEventData& data) = 0;

 protected:
  ~IEndDragHandler() = default;
};

// Keys a focused text field understands.
enum class UiKey { Backspace, Delete, Left, Right, Home, End, Return, Escape };

// The selected object (a focused text field) receives typed text and keys.
class ISelectHandler {
 public:
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;
  virtual void OnTextInput(const char* /*utf8*/, size_t /*length*/) {}
  virtual void OnKey(UiKey /*key*/) {}
  // Whether it wants typed text now (the platform opens its text input / on-screen keyboard).
  virtual bool WantsTextInput() const { return false; }

 protected:
  ~ISelectHandler() = default;
};

}  // namespace engine
