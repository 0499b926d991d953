/*
 * Runs tweens from pooled records that callers reach only through checked handles. A factory
 * function fills a record, the current runner moves it into a free slot and the caller gets back
 * the runner's serial, the slot and its generation. Each Advance steps the listed tweens and
 * finishes those that are done, and killing a tween goes through the same Finish. A runner must
 * exist before a tween is created, while kills and counts without one return quietly.
 */
#include "engine/tween/Tween.h"

#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
TweenRunner* g_current = nullptr;
// Handles store a serial instead of a pointer, so a handle that outlives its runner finds nothing
// here.
std::vector<std::pair<uint64_t, TweenRunner*>> g_live;  // every runner alive, by serial
// Starts at 1 because Get treats serial 0 as a handle without a runner.
uint64_t g_nextSerial = 1;

Vector4 ColorToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color VecToColor(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
}  // namespace

// --- handle --------------------------------------------------------------------------------------

TweenRunner* Tweener::Runner() const {
  for (const auto& [serial, runner] : g_live) {
    if (serial == runner_) return runner;
  }
  return nullptr;
}

// Null for an empty handle, a destroyed runner or a finished tween, which turns the setters into
// no-ops that can still be chained.
Tweener::Record* Tweener::Get() const {
  TweenRunner* runner = runner_ ? Runner() : nullptr;
  return runner ? runner->Resolve(slot_, generation_) : nullptr;
}

Tweener& Tweener::SetEase(Ease ease, float overshoot) {
  if (Record* r = Get()) {
    r->ease = ease;
    r->overshoot = overshoot;
  }
  return *this;
}

Tweener& Tweener::SetRelative(bool relative) {
  // Ignored once started, because Capture has already computed the end value from this flag.
  if (Record* r = Get(); r && !r->started) r->relative = relative;
  return *this;
}

Tweener& Tweener::SetId(int id) {
  if (Record* r = Get()) {
    r->id = id;
    r->hasId = true;
  }
  return *this;
}

Tweener& Tweener::SetUpdate(bool unscaledTime) {
  if (Record* r = Get()) r->unscaled = unscaledTime;
  return *this;
}

Tweener& Tweener::SetDelay(float seconds) {
  // Replaces whatever delay is left, but only before the start value has been captured.
  if (Record* r = Get(); r && !r->started) r->delay = seconds;
  return *this;
}

Tweener& Tweener::SetLoops(int loops, LoopType type) {
  if (Record* r = Get()) {
    // Zero counts as one pass; a negative count repeats without end.
    r->loops = loops == 0 ? 1 : loops;
    r->loopType = type;
  }
  return *this;
}

Tweener& Tweener::OnComplete(std::function<void()> callback) {
  if (Record* r = Get()) r->onComplete = std::move(callback);
  return *this;
}

bool Tweener::IsActive() const { return Get() != nullptr; }

void Tweener::Kill(bool complete) {
  // Finish takes a bare slot, so the generation must be checked first or a later tween in the same
  // slot could be ended.
  if (Get()) Runner()->Finish(slot_, complete);
}

// --- factory -------------------------------------------------------------------------------------

namespace {
Tweener::Record TransformRecord(TweenKind kind, Transform& target, Vector4 to, float duration) {
  Tweener::Record r;
  r.kind = kind;
  // The Ref tells whether the object still exists; the raw pointer below is used only after that
  // check.
  r.target = Ref<Object>(&target);
  r.hasTarget = true;
  r.transform = &target;
  r.to = to;
  r.duration = duration;
  return r;
}

Tweener::Record ColorRecord(TweenKind kind, ColorTweenTarget& target, Vector4 to, float duration) {
  Tweener::Record r;
  r.kind = kind;
  // The interface has no link to Object, hence the cast across. A target that is not an Object
  // gets no lifetime check and must outlive its tween.
  auto* object = dynamic_cast<Object*>(&target);
  r.target = Ref<Object>(object);
  r.hasTarget = object != nullptr;
  r.colorTarget = &target;
  r.to = to;
  r.duration = duration;
  return r;
}
}  // namespace

Tweener Tween::Move(Transform& target, Vector3 to, float duration) {
  return TweenRunner::Current().Create(TransformRecord(TweenKind::Move, target, Vector4(to, 0), duration));
}

Tweener Tween::LocalMove(Transform& target, Vector3 to, float duration) {
  return TweenRunner::Current().Create(TransformRecord(TweenKind::LocalMove, target, Vector4(to, 0), duration));
}

Tweener Tween::LocalMoveAxis(Transform& target, int axis, float to, float duration) {
  Tweener::Record r = TransformRecord(TweenKind::LocalMoveAxis, target, Vector4(to, 0, 0, 0), duration);
  // Clamped to 0..2 because it indexes a vector's components.
  r.axis = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
  return TweenRunner::Current().Create(std::move(r));
}

Tweener Tween::Scale(Transform& target, Vector3 to, float duration) {
  return TweenRunner::Current().Create(TransformRecord(TweenKind::Scale, target, Vector4(to, 0), duration));
}

Tweener Tween::LocalRotate(Transform& target, Vector3 eulerDegrees, float duration) {
  return TweenRunner::Current().Create(
      TransformRecord(TweenKind::LocalRotate, target, Vector4(eulerDegrees, 0), duration));
}

Tweener Tween::Fade(ColorTweenTarget& target, float alpha, float duration) {
  return TweenRunner::Current().Create(ColorRecord(TweenKind::Fade, target, Vector4(alpha, 0, 0, 0), duration));
}

Tweener Tween::ColorTo(ColorTweenTarget& target, Color to, float duration) {
  return TweenRunner::Current().Create(ColorRecord(TweenKind::Color, target, ColorToVec(to), duration));
}

Tweener Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                  Object* owner) {
  Tweener::Record r;
  r.kind = TweenKind::Float;
  r.getFloat = std::move(getter);
  r.setFloat = std::move(setter);
  r.to = Vector4(to, 0, 0, 0);
  r.duration = duration;
  // The owner is optional. Without one the tween runs until it ends or is killed, so whatever the
  // functions capture must stay valid that long.
  r.target = Ref<Object>(owner);
  r.hasTarget = owner != nullptr;
  return TweenRunner::Current().Create(std::move(r));
}

Tweener Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration,
                  Object* owner) {
  Tweener::Record r;
  r.kind = TweenKind::ColorFunction;
  r.getColor = std::move(getter);
  r.setColor = std::move(setter);
  r.to = ColorToVec(to);
  r.duration = duration;
  r.target = Ref<Object>(owner);
  r.hasTarget = owner != nullptr;
  return TweenRunner::Current().Create(std::move(r));
}

int Tween::Kill(int id, bool complete) {
  if (!TweenRunner::HasCurrent()) return 0;
  TweenRunner& runner = TweenRunner::Current();
  int count = 0;
  // Finish may run a callback that starts tweens and grows the list, so the loop goes by index,
  // rereads the size and copies each entry.
  for (size_t i = 0; i < runner.active_.size(); ++i) {
    const TweenRunner::Entry e = runner.active_[i];
    Tweener::Record* r = runner.Resolve(e.slot, e.generation);
    // hasId keeps a tween that was never given an id from matching by its default value.
    if (r && r->hasId && r->id == id) {
      runner.Finish(e.slot, complete);
      ++count;
    }
  }
  return count;
}

int Tween::KillTarget(const Object& target, bool complete) {
  if (!TweenRunner::HasCurrent()) return 0;
  TweenRunner& runner = TweenRunner::Current();
  const ObjectId id = target.GetId();
  int count = 0;
  for (size_t i = 0; i < runner.active_.size(); ++i) {
    const TweenRunner::Entry e = runner.active_[i];
    Tweener::Record* r = runner.Resolve(e.slot, e.generation);
    // Matches by object id, so function tweens that name this object as owner are ended too.
    if (r && r->hasTarget && r->target.GetId() == id) {
      runner.Finish(e.slot, complete);
      ++count;
    }
  }
  return count;
}

void Tween::KillAll() {
  if (!TweenRunner::HasCurrent()) return;
  TweenRunner& runner = TweenRunner::Current();
  for (size_t i = 0; i < runner.active_.size(); ++i) {
    const TweenRunner::Entry e = runner.active_[i];
    // Ends without completing: values stay where they are and no completion callback runs.
    if (runner.Resolve(e.slot, e.generation)) runner.Finish(e.slot, false);
  }
}

int Tween::ActiveCount() {
  if (!TweenRunner::HasCurrent()) return 0;
  TweenRunner& runner = TweenRunner::Current();
  int count = 0;
  // Entries of finished tweens stay listed until the next Advance compacts them, so the list's
  // size would count too many.
  for (const TweenRunner::Entry& e : runner.active_) count += runner.Resolve(e.slot, e.generation) ? 1 : 0;
  return count;
}

int Tween::ActiveCount(int id) {
  if (!TweenRunner::HasCurrent()) return 0;
  TweenRunner& runner = TweenRunner::Current();
  int count = 0;
  for (const TweenRunner::Entry& e : runner.active_) {
    const Tweener::Record* r = runner.Resolve(e.slot, e.generation);
    count += (r && r->hasId && r->id == id) ? 1 : 0;
  }
  return count;
}

// --- runner --------------------------------------------------------------------------------------

TweenRunner::TweenRunner(Runtime& runtime) : runtime_(runtime), previous_(g_current), serial_(g_nextSerial++) {
  // Runners nest: the newest is current, and destroying it hands the role back to the one it
  // replaced.
  g_current = this;
  g_live.emplace_back(serial_, this);
  runtime_.AddSystem(this, kOrder);
  Reserve(256);
}

TweenRunner::~TweenRunner() {
  runtime_.RemoveSystem(this);
  std::erase_if(g_live, [this](const auto& e) { return e.second == this; });
  if (g_current == this) g_current = previous_;
}

TweenRunner& TweenRunner::Current() {
  if (!g_current) throw std::logic_error("no tween runner is running");
  return *g_current;
}

bool TweenRunner::HasCurrent() { return g_current != nullptr; }

// Only grows the pool; each new slot goes straight onto the free list.
void TweenRunner::Reserve(size_t count) {
  while (records_.size() < count) {
    records_.emplace_back();
    free_.push_back(static_cast<uint32_t>(records_.size() - 1));
  }
  active_.reserve(count);
}

// The generation tells apart successive tweens in one slot: after a release the old handle's
// number no longer matches, even when the slot is alive again.
Tweener::Record* TweenRunner::Resolve(uint32_t slot, uint32_t generation) {
  if (slot >= records_.size()) return nullptr;
  Record& r = records_[slot];
  return (r.alive && r.generation == generation) ? &r : nullptr;
}

// Only stores the tween and reads nothing from the target, so the setters chained on the returned
// handle take effect before the first step.
Tweener TweenRunner::Create(Record&& record) {
  // A full pool of 256 grows to 528; the added 16 lets even an empty pool grow.
  if (free_.empty()) Reserve(records_.size() * 2 + 16);
  const uint32_t slot = free_.back();
  free_.pop_back();
  Record& r = records_[slot];
  const uint32_t generation = r.generation;
  r = std::move(record);
  // The move overwrote the slot's generation with the incoming record's, so it is put back;
  // otherwise old handles could match again.
  r.generation = generation;
  r.alive = true;
  if (r.duration < 0) r.duration = 0;
  active_.push_back({slot, generation});
  return Tweener(serial_, slot, generation);
}

// Invalidates all handles by raising the generation. The slot is not yet reusable: Finish puts it
// on the free list.
void TweenRunner::Release(Record& r) {
  r.alive = false;
  ++r.generation;
  r.target = Ref<Object>();
  r.transform = nullptr;
  r.colorTarget = nullptr;
  // Drop captured callbacks now: they may hold resources of the caller.
  r.onComplete = nullptr;
  r.getFloat = nullptr;
  r.setFloat = nullptr;
  r.getColor = nullptr;
  r.setColor = nullptr;
}

// Ends a tween once. With complete set it also applies the final value and runs the callback,
// unless the target is gone, in which case both are skipped.
void TweenRunner::Finish(uint32_t slot, bool complete) {
  Record& r = records_[slot];
  if (!r.alive) return;
  std::function<void()> callback;
  const bool targetAlive = !r.hasTarget || r.target.Get();
  if (complete && targetAlive) {
    // A tween killed during its delay has no start or end value yet, and Apply needs both.
    if (!r.started) Capture(r);
    // A yoyo with an even number of passes ends where it began: 2 loops go out and back, so the
    // final progress is 0, while 3 loops end at 1.
    const bool endsReversed = r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0;
    Apply(r, endsReversed ? 0.0f : 1.0f);
    // Moved out before Release clears it.
    callback = std::move(r.onComplete);
  }
  Release(r);
  free_.push_back(slot);
  // Called last, when the slot is already free, so the callback may start a tween that reuses it.
  if (callback) callback();
}

// Reads the start value at the first step after the delay, not at creation, so the tween begins
// from wherever the target is by then.
void TweenRunner::Capture(Record& r) {
  r.started = true;
  switch (r.kind) {
    case TweenKind::Move:
      r.from = Vector4(r.transform->GetPosition(), 0);
      break;
    case TweenKind::LocalMove:
      r.from = Vector4(r.transform->GetLocalPosition(), 0);
      break;
    case TweenKind::LocalMoveAxis:
      r.from = Vector4(r.transform->GetLocalPosition()[r.axis], 0, 0, 0);
      break;
    case TweenKind::Scale:
      r.from = Vector4(r.transform->GetLocalScale(), 0);
      break;
    case TweenKind::LocalRotate:
      r.from = Vector4(r.transform->GetLocalEulerAngles(), 0);
      break;
    case TweenKind::Color:
      r.from = ColorToVec(r.colorTarget->GetTweenColor());
      break;
    case TweenKind::Fade:
      r.from = Vector4(r.colorTarget->GetTweenColor().a, 0, 0, 0);
      break;
    case TweenKind::Float:
      r.from = Vector4(r.getFloat ? r.getFloat() : 0.0f, 0, 0, 0);
      break;
    case TweenKind::ColorFunction:
      r.from = r.getColor ? ColorToVec(r.getColor()) : Vector4(0);
      break;
  }
  // With a start of 3 and a target of 2, a relative tween ends at 5 and an absolute one at 2.
  r.end = r.relative ? r.from + r.to : r.to;
}

void TweenRunner::Apply(Record& r, float p) {
  // Progress is not clamped: a back curve giving 1.1 between 10 and 20 yields 21.
  const Vector4 v = r.from + (r.end - r.from) * p;
  switch (r.kind) {
    case TweenKind::Move:
      r.transform->SetPosition(Vector3(v));
      break;
    case TweenKind::LocalMove:
      r.transform->SetLocalPosition(Vector3(v));
      break;
    case TweenKind::LocalMoveAxis: {
      // Reads the position afresh and changes one component, so tweens on different axes of one
      // transform can run together.
      Vector3 local = r.transform->GetLocalPosition();
      local[r.axis] = v.x;
      r.transform->SetLocalPosition(local);
      break;
    }
    case TweenKind::Scale:
      r.transform->SetLocalScale(Vector3(v));
      break;
    case TweenKind::LocalRotate:
      r.transform->SetLocalEulerAngles(Vector3(v));
      break;
    case TweenKind::Color:
      r.colorTarget->SetTweenColor(VecToColor(v));
      break;
    case TweenKind::Fade: {
      // Only alpha is replaced; colour changes made by others during the fade are kept.
      Color c = r.colorTarget->GetTweenColor();
      c.a = v.x;
      r.colorTarget->SetTweenColor(c);
      break;
    }
    case TweenKind::Float:
      if (r.setFloat) r.setFloat(v.x);
      break;
    case TweenKind::ColorFunction:
      if (r.setColor) r.setColor(VecToColor(v));
      break;
  }
}

// Returns false when the last pass is over, without applying a value; the caller's Finish then
// sets the exact end.
bool TweenRunner::Step(Record& r, float dt) {
  if (r.delay > 0) {
    r.delay -= dt;
    if (r.delay > 0) return true;
    // Time beyond the delay counts towards the tween: 0.25 s of delay left in a 0.5 s frame leaves
    // a step of 0.25 s.
    dt = -r.delay;
    r.delay = 0;
  }
  if (!r.started) Capture(r);
  r.elapsed += dt;
  // One long frame can cross several passes. With duration 0.5, 4 loops and elapsed 1.25, two
  // passes are counted and 0.25 remains, halfway through the third.
  while (r.elapsed >= r.duration) {
    ++r.loopsDone;
    if (r.loops >= 0 && r.loopsDone >= r.loops) return false;
    if (r.duration <= 0) return false;  // endless zero-length loops would spin
    r.elapsed -= r.duration;
    if (r.loopType == LoopType::Yoyo) r.reversed = !r.reversed;
  }
  const float t = r.elapsed / r.duration;
  // A reversed pass feeds 1 - t to the curve, so the way back retraces the way out instead of
  // easing afresh.
  Apply(r, EvaluateEase(r.ease, r.reversed ? 1 - t : t, r.overshoot));
  return true;
}

void TweenRunner::AfterUpdate() { Advance(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

void TweenRunner::Advance(float deltaTime, float unscaledDeltaTime) {
  const size_t count = active_.size();  // tweens started by callbacks wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    // A copy, because a callback can append to the list and move its storage.
    const Entry e = active_[i];
    Record* r = Resolve(e.slot, e.generation);
    if (!r) continue;
    // Must come before Step, which uses the raw target pointers unchecked.
    if (r->hasTarget && !r->target.Get()) {
      Finish(e.slot, false);  // the target is gone: end quietly
      continue;
    }
    if (!Step(*r, r->unscaled ? unscaledDeltaTime : deltaTime)) Finish(e.slot, true);
  }
  // Compacts in place and in order once stepping is over. It covers the whole list, so tweens
  // added by callbacks are kept and those killed since the last pass drop out.
  size_t out = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    const Entry e = active_[i];
    if (Resolve(e.slot, e.generation)) active_[out++] = e;
  }
  active_.resize(out);
}

}  // namespace engine
