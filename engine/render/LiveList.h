#pragma once

#include <vector>

namespace engine::detail {

// Components that are live right now, kept by OnEnable/OnDisable; removal swaps with the last.
template <class T>
class LiveList {
 public:
  void Add(T* item, int& index) {
    if (index >= 0) return;
    index = static_cast<int>(items_.size());
    items_.push_back(item);
  }
  template <class IndexOf>
  void Remove(int& index, IndexOf indexOf) {
    if (index < 0) return;
    const size_t i = static_cast<size_t>(index);
    items_[i] = items_.back();
    indexOf(items_[i]) = index;
    items_.pop_back();
    index = -1;
  }
  const std::vector<T*>& Items() const { return items_; }

 private:
  std::vector<T*> items_;
};

}  // namespace engine::detail
