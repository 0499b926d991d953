#include "content/SaveNotice.h"

#include "content/Sprites.h"
#include "content/UiKit.h"
#include "game/SaveFailureNotice.h"

namespace content {

void BuildSaveFailureNotice(engine::Transform* hudRoot) {
  using namespace content::ui;
  // The watcher stays active; only the banner under it comes and goes.
  engine::RectTransform* holder = Stretch(hudRoot, "SaveFailureWatcher");
  engine::RectTransform* banner =
      Box(holder, "SaveFailureNotice", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {860, 84}, {0, -220});
  // A sliced circle: round corners that stay crisp at the banner's size.
  Fill(banner, engine::Color(0.55f, 0.08f, 0.08f, 0.85f), sprites::Circle())->cornerSize = 24;
  Label(Stretch(banner, "Text", 12), "PROGRESS CANNOT BE SAVED", 44, engine::TextAnchor::MiddleCenter);
  banner->gameObject().SetActive(false);
  holder->gameObject().AddComponent<SaveFailureNotice>()->notice = &banner->gameObject();
}

}  // namespace content
