#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
struct DeviceInfo;
}  // namespace engine

// The device information list: filled once, when created, with one copy of the header or item
// template per line under contentRoot.
class SystemInfo : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> contentRoot;
  engine::Ref<engine::Text> headerTemplate;
  engine::Ref<engine::Text> itemTemplate;

  struct Line {
    bool header = false;
    std::string text;
  };
  // The lines for a device, in order. The "ID" line shows an app-specific identifier (a keyed hash
  // of the machine's identifier under `idKey`), never the identifier itself.
  static std::vector<Line> Lines(const engine::DeviceInfo& device, const std::string& idKey);

  void Awake() override;
  bool WantsFrameHooks() const override { return false; }
};
