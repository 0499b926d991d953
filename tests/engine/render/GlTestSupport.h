#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstring>

// Mesa's driver keeps a few allocations for the life of the process and is unloaded at exit, so the
// leak checker reports them from an unknown module. Pinning the loaded driver libraries keeps their
// names in the reports, and the suppressions below name them.
extern "C" inline const char* __lsan_default_suppressions() {
  return "leak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libGLX_mesa\nleak:libEGL_mesa\nleak:libdrm\n";
}

namespace engine {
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
