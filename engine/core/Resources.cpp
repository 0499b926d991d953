/*
 * Keeps shared assets in a map sorted by path, so folder listings come out in path order and
 * registering a path again replaces the asset stored there.
 */
#include "engine/core/Resources.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<Object>, std::less<>>& Table() {
  static std::map<std::string, std::shared_ptr<Object>, std::less<>> table;
  return table;
}
}  // namespace

void Resources::Register(std::string path, std::shared_ptr<Object> asset) { Table()[std::move(path)] = std::move(asset); }

Object* Resources::LoadObject(std::string_view path) {
  auto it = Table().find(path);
  return it == Table().end() ? nullptr : it->second.get();
}

std::vector<Object*> Resources::LoadAllObjects(std::string_view folder) {
  std::vector<Object*> out;
  for (const auto& [path, asset] : Table()) {
    // The slash check keeps sibling names out: folder UI matches UI and UI/Icon but not UIOld.
    const bool inside = folder.empty() || path == folder ||
                        (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                         path[folder.size()] == '/');
    if (inside) out.push_back(asset.get());
  }
  return out;
}

void Resources::Clear() { Table().clear(); }

}  // namespace engine
