#pragma once

namespace engine {

// An engine module that takes part in the frame (physics, rendering, tweens, the canvas...). The
// runtime calls each stage on every registered system in ascending order.
//
// One frame:
//   1. PollEvents                      platform events: input, focus, quit
//   2. FixedStep (as many as fit)      physics step, then trigger and collision notifications
//   3. component Start, then Update
//   4. sequences resume; AfterUpdate   tweens, animators, particles advance
//   5. component LateUpdate; AfterLateUpdate (camera brain); Render (3D view, then canvases)
//   6. end-of-frame sequences; EndOfFrame; deferred destroys; a pending scene load
class System {
 public:
  virtual ~System() = default;
  virtual void PollEvents() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void AfterUpdate() {}
  virtual void AfterLateUpdate() {}
  virtual void Render() {}
  virtual void EndOfFrame() {}
  // Called after a scene load built its objects, before their Awake.
  virtual void OnSceneBuilt() {}
};

}  // namespace engine
