// The command line: arguments separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  const app::ParseResult r = app::ParseOptions(args);
  // Whatever was accepted stays within the bounds a run relies on.
  if (r.error.empty()) {
    const app::Options& o = r.options;
    if (o.fixedDt && (*o.fixedDt < app::kMinFixedDt || *o.fixedDt > app::kMaxFixedDt)) __builtin_trap();
    if (o.width < 16 || o.width > 16384 || o.height < 16 || o.height > 16384) __builtin_trap();
    if (o.seconds && !(*o.seconds > 0)) __builtin_trap();
  }
  return 0;
}
