/*
 * Maintains the table that turns an ObjectId into a live object pointer. Constructing an Object
 * takes a slot and destroying it releases the slot, whose generation then changes so old handles
 * stop matching. Instantiate reserves slots before any copy exists; while a CloneScope is open,
 * the copy constructor binds itself to the reserved id and copied references are remapped to it.
 */
#include "engine/core/Object.h"

#include <atomic>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

using Slot = ObjectStore::Slot;

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is the null handle
  std::vector<uint32_t> free;
  size_t live = 0;
};

Table& GetTable() {
  static Table table;
  return table;
}

std::atomic<int64_t> g_nextInstanceId{1};

thread_local const std::function<ObjectId(ObjectId)>* t_cloneMap = nullptr;

}  // namespace

size_t ObjectStore::LiveCount() { return GetTable().live; }

ObjectId ObjectStore::Reserve() {
  Table& t = GetTable();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
    // push_back may move the array, so the pointer Resolve reads has to be refreshed.
    slots_ = t.slots.data();
    slotCount_ = t.slots.size();
  }
  t.slots[index].taken = true;
  t.slots[index].object = nullptr;
  return {index, t.slots[index].generation};
}

void ObjectStore::Bind(ObjectId id, Object* object) {
  Table& t = GetTable();
  Slot& s = t.slots[id.index];
  // Counts only the change from empty to filled; a reserved slot is not live until it is bound.
  if (!s.object && object) ++t.live;
  s.object = object;
}

ObjectId ObjectStore::Register(Object* object) {
  ObjectId id = Reserve();
  Bind(id, object);
  return id;
}

void ObjectStore::Release(ObjectId id) {
  Table& t = GetTable();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& s = t.slots[id.index];
  // A stale id must not free a slot that has a new owner.
  if (s.generation != id.generation) return;
  if (s.object) --t.live;
  s.object = nullptr;
  s.taken = false;
  ++s.generation;  // every handle to the old object is now stale
  t.free.push_back(id.index);
}

Object::Object() : id_(ObjectStore::Register(this)), instanceId_(g_nextInstanceId++) {}

Object::Object(const Object& other) : name(other.name), instanceId_(g_nextInstanceId++) {
  // Inside Instantiate the copy takes the id reserved for it, so references copied before it was
  // built already point at it.
  ObjectId reserved = detail::CloneInProgress() ? detail::RemapForClone(other.id_) : ObjectId{};
  // An object outside the copied tree maps to its own id and needs a fresh one.
  if (reserved && reserved != other.id_) {
    id_ = reserved;
    ObjectStore::Bind(id_, this);
  } else {
    id_ = ObjectStore::Register(this);
  }
}

Object& Object::operator=(const Object& other) {
  // The ids stay, so references to this object remain valid after assignment.
  name = other.name;
  return *this;
}

Object::~Object() { ObjectStore::Release(id_); }

namespace detail {

CloneScope::CloneScope(std::function<ObjectId(ObjectId)> map) {
  t_cloneMap = new std::function<ObjectId(ObjectId)>(std::move(map));
}

CloneScope::~CloneScope() {
  delete t_cloneMap;
  t_cloneMap = nullptr;
}

ObjectId RemapForClone(ObjectId id) { return t_cloneMap && id ? (*t_cloneMap)(id) : id; }

bool CloneInProgress() { return t_cloneMap != nullptr; }

}  // namespace detail
}  // namespace engine
