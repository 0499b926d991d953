#pragma once

namespace content {

// The remote console's switch and address at the foot of the console's System Info tab.
void RegisterRemoteConsoleContent();

}  // namespace content
