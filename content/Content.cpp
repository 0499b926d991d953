#include "content/Content.h"

#include "content/ConsoleContent.h"
#include "content/CreativeContent.h"
#include "content/LiveDebugContent.h"
#include "content/LogsContent.h"
#include "content/PerformanceContent.h"
#include "content/RemoteConsoleContent.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes() {
  engine::SceneManager::Register(0, "Game", &BuildGameScene);
  RegisterConsoleContent();
  RegisterLiveDebugContent();
  InstallPerformanceOverlay();
  RegisterCreativeContent();
  RegisterLogsContent();
  RegisterRemoteConsoleContent();
}

}  // namespace content
