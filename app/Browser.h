#pragma once

#include <functional>
#include <string>

namespace app {

// The browser build's ties to its page (only compiled there).

// The page address's query string, with its '?', or empty.
std::string PageQuery();

// Hands the frame loop to the browser: `frame` runs once per animation frame from now on. Never
// returns; what the caller holds on its stack stays alive for the frames.
[[noreturn]] void RunInBrowser(std::function<void()> frame);

// The page can ask the running game what it shows, as one JSON object: `Module.ccall(
// 'tidebreak_page_state', 'string')` gives {"consoleOpen", "waveHeading" (degrees from +z),
// "level", "money"}: what a player sees on screen, for the page's own tests and tools.

// Where the saves live: a folder the page keeps in IndexedDB (mounted and loaded before main).
inline constexpr const char* kBrowserSaveFolder = "/saves";

}  // namespace app
