/*
 * Start launches Bind, which connects the lens at once but waits for the end of the frame before
 * it reads the wave and sets the camera's targets.
 */
#include "game/CameraTargetSetter.h"

#include "engine/core/GameObject.h"
#include "engine/vcam/CameraBody.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/CameraManager.h"
#include "game/PlayerController.h"

void CameraTargetSetter::Start() { StartCoroutine(Bind()); }

engine::Coroutine CameraTargetSetter::Bind() {
  CameraManager::ConnectLens();
  co_await engine::EndOfFrame();
  engine::VirtualCamera* camera = GetComponent<engine::VirtualCamera>();
  if (!camera) throw engine::MissingReferenceError("CameraTargetSetter needs a VirtualCamera on its object");
  engine::Transform& wave = PlayerController::Instance->transform();
  if (setFollow) camera->Follow = &wave;
  if (setLookAt) camera->LookAt = &wave;
  if (earlySet) {
    const engine::Vector3 offset = camera->GetBody() ? camera->GetBody()->FollowOffset : engine::Vector3(0);
    // The wave's position plus the body's follow offset, or the wave's position itself without a
    // body; the object's current rotation is kept.
    camera->ForceCameraPosition(wave.GetPosition() + offset, transform().GetRotation());
  }
}
