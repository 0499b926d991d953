#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

#if defined(__SANITIZE_ADDRESS__)
#include "engine/render/GlDriverPin.h"

// Sanitized builds check for leaks at exit; the GL driver's own lasting allocations are not ours.
extern "C" const char* __lsan_default_suppressions() { return engine::kGlDriverLeakSuppressions; }
// This toolchain's leak checker misreads the dynamic thread-local blocks it records for the GL
// driver's libraries and crashes at exit (a garbage block range, then a fault in its tracer) for
// some layouts of the heap. Without recording them a pointer held only there would be reported
// as a leak, never hidden: no leak can slip through.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

#if defined(__EMSCRIPTEN__)
#include "app/Browser.h"
#include "app/QueryFlags.h"
#endif

int main(int argc, char** argv) {
#if defined(__EMSCRIPTEN__)
  // A page has no command line: its flags come from the address's query string.
  (void)argc;
  (void)argv;
  std::vector<std::string> ignored;
  const std::vector<std::string> args = app::FlagsFromQuery(app::PageQuery(), &ignored);
  for (const std::string& name : ignored) std::fprintf(stderr, "tidebreak: the page takes no '%s'\n", name.c_str());
#else
  const std::vector<std::string> args(argv + 1, argv + argc);
#endif
  app::ParseResult parsed = app::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tidebreak: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
#if defined(__EMSCRIPTEN__)
  parsed.options.dataDir = app::kBrowserSaveFolder;
#endif
  return app::RunApp(parsed.options);
}
