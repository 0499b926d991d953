#pragma once

#include <cstdint>
#include <string>

namespace engine {

// What the device and its graphics report about themselves. Read once per platform; cheap afterwards.
struct DeviceInfo {
  std::string deviceModel;  // hardware model (DMI product name on Linux), or "PC"
  std::string deviceName;   // host name
  std::string deviceType;   // "Desktop" or "Handheld"
  std::string deviceUniqueIdentifier;
  std::string operatingSystem;
  std::string processorType;
  int processorCount = 0;
  int systemMemoryMegabytes = 0;

  std::string graphicsDeviceName;  // "Null Device" headless
  std::string graphicsDeviceType;  // "OpenGLCore" or "Null"
  std::string graphicsDeviceVendor;
  std::string graphicsDeviceVersion;
  int graphicsMemoryMegabytes = 0;
  bool graphicsMultiThreaded = false;  // the renderer draws on the main thread
  int graphicsShaderLevel = 0;         // 33 for GL 3.3 ... 45 for GL 4.5, 0 headless

  static const DeviceInfo& Get();
};

// Memory figures of this process in bytes, read without allocating (the performance overlay samples
// them every frame).
class MemoryStats {
 public:
  static uint64_t AllocatedBytes();  // heap in use
  static uint64_t ReservedBytes();   // heap the allocator holds from the system
  static uint64_t ResidentBytes();   // resident set (/proc/self/statm)
  static uint64_t VirtualBytes();    // address space (/proc/self/statm)
  // There is no collected heap in this engine: the figure is the heap in use, like AllocatedBytes.
  static uint64_t ManagedHeapBytes() { return AllocatedBytes(); }
};

}  // namespace engine
