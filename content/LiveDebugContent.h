#pragma once

namespace engine {
class RectTransform;
}

class DebugPanelWindow;

namespace content {

// The console's property panel, authored at the canvas's 1080-unit width: a scrolling list of
// group blocks over the whole of `parent`, with one widget template per value type (bool, int,
// float, text, colour, 2D and 3D vectors, joystick pad, zoom slider, action). The panel object is
// named "LiveDebug". Its scan runs when the panel first wakes up (when `parent` is first shown).
DebugPanelWindow* BuildLiveDebugPanel(engine::RectTransform& parent);

// Puts the panel into the console's live-debug tab when the console builds itself (once, from
// RegisterScenes).
void RegisterLiveDebugContent();

}  // namespace content
