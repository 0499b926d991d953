#include "console/performance/PerformanceManager.h"

#include "console/performance/Performance_AudioManager.h"
#include "console/performance/Performance_AudioMonitor.h"
#include "console/performance/Performance_FloatString.h"
#include "console/performance/Performance_FpsManager.h"
#include "console/performance/Performance_FpsMonitor.h"
#include "console/performance/Performance_FrameClock.h"
#include "console/performance/Performance_IntString.h"
#include "console/performance/Performance_Limits.h"
#include "console/performance/Performance_RamManager.h"
#include "console/performance/Performance_RamMonitor.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

using engine::Input;
using engine::Key;

namespace {
using State = PerformanceManager::ModuleState;
// One display state for each of the three modules that a preset controls.
struct PresetStates {
  State fps, ram, audio;
};
// Indexed by the numeric value of ModulePreset, so rows must keep the enum's order. Index 4 is
// FPS_FULL_RAM_TEXT, for example: full frame rate, memory as text, audio off. Rows 9 and 10 are
// equal, and so are rows 0 and 11, since the table has no column for the advanced part of those
// names.
constexpr PresetStates kPresets[PerformanceManager::kPresetCount] = {
    {State::BASIC, State::OFF, State::OFF},  {State::TEXT, State::OFF, State::OFF},
    {State::FULL, State::OFF, State::OFF},   {State::TEXT, State::TEXT, State::OFF},
    {State::FULL, State::TEXT, State::OFF},  {State::FULL, State::FULL, State::OFF},
    {State::TEXT, State::TEXT, State::TEXT}, {State::FULL, State::TEXT, State::TEXT},
    {State::FULL, State::FULL, State::TEXT}, {State::FULL, State::FULL, State::FULL},
    {State::FULL, State::FULL, State::FULL}, {State::BASIC, State::OFF, State::OFF},
};

// Climbs until a transform has no parent; one without a parent is its own top.
engine::Transform& TopOf(engine::Transform& t) {
  engine::Transform* top = &t;
  while (top->GetParent()) top = top->GetParent();
  return *top;
}
}  // namespace

PerformanceManager* PerformanceManager::FindFor(const engine::Component& component) {
  // Searching down from the top also finds a manager in a neighbouring branch, which a search
  // through the parents alone would miss.
  if (auto* found = TopOf(component.transform()).gameObject().GetComponentInChildren<PerformanceManager>(false))
    return found;
  return component.gameObject().GetComponentInParent<PerformanceManager>();
}

Performance_ModuleSettings* Performance_ModuleSettings::FindFor(const engine::Component& component) {
  return PerformanceManager::FindFor(component);
}

PerformanceManager::ModuleState PerformanceManager::ConfiguredState(ModuleType module) const {
  switch (module) {
    case ModuleType::FPS:
      return m_fpsModuleState;
    case ModuleType::RAM:
      return m_ramModuleState;
    case ModuleType::AUDIO:
      return m_audioModuleState;
    case ModuleType::ADVANCED:
      break;
  }
  return ModuleState::OFF;
}

// --- life ---------------------------------------------------------------------------------------

void PerformanceManager::Awake() {
  // The base class goes first, and the registration is checked after it. A duplicate stops here,
  // so the frame clock is attached by the registered instance alone.
  Performance_Singleton::Awake();
  if (!IsRegisteredInstance()) return;
  Performance_FrameClock::Attach(engine::Runtime::Current());
}

void PerformanceManager::Start() {
  if (!IsRegisteredInstance()) return;
  // Does nothing if an operation called before Start has already run the set-up.
  Init();
}

void PerformanceManager::Update() {
  if (!IsRegisteredInstance()) return;
  CheckForHotkeyPresses();
}

void PerformanceManager::OnApplicationFocus(bool hasFocus) {
  if (!IsRegisteredInstance()) return;
  // Stored even before the set-up, because the shortcuts depend on it. The modules are refreshed
  // only when the focus returns and they have been found.
  m_focused = hasFocus;
  if (hasFocus && m_initialized) RefreshAllParameters();
}

void PerformanceManager::OnDestroy() {
  // A rejected duplicate leaves the tables and the clock to the instance in charge.
  if (!IsRegisteredInstance()) return;
  // These tables and limits are shared static state, so they are released here by the one instance
  // in charge.
  Performance_IntString::Dispose();
  Performance_FloatString::Dispose();
  Performance_Limits::Reset();
  // At shutdown the runtime may already be gone, and then there is nothing to detach from.
  if (engine::Runtime::HasCurrent()) Performance_FrameClock::Detach(engine::Runtime::Current());
}

// Runs once. It collects the modules, places them, applies their configured states and finally
// hides them if the overlay is not to start visible.
void PerformanceManager::Init() {
  if (m_initialized) return;
  // The top of the hierarchy is kept, not just this object, so the whole tree around the overlay
  // survives a scene change.
  if (m_keepAlive) engine::DontDestroyOnLoad(TopOf(transform()).gameObject());
  engine::GameObject& self = gameObject();
  // Passing true includes inactive children, so modules that start hidden are found as well.
  m_fpsMonitor = self.GetComponentInChildren<Performance_FpsMonitor>(true);
  m_ramMonitor = self.GetComponentInChildren<Performance_RamMonitor>(true);
  m_audioMonitor = self.GetComponentInChildren<Performance_AudioMonitor>(true);
  m_fpsManager = self.GetComponentInChildren<Performance_FpsManager>(true);
  m_ramManager = self.GetComponentInChildren<Performance_RamManager>(true);
  m_audioManager = self.GetComponentInChildren<Performance_AudioManager>(true);
  // Flagged first, so the module managers see an initialised manager from here on.
  m_initialized = true;
  if (auto* m = m_fpsManager.Get()) m->SetPosition(m_graphModulePosition);
  if (auto* m = m_ramManager.Get()) m->SetPosition(m_graphModulePosition);
  if (auto* m = m_audioManager.Get()) m->SetPosition(m_graphModulePosition);
  // A Disable that came before the set-up is carried out now.
  const bool wantsActive = m_active;
  // Disable returns at once when m_active is false, so the flag is raised here to let the call
  // below do its work. After an early Disable, wantsActive is false, the flag goes to true, and
  // Disable sets it back to false once the modules are off.
  m_active = true;
  // The configured states are applied even if the overlay is hidden right afterwards, because
  // Enable later asks each module for its previous state.
  if (auto* m = m_fpsManager.Get()) m->SetState(m_fpsModuleState, false);
  if (auto* m = m_ramManager.Get()) m->SetState(m_ramModuleState, false);
  if (auto* m = m_audioManager.Get()) m->SetState(m_audioModuleState, false);
  if (!m_enableOnStartup || !wantsActive) {
    Disable();
    // The canvas is switched on after the modules are off. Visibility is then governed by the
    // module states, so Enable needn't touch the canvas.
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->SetEnabled(true);
  }
}

// Lets operations be called before Start. A duplicate gets false and its callers give up;
// otherwise the modules have been looked up by the time this returns true.
bool PerformanceManager::EnsureInitialized() {
  if (!IsRegisteredInstance()) return false;
  if (!m_initialized) Init();
  return true;
}

// --- shortcuts ----------------------------------------------------------------------------------

bool PerformanceManager::CheckFor1KeyPress(Key key) { return Input::GetKeyDown(key); }

// Fires in the frame in which the last of the two keys goes down, whichever it is. Ctrl held and
// then G works, and so does G held and then Ctrl; keeping both down does not fire again.
bool PerformanceManager::CheckFor2KeyPress(Key key1, Key key2) {
  return (Input::GetKeyDown(key1) && Input::GetKey(key2)) || (Input::GetKeyDown(key2) && Input::GetKey(key1));
}

// Same rule with three keys: one must go down in this frame while the other two are held.
bool PerformanceManager::CheckFor3KeyPress(Key key1, Key key2, Key key3) {
  return (Input::GetKeyDown(key1) && Input::GetKey(key2) && Input::GetKey(key3)) ||
         (Input::GetKeyDown(key2) && Input::GetKey(key1) && Input::GetKey(key3)) ||
         (Input::GetKeyDown(key3) && Input::GetKey(key1) && Input::GetKey(key2));
}

// Picks the check by the required modifiers and accepts the left or right key for each, which
// makes four pairs when both are needed. Modifiers that aren't required are not looked at, so a
// Ctrl+G shortcut also answers to Ctrl+Alt+G.
bool PerformanceManager::ShortcutFired(Key key, bool ctrl, bool alt) {
  if (ctrl && alt) {
    return CheckFor3KeyPress(key, Key::LeftControl, Key::LeftAlt) ||
           CheckFor3KeyPress(key, Key::RightControl, Key::LeftAlt) ||
           CheckFor3KeyPress(key, Key::RightControl, Key::RightAlt) ||
           CheckFor3KeyPress(key, Key::LeftControl, Key::RightAlt);
  }
  if (ctrl) return CheckFor2KeyPress(key, Key::LeftControl) || CheckFor2KeyPress(key, Key::RightControl);
  if (alt) return CheckFor2KeyPress(key, Key::LeftAlt) || CheckFor2KeyPress(key, Key::RightAlt);
  return CheckFor1KeyPress(key);
}

void PerformanceManager::CheckForHotkeyPresses() {
  if (!m_focused || !m_enableHotkeys) return;
  // The two shortcuts are tested independently, so both can act in one frame, the preset change
  // first.
  if (ShortcutFired(m_toggleModeKeyCode, m_toggleModeCtrl, m_toggleModeAlt)) ToggleModes();
  if (ShortcutFired(m_toggleActiveKeyCode, m_toggleActiveCtrl, m_toggleActiveAlt)) ToggleActive();
}

// --- operations ---------------------------------------------------------------------------------

void PerformanceManager::ToggleModes() {
  // Steps through 0 to 11 and wraps: a stored 4 leads to 5, and 11 leads to 0.
  const int stored = static_cast<int>(m_modulePresetState);
  const int next = stored < kPresetCount - 1 ? stored + 1 : 0;
  SetPreset(static_cast<ModulePreset>(next));
}

void PerformanceManager::SetPreset(ModulePreset modulePreset) {
  m_modulePresetState = modulePreset;
  const int index = static_cast<int>(modulePreset);
  if (index < 0 || index >= kPresetCount) {
    engine::Log::Warning("[VizmoManager]::SetPreset - Tried to set a preset that is not supported.");
    return;
  }
  // Sits after the range check, so an unsupported preset never triggers the set-up.
  if (!EnsureInitialized()) return;
  const PresetStates& p = kPresets[index];
  // The preset goes straight to the modules; the configured states such as m_fpsModuleState keep
  // their values.
  if (auto* m = m_fpsManager.Get()) m->SetState(p.fps, false);
  if (auto* m = m_ramManager.Get()) m->SetState(p.ram, false);
  if (auto* m = m_audioManager.Get()) m->SetState(p.audio, false);
}

void PerformanceManager::SetModulePosition(ModuleType moduleType, ModulePosition modulePosition) {
  // The type only decides whether the call is accepted. The position is shared, so naming any of
  // the three modules moves all of them, and ADVANCED is ignored.
  if (moduleType != ModuleType::FPS && moduleType != ModuleType::RAM && moduleType != ModuleType::AUDIO) return;
  m_graphModulePosition = modulePosition;
  if (!m_initialized) return;  // applied by the set-up
  if (auto* m = m_ramManager.Get()) m->SetPosition(modulePosition);
  if (auto* m = m_fpsManager.Get()) m->SetPosition(modulePosition);
  if (auto* m = m_audioManager.Get()) m->SetPosition(modulePosition);
}

void PerformanceManager::SetModuleMode(ModuleType moduleType, ModuleState moduleState) {
  if (moduleType != ModuleType::FPS && moduleType != ModuleType::RAM && moduleType != ModuleType::AUDIO) return;
  if (!EnsureInitialized()) return;
  // Stays null when the module doesn't exist, and the call then has no effect.
  Performance_ModuleManager* m = nullptr;
  if (moduleType == ModuleType::FPS) m = m_fpsManager.Get();
  if (moduleType == ModuleType::RAM) m = m_ramManager.Get();
  if (moduleType == ModuleType::AUDIO) m = m_audioManager.Get();
  if (m) m->SetState(moduleState, false);
}

void PerformanceManager::ToggleActive() {
  if (m_active) {
    Disable();
  } else {
    Enable();
  }
}

// Switches every module off and clears m_active. A second call returns early, so the modules are
// not sent OFF twice in a row, which matters because Enable relies on their previous state.
void PerformanceManager::Disable() {
  if (!m_active) return;
  if (!m_initialized) {
    // The set-up hides the modules when it runs.
    m_active = false;
    return;
  }
  if (auto* m = m_fpsManager.Get()) m->SetState(ModuleState::OFF, false);
  if (auto* m = m_ramManager.Get()) m->SetState(ModuleState::OFF, false);
  if (auto* m = m_audioManager.Get()) m->SetState(ModuleState::OFF, false);
  m_active = false;
}

void PerformanceManager::Enable() {
  if (m_active) return;
  if (!m_initialized) {
    // The flag must be set before Init, which reads it to decide whether to hide the modules
    // again.
    m_active = true;
    if (IsRegisteredInstance()) Init();
    return;
  }
  // Each module returns to the state it reports as its previous one, not to the configured state,
  // so a preset chosen before hiding can come back.
  if (auto* m = m_fpsManager.Get()) m->SetState(m->PreviousState(), false);
  if (auto* m = m_ramManager.Get()) m->SetState(m->PreviousState(), false);
  if (auto* m = m_audioManager.Get()) m->SetState(m->PreviousState(), false);
  m_active = true;
}

void PerformanceManager::UpdateAllParameters() {
  UpdateFpsParameters();
  UpdateRamParameters();
  UpdateAudioParameters();
}

// Asks the modules to refresh with what they have, whereas UpdateAllParameters is used after a
// setting has changed. Modules not found yet are skipped.
void PerformanceManager::RefreshAllParameters() {
  if (auto* m = m_fpsManager.Get()) m->RefreshParameters();
  if (auto* m = m_ramManager.Get()) m->RefreshParameters();
  if (auto* m = m_audioManager.Get()) m->RefreshParameters();
}

// Before the set-up a setter only stores its value: the modules read it when they start.
void PerformanceManager::UpdateFpsParameters() {
  if (auto* m = m_fpsManager.Get(); m && m_initialized) m->UpdateParameters();
}
void PerformanceManager::UpdateRamParameters() {
  if (auto* m = m_ramManager.Get(); m && m_initialized) m->UpdateParameters();
}
void PerformanceManager::UpdateAudioParameters() {
  if (auto* m = m_audioManager.Get(); m && m_initialized) m->UpdateParameters();
}

// --- settings -----------------------------------------------------------------------------------

void PerformanceManager::SetVizmoMode(Mode value) {
  // The mode and the background concern all three modules, so each change is sent to all of them.
  // Settings of a single module go to that module's manager only.
  m_vizmoMode = value;
  UpdateAllParameters();
}
void PerformanceManager::SetBackground(bool value) {
  m_background = value;
  UpdateAllParameters();
}
void PerformanceManager::SetBackgroundColor(engine::Color value) {
  m_backgroundColor = value;
  UpdateAllParameters();
}
void PerformanceManager::SetGraphModulePosition(ModulePosition value) {
  // The value is kept even before the set-up, where Init applies it. SetModulePosition has the
  // same effect but filters by module type first.
  m_graphModulePosition = value;
  if (!m_initialized) return;
  if (auto* m = m_fpsManager.Get()) m->SetPosition(value);
  if (auto* m = m_ramManager.Get()) m->SetPosition(value);
  if (auto* m = m_audioManager.Get()) m->SetPosition(value);
}

void PerformanceManager::SetFpsModuleState(ModuleState value) {
  m_fpsModuleState = value;
  // Uses ApplyConfiguredState rather than SetState, which presets and SetModuleMode use. Before
  // the set-up the value is only stored, and Init applies it.
  if (auto* m = m_fpsManager.Get(); m && m_initialized) m->ApplyConfiguredState(value);
}
void PerformanceManager::SetGoodFPSColor(engine::Color value) {
  m_goodFpsColor = value;
  UpdateFpsParameters();
}
void PerformanceManager::SetGoodFPSThreshold(int value) {
  m_goodFpsThreshold = value;
  UpdateFpsParameters();
}
void PerformanceManager::SetCautionFPSColor(engine::Color value) {
  m_cautionFpsColor = value;
  UpdateFpsParameters();
}
void PerformanceManager::SetCautionFPSThreshold(int value) {
  m_cautionFpsThreshold = value;
  UpdateFpsParameters();
}
void PerformanceManager::SetCriticalFPSColor(engine::Color value) {
  m_criticalFpsColor = value;
  UpdateFpsParameters();
}
void PerformanceManager::SetFpsGraphResolution(int value) {
  m_fpsGraphResolution = value;
  UpdateFpsParameters();
}
void PerformanceManager::SetFpsTextUpdateRate(int value) {
  m_fpsTextUpdateRate = value;
  UpdateFpsParameters();
}

void PerformanceManager::SetRamModuleState(ModuleState value) {
  m_ramModuleState = value;
  if (auto* m = m_ramManager.Get(); m && m_initialized) m->ApplyConfiguredState(value);
}
void PerformanceManager::SetAllocatedRamColor(engine::Color value) {
  m_allocatedRamColor = value;
  UpdateRamParameters();
}
void PerformanceManager::SetReservedRamColor(engine::Color value) {
  m_reservedRamColor = value;
  UpdateRamParameters();
}
void PerformanceManager::SetMonoRamColor(engine::Color value) {
  m_monoRamColor = value;
  UpdateRamParameters();
}
void PerformanceManager::SetRamGraphResolution(int value) {
  m_ramGraphResolution = value;
  UpdateRamParameters();
}
void PerformanceManager::SetRamTextUpdateRate(int value) {
  m_ramTextUpdateRate = value;
  UpdateRamParameters();
}

void PerformanceManager::SetAudioModuleState(ModuleState value) {
  m_audioModuleState = value;
  if (auto* m = m_audioManager.Get(); m && m_initialized) m->ApplyConfiguredState(value);
}
void PerformanceManager::SetFindAudioListenerInCameraIfNull(LookForAudioListener value) {
  m_findAudioListenerInCameraIfNull = value;
  UpdateAudioParameters();
}
void PerformanceManager::SetAudioListener(engine::AudioListener* value) {
  // Null is accepted as a value; the audio module is told about the change either way.
  m_audioListener = value;
  UpdateAudioParameters();
}
void PerformanceManager::SetAudioGraphColor(engine::Color value) {
  m_audioGraphColor = value;
  UpdateAudioParameters();
}
void PerformanceManager::SetAudioGraphResolution(int value) {
  m_audioGraphResolution = value;
  UpdateAudioParameters();
}
void PerformanceManager::SetAudioTextUpdateRate(int value) {
  m_audioTextUpdateRate = value;
  UpdateAudioParameters();
}
void PerformanceManager::SetFftWindow(engine::FFTWindow value) {
  m_FFTWindow = value;
  UpdateAudioParameters();
}
void PerformanceManager::SetSpectrumSize(int value) {
  m_spectrumSize = value;
  UpdateAudioParameters();
}

// --- readings -----------------------------------------------------------------------------------

float PerformanceManager::CurrentFPS() const {
  // Monitors are looked up in Init, so this and the readings below give 0 before the set-up or
  // when the monitor is absent. A 0 therefore doesn't have to be a measured value.
  const auto* m = m_fpsMonitor.Get();
  return m ? m->CurrentFPS() : 0.0f;
}
float PerformanceManager::AverageFPS() const {
  const auto* m = m_fpsMonitor.Get();
  return m ? m->AverageFPS() : 0.0f;
}
float PerformanceManager::MinFPS() const {
  const auto* m = m_fpsMonitor.Get();
  // Returns the monitor's 1% figure, not the lowest frame rate measured.
  return m ? m->OnePercentFPS() : 0.0f;
}
float PerformanceManager::MaxFPS() const {
  const auto* m = m_fpsMonitor.Get();
  // Returns the monitor's 0.1% figure, so it can be below MinFPS despite the name.
  return m ? m->Zero1PercentFps() : 0.0f;
}
float PerformanceManager::AllocatedRam() const {
  const auto* m = m_ramMonitor.Get();
  return m ? m->AllocatedRam() : 0.0f;
}
float PerformanceManager::ReservedRam() const {
  const auto* m = m_ramMonitor.Get();
  return m ? m->ReservedRam() : 0.0f;
}
float PerformanceManager::MonoRam() const {
  const auto* m = m_ramMonitor.Get();
  return m ? m->MonoRam() : 0.0f;
}
const std::vector<float>* PerformanceManager::Spectrum() const {
  const auto* m = m_audioMonitor.Get();
  // Points to the monitor's own data instead of copying it, so the pointer must not be kept beyond
  // the monitor's life.
  return m ? &m->Spectrum() : nullptr;
}
float PerformanceManager::MaxDB() const {
  const auto* m = m_audioMonitor.Get();
  return m ? m->MaxDB() : 0.0f;
}

engine::AudioListener* PerformanceManager::AudioListener() const { return m_audioListener.Get(); }

Performance_FpsManager* PerformanceManager::FpsManager() const { return m_fpsManager.Get(); }

Performance_RamManager* PerformanceManager::RamManager() const { return m_ramManager.Get(); }

Performance_AudioManager* PerformanceManager::AudioManager() const { return m_audioManager.Get(); }

Performance_FpsMonitor* PerformanceManager::FpsMonitor() const { return m_fpsMonitor.Get(); }

Performance_RamMonitor* PerformanceManager::RamMonitor() const { return m_ramMonitor.Get(); }

Performance_AudioMonitor* PerformanceManager::AudioMonitor() const { return m_audioMonitor.Get(); }
