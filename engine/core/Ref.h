#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Thrown when code follows a reference whose target is gone or was never set; the frame loop logs
// it with the component and object and goes on.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A weak reference to an engine object. It never keeps its target alive and reads null once the
// target is destroyed. References copied while an object tree is instantiated are redirected to the
// copies when they pointed into the copied tree.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? static_cast<const Object*>(object)->GetId() : ObjectId{}) {}
  Ref(T& object) : id_(static_cast<const Object&>(object).GetId()) {}
  Ref(const Ref& other) : id_(detail::RemapForClone(other.id_)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : id_(detail::RemapForClone(other.GetId())) {}

  Ref& operator=(const Ref& other) {
    id_ = detail::RemapForClone(other.id_);
    return *this;
  }

  // Null when the target is gone.
  T* Get() const { return static_cast<T*>(ObjectStore::Resolve(id_)); }
  T* operator->() const { return &Deref(); }
  T& operator*() const { return Deref(); }
  explicit operator bool() const { return Get() != nullptr; }

  // Identity comparisons; two references to destroyed objects compare by their old ids.
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(const T* object) const { return Get() == object; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  ObjectId GetId() const { return id_; }

 private:
  T& Deref() const {
    T* object = Get();
    if (!object) throw MissingReferenceError("the referenced object does not exist");
    return *object;
  }

  ObjectId id_;
};

// Converts a reference down a class hierarchy; null when the target is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
  return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

}  // namespace engine
