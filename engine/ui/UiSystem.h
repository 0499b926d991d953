#pragma once

#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/ui/CanvasBatch.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Canvas;
class Runtime;
class UiRenderer;

// The canvases' part of the frame: in the render stage (after the 3D view) it lays out every root
// canvas, builds its batch and, when rendering is on, draws the batches in sort order. It also
// owns the event system the input layer feeds.
class UiSystem : public System {
 public:
  static constexpr int kOrder = 200;

  explicit UiSystem(Runtime& runtime);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  EventSystem& Events() { return events_; }

  // Starts drawing; needs a current GL 3.3 context from here on.
  void EnableRendering();
  void DisableRendering();
  bool IsRendering() const { return renderer_ != nullptr; }
  int DrawCallsLastFrame() const;

  // Layout of every root canvas; with batches, also this frame's geometry.
  void UpdateCanvases(bool buildBatches);
  // The batches of the last frame, in draw order (valid until the next frame).
  const std::vector<const CanvasBatch*>& Batches() const { return ordered_; }

  void Render() override;

 private:
  Runtime& runtime_;
  EventSystem events_;
  std::unique_ptr<UiRenderer> renderer_;
  std::vector<Canvas*> canvases_;
  std::vector<std::unique_ptr<CanvasBatch>> batches_;
  std::vector<const CanvasBatch*> ordered_;
};

}  // namespace engine
