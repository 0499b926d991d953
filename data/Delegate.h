#pragma once

#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// A callback that knows who it calls: a target object and an operation. Two delegates are equal
// when they have the same target and the same operation, which is what lets a callback set hold
// each callback once and remove it again.
//
// Targets:
//   - an engine object (component, asset): held weakly; once it is destroyed the delegate is dead
//     and is never called;
//   - an object owned by a shared_ptr: held weakly, dead once the last owner let go;
//   - a plain object: held by pointer, the caller keeps it alive while registered;
//   - none: a free function, or a function object that carries its own identity tag.
// Copying a delegate never allocates, so a raise can snapshot a set on the hot path.
template <class... Args>
class Delegate {
 public:
  Delegate() = default;

  // A free function; its address is the operation.
  Delegate(void (*function)(Args...)) : kind_(Kind::None), invoke_(&CallFunction) {
    static_assert(sizeof(function) <= sizeof(op_));
    std::memcpy(op_, &function, sizeof(function));
    opType_ = &TypeTag<void (*)(Args...)>::id;
  }

  // A member function on an object; engine objects are held weakly.
  template <class T, class U>
  requires std::is_base_of_v<U, T> Delegate(T* target, void (U::*method)(Args...)) : invoke_(&CallMember<U>) {
    U* self = target;
    raw_ = self;
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      kind_ = Kind::Object;
      object_ = engine::Ref<engine::Object>(static_cast<engine::Object*>(target));
    } else {
      kind_ = Kind::Raw;
    }
    StoreOp(method);
  }

  // A member function on a shared object, held weakly.
  template <class T, class U>
  requires std::is_base_of_v<U, T> Delegate(const std::shared_ptr<T>& target, void (U::*method)(Args...))
      : kind_(Kind::Weak), weak_(target), invoke_(&CallMember<U>) {
    U* self = target.get();
    raw_ = self;
    StoreOp(method);
  }

  // A function object with an explicit identity: equal delegates need the same owner and tag.
  // `owner` may be null (no target) or an engine object (held weakly).
  template <class F>
  static Delegate Make(const engine::Object* owner, const void* tag, F&& function) {
    using Fn = std::decay_t<F>;
    Delegate d;
    d.kind_ = owner ? Kind::Object : Kind::None;
    if (owner) d.object_ = engine::Ref<engine::Object>(const_cast<engine::Object*>(owner));
    d.state_ = std::make_shared<Fn>(std::forward<F>(function));
    d.invoke_ = &CallState<Fn>;
    d.opType_ = tag;
    return d;
  }

  explicit operator bool() const { return invoke_ != nullptr; }

  // False once the target is gone; a dead delegate is never called.
  bool IsAlive() const {
    switch (kind_) {
      case Kind::Object:
        return object_.Get() != nullptr;
      case Kind::Weak:
        return !weak_.expired();
      default:
        return invoke_ != nullptr;
    }
  }

  // Calls the operation when the target still exists; returns whether it was called.
  bool Invoke(Args... args) const {
    if (!invoke_) return false;
    if (kind_ == Kind::Weak) {
      const std::shared_ptr<void> keep = weak_.lock();  // keeps the target alive during the call
      if (!keep) return false;
      invoke_(*this, std::forward<Args>(args)...);
      return true;
    }
    if (kind_ == Kind::Object && !object_.Get()) return false;
    invoke_(*this, std::forward<Args>(args)...);
    return true;
  }
  void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

  bool operator==(const Delegate& other) const {
    if (kind_ != other.kind_ || opType_ != other.opType_ || invoke_ != other.invoke_) return false;
    if (std::memcmp(op_, other.op_, sizeof(op_)) != 0) return false;
    switch (kind_) {
      case Kind::Object:
        return object_ == other.object_;
      case Kind::Weak:
        return !weak_.owner_before(other.weak_) && !other.weak_.owner_before(weak_) && raw_ == other.raw_;
      case Kind::Raw:
        return raw_ == other.raw_;
      case Kind::None:
        return true;
    }
    return false;
  }

 private:
  enum class Kind : unsigned char { None, Object, Weak, Raw };
  using Invoker = void (*)(const Delegate&, Args...);

  template <class X>
  struct TypeTag {
    static constexpr char id = 0;
  };

  template <class M>
  void StoreOp(M method) {
    static_assert(sizeof(M) <= sizeof(op_), "member function pointer too large");
    std::memcpy(op_, &method, sizeof(M));
    opType_ = &TypeTag<M>::id;
  }

  static void CallFunction(const Delegate& d, Args... args) {
    void (*function)(Args...);
    std::memcpy(&function, d.op_, sizeof(function));
    function(std::forward<Args>(args)...);
  }

  template <class U>
  static void CallMember(const Delegate& d, Args... args) {
    void (U::*method)(Args...);
    std::memcpy(&method, d.op_, sizeof(method));
    (static_cast<U*>(d.raw_)->*method)(std::forward<Args>(args)...);
  }

  template <class Fn>
  static void CallState(const Delegate& d, Args... args) {
    (*static_cast<Fn*>(d.state_.get()))(std::forward<Args>(args)...);
  }

  Kind kind_ = Kind::None;
  engine::Ref<engine::Object> object_;
  std::weak_ptr<void> weak_;
  void* raw_ = nullptr;
  Invoker invoke_ = nullptr;
  const void* opType_ = nullptr;
  alignas(void*) unsigned char op_[2 * sizeof(void*)] = {};
  std::shared_ptr<void> state_;
};
