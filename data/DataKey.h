#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Object;
}

// A key of the keyed stores: a text, or the identity of an asset that does not use its name as key.
// The view form lets lookups by text run without building a string.
struct DataKeyView {
  std::string_view text;
  int64_t object = 0;  // instance id of the asset; 0 for text keys

  constexpr DataKeyView() = default;
  constexpr DataKeyView(std::string_view keyText) : text(keyText) {}
  constexpr DataKeyView(const char* keyText) : text(keyText) {}
  DataKeyView(const std::string& keyText) : text(keyText) {}
  static DataKeyView ForObject(const engine::Object& asset);

  bool operator==(const DataKeyView&) const = default;
  // For messages: the text, or "#<instance id>" for an object key.
  std::string Describe() const;
};

class DataKey {
 public:
  DataKey() = default;
  explicit DataKey(DataKeyView view) : text_(view.text), object_(view.object) {}

  DataKeyView View() const {
    DataKeyView v(text_);
    v.object = object_;
    return v;
  }
  bool operator==(const DataKey&) const = default;

 private:
  std::string text_;
  int64_t object_ = 0;
};

// Transparent hash and equality so tables keyed by DataKey are searched with a DataKeyView.
struct DataKeyHash {
  using is_transparent = void;
  size_t operator()(DataKeyView key) const {
    return std::hash<std::string_view>{}(key.text) ^ (static_cast<size_t>(key.object) * 0x9E3779B97F4A7C15ull);
  }
  size_t operator()(const DataKey& key) const { return (*this)(key.View()); }
};

struct DataKeyEqual {
  using is_transparent = void;
  static DataKeyView V(DataKeyView k) { return k; }
  static DataKeyView V(const DataKey& k) { return k.View(); }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return V(a) == V(b);
  }
};
