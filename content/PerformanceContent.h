#pragma once

class PerformanceManager;
class PerformanceModule;

namespace engine {
class Transform;
}

// The performance overlay: its object tree and its place in the running game.
namespace content {

// The overlay's canvas draws above the HUD and just below the console's.
constexpr int kPerformanceCanvasSortOrder = 900;

// Builds the overlay (a canvas with the frame-rate, memory and audio modules in the top-right
// corner) at the scene root and returns its manager. Opens its own build scope, so every
// component wakes once the whole tree exists.
PerformanceManager* BuildPerformanceOverlay();

// Creates the overlay once per process, after the first scene has loaded; it survives scene
// changes from then on (Ctrl+G cycles its presets, Ctrl+H shows and hides it). The console's
// performance tab hosts it: pinned in game while the console is closed, in the tab while open.
void InstallPerformanceOverlay();

// Hands the overlay (now, or once it exists) to the console's performance module and pins it.
void HostPerformanceOverlay(PerformanceModule& module);

// The overlay of this process, or null before it exists.
PerformanceManager* PerformanceOverlay();

}  // namespace content
