// The command line: the input is the argument list, arguments separated by NUL bytes. Whatever it
// holds, the parser either names what is wrong or returns options the game can run with.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "app/Options.h"

namespace {

bool FiniteInRange(const std::optional<double>& v) { return !v || (std::isfinite(*v) && *v > 0); }

// The message names the argument it rejects: a flag ("flag --size ...") or a quoted value.
bool NamesAnArgument(const std::string& error, const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (error.find("'" + a + "'") != std::string::npos) return true;
    if (!a.empty() && error.find("flag " + a) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  if (size > 0) args.emplace_back();
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }

  const app::ParseResult result = app::ParseOptions(args);
  const app::Options& o = result.options;
  FUZZ_CHECK(o.commandLine == args);
  if (!result.error.empty()) {
    FUZZ_CHECK(NamesAnArgument(result.error, args));
    return 0;
  }
  FUZZ_CHECK(o.width >= 16 && o.width <= 16384 && o.height >= 16 && o.height <= 16384);
  FUZZ_CHECK(FiniteInRange(o.seconds));
  FUZZ_CHECK(FiniteInRange(o.fixedDt));
  FUZZ_CHECK(!o.fixedDt || (*o.fixedDt >= app::kMinFixedDt && *o.fixedDt <= app::kMaxFixedDt));
  FUZZ_CHECK(!o.levels || *o.levels > 0);
  // A file or folder flag never takes an empty value (it would mean "here" or nothing at all), and
  // no flag takes another flag as its value.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    const std::string& a = args[i];
    const bool file =
        a == "--data-dir" || a == "--screenshot" || a == "--frame-log" || a == "--record" || a == "--replay";
    const bool number = a == "--seconds" || a == "--fixed-dt" || a == "--levels" || a == "--seed" || a == "--size" ||
                        a == "--autoplay-style";
    if (!file && !number) continue;
    FUZZ_CHECK(!file || !args[i + 1].empty());
    FUZZ_CHECK(!args[i + 1].starts_with("--"));
    ++i;
  }
  // A replay runs as recorded; a headless run of levels has something that plays them or ends it.
  FUZZ_CHECK(o.replay.empty() || (!o.seed && !o.autoplay && !o.fixedDt));
  FUZZ_CHECK(!(o.headless && o.levels) || o.autoplay || !o.replay.empty() || o.seconds);
  return 0;
}
