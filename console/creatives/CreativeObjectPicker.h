#pragma once

#include <string>
#include <vector>

#include "console/core/Debuggable.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

// Tap an object of the scene, then recolour, rescale or hide it from the console's panel. Taps pick
// only while the picker is armed and the property panel is on screen; a tap on the interface does
// not pick: anything of the console's or the overlay's canvases, and anything drawn on the game's
// (a HUD control). A see-through catcher such as the title screen's tap-to-play area does not stop
// a pick, but the pick takes the tap: its release clicks nothing. The pick is shared by every
// picker and survives scene changes while the object lives.
class CreativeObjectPicker : public engine::Component {
 public:
  static constexpr float kRayLength = 1000;

  // Canvases from this sort order up are the console's tools (the overlay and the console).
  int toolCanvasSortOrder = 900;

  void Update() override;

  bool GetObjectPicker() const { return objectPickerActive; }
  // Disarming forgets the picked object but keeps its renderers, so colour and visibility still act
  // on the last pick.
  void SetObjectPicker(bool armed);

  std::string GetPickedObjectName() const;
  // Read from the first live renderer's material as it is, without copying it; a write gives each
  // renderer of the pick its own copy so that objects sharing the material keep their colour.
  engine::Color GetPickedObjectColor() const;
  void SetPickedObjectColor(engine::Color color);
  engine::Vector3 GetPickedObjectScale() const;
  void SetPickedObjectScale(engine::Vector3 scale);
  bool GetPickedObjectVisible() const;
  void SetPickedObjectVisible(bool visible);

  // Whether the pointer is over interface that keeps a tap from picking (see the class comment).
  bool IsPointerOverUIObject();
  // The renderers of the object and of its active descendants, the object's own first.
  static void AllRenderers(engine::GameObject& object, std::vector<engine::Renderer*>& out);
  // Whether any of them was drawn in the last frame.
  static bool IsDrawn(engine::GameObject& object);

  // What a tap at a screen point does once the checks passed (benchmarks call it directly).
  void Pick(engine::Vector2 screenPoint);

  static engine::GameObject* CurrentlyPicked() { return LivePick(); }
  // Tests: forget the pick and its renderers.
  static void ForgetPickForTests();

  bool objectPickerActive = false;

 private:
  // The picked object (null once disarmed). When the object the cached renderers belong to was
  // destroyed, deactivated or broken, the pick is forgotten with its renderers.
  static engine::GameObject* LivePick();
  // The first renderer of the pick that still exists, or null.
  static engine::Renderer* FirstLiveRenderer();

  static inline engine::Ref<engine::GameObject> currentlyPicked;
  static inline std::vector<engine::Ref<engine::Renderer>> currentlyPickedRenderersCache;
  // The object of the cached renderers; kept when disarming forgets the pick.
  static inline engine::Ref<engine::GameObject> renderersOwner;

  std::vector<engine::RaycastHit> hits_;
  std::vector<engine::Renderer*> renderers_;
  std::vector<engine::RaycastResult> uiHits_;
};

DEBUGGABLE_TYPE(CreativeObjectPicker, DEBUGGABLE_PROPERTY(ObjectPicker, "CreativeObjectPicker"),
                DEBUGGABLE_PROPERTY(PickedObjectName, "CreativeObjectPicker"),
                DEBUGGABLE_PROPERTY(PickedObjectColor, "CreativeObjectPicker"),
                DEBUGGABLE_PROPERTY(PickedObjectScale, "CreativeObjectPicker"),
                DEBUGGABLE_PROPERTY(PickedObjectVisible, "CreativeObjectPicker"))
