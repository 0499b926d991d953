#pragma once

namespace engine {
class Component;
}

// Shows or hides every button below a widget (its step buttons): a read-only number widget has
// nothing to step. Hidden buttons are found again, so a widget made writable shows them back.
void ShowChildButtons(const engine::Component& widget, bool show);
