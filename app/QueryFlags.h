#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The page's query string as the executable's flags, for the browser build:
// `?autoplay&levels=1&seed=7&summary` gives --autoplay --levels 1 --seed 7 --summary. Only the flags
// that make sense in a page are taken (autoplay, summary, levels, seconds, seed); a switch given as
// `=0` or `=false` is off. The names of the other keys go to *ignored. Values reach ParseOptions as
// they are, which checks them.
std::vector<std::string> FlagsFromQuery(std::string_view query, std::vector<std::string>* ignored);

}  // namespace app
