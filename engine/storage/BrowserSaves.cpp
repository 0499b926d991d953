#include "engine/storage/BrowserSaves.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

void SavesCommitted() {
#if defined(__EMSCRIPTEN__)
  EM_ASM({
    if (Module.tidebreakSyncSaves) Module.tidebreakSyncSaves();
  });
#endif
}

}  // namespace engine
