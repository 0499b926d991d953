#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "console/core/ConsoleEvent.h"
#include "console/core/DebugValue.h"
#include "console/core/ToviConsoleEvents.h"

// The marks unit: what game code includes to put its members into the developer console, without
// depending on the console library.
//
// A type's marks sit right after the class, at namespace scope, in one block:
//
//   class AdsManager : public Singleton<AdsManager> {
//    public:
//     bool AdsEnabled = true;
//     bool IsPaused() const;          // property "IsPaused": getter IsPaused() or GetIsPaused(),
//     void SetIsPaused(bool value);   //   setter SetIsPaused(value), both found at compile time
//     void Reset();                   // action: a public method without parameters
//   };
//   DEBUGGABLE_TYPE(AdsManager,
//                   DEBUGGABLE_FIELD(AdsEnabled, "Ads"),           // one mark, group "Ads"
//                   DEBUGGABLE_FIELD(AdsEnabled, "Other"),         // a second mark on the same field
//                   DEBUGGABLE_PROPERTY_NAMED(IsPaused, "Paused", "A", "B"),  // custom name, two groups
//                   DEBUGGABLE_ACTION(Reset));                     // no group: group ""
//
// A derived type repeats its base's marked instance members: DEBUGGABLE_DERIVED_TYPE(Derived, Base, ...).
//
// The marks name members through member pointers taken outside the class, so only public members
// can be marked; an action whose method takes parameters (or is overloaded) does not compile. The
// block compiles to a list of descriptors, built on first use; nothing registers itself. A code
// module lists its marked types in a DebuggableModule table (DebuggableTypeOf<T>()), which the
// start-up code hands to the console's scan.
//
// Instance members belong to types derived from engine::Object (the console's targets).

// The common part of both marks.
class DebuggableAttribute {
 public:
  // The groups the member is listed under, in order; none means the group "".
  const std::vector<std::string>& Groups() const { return groups_; }
  // When not empty, the item's name instead of the member's own.
  const std::string& CustomName() const { return customName_; }
  // The numeric range of a float or int item; empty (none) unless the mark gives one.
  const DebugRange& Range() const { return range_; }
  // Of an action that cannot be undone: the question asked before it runs; empty for none.
  const std::string& Confirmation() const { return confirmation_; }

  bool operator==(const DebuggableAttribute&) const = default;

 protected:
  DebuggableAttribute(std::initializer_list<std::string_view> groups, std::string_view customName,
                      DebugRange range = {}, std::string_view confirmation = {})
      : customName_(customName), range_(range), confirmation_(confirmation) {
    for (std::string_view g : groups) groups_.emplace_back(g);
  }

 private:
  std::vector<std::string> groups_;
  std::string customName_;
  DebugRange range_;
  std::string confirmation_;
};

// The mark of fields and properties; a member may carry it more than once.
class DebuggableFieldAttribute : public DebuggableAttribute {
 public:
  DebuggableFieldAttribute(std::initializer_list<std::string_view> groups, std::string_view customName = {},
                           DebugRange range = {})
      : DebuggableAttribute(groups, customName, range) {}
};

// The mark of parameterless methods; at most one per method.
class DebuggableActionAttribute : public DebuggableAttribute {
 public:
  DebuggableActionAttribute(std::initializer_list<std::string_view> groups, std::string_view customName = {},
                            std::string_view confirmation = {})
      : DebuggableAttribute(groups, customName, {}, confirmation) {}
};

enum class DebuggableMemberKind { Field, Property, Action };

// One mark on one member, with everything the scan needs to build the console's record.
struct DebuggableMember {
  DebuggableMemberKind kind = DebuggableMemberKind::Field;
  std::string_view name;  // the member's own name
  DebuggableAttribute mark;
  std::type_index declaredType = typeid(void);  // DebugAction for actions
  bool isStatic = false;
  DebugGetter get = nullptr;
  DebugSetter set = nullptr;
  DebugInvoker invoke = nullptr;
};

// The marked members of one type in scan order: fields, then properties, then actions, each in the
// order of the block, the type's own before those repeated from its base.
struct DebuggableTypeMarks {
  std::vector<DebuggableMember> members;
};

template <class T>
struct DebuggableTag {};

// One marked type in a module table.
struct DebuggableType {
  std::type_index type;
  const DebuggableTypeMarks& (*marks)();
};

// A code module (a CMake library target of ours) and its marked types, in order.
struct DebuggableModule {
  std::string name;
  std::vector<DebuggableType> types;
};

template <class T>
DebuggableType DebuggableTypeOf() {
  return {typeid(T), []() -> const DebuggableTypeMarks& { return DebuggableMarksOf(DebuggableTag<T>{}); }};
}

namespace debuggable_detail {

template <class M>
struct MemberOwner;
template <class V, class C>
struct MemberOwner<V C::*> {
  using type = C;
  using value = V;
};

template <auto M>
struct FieldAccess {
  using Pointer = decltype(M);
  static constexpr bool kStatic = !std::is_member_object_pointer_v<Pointer>;
  static_assert(std::is_member_object_pointer_v<Pointer> ||
                    (std::is_pointer_v<Pointer> && std::is_object_v<std::remove_pointer_t<Pointer>>),
                "DEBUGGABLE_FIELD names a data member; use DEBUGGABLE_PROPERTY or DEBUGGABLE_ACTION for functions");

  static auto& Ref(engine::Object* target) {
    if constexpr (kStatic) {
      return *M;
    } else {
      using Owner = typename MemberOwner<Pointer>::type;
      static_assert(std::is_base_of_v<engine::Object, Owner>, "marked instance members belong to engine objects");
      return debuggable_detail::TargetAs<Owner>(target).*M;
    }
  }
  using Value = std::remove_cvref_t<decltype(Ref(nullptr))>;
  static constexpr bool kWritable = !std::is_const_v<std::remove_reference_t<decltype(Ref(nullptr))>>;

  static DebugValue Get(engine::Object* target) { return BoxDebugValue<Value>(Ref(target)); }
  static void Set(engine::Object* target, const DebugValue& value) { Ref(target) = UnboxDebugValue<Value>(value); }
};

template <class F>
struct FunctionTraits;
template <class R, class... A>
struct FunctionTraits<R (*)(A...)> {
  using Result = R;
  using Owner = void;
  static constexpr int kArity = sizeof...(A);
};
template <class R, class... A>
struct FunctionTraits<R (*)(A...) noexcept> : FunctionTraits<R (*)(A...)> {};
#define DEBUGGABLE_DETAIL_MEMBER_TRAITS(QUALIFIERS)  \
  template <class R, class C, class... A>            \
  struct FunctionTraits<R (C::*)(A...) QUALIFIERS> { \
    using Result = R;                                \
    using Owner = C;                                 \
    static constexpr int kArity = sizeof...(A);      \
  };
DEBUGGABLE_DETAIL_MEMBER_TRAITS()
DEBUGGABLE_DETAIL_MEMBER_TRAITS(const)
DEBUGGABLE_DETAIL_MEMBER_TRAITS(noexcept)
DEBUGGABLE_DETAIL_MEMBER_TRAITS(const noexcept)
#undef DEBUGGABLE_DETAIL_MEMBER_TRAITS

template <class F, class = void>
struct FirstParameter;
template <class R, class A>
struct FirstParameter<R (*)(A)> {
  using type = A;
};
template <class R, class A>
struct FirstParameter<R (*)(A) noexcept> {
  using type = A;
};
template <class R, class C, class A>
struct FirstParameter<R (C::*)(A)> {
  using type = A;
};
template <class R, class C, class A>
struct FirstParameter<R (C::*)(A) noexcept> {
  using type = A;
};

// Calls a function member (static or instance) with the given arguments on the target.
template <auto F, class... A>
decltype(auto) CallOn(engine::Object* target, A&&... args) {
  using Traits = FunctionTraits<decltype(F)>;
  if constexpr (std::is_void_v<typename Traits::Owner>) {
    return F(std::forward<A>(args)...);
  } else {
    using Owner = typename Traits::Owner;
    static_assert(std::is_base_of_v<engine::Object, Owner>, "marked instance members belong to engine objects");
    return (TargetAs<Owner>(target).*F)(std::forward<A>(args)...);
  }
}

template <auto Getter, auto Setter>
struct PropertyAccess {
  static constexpr bool kHasGetter = !std::is_null_pointer_v<decltype(Getter)>;
  static constexpr bool kHasSetter = !std::is_null_pointer_v<decltype(Setter)>;
  static_assert(kHasGetter || kHasSetter,
                "DEBUGGABLE_PROPERTY(X) needs a public X() or GetX() getter, or a public SetX(value) setter");

  static auto ValueType() {
    if constexpr (kHasGetter) {
      static_assert(FunctionTraits<decltype(Getter)>::kArity == 0, "a property getter takes no parameters");
      return std::type_identity<std::remove_cvref_t<typename FunctionTraits<decltype(Getter)>::Result>>{};
    } else {
      return std::type_identity<std::remove_cvref_t<typename FirstParameter<decltype(Setter)>::type>>{};
    }
  }
  using Value = typename decltype(ValueType())::type;
  // A write-only property counts as an instance member, whatever its setter is.
  static constexpr bool IsStatic() {
    if constexpr (kHasGetter) {
      return std::is_void_v<typename FunctionTraits<decltype(Getter)>::Owner>;
    } else {
      return false;
    }
  }
  static constexpr bool kStatic = IsStatic();

  static DebugValue Get(engine::Object* target) {
    if constexpr (kHasGetter) return BoxDebugValue<Value>(CallOn<Getter>(target));
    return {};
  }
  static void Set(engine::Object* target, const DebugValue& value) {
    if constexpr (kHasSetter) CallOn<Setter>(target, UnboxDebugValue<Value>(value));
  }
};

template <auto Method>
struct ActionAccess {
  static_assert(FunctionTraits<decltype(Method)>::kArity == 0, "DEBUGGABLE_ACTION names a method without parameters");
  static constexpr bool kStatic = std::is_void_v<typename FunctionTraits<decltype(Method)>::Owner>;
  static void Invoke(engine::Object* target) { (void)CallOn<Method>(target); }
};

template <auto M>
DebuggableMember Field(std::string_view name, DebuggableFieldAttribute mark) {
  using Access = FieldAccess<M>;
  DebuggableMember member{DebuggableMemberKind::Field, name, std::move(mark), typeid(typename Access::Value),
                          Access::kStatic};
  member.get = &Access::Get;
  if constexpr (Access::kWritable) member.set = &Access::Set;
  return member;
}

template <auto Getter, auto Setter>
DebuggableMember Property(std::string_view name, DebuggableFieldAttribute mark) {
  using Access = PropertyAccess<Getter, Setter>;
  DebuggableMember member{DebuggableMemberKind::Property, name, std::move(mark), typeid(typename Access::Value),
                          Access::kStatic};
  if constexpr (Access::kHasGetter) member.get = &Access::Get;
  if constexpr (Access::kHasSetter) member.set = &Access::Set;
  return member;
}

template <auto M>
DebuggableMember Action(std::string_view name, DebuggableActionAttribute mark) {
  using Access = ActionAccess<M>;
  DebuggableMember member{DebuggableMemberKind::Action, name, std::move(mark), typeid(DebugAction), Access::kStatic};
  member.invoke = &Access::Invoke;
  return member;
}

// Orders a block's marks for the scan and appends the base's instance members.
inline DebuggableTypeMarks Collect(std::initializer_list<DebuggableMember> own, const DebuggableTypeMarks* base) {
  DebuggableTypeMarks marks;
  for (DebuggableMemberKind kind :
       {DebuggableMemberKind::Field, DebuggableMemberKind::Property, DebuggableMemberKind::Action}) {
    for (const DebuggableMember& m : own) {
      if (m.kind == kind) marks.members.push_back(m);
    }
    if (!base) continue;
    for (const DebuggableMember& m : base->members) {
      if (m.kind == kind && !m.isStatic) marks.members.push_back(m);
    }
  }
  return marks;
}

}  // namespace debuggable_detail

// The member pointer of a function member when the name denotes exactly one accessible function.
#define DEBUGGABLE_DETAIL_FUNCTION(U, Name) \
  [] {                                      \
    if constexpr (requires { &U::Name; }) { \
      return &U::Name;                      \
    } else {                                \
      return nullptr;                       \
    }                                       \
  }()

#define DEBUGGABLE_FIELD(Member, ...) DEBUGGABLE_FIELD_NAMED(Member, "", __VA_ARGS__)
#define DEBUGGABLE_FIELD_NAMED(Member, CustomName, ...) \
  ::debuggable_detail::Field<&Self::Member>(#Member, ::DebuggableFieldAttribute({__VA_ARGS__}, CustomName))

// A float or int field with a range: DEBUGGABLE_FIELD_RANGE(speed, 0, 20, 0.5f, "Wave").
#define DEBUGGABLE_FIELD_RANGE(Member, Min, Max, Step, ...) \
  ::debuggable_detail::Field<&Self::Member>(                \
      #Member, ::DebuggableFieldAttribute({__VA_ARGS__}, "", ::DebugRange{Min, Max, Step}))

#define DEBUGGABLE_PROPERTY(Name, ...) DEBUGGABLE_PROPERTY_NAMED(Name, "", __VA_ARGS__)
#define DEBUGGABLE_PROPERTY_NAMED(Name, CustomName, ...) \
  DEBUGGABLE_DETAIL_PROPERTY(Name, ::DebuggableFieldAttribute({__VA_ARGS__}, CustomName))
// A float or int property with a range, as DEBUGGABLE_FIELD_RANGE.
#define DEBUGGABLE_PROPERTY_RANGE(Name, Min, Max, Step, ...) \
  DEBUGGABLE_DETAIL_PROPERTY(Name, ::DebuggableFieldAttribute({__VA_ARGS__}, "", ::DebugRange{Min, Max, Step}))
#define DEBUGGABLE_DETAIL_PROPERTY(Name, Mark)                                    \
  []<class U = Self>() {                                                          \
    constexpr auto plain = DEBUGGABLE_DETAIL_FUNCTION(U, Name);                   \
    constexpr auto prefixed = DEBUGGABLE_DETAIL_FUNCTION(U, Get##Name);           \
    constexpr auto getter = [] {                                                  \
      if constexpr (std::is_member_function_pointer_v<decltype(plain)> ||         \
                    std::is_function_v<std::remove_pointer_t<decltype(plain)>>) { \
        return plain;                                                             \
      } else {                                                                    \
        return prefixed;                                                          \
      }                                                                           \
    }();                                                                          \
    constexpr auto setter = DEBUGGABLE_DETAIL_FUNCTION(U, Set##Name);             \
    return ::debuggable_detail::Property<getter, setter>(#Name, Mark);            \
  }                                                                               \
  ()

#define DEBUGGABLE_ACTION(Method, ...) DEBUGGABLE_ACTION_NAMED(Method, "", __VA_ARGS__)
// An action the console runs only once it is confirmed: DEBUGGABLE_ACTION_CONFIRMED(Erase,
// "Erase everything?", "General").
#define DEBUGGABLE_ACTION_CONFIRMED(Method, Question, ...) \
  ::debuggable_detail::Action<&Self::Method>(#Method, ::DebuggableActionAttribute({__VA_ARGS__}, "", Question))
#define DEBUGGABLE_ACTION_NAMED(Method, CustomName, ...) \
  ::debuggable_detail::Action<&Self::Method>(#Method, ::DebuggableActionAttribute({__VA_ARGS__}, CustomName))

#define DEBUGGABLE_TYPE(Type, ...)                                                                   \
  inline const ::DebuggableTypeMarks& DebuggableMarksOf(::DebuggableTag<Type>) {                     \
    using Self = Type;                                                                               \
    static const ::DebuggableTypeMarks marks = ::debuggable_detail::Collect({__VA_ARGS__}, nullptr); \
    return marks;                                                                                    \
  }

#define DEBUGGABLE_DERIVED_TYPE(Type, Base, ...)                                                  \
  inline const ::DebuggableTypeMarks& DebuggableMarksOf(::DebuggableTag<Type>) {                  \
    using Self = Type;                                                                            \
    static_assert(std::is_base_of_v<Base, Type>);                                                 \
    static const ::DebuggableTypeMarks marks =                                                    \
        ::debuggable_detail::Collect({__VA_ARGS__}, &DebuggableMarksOf(::DebuggableTag<Base>{})); \
    return marks;                                                                                 \
  }
