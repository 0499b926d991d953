#include "console/creatives/CreativeCamera.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using engine::Camera;
using engine::Vector3;

void CreativeCamera::Awake() {
  Camera* own = gameObject().GetComponent<Camera>();
  if (!own) own = gameObject().AddComponent<Camera>();
  // A green screen should be green the first time it is switched on.
  own->backgroundColor = kChromaGreen;
  camera_ = own;
  savedClearFlags_ = own->clearFlags;
  savedBackgroundColor_ = own->backgroundColor;
  // The game may not have its camera yet (or ever): the tool still comes up and looks for one each
  // time it needs it.
  if (Camera* game = FindGameCamera(own)) {
    gameCamera_ = game;
    CopyFrom(*game);
    placed_ = true;
  }
  SetActive(false);
}

Camera* CreativeCamera::FindGameCamera(const Camera* own) {
  Camera* main = Camera::Main();
  if (main && main != own) return main;
  for (Camera* c : Camera::AllCameras()) {
    if (c != own) return c;
  }
  return nullptr;
}

Camera* CreativeCamera::PreviousCamera() {
  Camera* game = gameCamera_.Get();
  if (!game || game == camera_.Get()) {
    game = FindGameCamera(camera_.Get());
    gameCamera_ = game;
  }
  return game;
}

void CreativeCamera::CopyFrom(const Camera& game) {
  transform().SetPositionAndRotation(game.transform().GetPosition(), game.transform().GetRotation());
  if (Camera* own = camera_.Get()) {
    own->fieldOfView = game.fieldOfView;
    own->nearClipPlane = game.nearClipPlane;
    own->farClipPlane = game.farClipPlane;
  }
}

void CreativeCamera::Update() {
  engine::Transform& t = transform();
  t.SetPosition(t.GetPosition() + t.Right() * (offset.value.x / 3));
  t.SetPosition(t.GetPosition() + t.Up() * (offset.value.y / 3));
  t.SetPosition(t.GetPosition() + t.Forward() * (zoom.value / 3));
  // Each turn is about the current world-space axis taken as an axis of the camera's own frame, and
  // each reads its axis afresh after the turn before.
  const auto turn = [&t](float degrees, Vector3 axis) {
    if (degrees == 0) return;
    t.SetRotation(t.GetRotation() * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
  };
  turn(yaw.value, t.Up());
  turn(roll.value, t.Forward());
  turn(pitch.value, t.Right());
  if (FollowMainCamera && hasLastGamePosition_) {
    if (Camera* game = gameCamera_.Get(); game && game != camera_.Get()) {
      t.SetPosition(t.GetPosition() + (game->transform().GetPosition() - lastGamePosition_));
    }
  }
}

void CreativeCamera::LateUpdate() {
  // Only a camera that is still the remembered one gives a movement to follow: after a scene change
  // the new camera's first position is a start, not a jump.
  Camera* game = gameCamera_.Get();
  hasLastGamePosition_ = game != nullptr && game != camera_.Get();
  if (hasLastGamePosition_) lastGamePosition_ = game->transform().GetPosition();
  if (!game) PreviousCamera();
  KeyFog();
}

void CreativeCamera::KeyFog() {
  engine::RenderSettings& settings = engine::RenderSettings::Get();
  const Camera* own = camera_.Get();
  if (own && GetIsActive() && GetGreenBackground()) {
    // A scene (re)load sets its own fog: that is the one to give back later.
    if (!fogKeyed_ || settings.fogColor != fogKey_) sceneFogColor_ = settings.fogColor;
    fogKey_ = own->backgroundColor;
    settings.fogColor = fogKey_;
    fogKeyed_ = true;
  } else if (fogKeyed_) {
    if (settings.fogColor == fogKey_) settings.fogColor = sceneFogColor_;
    fogKeyed_ = false;
  }
}

bool CreativeCamera::GetIsActive() const {
  const Camera* own = camera_.Get();
  return own && own->enabled();
}

void CreativeCamera::SetActive(bool active) {
  Camera* own = camera_.Get();
  if (!own) return;
  if (active) {
    Camera* game = FindGameCamera(own);
    if (!game) {
      engine::Log::Warning("CreativeCamera: the scene has no game camera to take over from; staying inactive.");
      return;
    }
    gameCamera_ = game;
    // Created before the game had its camera: start the flight where the game's view is, not at the
    // world's origin.
    if (!placed_) {
      CopyFrom(*game);
      placed_ = true;
    }
    own->SetEnabled(true);
    Camera::SetCurrent(own);
  } else {
    own->SetEnabled(false);
    if (Camera::Current() == own || Camera::Current() == nullptr) Camera::SetCurrent(PreviousCamera());
  }
  KeyFog();
}

engine::Color CreativeCamera::GetGreenBackgroundColor() const {
  const Camera* own = camera_.Get();
  return own ? own->backgroundColor : engine::Color::Clear();
}

void CreativeCamera::SetGreenBackgroundColor(engine::Color color) {
  if (!GetGreenBackground()) return;
  camera_.Get()->backgroundColor = color;
  KeyFog();
}

bool CreativeCamera::GetGreenBackground() const {
  const Camera* own = camera_.Get();
  return own && own->clearFlags == engine::CameraClearFlags::SolidColor;
}

void CreativeCamera::SetGreenBackground(bool on) {
  Camera* own = camera_.Get();
  if (!own) return;
  if (on) {
    // Switching on twice must not save the plain mode over the one to come back to.
    if (GetGreenBackground()) return;
    savedClearFlags_ = own->clearFlags;
    savedBackgroundColor_ = own->backgroundColor;
    own->clearFlags = engine::CameraClearFlags::SolidColor;
  } else {
    own->clearFlags = savedClearFlags_;
    SetGreenBackgroundColor(savedBackgroundColor_);
  }
  KeyFog();
}

Vector3 CreativeCamera::GetAbsolutePosition() const { return transform().GetPosition(); }
void CreativeCamera::SetAbsolutePosition(Vector3 position) { transform().SetPosition(position); }

float CreativeCamera::GetFieldOfView() const {
  const Camera* own = camera_.Get();
  return own ? own->fieldOfView : 0.0f;
}

void CreativeCamera::SetFieldOfView(float degrees) {
  if (Camera* own = camera_.Get()) own->fieldOfView = degrees;
}

void CreativeCamera::Reset() {
  if (Camera* game = PreviousCamera()) {
    CopyFrom(*game);
  } else {
    engine::Log::Warning("CreativeCamera: the scene has no game camera to snap back to.");
  }
  FollowMainCamera = true;
  SetGreenBackground(false);
}
