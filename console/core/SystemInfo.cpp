/*
 * Turns the device's properties into captioned text lines and shows them as copies of two
 * templates. Lines is a pure function of the device and the key, so it can be used without any
 * user interface. Awake supplies both arguments, then makes one text object per line in list
 * order.
 */
#include "console/core/SystemInfo.h"

#include "console/core/KeyedHash.h"
#include "console/core/ToviConsoleSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/DeviceInfo.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

std::vector<SystemInfo::Line> SystemInfo::Lines(const engine::DeviceInfo& device, const std::string& idKey) {
  const std::string& machineId = device.deviceUniqueIdentifier;
  // Without a machine identifier there is nothing to hash: a hash of the placeholder would look like
  // an identifier that every such machine shares.
  const std::string id = machineId.empty() || machineId == "n/a" ? "n/a" : KeyedHash::AppSpecificId(idKey, machineId);
  // The order here is the order on screen. A true flag marks a section caption, and the lines
  // after it belong to that section until the next caption, which is why "Name" and "Type" can
  // appear twice.
  return {
      {true, "Device"},
      {false, "Model : " + device.deviceModel},
      {false, "Name : " + device.deviceName},
      {false, "Type : " + device.deviceType},
      {false, "ID : " + id},
      {true, "Graphics"},
      {false, "Name : " + device.graphicsDeviceName},
      {false, "Type : " + device.graphicsDeviceType},
      {false, "Vendor : " + device.graphicsDeviceVendor},
      {false, "Version : " + device.graphicsDeviceVersion},
      {false, "Memory : " + std::to_string(device.graphicsMemoryMegabytes)},
      {false, std::string("Multithreaded : ") + (device.graphicsMultiThreaded ? "True" : "False")},
      {false, "Shader Level : " + std::to_string(device.graphicsShaderLevel)},
  };
}

void SystemInfo::Awake() {
  const auto* settings = engine::Resources::Load<ToviConsoleSettings>(ToviConsoleSettings::kPath);
  const std::string key = settings ? settings->deviceIdKey : std::string();
  for (const Line& line : Lines(engine::DeviceInfo::Get(), key)) {
    engine::Text& source = line.header ? *headerTemplate : *itemTemplate;
    engine::Text* copy = engine::Instantiate(source, contentRoot.Get(), true);
    // Switched on explicitly, so a template that is itself kept inactive still gives a visible
    // line.
    copy->gameObject().SetActive(true);
    copy->SetText(line.text);
  }
}
