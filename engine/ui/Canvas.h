#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/ui/CanvasBatch.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;
class LayoutController;
class RectTransform;
class CanvasOverlay;

// A screen-space canvas over the 3D view. Its rectangle covers the window; content is authored at
// the reference resolution (1080x1920, portrait) and scaled to the window by matching its width:
// matchWidthOrHeight 0 keeps the authored width (taller or shorter windows show more or less
// height), 1 keeps the height, values between blend the two on a log scale.
//
// World units of everything under a canvas are screen pixels with the origin at the lower left.
// Canvases draw in ascending sortOrder; hits go to the highest first. A Canvas component inside
// another canvas only gates its subtree: disabled, the subtree neither draws nor takes hits.
class Canvas : public Component {
 public:
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  int sortOrder = 0;

  // The window size in pixels, set by the platform (process-wide: one window). Default 1080x1920.
  static void SetScreenSize(int width, int height);
  static Vector2 ScreenSize();

  float ScaleFactor() const;
  RectTransform* rectTransform() const;
  // Whether this canvas is at the top of its hierarchy (not nested in another).
  bool IsRootCanvas() const;

  // Places a root canvas over the whole screen (nothing for nested ones).
  void FitToScreen();
  // Fits the rectangle to the screen, runs the layout controllers below and records what to draw.
  void UpdateLayout();
  // Builds this frame's quads (after UpdateLayout). Allocation-free once the storage has grown.
  void BuildBatch(CanvasBatch& out);
  // The elements UpdateLayout found, in draw order (later ones on top).
  const std::vector<Graphic*>& DrawOrder() const { return graphics_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;

  // The canvases enabled on active objects, in the order their objects were made. Kept as they are
  // enabled and disabled, so a frame need not search every object of the scene for them.
  static void CollectLive(std::vector<Canvas*>& out);
  bool WantsFrameHooks() const override { return false; }

  Canvas() = default;
  Canvas(const Canvas& other);

 private:
  void Collect(RectTransform& node, float alpha, bool isRoot, const Rect* clip);
  struct Entry {
    Graphic* graphic;  // null for an overlay entry
    CanvasOverlay* overlay;
    float alpha;
    bool clipped;
    Rect clip;  // screen box of the masks above
  };
  std::vector<Entry> entries_;
  std::vector<Graphic*> graphics_;
  std::vector<LayoutController*> controllers_;
};

// The overlap of two boxes (empty, at the nearest corner, when they do not meet).
Rect IntersectRects(const Rect& a, const Rect& b);

// Orders canvases by sortOrder, keeping the creation order among equals. Insertion sort: there are
// few canvases, and unlike std::stable_sort it needs no scratch memory each frame.
void SortCanvases(std::vector<Canvas*>& canvases, bool descending);

}  // namespace engine
