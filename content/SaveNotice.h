#pragma once

#include "engine/core/Transform.h"

namespace content {

// The HUD's "progress cannot be saved" notice, under the progress bar: hidden while saving works,
// shown while the settings file refuses writes (a full disk). Built on the HUD canvas `hudRoot`.
void BuildSaveFailureNotice(engine::Transform* hudRoot);

}  // namespace content
