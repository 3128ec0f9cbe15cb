#pragma once
// One description per type: its name, its fields in declaration order and the operations that
// data may call by name. Scene files, cloning, event lists, animation events, delayed calls and
// the scene writer all work from this description.
//
// Types describe themselves outside their class body, one line per member:
//   Reflect<Select3DObject>("Select3DObject").Base<Component>()
//       .Field<&Select3DObject::part>("part")
//       .Method<&Select3DObject::SelectPart>("SelectPart");

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace chimera {

class Asset;
class Component;
class GameObject;
struct TypeInfo;

/// What kind of value a field holds.
enum class ValueKind {
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Color,
  Quaternion,
  Enum,
  Reference,
  List,
  Record,
  EventList,
  LayerMask
};

/// Names of the values of a reflected enumeration.
struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
  const std::string* NameOf(int value) const;
  bool ValueOf(std::string_view text, int& value) const;
};

/// How to handle one C++ value type without knowing it: its kind and type-erased operations.
struct ValueType {
  ValueKind kind;
  std::string (*describe)();
  void (*copy)(void* destination, const void* source);
  bool (*equal)(const void* a, const void* b);
  const EnumInfo* (*enumeration)() = nullptr;  // Enum
  const TypeInfo* (*referenced)() = nullptr;   // Reference: the class referred to
  const ValueType* (*element)() = nullptr;     // List
  size_t (*size)(const void* list) = nullptr;
  void (*resize)(void* list, size_t count) = nullptr;
  void* (*at)(void* list, size_t index) = nullptr;
  const TypeInfo* (*record)() = nullptr;  // Record
  bool eventHasArgument = false;          // EventList

  /// Whether a value of this type can hold a reference: cloning rewrites only those.
  bool MayHoldReferences() const;
};

/// A value passed to an operation called by name.
struct Argument {
  enum class Kind { None, Bool, Int, Float, String, Object };
  Kind kind = Kind::None;
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  Object* objectValue = nullptr;

  static Argument None() { return {}; }
  static Argument Bool(bool v) {
    Argument a;
    a.kind = Kind::Bool;
    a.boolValue = v;
    return a;
  }
  static Argument Int(int v) {
    Argument a;
    a.kind = Kind::Int;
    a.intValue = v;
    return a;
  }
  static Argument Float(float v) {
    Argument a;
    a.kind = Kind::Float;
    a.floatValue = v;
    return a;
  }
  static Argument String(std::string v) {
    Argument a;
    a.kind = Kind::String;
    a.stringValue = std::move(v);
    return a;
  }
  static Argument Of(Object* v) {
    Argument a;
    a.kind = Kind::Object;
    a.objectValue = v;
    return a;
  }
};

const char* ArgumentKindName(Argument::Kind kind);

struct FieldInfo {
  std::string name;
  const ValueType* (*type)();
  /// The field inside an instance: an Object* for object types, the record itself for records.
  void* (*address)(void* instance);
  std::vector<std::string> aliases;
};

struct MethodInfo {
  std::string name;
  Argument::Kind parameter = Argument::Kind::None;
  /// For object parameters: the class the argument must be (or derive from).
  const TypeInfo* (*parameterType)() = nullptr;
  std::function<void(Object& self, const Argument& argument)> invoke;
  /// Offered as a button in the inspector (a debug command); still callable by name from data.
  bool debugCommand = false;

  /// Empty if the argument fits the parameter, otherwise what is wrong.
  std::string CheckArgument(const Argument& argument) const;
};

enum class TypeCategory { GameObject, Component, Asset, Record, Abstract };

/// What a component's fields make it build when it runs: the vertices and triangles of its
/// generated mesh. A load adds them up against its limits, as it counts the objects it builds.
struct ContentCost {
  uint64_t vertices = 0;
  uint64_t triangles = 0;
};

struct TypeInfo {
  std::string name;
  TypeCategory category = TypeCategory::Abstract;
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;    // declared by this type, in order
  std::vector<MethodInfo> methods;  // declared by this type
  Object* (*create)() = nullptr;    // components and assets; null for abstract classes
  uint8_t callbackMask = 0;         // components: the per-frame callbacks the class overrides
  bool (*isInstance)(const Object&) = nullptr;
  /// Records: what is wrong with a value once its fields are read, or empty; null when any value will do.
  std::string (*check)(const void* record) = nullptr;
  /// Components: what is wrong once the fields are read from content and the references
  /// resolved (what the game cannot play without), or empty; null when anything will do.
  std::string (*checkObject)(const Object& component) = nullptr;
  /// Components: what the fields make it build (see ContentCost); null when it builds nothing.
  ContentCost (*cost)(const Object& component) = nullptr;
  /// Whether any field, the base's included, can hold a reference; worked out once. Null for a
  /// type described by hand: it is assumed to.
  bool (*holdsReferences)() = nullptr;

  bool IsA(const TypeInfo& other) const;
  /// Every field, the base's first; calls visit(field).
  template <class Visit>
  void ForEachField(Visit&& visit) const {
    if (base) base->ForEachField(visit);
    for (const FieldInfo& field : fields) visit(field);
  }
  const FieldInfo* FindField(std::string_view fieldName) const;  // also by alias
  const MethodInfo* FindMethod(std::string_view methodName) const;
  /// The debug commands of this type and its bases, the base's first, in declaration order.
  std::vector<const MethodInfo*> DebugCommands() const;
  bool IsObjectType() const { return category != TypeCategory::Record; }
  bool MayHoldReferences() const { return !holdsReferences || holdsReferences(); }
};

/// Every registered type, by name and by C++ type.
class TypeRegistry {
 public:
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo& Of(const Object& object);
  static const TypeInfo* Find(std::type_index type);
  static std::vector<const TypeInfo*> All();
  static void Add(TypeInfo& info, std::type_index type);
};

/// The description of T, filled by Reflect<T>.
template <class T>
TypeInfo& TypeOf() {
  static TypeInfo info;
  return info;
}

template <class E>
EnumInfo& EnumOf() {
  static EnumInfo info;
  return info;
}

template <class T>
const ValueType& ValueTypeOf();
template <class T>
constexpr uint8_t ComponentCallbackMask();

/// Calls visit on every reference held by the value (inside lists, records and event lists too).
void VisitReferences(const ValueType& type, void* value, const std::function<void(RefBase&)>& visit);
/// Calls visit on every reference held by the fields of an object.
void VisitReferences(Object& object, const std::function<void(RefBase&)>& visit);
/// Copies every reflected field of source into destination (same type).
void CopyFields(const TypeInfo& type, Object& destination, const Object& source);
/// Calls the operation on every component of the object that has it; false if none has it.
bool SendMessage(GameObject& target, std::string_view operation, const Argument& argument = {});
/// Calls an operation by name on one object; false if its type has no such operation.
bool CallOperation(Object& target, std::string_view operation, const Argument& argument = {});

// ---- value traits ----------------------------------------------------------------------------

namespace reflection_detail {
template <class T>
void CopyValue(void* d, const void* s) {
  *static_cast<T*>(d) = *static_cast<const T*>(s);
}
template <class T>
bool EqualValue(const void* a, const void* b) {
  return *static_cast<const T*>(a) == *static_cast<const T*>(b);
}
template <class T>
bool IdenticalValue(const void* a, const void* b) {
  return static_cast<const T*>(a)->Identical(*static_cast<const T*>(b));
}
bool EqualRecords(const TypeInfo& type, const void* a, const void* b);
template <class T>
bool EqualRecord(const void* a, const void* b) {
  return EqualRecords(TypeOf<T>(), a, b);
}
}  // namespace reflection_detail

template <class T>
struct ValueTraits {
  // Any other class is a record described with Reflect<T>.
  static ValueType Make() {
    ValueType t{ValueKind::Record, [] { return TypeOf<T>().name; }, reflection_detail::CopyValue<T>,
                reflection_detail::EqualRecord<T>};
    t.record = [] { return static_cast<const TypeInfo*>(&TypeOf<T>()); };
    return t;
  }
};

#define CHIMERA_SIMPLE_VALUE(Type, Kind, Name, Equal)                                                        \
  template <>                                                                                                \
  struct ValueTraits<Type> {                                                                                 \
    static ValueType Make() {                                                                                \
      return {ValueKind::Kind, [] { return std::string(Name); }, reflection_detail::CopyValue<Type>, Equal}; \
    }                                                                                                        \
  };
CHIMERA_SIMPLE_VALUE(bool, Bool, "bool", reflection_detail::EqualValue<bool>)
CHIMERA_SIMPLE_VALUE(int, Int, "int", reflection_detail::EqualValue<int>)
CHIMERA_SIMPLE_VALUE(float, Float, "float", reflection_detail::EqualValue<float>)
CHIMERA_SIMPLE_VALUE(std::string, String, "string", reflection_detail::EqualValue<std::string>)
CHIMERA_SIMPLE_VALUE(Vector2, Vector2, "vector2", reflection_detail::EqualValue<Vector2>)
CHIMERA_SIMPLE_VALUE(Vector3, Vector3, "vector3", reflection_detail::IdenticalValue<Vector3>)
CHIMERA_SIMPLE_VALUE(Color, Color, "colour", reflection_detail::EqualValue<Color>)
CHIMERA_SIMPLE_VALUE(Quaternion, Quaternion, "rotation", reflection_detail::IdenticalValue<Quaternion>)
#undef CHIMERA_SIMPLE_VALUE

template <class E>
requires std::is_enum_v<E>
struct ValueTraits<E> {
  static_assert(sizeof(E) == sizeof(int), "reflected enumerations are int-sized");
  static ValueType Make() {
    ValueType t{ValueKind::Enum, [] { return EnumOf<E>().name; }, reflection_detail::CopyValue<E>,
                reflection_detail::EqualValue<E>};
    t.enumeration = [] { return static_cast<const EnumInfo*>(&EnumOf<E>()); };
    return t;
  }
};

template <class T>
struct ValueTraits<Ref<T>> {
  static ValueType Make() {
    ValueType t{ValueKind::Reference, [] { return "reference to " + TypeOf<T>().name; },
                reflection_detail::CopyValue<Ref<T>>, reflection_detail::EqualValue<Ref<T>>};
    t.referenced = [] { return static_cast<const TypeInfo*>(&TypeOf<T>()); };
    return t;
  }
};

template <class T>
struct ValueTraits<std::vector<T>> {
  static ValueType Make() {
    ValueType t{ValueKind::List, [] { return "list of " + ValueTypeOf<T>().describe(); },
                reflection_detail::CopyValue<std::vector<T>>,
                [](const void* a, const void* b) {
                  auto& x = *static_cast<const std::vector<T>*>(a);
                  auto& y = *static_cast<const std::vector<T>*>(b);
                  if (x.size() != y.size()) return false;
                  for (size_t i = 0; i < x.size(); ++i) {
                    if (!ValueTypeOf<T>().equal(&x[i], &y[i])) return false;
                  }
                  return true;
                }};
    t.element = [] { return &ValueTypeOf<T>(); };
    t.size = [](const void* l) { return static_cast<const std::vector<T>*>(l)->size(); };
    t.resize = [](void* l, size_t n) { static_cast<std::vector<T>*>(l)->resize(n); };
    t.at = [](void* l, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(l))[i]; };
    return t;
  }
};

template <class T>
const ValueType& ValueTypeOf() {
  static const ValueType type = ValueTraits<T>::Make();
  return type;
}

// ---- the builder ------------------------------------------------------------------------------

namespace reflection_detail {
template <class C, class M>
M MemberType(M C::*);
template <class C, class M>
C MemberClass(M C::*);

template <class A>
using Bare = std::remove_cvref_t<A>;

template <class A>
constexpr Argument::Kind ParameterKind() {
  using B = Bare<A>;
  if constexpr (std::is_same_v<B, bool>)
    return Argument::Kind::Bool;
  else if constexpr (std::is_same_v<B, int>)
    return Argument::Kind::Int;
  else if constexpr (std::is_same_v<B, float>)
    return Argument::Kind::Float;
  else if constexpr (std::is_same_v<B, std::string>)
    return Argument::Kind::String;
  else if constexpr (std::is_pointer_v<B>)
    return Argument::Kind::Object;
  else {
    static_assert(std::is_pointer_v<B>, "operations called by name take bool, int, float, string or an object pointer");
    return Argument::Kind::None;
  }
}

template <class A>
decltype(auto) ConvertArgument(const Argument& a) {
  using B = Bare<A>;
  if constexpr (std::is_same_v<B, bool>)
    return a.boolValue;
  else if constexpr (std::is_same_v<B, int>)
    return a.intValue;
  else if constexpr (std::is_same_v<B, float>)
    return a.floatValue;
  else if constexpr (std::is_same_v<B, std::string>)
    return (a.stringValue);
  else {
    using Target = std::remove_cv_t<std::remove_pointer_t<B>>;
    return a.objectValue ? dynamic_cast<Target*>(a.objectValue) : static_cast<Target*>(nullptr);
  }
}

template <class T, class R, class C>
void BindMethod(MethodInfo& m, R (C::*method)()) {
  m.parameter = Argument::Kind::None;
  m.invoke = [method](Object& self, const Argument&) { (static_cast<T&>(self).*method)(); };
}
template <class T, class R, class C, class A>
void BindMethod(MethodInfo& m, R (C::*method)(A)) {
  m.parameter = ParameterKind<A>();
  if constexpr (std::is_pointer_v<Bare<A>>) {
    using Target = std::remove_cv_t<std::remove_pointer_t<Bare<A>>>;
    m.parameterType = [] { return static_cast<const TypeInfo*>(&TypeOf<Target>()); };
  }
  m.invoke = [method](Object& self, const Argument& a) { (static_cast<T&>(self).*method)(ConvertArgument<A>(a)); };
}

void Register(TypeInfo& info, std::type_index type, std::string name, TypeCategory category);
bool FieldsMayHoldReferences(const TypeInfo& info);
}  // namespace reflection_detail

template <class T>
class Reflect {
 public:
  explicit Reflect(std::string name) {
    TypeCategory category = TypeCategory::Record;
    if constexpr (std::is_base_of_v<Object, T>) category = DetectCategory();
    reflection_detail::Register(TypeOf<T>(), typeid(T), std::move(name), category);
    TypeInfo& info = TypeOf<T>();
    // Asked only once the fields are described, which registration does before any use.
    info.holdsReferences = [] {
      static const bool holds = reflection_detail::FieldsMayHoldReferences(TypeOf<T>());
      return holds;
    };
    if constexpr (std::is_base_of_v<Object, T>) {
      if constexpr (std::is_same_v<T, Object>)
        info.isInstance = [](const Object&) { return true; };
      else
        info.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        if (category == TypeCategory::Component || category == TypeCategory::Asset)
          info.create = []() -> Object* {
            T* made = new T();
            static_cast<Object*>(made)->type_ = &TypeOf<T>();
            return made;
          };
      }
      if constexpr (std::is_base_of_v<Component, T>) info.callbackMask = ComponentCallbackMask<T>();
    }
  }

  template <class B>
  Reflect& Base() {
    static_assert(std::is_base_of_v<B, T>);
    TypeOf<T>().base = &TypeOf<B>();
    return *this;
  }

  template <auto Member>
  Reflect& Field(std::string name, std::vector<std::string> aliases = {}) {
    using M = decltype(reflection_detail::MemberType(Member));
    FieldInfo field;
    field.name = std::move(name);
    field.type = [] { return &ValueTypeOf<M>(); };
    if constexpr (std::is_base_of_v<Object, T>) {
      field.address = [](void* instance) -> void* {
        return &(static_cast<T*>(static_cast<Object*>(instance))->*Member);
      };
    } else {
      field.address = [](void* instance) -> void* { return &(static_cast<T*>(instance)->*Member); };
    }
    field.aliases = std::move(aliases);
    TypeOf<T>().fields.push_back(std::move(field));
    return *this;
  }

  /// Checker(const T&) returns what is wrong with a record read from content, or with a
  /// component once its fields are read, or empty.
  template <auto Checker>
  Reflect& Check() {
    if constexpr (std::is_base_of_v<Object, T>)
      TypeOf<T>().checkObject = [](const Object& component) -> std::string {
        return Checker(static_cast<const T&>(component));
      };
    else
      TypeOf<T>().check = [](const void* record) -> std::string { return Checker(*static_cast<const T*>(record)); };
    return *this;
  }

  /// For components: Costing(const T&) says what the fields make it build.
  template <auto Costing>
  Reflect& Cost() {
    static_assert(std::is_base_of_v<Object, T>, "only components build what they cost");
    TypeOf<T>().cost = [](const Object& component) -> ContentCost { return Costing(static_cast<const T&>(component)); };
    return *this;
  }

  template <auto Operation>
  Reflect& Method(std::string name) {
    static_assert(std::is_base_of_v<Object, T>, "only objects have operations");
    MethodInfo method;
    method.name = std::move(name);
    reflection_detail::BindMethod<T>(method, Operation);
    TypeOf<T>().methods.push_back(std::move(method));
    return *this;
  }

  /// A named debug command: an operation without argument that the inspector offers as a
  /// button under this name, and that data may call by it too.
  template <auto Operation>
  Reflect& Command(std::string name) {
    static_assert(std::is_invocable_v<decltype(Operation), T&>, "a button has no argument to give");
    Method<Operation>(std::move(name));
    TypeOf<T>().methods.back().debugCommand = true;
    return *this;
  }

 private:
  static constexpr TypeCategory DetectCategory() {
    if constexpr (std::is_base_of_v<GameObject, T>)
      return TypeCategory::GameObject;
    else if constexpr (std::is_base_of_v<Component, T>)
      return TypeCategory::Component;
    else if constexpr (std::is_base_of_v<Asset, T>)
      return TypeCategory::Asset;
    else
      return TypeCategory::Abstract;
  }
};

/// Registers the names of an enumeration's values.
template <class E>
void ReflectEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
  EnumInfo& info = EnumOf<E>();
  info.name = std::move(name);
  info.values.clear();
  for (auto& [text, value] : values) info.values.emplace_back(text, static_cast<int>(value));
}

}  // namespace chimera
