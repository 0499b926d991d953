#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace engine {

// Mesa's driver keeps a few allocations for the life of the process and is unloaded at exit, so a
// leak checker reports them from an unknown module and cannot tell them from ours. Pinning the loaded
// driver libraries keeps their names in the reports, where these suppressions match them.
inline constexpr const char* kGlDriverLeakSuppressions =
    "leak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libGLX_mesa\nleak:libEGL_mesa\nleak:libdrm\n";

// Keeps the GL driver libraries loaded until the process ends (call once a context exists).
inline void PinGlDriver() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "dri") || std::strstr(name, "gallium") || std::strstr(name, "LLVM") ||
                     std::strstr(name, "GLX") || std::strstr(name, "EGL"))) {
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

}  // namespace engine
