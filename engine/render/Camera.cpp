/*
 * Chooses which camera is in use and converts between world space and screen pixels. Cameras and
 * lights enter static lists when enabled and leave when disabled, and each Main picks from its
 * list. The matrices are rebuilt from the transform, the public fields and the platform's screen
 * size on each call, so nothing needs refreshing after a change; the screen conversions are built
 * on them.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/LiveList.h"

namespace engine {
namespace {
struct CameraState {
  detail::LiveList<Camera> cameras;
  Ref<Camera> current;
};
CameraState& Cameras() {
  static CameraState state;
  return state;
}
std::vector<Light*>& Lights() {
  static std::vector<Light*> lights;
  return lights;
}
}  // namespace

Camera::Camera(const Camera& other)
    : Component(other),
      fieldOfView(other.fieldOfView),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      clearFlags(other.clearFlags),
      backgroundColor(other.backgroundColor),
      isMainCamera(other.isMainCamera) {}

void Camera::OnEnable() { Cameras().cameras.Add(this, listIndex_); }
void Camera::OnDisable() {
  Cameras().cameras.Remove(listIndex_, [](Camera* c) -> int& { return c->listIndex_; });
}

Camera* Camera::Main() {
  const auto& all = Cameras().cameras.Items();
  for (Camera* c : all) {
    if (c->isMainCamera) return c;
  }
  return all.empty() ? nullptr : all.front();
}

Camera* Camera::Current() {
  Camera* c = Cameras().current.Get();
  // A camera that is disabled keeps its place as the current one, so it takes over again once
  // enabled.
  if (c && c->isActiveAndEnabled()) return c;
  return Main();
}

void Camera::SetCurrent(Camera* camera) { Cameras().current = Ref<Camera>(camera); }

const std::vector<Camera*>& Camera::AllCameras() { return Cameras().cameras.Items(); }

int Camera::PixelWidth() const { return Platform::ScreenWidth(); }
int Camera::PixelHeight() const { return Platform::ScreenHeight(); }
float Camera::Aspect() const {
  const int h = PixelHeight();
  return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4 Camera::ViewMatrix() const {
  // The camera's own frame is left-handed (z forward); GL looks down -z.
  const Transform& t = transform();
  // Scale is left out, so a scaled parent does not distort the view.
  const Matrix4 world = glm::translate(Matrix4(1), t.GetPosition()) * glm::mat4_cast(t.GetRotation());
  // A point 5 units ahead has z 5 in the camera's frame and lands at -5 after the flip.
  return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
  const float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
  const Vector2 ndc(screenPoint.x / w * 2.0f - 1.0f, screenPoint.y / h * 2.0f - 1.0f);
  const Matrix4 inv = glm::inverse(ViewProjectionMatrix());
  Vector4 nearPoint = inv * Vector4(ndc, -1, 1);
  Vector4 farPoint = inv * Vector4(ndc, 1, 1);
  const Vector3 a = Vector3(nearPoint) / nearPoint.w;
  const Vector3 b = Vector3(farPoint) / farPoint.w;
  return Ray{a, glm::normalize(b - a)};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
  const Vector4 clip = ViewProjectionMatrix() * Vector4(worldPoint, 1);
  // A point in the camera's plane has w 0, so a tiny w stands in to avoid dividing by zero. Behind
  // the camera w is negative and x and y come out mirrored; the negative distance reveals it.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const Vector3 ndc = Vector3(clip) / w;
  const float distance = glm::dot(worldPoint - transform().GetPosition(), transform().Forward());
  return {(ndc.x + 1) * 0.5f * static_cast<float>(PixelWidth()), (ndc.y + 1) * 0.5f * static_cast<float>(PixelHeight()),
          distance};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
  const Ray ray = ScreenPointToRay(screenPoint);
  // z is measured along the camera's forward, not along the ray.
  const float along = glm::dot(ray.direction, transform().Forward());
  // Starts at the eye, since the ray's origin lies on the near plane. If along is 0.8, a depth of
  // 8 needs 10 units of ray.
  const Vector3 eye = transform().GetPosition();
  return eye + ray.direction * (along > 1e-6f ? screenPoint.z / along : screenPoint.z);
}

void Light::OnEnable() { Lights().push_back(this); }
void Light::OnDisable() { std::erase(Lights(), this); }
// The list keeps enabling order, so when the first light is disabled the next one takes over.
Light* Light::Main() { return Lights().empty() ? nullptr : Lights().front(); }

RenderSettings& RenderSettings::Get() {
  static RenderSettings settings;
  return settings;
}

}  // namespace engine
