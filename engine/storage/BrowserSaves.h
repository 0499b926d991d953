#pragma once

namespace engine {

// Tells the page that a write to the saves was committed. In the browser build the data folder
// lives in memory and the page copies it to IndexedDB in the background (once more when a write
// comes during a copy), so a reload finds it. Nothing on the desktop, where the committed file is
// the save.
void SavesCommitted();

}  // namespace engine
