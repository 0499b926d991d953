/*
 * Collects facts about the machine and its GL context from /proc, /sys, libc, SDL and the current
 * Platform, and measures this process's memory. DeviceInfo::Get hands out a cached record that
 * Gather fills, with fallbacks for several sources that give nothing. MemoryStats caches no
 * figures: two come from the allocator through mallinfo2, two from /proc/self/statm through
 * ReadStatm, scaled by PageSize.
 */
#include "engine/input/DeviceInfo.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/platform/Platform.h"

namespace engine {
namespace {

// A file that cannot be opened gives an empty string, as an empty first line does; Gather then
// puts in its fallback.
std::string ReadLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) line.pop_back();
  return line;
}

std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) == 0) {
      const size_t colon = line.find(':');
      if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
    }
  }
  return "unknown";
}

// The version must begin with its number: "4.5.0 Core" gives 4 * 10 + 5 = 45, while text in front
// of it makes sscanf match nothing and gives 0.
int ShaderLevel(const std::string& version) {
  int major = 0, minor = 0;
  if (std::sscanf(version.c_str(), "%d.%d", &major, &minor) == 2) return major * 10 + minor;
  return 0;
}

DeviceInfo Gather() {
  DeviceInfo info;
  info.deviceModel = ReadLine("/sys/class/dmi/id/product_name");
  if (info.deviceModel.empty()) info.deviceModel = "PC";
  char host[256] = {};
  info.deviceName = gethostname(host, sizeof host - 1) == 0 ? host : "localhost";
  info.deviceType = "Desktop";
  info.deviceUniqueIdentifier = ReadLine("/etc/machine-id");
  if (info.deviceUniqueIdentifier.empty()) info.deviceUniqueIdentifier = "n/a";
  utsname uts{};
  info.operatingSystem = uname(&uts) == 0 ? std::string(uts.sysname) + " " + uts.release : SDL_GetPlatform();
  info.processorType = CpuModel();
  info.processorCount = SDL_GetCPUCount();
  info.systemMemoryMegabytes = SDL_GetSystemRAM();

  const Platform* p = Platform::Current();
  if (p && p->HasGraphics()) {
    const GraphicsInfo& g = p->Graphics();
    info.graphicsDeviceName = g.renderer;
    info.graphicsDeviceType = g.apiName;
    info.graphicsDeviceVendor = g.vendor;
    info.graphicsDeviceVersion = "OpenGL " + g.version;
    info.graphicsMemoryMegabytes = g.memoryMegabytes;
    info.graphicsShaderLevel = ShaderLevel(g.version);
  } else {
    info.graphicsDeviceName = "Null Device";
    info.graphicsDeviceType = "Null";
    info.graphicsDeviceVendor = "";
    info.graphicsDeviceVersion = "NULL 1.0 [1.0]";
  }
  return info;
}

// Reads the two first numbers of /proc/self/statm (pages) with no heap use.
bool ReadStatm(uint64_t& sizePages, uint64_t& residentPages) {
  const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[128];
  // One byte is held back for the terminator that strtoull needs.
  const ssize_t n = read(fd, buffer, sizeof buffer - 1);
  close(fd);
  if (n <= 0) return false;
  buffer[n] = 0;
  char* end = nullptr;
  sizePages = std::strtoull(buffer, &end, 10);
  residentPages = std::strtoull(end, nullptr, 10);
  return true;
}

uint64_t PageSize() {
  static const uint64_t size = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  return size;
}
}  // namespace

const DeviceInfo& DeviceInfo::Get() {
  // Gathered again only when the platform changed (its GL context names the graphics device).
  static DeviceInfo info;
  static const Platform* gatheredFor = nullptr;
  static bool gathered = false;
  // The flag is needed beside the pointer because Current() can be null: without it, a first call
  // with no platform would match the initial null and return an unfilled record. Gathering again
  // overwrites the same object, so references handed out earlier show the new values.
  if (!gathered || gatheredFor != Platform::Current()) {
    info = Gather();
    gatheredFor = Platform::Current();
    gathered = true;
  }
  return info;
}

uint64_t MemoryStats::AllocatedBytes() {
  // hblkhd counts blocks mapped outside the arenas, so both heap figures add it: uordblks 3 MB,
  // arena 4 MB and hblkhd 1 MB give 4 MB allocated and 5 MB reserved.
  const struct mallinfo2 m = mallinfo2();
  return static_cast<uint64_t>(m.uordblks) + static_cast<uint64_t>(m.hblkhd);
}

uint64_t MemoryStats::ReservedBytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<uint64_t>(m.arena) + static_cast<uint64_t>(m.hblkhd);
}

uint64_t MemoryStats::ResidentBytes() {
  uint64_t size = 0, resident = 0;
  // statm counts pages: 600 resident pages of 4096 bytes give 2457600. A failed read gives 0.
  return ReadStatm(size, resident) ? resident * PageSize() : 0;
}

uint64_t MemoryStats::VirtualBytes() {
  uint64_t size = 0, resident = 0;
  return ReadStatm(size, resident) ? size * PageSize() : 0;
}

}  // namespace engine
