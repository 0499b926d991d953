#pragma once

#include "engine/core/Types.h"

// The console's colours, for all of its pages (the window, the property panel, the log viewer):
// dark blue-grey surfaces, lighter towards the front, one accent and two shades of text.
namespace content::palette {

constexpr engine::Color kWindow{0.07f, 0.08f, 0.11f, 0.94f};  // the window, the property panel
constexpr engine::Color kMenu{0.10f, 0.11f, 0.15f, 0.98f};    // the tab column
constexpr engine::Color kBlock{0.11f, 0.13f, 0.18f, 1};       // a group of the panel
constexpr engine::Color kBar{0.12f, 0.14f, 0.19f, 1};         // the header bar
constexpr engine::Color kTab{0.17f, 0.19f, 0.25f, 1};
constexpr engine::Color kGroupHeader{0.19f, 0.23f, 0.32f, 1};
constexpr engine::Color kField{0.04f, 0.05f, 0.07f, 1};  // where a value is typed
constexpr engine::Color kButton{0.26f, 0.31f, 0.42f, 1};
constexpr engine::Color kAccent{0.26f, 0.72f, 0.96f, 1};
constexpr engine::Color kText{0.93f, 0.95f, 0.98f, 1};
constexpr engine::Color kDim{0.62f, 0.67f, 0.75f, 1};  // labels, hints

// The log viewer: darker, so the rows read.
constexpr engine::Color kLogWindow{0.05f, 0.06f, 0.08f, 0.94f};
constexpr engine::Color kLogList{0.09f, 0.1f, 0.13f, 1};
constexpr engine::Color kLogControl{0.2f, 0.23f, 0.29f, 1};

}  // namespace content::palette
