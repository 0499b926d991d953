#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// A handle into the process-wide object table: the slot index and the generation the slot had when
// the object was registered. A stale handle (the object is gone, the slot reused) resolves to null.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;

  explicit operator bool() const { return index != 0; }
  bool operator==(const ObjectId&) const = default;
};

struct ObjectIdHash {
  // Both halves in 64 bits first: size_t is 32 bits in the browser build.
  size_t operator()(ObjectId id) const { return std::hash<uint64_t>{}((uint64_t{id.generation} << 32) | id.index); }
};

// The root of every engine object: scene objects, components and assets. An object is alive from
// construction until destruction; every Ref<T> to it reads null afterwards.
class Object {
 public:
  Object();
  Object(const Object& other);  // a copy is a new object with the same name
  Object& operator=(const Object& other);
  virtual ~Object();

  std::string name;

  ObjectId GetId() const { return id_; }
  // A number that identifies the object for its whole life; never reused within a run.
  int64_t GetInstanceID() const { return instanceId_; }

 private:
  ObjectId id_;
  int64_t instanceId_;
};

// The process-wide table behind ObjectId. Slots are reused with a new generation.
class ObjectStore {
 public:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool taken = false;
  };

  // Inline: every Ref dereference asks, thousands of times a frame.
  static Object* Resolve(ObjectId id) {
    if (id.index == 0 || id.index >= slotCount_) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  static size_t LiveCount();

  // Used by Object and by Instantiate (which reserves the ids of a copy before building it).
  static ObjectId Register(Object* object);
  static ObjectId Reserve();
  static void Bind(ObjectId id, Object* object);
  static void Release(ObjectId id);

 private:
  // The table's slots as Resolve reads them; the table sets them whenever it grows.
  static inline const Slot* slots_ = nullptr;
  static inline size_t slotCount_ = 0;
};

namespace detail {
// While a tree is being copied, ids of the source tree map to the reserved ids of the copy; a Ref
// copied in that window points into the copy when its target was part of the source tree.
class CloneScope {
 public:
  explicit CloneScope(std::function<ObjectId(ObjectId)> map);
  ~CloneScope();
  CloneScope(const CloneScope&) = delete;
  CloneScope& operator=(const CloneScope&) = delete;
};
ObjectId RemapForClone(ObjectId id);
bool CloneInProgress();
}  // namespace detail

}  // namespace engine
