#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/core/Types.h"
#include "engine/tween/ColorTweenTarget.h"
#include "engine/tween/Ease.h"

namespace engine {

class Runtime;
class Transform;
class TweenRunner;

enum class LoopType { Restart, Yoyo };

// A handle to a running tween with the fluent settings. Settings apply before the tween's first
// step (it captures its start value then), so they may follow its creation in the same frame.
// A handle whose tween finished or was killed is stale: its calls do nothing.
class Tweener {
 public:
  Tweener() = default;

  Tweener& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
  // The end value is an offset from the start value.
  Tweener& SetRelative(bool relative = true);
  Tweener& SetId(int id);
  // Real (unscaled) time instead of game time.
  Tweener& SetUpdate(bool unscaledTime);
  Tweener& SetDelay(float seconds);
  // -1 loops for ever.
  Tweener& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tweener& OnComplete(std::function<void()> callback);

  bool IsActive() const;
  void Kill(bool complete = false);

  explicit operator bool() const { return IsActive(); }

  struct Record;  // the runner's state of one tween

 private:
  friend class Tween;
  friend class TweenRunner;
  Tweener(uint64_t runner, uint32_t slot, uint32_t generation)
      : runner_(runner), slot_(slot), generation_(generation) {}
  Record* Get() const;
  TweenRunner* Runner() const;

  uint64_t runner_ = 0;  // the serial of the runner; handles outlive runners safely
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

enum class TweenKind : uint8_t {
  Move,
  LocalMove,
  LocalMoveAxis,
  Scale,
  LocalRotate,
  Color,
  Fade,
  Float,
  ColorFunction
};

// One tween's state, kept in the runner's pool and reused after it ends.
struct Tweener::Record {
  uint32_t generation = 1;
  bool alive = false;
  bool started = false;
  bool relative = false;
  bool unscaled = false;
  bool hasTarget = false;
  bool hasId = false;
  bool reversed = false;  // yoyo on its way back
  TweenKind kind = TweenKind::Float;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  int axis = 0;
  int id = 0;
  int loops = 1;
  int loopsDone = 0;
  float overshoot = kDefaultOvershoot;
  float duration = 0;
  float delay = 0;
  float elapsed = 0;
  Ref<Object> target;
  Transform* transform = nullptr;           // valid while target is alive
  ColorTweenTarget* colorTarget = nullptr;  // likewise
  Vector4 from{0}, to{0}, end{0};
  std::function<void()> onComplete;
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<Color()> getColor;
  std::function<void(Color)> setColor;
};

// The tween factory. Tweens run on the current TweenRunner; they end by themselves when their
// target object is destroyed.
class Tween {
 public:
  static Tweener Move(Transform& target, Vector3 to, float duration);
  static Tweener LocalMove(Transform& target, Vector3 to, float duration);
  // One axis of the local position (0 = x, 1 = y, 2 = z).
  static Tweener LocalMoveAxis(Transform& target, int axis, float to, float duration);
  static Tweener LocalMoveX(Transform& t, float to, float d) { return LocalMoveAxis(t, 0, to, d); }
  static Tweener LocalMoveY(Transform& t, float to, float d) { return LocalMoveAxis(t, 1, to, d); }
  static Tweener LocalMoveZ(Transform& t, float to, float d) { return LocalMoveAxis(t, 2, to, d); }
  static Tweener Scale(Transform& target, Vector3 to, float duration);
  static Tweener Scale(Transform& target, float to, float duration) { return Scale(target, Vector3(to), duration); }
  static Tweener LocalRotate(Transform& target, Vector3 eulerDegrees, float duration);
  // Alpha of an image or text; `target` must be an engine object.
  static Tweener Fade(ColorTweenTarget& target, float alpha, float duration);
  static Tweener ColorTo(ColorTweenTarget& target, Color to, float duration);
  // A value read and written through callbacks; `owner`, when given, ends the tween when it dies.
  static Tweener To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                    Object* owner = nullptr);
  static Tweener To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration,
                    Object* owner = nullptr);

  // Kill every tween with the id / on the target; returns how many. With complete, they jump to
  // their end values and run their completion callbacks first.
  static int Kill(int id, bool complete = false);
  static int KillTarget(const Object& target, bool complete = false);
  static void KillAll();
  static int ActiveCount();
  static int ActiveCount(int id);
};

// The system that advances every tween after the frame's updates. The app (or a test) creates one
// per runtime; the last one created is current.
class TweenRunner : public System {
 public:
  static constexpr int kOrder = 0;

  explicit TweenRunner(Runtime& runtime);
  ~TweenRunner() override;
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  static TweenRunner& Current();
  static bool HasCurrent();

  void AfterUpdate() override;
  // Advances every tween by these game and real times (the frame stage passes the frame's).
  void Advance(float deltaTime, float unscaledDeltaTime);

  void Reserve(size_t count);

 private:
  friend class Tween;
  friend class Tweener;
  using Record = Tweener::Record;

  Tweener Create(Record&& record);
  Record* Resolve(uint32_t slot, uint32_t generation);
  // Ends a tween: with complete it takes its end value and runs its completion callback.
  void Finish(uint32_t slot, bool complete);
  void Release(Record& record);
  bool Step(Record& record, float dt);  // false once it reached its end
  void Apply(Record& record, float progress);
  void Capture(Record& record);

  Runtime& runtime_;
  TweenRunner* previous_ = nullptr;
  uint64_t serial_;
  struct Entry {
    uint32_t slot;
    uint32_t generation;
  };
  std::deque<Record> records_;  // stable addresses: callbacks may start tweens mid-advance
  std::vector<uint32_t> free_;
  std::vector<Entry> active_;  // in creation order
};

}  // namespace engine
