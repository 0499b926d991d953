#pragma once

#include <cstdint>
#include <vector>

#include "console/performance/Performance_ModuleSettings.h"
#include "console/performance/Performance_Singleton.h"
#include "engine/audio/FFTWindow.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Input.h"

namespace engine {
// Forward declarations are enough here because the header only holds references and pointers to
// these types. Code that calls into them must include their own headers.
class AudioListener;
class Canvas;
}  // namespace engine

class Performance_FpsMonitor;
class Performance_RamMonitor;
class Performance_AudioMonitor;
class Performance_FpsManager;
class Performance_RamManager;
class Performance_AudioManager;

// The performance overlay's controller: every setting of the frame-rate, memory and audio modules,
// their shared screen corner, their display states, twelve presets and two keyboard shortcuts
// (Ctrl+G cycles the presets, Ctrl+H shows or hides everything, on physical keys).
class PerformanceManager : public Performance_Singleton<PerformanceManager>, public Performance_ModuleSettings {
 public:
  enum class Mode { FULL = 0, LIGHT = 1 };
  using ModuleType = Performance_ModuleType;
  using ModuleState = Performance_ModuleState;
  using ModulePosition = Performance_ModulePosition;
  enum class LookForAudioListener { ALWAYS = 0, ON_SCENE_LOAD = 1, NEVER = 2 };
  // The numbers are indexes into the preset table in the source file and must stay contiguous from
  // 0. A new preset needs a table row at the same index and a higher kPresetCount.
  enum class ModulePreset {
    FPS_BASIC = 0,
    FPS_TEXT = 1,
    FPS_FULL = 2,
    FPS_TEXT_RAM_TEXT = 3,
    FPS_FULL_RAM_TEXT = 4,
    FPS_FULL_RAM_FULL = 5,
    FPS_TEXT_RAM_TEXT_AUDIO_TEXT = 6,
    FPS_FULL_RAM_TEXT_AUDIO_TEXT = 7,
    FPS_FULL_RAM_FULL_AUDIO_TEXT = 8,
    FPS_FULL_RAM_FULL_AUDIO_FULL = 9,
    FPS_FULL_RAM_FULL_AUDIO_FULL_ADVANCED_FULL = 10,
    FPS_BASIC_ADVANCED_FULL = 11,
  };
  // Sets the table's size and the point at which ToggleModes wraps. If it is larger than the
  // number of rows, the remaining rows are zero-filled, which means FULL for each module.
  static constexpr int kPresetCount = 12;

  PerformanceManager() = default;
  PerformanceManager(const PerformanceManager&) = default;

  // Authored settings and their code defaults. Changing them after creation goes through the
  // setters below, which push the value to the modules.
  Mode m_vizmoMode = Mode::FULL;
  // Read once, by Init. When false, the modules receive their states and are then switched off
  // until Enable is called.
  bool m_enableOnStartup = true;
  // Also read once, by Init; changing it after the set-up has no effect.
  bool m_keepAlive = true;
  bool m_background = true;
  engine::Color m_backgroundColor{0, 0, 0, 0.3f};
  // Turns both shortcuts off together. They are also ignored while the application lacks the
  // focus.
  bool m_enableHotkeys = true;
  // Each shortcut is a key with two modifier flags. With both flags false the key alone fires it.
  engine::Key m_toggleModeKeyCode = engine::Key::G;
  bool m_toggleModeCtrl = true;
  bool m_toggleModeAlt = false;
  engine::Key m_toggleActiveKeyCode = engine::Key::H;
  bool m_toggleActiveCtrl = true;
  bool m_toggleActiveAlt = false;
  // One position for all modules. FREE is passed on to them like the corners.
  ModulePosition m_graphModulePosition = ModulePosition::TOP_RIGHT;
  // The state applied by the set-up. Presets, SetModuleMode and Disable change what is displayed
  // without changing this value.
  ModuleState m_fpsModuleState = ModuleState::FULL;
  // Colour channels run from 0 to 1, so 8-bit values are divided by 255.0f: 118 becomes about
  // 0.46. The float divisor matters, as 118 / 255 in integers would be 0.
  engine::Color m_goodFpsColor{118 / 255.0f, 212 / 255.0f, 58 / 255.0f, 1};
  int m_goodFpsThreshold = 60;
  engine::Color m_cautionFpsColor{243 / 255.0f, 232 / 255.0f, 0, 1};
  int m_cautionFpsThreshold = 30;
  engine::Color m_criticalFpsColor{220 / 255.0f, 41 / 255.0f, 30 / 255.0f, 1};
  int m_fpsGraphResolution = 150;
  int m_fpsTextUpdateRate = 3;
  ModuleState m_ramModuleState = ModuleState::FULL;
  engine::Color m_allocatedRamColor{1, 190 / 255.0f, 60 / 255.0f, 1};
  engine::Color m_reservedRamColor{205 / 255.0f, 84 / 255.0f, 229 / 255.0f, 1};
  engine::Color m_monoRamColor{0.3f, 0.65f, 1, 1};
  int m_ramGraphResolution = 150;
  int m_ramTextUpdateRate = 3;
  ModuleState m_audioModuleState = ModuleState::FULL;
  LookForAudioListener m_findAudioListenerInCameraIfNull = LookForAudioListener::ON_SCENE_LOAD;
  // May stay empty; m_findAudioListenerInCameraIfNull is the setting for that case.
  engine::Ref<engine::AudioListener> m_audioListener;
  engine::Color m_audioGraphColor = engine::Color::White();
  int m_audioGraphResolution = 81;
  int m_audioTextUpdateRate = 3;
  engine::FFTWindow m_FFTWindow = engine::FFTWindow::Blackman;
  int m_spectrumSize = 512;

  // --- settings -----------------------------------------------------------------------------
  Mode VizmoMode() const { return m_vizmoMode; }
  void SetVizmoMode(Mode value);
  bool EnableOnStartup() const { return m_enableOnStartup; }
  bool KeepAlive() const { return m_keepAlive; }
  bool Background() const override { return m_background; }
  void SetBackground(bool value);
  engine::Color BackgroundColor() const override { return m_backgroundColor; }
  void SetBackgroundColor(engine::Color value);
  ModulePosition GraphModulePosition() const { return m_graphModulePosition; }
  void SetGraphModulePosition(ModulePosition value);

  ModuleState FpsModuleState() const { return m_fpsModuleState; }
  // Changes the configured state and, once set up, applies it as well. For a temporary change use
  // SetModuleMode, which leaves the configured state alone.
  void SetFpsModuleState(ModuleState value);
  engine::Color GoodFPSColor() const { return m_goodFpsColor; }
  void SetGoodFPSColor(engine::Color value);
  int GoodFPSThreshold() const { return m_goodFpsThreshold; }
  void SetGoodFPSThreshold(int value);
  engine::Color CautionFPSColor() const { return m_cautionFpsColor; }
  void SetCautionFPSColor(engine::Color value);
  int CautionFPSThreshold() const { return m_cautionFpsThreshold; }
  void SetCautionFPSThreshold(int value);
  engine::Color CriticalFPSColor() const { return m_criticalFpsColor; }
  void SetCriticalFPSColor(engine::Color value);
  int FpsGraphResolution() const { return m_fpsGraphResolution; }
  void SetFpsGraphResolution(int value);
  int FpsTextUpdateRate() const { return m_fpsTextUpdateRate; }
  void SetFpsTextUpdateRate(int value);

  ModuleState RamModuleState() const { return m_ramModuleState; }
  void SetRamModuleState(ModuleState value);
  engine::Color AllocatedRamColor() const { return m_allocatedRamColor; }
  void SetAllocatedRamColor(engine::Color value);
  engine::Color ReservedRamColor() const { return m_reservedRamColor; }
  void SetReservedRamColor(engine::Color value);
  engine::Color MonoRamColor() const { return m_monoRamColor; }
  void SetMonoRamColor(engine::Color value);
  int RamGraphResolution() const { return m_ramGraphResolution; }
  void SetRamGraphResolution(int value);
  int RamTextUpdateRate() const { return m_ramTextUpdateRate; }
  void SetRamTextUpdateRate(int value);

  ModuleState AudioModuleState() const { return m_audioModuleState; }
  void SetAudioModuleState(ModuleState value);
  LookForAudioListener FindAudioListenerInCameraIfNull() const { return m_findAudioListenerInCameraIfNull; }
  void SetFindAudioListenerInCameraIfNull(LookForAudioListener value);
  // The method has the same name as the engine's class, so within this class the type has to be
  // written with its namespace.
  engine::AudioListener* AudioListener() const;
  void SetAudioListener(engine::AudioListener* value);
  engine::Color AudioGraphColor() const { return m_audioGraphColor; }
  void SetAudioGraphColor(engine::Color value);
  int AudioGraphResolution() const { return m_audioGraphResolution; }
  void SetAudioGraphResolution(int value);
  int AudioTextUpdateRate() const { return m_audioTextUpdateRate; }
  void SetAudioTextUpdateRate(int value);
  engine::FFTWindow FftWindow() const { return m_FFTWindow; }
  void SetFftWindow(engine::FFTWindow value);
  int SpectrumSize() const { return m_spectrumSize; }
  void SetSpectrumSize(int value);

  // --- readings -----------------------------------------------------------------------------
  float CurrentFPS() const;
  // The readings give 0 if the monitor is missing or the set-up hasn't run.
  float AverageFPS() const;
  float MinFPS() const;  // the 1% low
  float MaxFPS() const;  // the 0.1% low (not a maximum)
  float AllocatedRam() const;
  float ReservedRam() const;
  float MonoRam() const;
  // Null without an audio monitor. Otherwise it points into the monitor, so fetch it anew instead
  // of storing it.
  const std::vector<float>* Spectrum() const;
  float MaxDB() const;

  // --- operations ---------------------------------------------------------------------------
  void SetModulePosition(ModuleType moduleType, ModulePosition modulePosition);
  void SetModuleMode(ModuleType moduleType, ModuleState moduleState);
  void ToggleModes();
  void SetPreset(ModulePreset modulePreset);
  ModulePreset CurrentPreset() const { return m_modulePresetState; }
  void ToggleActive();
  void Enable();
  void Disable();
  bool IsActive() const override { return m_active; }
  bool IsInitialized() const override { return m_initialized; }
  ModuleState ConfiguredState(ModuleType module) const override;
  bool IsFocused() const { return m_focused; }

  // These lookups return null until the set-up has run, and afterwards for a module the overlay
  // does not contain.
  Performance_FpsManager* FpsManager() const;
  Performance_RamManager* RamManager() const;
  Performance_AudioManager* AudioManager() const;
  Performance_FpsMonitor* FpsMonitor() const;
  Performance_RamMonitor* RamMonitor() const;
  Performance_AudioMonitor* AudioMonitor() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnDestroy() override;

  // The manager of the overlay a component belongs to: the first active one under the top of its
  // hierarchy, else the nearest one above it.
  static PerformanceManager* FindFor(const engine::Component& component);

  // Internal steps, public for the module managers and tests.
  void Init();
  void CheckForHotkeyPresses();
  // These checks read the current frame's input, so they must be called every frame or a key press
  // is missed.
  static bool CheckFor1KeyPress(engine::Key key);
  static bool CheckFor2KeyPress(engine::Key key1, engine::Key key2);
  static bool CheckFor3KeyPress(engine::Key key1, engine::Key key2, engine::Key key3);
  void UpdateAllParameters();
  void RefreshAllParameters();

 private:
  // Combines the key checks above according to the modifier flags, accepting left and right
  // modifiers alike.
  static bool ShortcutFired(engine::Key key, bool ctrl, bool alt);
  // Runs the initialisation first when an operation comes before it.
  bool EnsureInitialized();
  void UpdateFpsParameters();
  void UpdateRamParameters();
  void UpdateAudioParameters();

  // Raised in the middle of Init, before the modules get their positions and states, so module
  // managers that ask during those calls already see true.
  bool m_initialized = false;
  // Starts as true so that Disable works before the set-up: it clears the flag, and Init then
  // hides the modules.
  bool m_active = true;
  bool m_focused = true;
  // Starts at the last preset, so the first ToggleModes wraps to preset 0. Init doesn't apply this
  // preset; it uses the configured module states.
  ModulePreset m_modulePresetState = ModulePreset::FPS_BASIC_ADVANCED_FULL;
  // Filled by Init from this object's children, inactive ones included. Each may remain empty, so
  // check the result of Get() before use.
  engine::Ref<Performance_FpsMonitor> m_fpsMonitor;
  engine::Ref<Performance_RamMonitor> m_ramMonitor;
  engine::Ref<Performance_AudioMonitor> m_audioMonitor;
  engine::Ref<Performance_FpsManager> m_fpsManager;
  engine::Ref<Performance_RamManager> m_ramManager;
  engine::Ref<Performance_AudioManager> m_audioManager;
};
