#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParseResult parsed = app::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "tidebreak: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  return app::RunApp(parsed.options);
}
