#pragma once

#include <memory>

#include "engine/ui/UiTexture.h"

// Interface pictures drawn in code: white shapes with soft edges, tinted by the image colour.
namespace content::sprites {

// A disc; sliced (engine::Image::cornerSize) it draws a panel with round corners.
std::shared_ptr<engine::UiTexture> Circle();
std::shared_ptr<engine::UiTexture> Coin();           // a gold coin with a rim and a mark
std::shared_ptr<engine::UiTexture> WaveIcon();       // the size upgrade
std::shared_ptr<engine::UiTexture> SpeedIcon();      // the speed upgrade: a double chevron
std::shared_ptr<engine::UiTexture> VibrationOn();    // a phone with shake marks
std::shared_ptr<engine::UiTexture> VibrationOff();   // the phone crossed out
std::shared_ptr<engine::UiTexture> SoundOn();        // a speaker with sound waves
std::shared_ptr<engine::UiTexture> SoundOff();       // the speaker crossed out

}  // namespace content::sprites
