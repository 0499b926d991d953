#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera looking along its transform's forward (+z). One camera draws the 3D view
// each frame: Current(), which is the camera made current with SetCurrent while it is alive and
// enabled, else Main(). Screen points are pixels with the origin at the bottom-left.
class Camera : public Component {
 public:
  Camera() = default;
  Camera(const Camera& other);
  bool WantsFrameHooks() const override { return false; }

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
  // The game's camera: Main() prefers cameras with this mark.
  bool isMainCamera = false;

  // First live camera marked main, else the first live camera; null when none.
  static Camera* Main();
  static Camera* Current();
  static void SetCurrent(Camera* camera);           // null goes back to Main()
  static const std::vector<Camera*>& AllCameras();  // live cameras, in enabling order

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  // GL-style clip space from the left-handed world: z is flipped in the view matrix.
  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix() const;
  Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  Ray ScreenPointToRay(const Vector3& screenPoint) const;
  // x, y in pixels, z the distance in front of the camera along its forward.
  Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
  Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  int listIndex_ = -1;
};

// The one directional light of the scene: it shines along its transform's forward.
class Light : public Component {
 public:
  bool WantsFrameHooks() const override { return false; }
  Color color = Color::White();
  float intensity = 1;
  static Light* Main();  // the first live light, or null
  void OnEnable() override;
  void OnDisable() override;
};

// Scene-wide lighting: ambient, distance fog and the sky the cameras clear to.
struct RenderSettings {
  Color ambientLight{0.35f, 0.38f, 0.45f, 1};
  bool fog = false;
  Color fogColor{0.6f, 0.7f, 0.8f, 1};
  float fogStartDistance = 50;
  float fogEndDistance = 300;  // linear fog: full at this distance
  Color skyTopColor{0.25f, 0.5f, 0.85f, 1};
  Color skyHorizonColor{0.75f, 0.85f, 0.95f, 1};
  Color skyGroundColor{0.35f, 0.35f, 0.38f, 1};
  // Used when the scene has no Light.
  Vector3 defaultLightDirection{0.3f, -0.8f, 0.5f};
  Color defaultLightColor{1, 0.97f, 0.9f, 1};

  static RenderSettings& Get();
};

}  // namespace engine
