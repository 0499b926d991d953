/*
 * Stores shader values by integer id and counts their changes in a version. Names are turned into
 * ids by one table shared by all materials, while the values belong to each material. Unset values
 * read as 0, white or null.
 */
#include "engine/ui/UiMaterial.h"

#include <algorithm>

namespace engine {
namespace {
struct PropertyNames {
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
};
PropertyNames& Names() {
  static PropertyNames names;
  return names;
}
}  // namespace

UiMaterial::UiMaterial(std::string fragmentSource) : fragmentSource_(std::move(fragmentSource)) { name = "UiMaterial"; }

int UiMaterial::PropertyToID(std::string_view name) {
  PropertyNames& n = Names();
  auto it = n.ids.find(std::string(name));
  if (it != n.ids.end()) return it->second;
  // The id is the name's index in the list, so the first name gets 0; names are never removed,
  // which keeps ids valid.
  const int id = static_cast<int>(n.names.size());
  n.names.emplace_back(name);
  n.ids.emplace(std::string(name), id);
  return id;
}

const std::string& UiMaterial::PropertyName(int id) {
  static const std::string empty;
  const PropertyNames& n = Names();
  return id >= 0 && static_cast<size_t>(id) < n.names.size() ? n.names[static_cast<size_t>(id)] : empty;
}

void UiMaterial::SetFloatArray(int id, const float* values, size_t count) {
  auto it = arrays_.find(id);
  if (it == arrays_.end()) {
    arrays_.emplace(id, std::vector<float>(values, values + count));
  } else {
    std::vector<float>& a = it->second;
    // An array first set with 4 values takes the first 4 of 6, and given 2 it keeps its old last
    // two.
    const size_t n = std::min(a.size(), count);
    std::copy(values, values + n, a.begin());
  }
  ++version_;
}

float UiMaterial::GetFloat(int id) const {
  auto it = floats_.find(id);
  return it == floats_.end() ? 0.0f : it->second;
}

int UiMaterial::GetInt(int id) const {
  auto it = ints_.find(id);
  return it == ints_.end() ? 0 : it->second;
}

Color UiMaterial::GetColor(int id) const {
  auto it = colors_.find(id);
  return it == colors_.end() ? Color::White() : it->second;
}

const std::vector<float>* UiMaterial::GetFloatArray(int id) const {
  auto it = arrays_.find(id);
  return it == arrays_.end() ? nullptr : &it->second;
}

}  // namespace engine
