#pragma once

#include <any>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

// Boxed values of console items. Part of the marks unit: header-only, usable without linking the
// console.

// A 2D value shown as a draggable joystick pad instead of two number fields.
struct JoystickData {
  engine::Vector2 value{0, 0};
  bool operator==(const JoystickData&) const = default;
};

// A float shown as a self-centring slider instead of a number field.
struct ZoomSliderData {
  float value = 0;
  bool operator==(const ZoomSliderData&) const = default;
};

// An optional numeric range a mark may give a float or int item: the panel shows a slider beside
// its field and holds edits within [min, max]; a step above 0 is the size of one step. The default,
// an empty range, means none.
struct DebugRange {
  float min = 0;
  float max = 0;
  float step = 0;

  bool IsSet() const { return max > min; }
  bool operator==(const DebugRange&) const = default;
};

// The type identity of actions (parameterless callbacks); the action widget declares it as its data.
struct DebugAction {};

// A value of a type without a console widget. Only such values may allocate when boxed.
struct DebugAny {
  std::any value;
  bool operator==(const DebugAny&) const { return false; }  // opaque: never equal
};

// One boxed value: empty (monostate, a null result), one of the widget types, or any other type.
// A non-text value lives inside the variant, so boxing and unboxing it never allocates.
using DebugValue = std::variant<std::monostate, bool, int, float, std::string, engine::Color, engine::Vector2,
                                engine::Vector3, JoystickData, ZoomSliderData, DebugAny>;

// The boxed result was absent where a value type was asked for.
class DebugNullValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The boxed value, or the target object, has another type than the one asked for.
class DebugInvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The callbacks of a console item, one plain function per marked member (so records compare field
// by field). The target is null for static members.
using DebugGetter = DebugValue (*)(engine::Object* target);
using DebugSetter = void (*)(engine::Object* target, const DebugValue& value);
using DebugInvoker = void (*)(engine::Object* target);

namespace debuggable_detail {

template <class T, class Variant>
struct IsAlternative;
template <class T, class... Ts>
struct IsAlternative<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};

// Whether T is boxed in place (a widget type) rather than as DebugAny.
template <class T>
inline constexpr bool kBoxedInPlace =
    IsAlternative<T, DebugValue>::value && !std::is_same_v<T, std::monostate> && !std::is_same_v<T, DebugAny>;

}  // namespace debuggable_detail

template <class T>
DebugValue BoxDebugValue(T value) {
  if constexpr (debuggable_detail::kBoxedInPlace<T>) {
    return DebugValue(std::in_place_type<T>, std::move(value));
  } else {
    return DebugValue(std::in_place_type<DebugAny>, DebugAny{std::any(std::move(value))});
  }
}

// The value a boxed result holds as T. Text is the one reference type: an absent text reads as "".
template <class T>
T UnboxDebugValue(const DebugValue& boxed) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (std::holds_alternative<std::monostate>(boxed)) return {};
  } else {
    if (std::holds_alternative<std::monostate>(boxed)) throw DebugNullValueError("the console item gave no value");
  }
  if constexpr (debuggable_detail::kBoxedInPlace<T>) {
    if (const T* value = std::get_if<T>(&boxed)) return *value;
  } else {
    if (const DebugAny* any = std::get_if<DebugAny>(&boxed)) {
      if (const T* value = std::any_cast<T>(&any->value)) return *value;
    }
  }
  throw DebugInvalidCastError("the console item holds a value of another type");
}

// What Get<T> returns when nothing can be read: zero in every component (a colour of (0, 0, 0, 0),
// not opaque white or black).
template <class T>
T DebugDefault() {
  if constexpr (std::is_same_v<T, engine::Color>) {
    return engine::Color::Clear();
  } else {
    return T{};
  }
}

namespace debuggable_detail {

// The target of an instance member as its declaring class.
template <class Owner>
Owner& TargetAs(engine::Object* target) {
  if (!target) throw engine::MissingReferenceError("a console item of an instance member was used without a target");
  Owner* typed = dynamic_cast<Owner*>(target);
  if (!typed) throw DebugInvalidCastError("the target object does not have the console item's member");
  return *typed;
}

}  // namespace debuggable_detail
