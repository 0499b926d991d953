#include "app/Options.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>

namespace app {
namespace {

// Numbers are decimal and take the whole text: no sign but a minus, no spaces, no hexadecimal
// (from_chars reads exactly that, where strtod would take " +0x10").
template <class Number>
bool ParseNumber(const std::string& text, Number& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  return !text.empty() && ec == std::errc() && ptr == last;
}

// A flag where its value should be: the value was left out ("-h" is the one short flag).
bool LooksLikeAFlag(const std::string& word) { return word.starts_with("--") || word == "-h"; }

// Flags that only make sense together, checked once all are read.
std::string CheckCombinations(const Options& o, const std::vector<std::string>& given) {
  const auto has = [&](const char* flag) { return std::find(given.begin(), given.end(), flag) != given.end(); };
  if (!o.replay.empty()) {
    // The recording fixes the seed, the frame times and the input (with what a driver typed).
    for (const char* flag : {"--seed", "--autoplay", "--autoplay-style", "--fixed-dt"}) {
      if (has(flag)) return std::string("flag ") + flag + " cannot apply to --replay: the recording fixes it";
    }
  }
  // Nothing plays a headless level but a driver or a recording, so it would never finish.
  if (o.headless && o.levels && !o.autoplay && o.replay.empty() && !o.seconds) {
    return "flag --levels in a --headless run needs --autoplay or --replay (or --seconds to bound it): "
           "nothing plays the levels";
  }
  return {};
}

}  // namespace

std::string HelpText() {
  return "Usage: tidebreak [flags]\n"
         "  --headless          no window and no GL: the simulation alone\n"
         "  --autoplay          the autoplay driver plays (starts levels, steers, continues)\n"
         "  --autoplay-style S  how it plays (implies --autoplay): best (steers for buildings and\n"
         "                      around obstacles, the default), idle (never steers) or random\n"
         "                      (steers at random, drawn from --seed)\n"
         "  --seconds S         stop after S seconds of game time\n"
         "  --levels N          stop after N finished levels (headless: needs a player, --autoplay)\n"
         "  --fixed-dt S        step every frame by S seconds (headless default 1/60)\n"
         "  --seed N            seed every random draw\n"
         "  --size WxH          window or offscreen size (default 540x960)\n"
         "  --data-dir DIR      where settings.db and analytics.db live\n"
         "                      (default $XDG_DATA_HOME/tidebreak or ~/.local/share/tidebreak)\n"
         "  --screenshot FILE   write the last frame as PNG (needs rendering)\n"
         "  --summary           print one JSON object with the run's figures as the last line\n"
         "  --print-settings    print the settings store as a JSON object and exit\n"
         "  --record FILE       write the run's seed, flags, frame times and input events to FILE\n"
         "  --replay FILE       play a recording back: same seed, frame times and input (so no\n"
         "                      --seed, --autoplay or --fixed-dt; --seconds and --levels still stop it)\n"
         "  --frame-log FILE    write one CSV row per frame: frame, wall-clock ms, simulated seconds\n"
         "  --remote-console [PORT]  serve the console to a desktop browser (default port 7760)\n"
         "  --remote-console-bind ADDR  the IPv4 address it listens on (default 127.0.0.1)\n"
         "  --help              this text\n"
         "Exit codes: 0 done, 1 start-up failure, 2 bad command line.\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  o.commandLine = args;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || LooksLikeAFlag(args[i + 1])) {
        r.error = "flag " + flag + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--autoplay") {
      o.autoplay = true;
    } else if (flag == "--autoplay-style") {
      if (!value(v)) return r;
      if (v == "best") {
        o.autoplayStyle = content::AutoplayStyle::Best;
      } else if (v == "idle") {
        o.autoplayStyle = content::AutoplayStyle::Idle;
      } else if (v == "random") {
        o.autoplayStyle = content::AutoplayStyle::Random;
      } else {
        r.error = "flag --autoplay-style needs best, idle or random, not '" + v + "'";
        return r;
      }
      o.autoplay = true;
    } else if (flag == "--summary") {
      o.summary = true;
    } else if (flag == "--print-settings") {
      o.printSettings = true;
    } else if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--seconds" || flag == "--fixed-dt") {
      if (!value(v)) return r;
      double d = 0;
      if (!ParseNumber(v, d) || !(d > 0) || d > 1e9) {
        r.error = "flag " + flag + " needs a positive number of seconds, not '" + v + "'";
        return r;
      }
      // A step below a tenth of a millisecond would run for ever in frames; above a second the
      // physics catch-up caps it anyway.
      if (flag == "--fixed-dt" && (d < kMinFixedDt || d > kMaxFixedDt)) {
        r.error = "flag --fixed-dt needs a step from 0.0001 to 1 seconds, not '" + v + "'";
        return r;
      }
      (flag == "--seconds" ? o.seconds : o.fixedDt) = d;
    } else if (flag == "--levels") {
      if (!value(v)) return r;
      int n = 0;
      if (!ParseNumber(v, n) || n <= 0) {
        r.error = "flag --levels needs a positive whole number, not '" + v + "'";
        return r;
      }
      o.levels = n;
    } else if (flag == "--seed") {
      if (!value(v)) return r;
      uint64_t n = 0;
      if (!ParseNumber(v, n)) {
        r.error = "flag --seed needs a whole number, not '" + v + "'";
        return r;
      }
      o.seed = n;
    } else if (flag == "--size") {
      if (!value(v)) return r;
      const size_t x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 16384 || h > 16384) {
        r.error = "flag --size needs WIDTHxHEIGHT between 16 and 16384, not '" + v + "'";
        return r;
      }
      o.width = w;
      o.height = h;
    } else if (flag == "--data-dir") {
      if (!value(v)) return r;
      if (v.empty()) {
        r.error = "flag --data-dir needs a folder";
        return r;
      }
      o.dataDir = v;
    } else if (flag == "--screenshot") {
      if (!value(v)) return r;
      if (v.empty()) {
        r.error = "flag --screenshot needs a file name";
        return r;
      }
      o.screenshot = v;
    } else if (flag == "--frame-log") {
      if (!value(v)) return r;
      if (v.empty()) {
        r.error = "flag --frame-log needs a file name";
        return r;
      }
      o.frameLog = v;
    } else if (flag == "--record" || flag == "--replay") {
      if (!value(v)) return r;
      if (v.empty()) {
        r.error = "flag " + flag + " needs a file name";
        return r;
      }
      (flag == "--record" ? o.record : o.replay) = v;
    } else if (flag == "--remote-console") {
      // The port is optional: a following word that is not a flag is it.
      int port = 7760;
      if (i + 1 < args.size() && !LooksLikeAFlag(args[i + 1])) {
        v = args[++i];
        if (!ParseNumber(v, port) || port < 1 || port > 65535) {
          r.error = "flag --remote-console needs a port from 1 to 65535, not '" + v + "'";
          return r;
        }
      }
      o.remoteConsole = port;
    } else if (flag == "--remote-console-bind") {
      if (!value(v)) return r;
      in_addr address;
      if (inet_pton(AF_INET, v.c_str(), &address) != 1) {
        r.error = "flag --remote-console-bind needs an IPv4 address, not '" + v + "'";
        return r;
      }
      o.remoteConsoleBind = v;
    } else {
      r.error = "unknown flag '" + flag + "' (see --help)";
      return r;
    }
  }
  r.error = CheckCombinations(o, args);
  return r;
}

}  // namespace app
