#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/vcam/CameraBody.h"
#include "engine/vcam/CameraState.h"
#include "engine/vcam/NoiseStage.h"

namespace engine {

// A camera placement that a CameraBrain can put on the real camera. Each frame, after all
// updates: the body stage places it around Follow (no body or no Follow: it stays where its own
// transform is), it aims at LookAt (none: it keeps its own rotation), and the noise stage shakes
// the result. The raw placement (before noise) is written to this object's transform.
//
// The live camera is the enabled one with the highest Priority; among equals, the one enabled
// (or prioritised) last.
class VirtualCamera : public Component {
 public:
  Ref<Transform> Follow;
  Ref<Transform> LookAt;
  int Priority = 10;
  float FieldOfView = 60.0f;  // the lens, vertical degrees; the brain blends it

  VirtualCamera() = default;
  VirtualCamera(const VirtualCamera& other);  // copies the stages too
  ~VirtualCamera() override;

  bool WantsFrameHooks() const override { return false; }

  CameraBody* GetBody() const { return body_.get(); }
  template <class T>
  T* GetBody() const {
    return dynamic_cast<T*>(body_.get());
  }
  // Replaces the body stage with a new one of type T and returns it.
  template <class T>
  T& SetBody() {
    body_ = std::make_unique<T>();
    return static_cast<T&>(*body_);
  }
  void RemoveBody() { body_.reset(); }

  NoiseStage* GetNoise() const { return noise_.get(); }
  NoiseStage& AddNoise();  // the existing stage if there is one
  void RemoveNoise() { noise_.reset(); }

  // Puts the camera at a position and rotation now: damping starts from there, and a brain that
  // takes this camera live this frame or the next cuts to it instead of blending in.
  void ForceCameraPosition(const Vector3& position, const Quaternion& rotation);
  // Makes this camera the most recent among those of equal priority.
  void Prioritize();

  // The placement of the last update, noise included.
  const CameraState& State() const { return state_; }

  // Brain side: updates the state once per frame (later calls in the same frame do nothing).
  void UpdateCameraState(float deltaTime);
  bool WasForcedThisFrame() const;
  static const std::vector<VirtualCamera*>& LiveCameras();
  static VirtualCamera* FindLive();  // highest priority, most recent; null when none

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<CameraBody> body_;
  std::unique_ptr<NoiseStage> noise_;
  CameraState state_;
  uint64_t activation_ = 0;
  int64_t updatedFrame_ = -1;
  int64_t forcedFrame_ = -1;
  bool forcePending_ = false;
  bool placed_ = false;  // damping has a previous position
};

}  // namespace engine
