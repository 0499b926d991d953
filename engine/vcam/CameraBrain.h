#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/vcam/CameraState.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

class Runtime;

enum class BlendStyle { Cut, Linear, EaseInOut };

struct BlendDefinition {
  BlendStyle Style = BlendStyle::EaseInOut;
  float Time = 0.5f;  // seconds
};

// Sits on the real camera and drives its transform from the live virtual camera, after every
// LateUpdate. When the live camera changes from one to another it blends over DefaultBlend; the
// first live camera, and one forced into place (VirtualCamera::ForceCameraPosition), cut in. With
// no live virtual camera the real camera is left where it is.
//
// The lens is not applied here (the real camera belongs to the renderer): read FieldOfView() or
// set OnCameraUpdated, which runs after the transform was written each frame:
//   brain->OnCameraUpdated = [](CameraBrain& b, const CameraState& s) {
//     if (auto* camera = b.GetComponent<Camera>()) camera->fieldOfView = s.fieldOfView;
//   };
class CameraBrain : public Component {
 public:
  static constexpr int kSystemOrder = 50;

  BlendDefinition DefaultBlend;
  bool IgnoreTimeScale = false;
  std::function<void(CameraBrain& brain, const CameraState& state)> OnCameraUpdated;

  CameraBrain();
  CameraBrain(const CameraBrain& other);
  ~CameraBrain() override;

  bool WantsFrameHooks() const override { return false; }

  VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
  bool IsBlending() const { return blending_; }
  const CameraState& CurrentState() const { return state_; }
  float FieldOfView() const { return state_.fieldOfView; }

  // One brain step; the frame loop calls it after all LateUpdates.
  void ManualUpdate();

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Driver : System {
    CameraBrain* brain = nullptr;
    void AfterLateUpdate() override { brain->ManualUpdate(); }
  };

  Driver driver_;
  Runtime* runtime_ = nullptr;
  Ref<VirtualCamera> active_;
  bool hadActive_ = false;
  bool blending_ = false;
  Ref<VirtualCamera> blendFrom_;  // followed while it stays live, else its last state is held
  CameraState blendFromState_;
  float blendElapsed_ = 0;
  BlendDefinition blend_;
  CameraState state_;
};

}  // namespace engine
