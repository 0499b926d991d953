#include "content/CreativeContent.h"

#include "console/creatives/CreativeCamera.h"
#include "console/creatives/CreativeDefaultDebugs.h"
#include "console/creatives/CreativeObjectPicker.h"
#include "content/PerformanceContent.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace content {

namespace {

void CreateCreativeTools() {
  engine::GameObject* camera = engine::GameObject::Create("Tovi Creative Camera");
  engine::DontDestroyOnLoad(*camera);
  camera->AddComponent<CreativeCamera>();
  engine::GameObject* picker = engine::GameObject::Create("Tovi Creative Object Picker");
  engine::DontDestroyOnLoad(*picker);
  picker->AddComponent<CreativeObjectPicker>()->toolCanvasSortOrder = kPerformanceCanvasSortOrder;
}

}  // namespace

void RegisterCreativeContent() {
  // A repeated call must not add a second listener.
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::SceneManager::AddSceneLoadedListener([](int) {
    // The listener stays subscribed and hears later loads too, but the objects persist, so
    // creating them again would leave duplicates.
    static bool created = false;
    if (created) return;
    created = true;
    CreateCreativeTools();
  });
}

DebuggableModule CreativeDebuggableModule() {
  return {"console_creatives",
          {DebuggableTypeOf<CreativeCamera>(), DebuggableTypeOf<CreativeDefaultDebugs>(),
           DebuggableTypeOf<CreativeObjectPicker>()}};
}

}  // namespace content
