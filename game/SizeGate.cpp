#include "game/SizeGate.h"

#include "engine/core/GameObject.h"
#include "engine/fracture/FractureBase.h"
#include "engine/render/Renderer.h"
#include "game/PlayerController.h"

namespace {
constexpr uint32_t kWaveLayerMask = 1u << 7;
}

bool SizeGate::CanBreak() const {
  const PlayerController* wave = PlayerController::Instance.Get();
  return wave && wave->GetSizeRatio() >= sizeToBreak;
}

void SizeGate::Update() {
  const int state = CanBreak() ? 1 : 0;
  if (state == shown_) return;
  shown_ = state;
  if (engine::FractureBase* f = fracture.Get()) f->breakLayers = state ? kWaveLayerMask : 0;
  if (engine::GameObject* g = guard.Get()) g->SetActive(!state);
  if (engine::MeshRenderer* r = looks.Get()) {
    const auto& material = state ? weakMaterial : strongMaterial;
    if (material) r->SetSharedMaterial(material);
  }
}
