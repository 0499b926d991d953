#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// A first-in first-out queue over one buffer that wraps around. Pushing and popping reuse its
// slots, so once it has held its longest run it takes no more memory (a deque takes and frees a
// chunk every few dozen elements as it goes). When full it doubles, keeping the order.
template <class T>
class RingQueue {
 public:
  bool Empty() const { return count_ == 0; }
  size_t Size() const { return count_; }
  size_t Capacity() const { return slots_.size(); }
  void Reserve(size_t capacity) {
    if (capacity > slots_.size()) Regrow(capacity);
  }

  // The oldest element; the queue must not be empty.
  T& Front() { return slots_[head_]; }
  const T& Front() const { return slots_[head_]; }
  // The i-th element from the front.
  const T& operator[](size_t i) const { return slots_[(head_ + i) % slots_.size()]; }

  void PushBack(T value) {
    if (count_ == slots_.size()) Regrow(std::max<size_t>(kFirstCapacity, 2 * slots_.size()));
    slots_[(head_ + count_) % slots_.size()] = std::move(value);
    ++count_;
  }
  // Drops the front element; its slot is left holding a default value.
  void PopFront() {
    slots_[head_] = T();
    head_ = (head_ + 1) % slots_.size();
    --count_;
  }

 private:
  static constexpr size_t kFirstCapacity = 16;
  void Regrow(size_t capacity) {
    std::vector<T> grown(capacity);
    for (size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[(head_ + i) % slots_.size()]);
    slots_ = std::move(grown);
    head_ = 0;
  }

  std::vector<T> slots_;
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace engine
