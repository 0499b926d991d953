#pragma once

#include "console/core/Debuggable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/render/Camera.h"

// A free-flying camera for staging footage, driven from the console's panel. It carries its own
// engine camera, off until IsActive is set; while active it draws instead of the game's camera.
// The controls are per-frame speeds (not scaled by the frame time), so it still flies while game
// time is stopped, and it moves only while a control is held (the widgets spring back to zero).
class CreativeCamera : public engine::Component {
 public:
  JoystickData offset;            // pad: x moves right, y moves up (a third of a unit per frame at full)
  ZoomSliderData zoom;            // along the view direction
  ZoomSliderData yaw;             // degrees per frame
  ZoomSliderData roll;            // degrees per frame
  ZoomSliderData pitch;           // degrees per frame
  bool FollowMainCamera = false;  // carry along the game camera's movement

  // The plain colour a green screen starts with: pure chroma green.
  static constexpr engine::Color kChromaGreen{0, 1, 0, 1};

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  bool GetIsActive() const;
  void SetIsActive(bool value) { SetActive(value); }
  void SetActive(bool active);

  // The plain background keys every background pixel: while this camera draws with it, the scene's
  // distance fog takes the same colour, so what the fog hides (the far streets, the horizon band)
  // is key colour too and not a pale band between the green and the city.
  engine::Color GetGreenBackgroundColor() const;
  void SetGreenBackgroundColor(engine::Color color);
  bool GetGreenBackground() const;
  void SetGreenBackground(bool on);

  engine::Vector3 GetAbsolutePosition() const;
  void SetAbsolutePosition(engine::Vector3 position);
  float GetFieldOfView() const;
  void SetFieldOfView(float degrees);

  // Back to the game camera's place, view and field of view; following on, plain background off.
  void Reset();

  // The game's camera: the one remembered while it lives, else the current main camera (never this
  // tool's own). Null when the scene has none.
  engine::Camera* PreviousCamera();
  // The engine camera this tool draws with.
  engine::Camera* OwnCamera() const { return camera_.Get(); }

 private:
  static engine::Camera* FindGameCamera(const engine::Camera* own);
  void CopyFrom(const engine::Camera& game);
  // Gives the fog the key colour while the green screen draws, and the scene its own fog back after.
  void KeyFog();

  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::Camera> gameCamera_;
  engine::Vector3 lastGamePosition_{0, 0, 0};
  bool hasLastGamePosition_ = false;
  bool placed_ = false;  // took the game camera's place at least once
  bool fogKeyed_ = false;
  engine::Color sceneFogColor_;  // the fog colour the scene had before it was keyed
  engine::Color fogKey_;         // the colour the fog was last keyed to
  engine::CameraClearFlags savedClearFlags_ = engine::CameraClearFlags::Skybox;
  engine::Color savedBackgroundColor_ = kChromaGreen;
};

DEBUGGABLE_TYPE(CreativeCamera, DEBUGGABLE_FIELD(offset, "CreativeCamera"), DEBUGGABLE_FIELD(zoom, "CreativeCamera"),
                DEBUGGABLE_FIELD(yaw, "CreativeCamera"), DEBUGGABLE_FIELD(roll, "CreativeCamera"),
                DEBUGGABLE_FIELD(pitch, "CreativeCamera"), DEBUGGABLE_FIELD(FollowMainCamera, "CreativeCamera"),
                DEBUGGABLE_PROPERTY(IsActive, "CreativeCamera"),
                DEBUGGABLE_PROPERTY(GreenBackgroundColor, "CreativeCamera"),
                DEBUGGABLE_PROPERTY(GreenBackground, "CreativeCamera"),
                DEBUGGABLE_PROPERTY(AbsolutePosition, "CreativeCamera"),
                // Degrees: a tap on a step button moves a whole degree.
                DEBUGGABLE_PROPERTY_RANGE(FieldOfView, 1, 179, 1, "CreativeCamera"),
                DEBUGGABLE_ACTION(Reset, "CreativeCamera"))
