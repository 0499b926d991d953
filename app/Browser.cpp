#include "app/Browser.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

#include "console/core/ToviConsole.h"
#include "engine/core/Transform.h"
#include "engine/storage/Settings.h"
#include "game/PlayerController.h"

namespace app {
namespace {

std::function<void()>& Frame() {
  static std::function<void()> frame;
  return frame;
}

void RunFrame() { Frame()(); }

}  // namespace

std::string PageQuery() {
  const char* text = emscripten_run_script_string("window.location.search || ''");
  return text ? text : "";
}

void RunInBrowser(std::function<void()> frame) {
  Frame() = std::move(frame);
  // 0: the browser's own pace (requestAnimationFrame); true: the caller's stack is kept, not
  // unwound, so the frames may use it.
  emscripten_set_main_loop(RunFrame, 0, true);
  std::abort();  // not reached
}

}  // namespace app

extern "C" EMSCRIPTEN_KEEPALIVE const char* tidebreak_page_state() {
  static std::string text;
  nlohmann::ordered_json state = {{"consoleOpen", ToviConsole::IsOpen()},
                                  {"waveHeading", nullptr},
                                  {"level", engine::Settings::GetInt("CurrentLevel", 0)},
                                  {"money", engine::Settings::GetInt("MoneyAmount", 0)}};
  if (PlayerController* wave = PlayerController::Instance.Get()) {
    state["waveHeading"] = wave->transform().GetEulerAngles().y;
  }
  text = state.dump();
  return text.c_str();
}
