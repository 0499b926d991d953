/*
 * Runs the canvases' step of each frame: gather the live ones, keep enabled roots, sort, lay out,
 * then build and draw batches if a renderer exists. Layout goes ahead without a renderer too, and
 * ordered_ is then left empty.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {
  runtime_.AddSystem(this, kOrder);
  canvases_.reserve(16);
  ordered_.reserve(16);
}

UiSystem::~UiSystem() { runtime_.RemoveSystem(this); }

void UiSystem::EnableRendering() {
  if (!renderer_) renderer_ = std::make_unique<UiRenderer>();
}

void UiSystem::DisableRendering() { renderer_.reset(); }

int UiSystem::DrawCallsLastFrame() const { return renderer_ ? renderer_->DrawCallsLastFrame() : 0; }

void UiSystem::UpdateCanvases(bool buildBatches) {
  canvases_.clear();
  Canvas::CollectLive(canvases_);
  std::erase_if(canvases_, [](const Canvas* c) { return !c->enabled() || !c->IsRootCanvas(); });
  SortCanvases(canvases_, false);
  ordered_.clear();
  while (batches_.size() < canvases_.size()) batches_.push_back(std::make_unique<CanvasBatch>());
  // Batch objects are reused by position from frame to frame. They sit behind unique_ptr, so the
  // pointers in ordered_ survive when batches_ grows.
  for (size_t i = 0; i < canvases_.size(); ++i) {
    canvases_[i]->UpdateLayout();
    if (!buildBatches) continue;
    canvases_[i]->BuildBatch(*batches_[i]);
    ordered_.push_back(batches_[i].get());
  }
}

void UiSystem::Render() {
  UpdateCanvases(renderer_ != nullptr);
  if (renderer_) renderer_->Draw(ordered_.data(), ordered_.size(), Canvas::ScreenSize());
}

}  // namespace engine
