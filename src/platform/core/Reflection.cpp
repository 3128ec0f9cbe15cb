/*
 * Keeps the registered type descriptions and works on objects and records through them: lookup by
 * name, comparison, copying, visiting references and calling operations. Reflect passes a TypeInfo
 * to Register, which enters it by name and by C++ type; member lookups then climb its base
 * pointers. The maps hold plain pointers, so a registered TypeInfo must stay alive and in place.
 * Descriptions have to be complete before objects are used, because Object::Type and the reference
 * check cache their answers.
 */
#include "platform/core/Reflection.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace chimera {

namespace {
// Names are looked up for every component and event entry a file names, by a view of its text.
struct NameHash {
  using is_transparent = void;
  // The standard makes a string_view hash like a std::string of the same text, so a view finds the
  // stored keys without building a string. The map accepts it only because both this hash and
  // std::equal_to<> are transparent.
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct Registry {
  std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
};
Registry& GetRegistry() {
  // Built on first use, so registrations that run during static initialisation find it ready.
  static Registry registry;
  return registry;
}
}  // namespace

// If two names share a value, the first listed wins. The result points into values, so calling
// ReflectEnum again for this enumeration invalidates it.
const std::string* EnumInfo::NameOf(int value) const {
  for (auto& [text, v] : values) {
    if (v == value) return &text;
  }
  return nullptr;
}

bool EnumInfo::ValueOf(std::string_view text, int& value) const {
  for (auto& [valueName, v] : values) {
    if (valueName == text) {
      value = v;
      return true;
    }
  }
  // The caller's value is left untouched when the name is unknown.
  return false;
}

const char* ArgumentKindName(Argument::Kind kind) {
  switch (kind) {
    case Argument::Kind::None:
      return "no argument";
    case Argument::Kind::Bool:
      return "bool";
    case Argument::Kind::Int:
      return "int";
    case Argument::Kind::Float:
      return "float";
    case Argument::Kind::String:
      return "string";
    case Argument::Kind::Object:
      return "object";
  }
  return "?";
}

std::string MethodInfo::CheckArgument(const Argument& argument) const {
  // Kinds must match exactly, with no conversion: an Int for a Float parameter gives "takes float,
  // given int".
  if (argument.kind != parameter) {
    // A missing object is a valid "none" for an object parameter.
    return std::string("takes ") + ArgumentKindName(parameter) + ", given " + ArgumentKindName(argument.kind);
  }
  // A null object gets past this check, but only when its kind is Object; Argument::None() was
  // already turned away above.
  if (parameter == Argument::Kind::Object && argument.objectValue && parameterType) {
    const TypeInfo* wanted = parameterType();
    if (!argument.objectValue->Type().IsA(*wanted)) {
      return "takes " + wanted->name + ", given " + argument.objectValue->Type().name;
    }
  }
  return {};
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    // Comparing addresses is enough because TypeOf<T> holds a single TypeInfo per class.
    if (t == &other) return true;
  }
  return false;
}

// The nearest type wins, and its aliases are tried before any base is looked at, so an alias in a
// derived class hides a base field of that name.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const FieldInfo& field : t->fields) {
      if (field.name == fieldName) return &field;
      for (const std::string& alias : field.aliases) {
        if (alias == fieldName) return &field;
      }
    }
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const MethodInfo& method : t->methods) {
      if (method.name == methodName) return &method;
    }
  }
  return nullptr;
}

std::vector<const MethodInfo*> TypeInfo::DebugCommands() const {
  std::vector<const TypeInfo*> chain;
  // Inserting at the front turns the derived-to-base walk into base-first order.
  for (const TypeInfo* t = this; t; t = t->base) chain.insert(chain.begin(), t);
  std::vector<const MethodInfo*> commands;
  for (const TypeInfo* t : chain) {
    for (const MethodInfo& method : t->methods) {
      if (method.debugCommand) commands.push_back(&method);
    }
  }
  return commands;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& byName = GetRegistry().byName;
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& byType = GetRegistry().byType;
  auto it = byType.find(type);
  return it == byType.end() ? nullptr : it->second;
}

const TypeInfo& TypeRegistry::Of(const Object& object) {
  if (const TypeInfo* info = Find(std::type_index(typeid(object)))) return *info;
  // An unregistered class (a test helper, say) is described by its nearest registered base.
  static const TypeInfo unknown = [] {
    TypeInfo info;
    info.name = "(unregistered)";
    return info;
  }();
  const TypeInfo* best = nullptr;
  for (auto& [type, info] : GetRegistry().byType) {
    // The map has no useful order, so a match replaces best only if it derives from it; a base met
    // after its derived class changes nothing. This relies on the links set by Reflect::Base.
    if (info->isInstance && info->isInstance(object) && (!best || info->IsA(*best))) best = info;
  }
  return best ? *best : unknown;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> all;
  for (auto& [name, info] : GetRegistry().byName) all.push_back(info);
  // Sorted because the map's iteration order is unspecified.
  std::sort(all.begin(), all.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
  return all;
}

void TypeRegistry::Add(TypeInfo& info, std::type_index type) {
  Registry& registry = GetRegistry();
  registry.byName[info.name] = &info;
  registry.byType[type] = &info;
}

void reflection_detail::Register(TypeInfo& info, std::type_index type, std::string name, TypeCategory category) {
  info.name = std::move(name);
  info.category = category;
  // Field and Method append, so registering a type again without clearing would duplicate its
  // members.
  info.fields.clear();
  info.methods.clear();
  TypeRegistry::Add(info, type);
}

bool reflection_detail::FieldsMayHoldReferences(const TypeInfo& info) {
  for (const TypeInfo* t = &info; t; t = t->base) {
    for (const FieldInfo& field : t->fields) {
      if (field.type()->MayHoldReferences()) return true;
    }
  }
  return false;
}

bool ValueType::MayHoldReferences() const {
  switch (kind) {
    case ValueKind::Reference:
    case ValueKind::EventList:
      return true;
    case ValueKind::List:
      // The answer depends on the innermost element: a list of lists of int gives false, a list of
      // records asks the record's fields.
      return element()->MayHoldReferences();
    case ValueKind::Record:
      return record()->MayHoldReferences();
    default:
      return false;
  }
}

bool reflection_detail::EqualRecords(const TypeInfo& type, const void* a, const void* b) {
  bool equal = true;
  type.ForEachField([&](const FieldInfo& field) {
    // ForEachField can't be stopped early, so the remaining fields are skipped one by one after
    // the first difference. Members that weren't reflected don't count.
    if (!equal) return;
    const ValueType& valueType = *field.type();
    equal = valueType.equal(field.address(const_cast<void*>(a)), field.address(const_cast<void*>(b)));
  });
  return equal;
}

namespace {

// Cloning visits every field of every component it copies; most hold no reference at all.
void VisitFieldReferences(const TypeInfo& type, void* instance, const std::function<void(RefBase&)>& visit) {
  if (!type.MayHoldReferences()) return;
  type.ForEachField([&](const FieldInfo& field) {
    const ValueType& valueType = *field.type();
    if (valueType.MayHoldReferences()) VisitReferences(valueType, field.address(instance), visit);
  });
}

}  // namespace

void VisitReferences(const ValueType& type, void* value, const std::function<void(RefBase&)>& visit) {
  switch (type.kind) {
    case ValueKind::Reference:
      visit(*static_cast<RefBase*>(value));
      break;
    case ValueKind::List: {
      const ValueType& element = *type.element();
      // Decided once for the whole list, so a long list of floats costs nothing per element.
      if (!element.MayHoldReferences()) break;
      size_t count = type.size(value);
      for (size_t i = 0; i < count; ++i) VisitReferences(element, type.at(value, i), visit);
      break;
    }
    case ValueKind::Record:
      VisitFieldReferences(*type.record(), value, visit);
      break;
    case ValueKind::EventList:
      for (EventEntry& entry : static_cast<EventList*>(value)->entries) {
        // Both the target and the object argument are visited, even when unassigned, so a visitor
        // must accept empty references.
        visit(entry.target);
        visit(entry.argument.objectValue);
      }
      break;
    default:
      break;
  }
}

void VisitReferences(Object& object, const std::function<void(RefBase&)>& visit) {
  // The void* must come from an Object*, as here: field.address casts it back to Object* before
  // going down to the class, and a derived pointer may have another address.
  VisitFieldReferences(object.Type(), &object, visit);
}

void CopyFields(const TypeInfo& type, Object& destination, const Object& source) {
  type.ForEachField([&](const FieldInfo& field) {
    // References are copied as handles, so the copy still points at the source's targets until
    // VisitReferences is used to rewrite them.
    field.type()->copy(field.address(&destination), field.address(const_cast<Object*>(&source)));
  });
}

bool CallOperation(Object& target, std::string_view operation, const Argument& argument) {
  const MethodInfo* method = target.Type().FindMethod(operation);
  if (!method) return false;
  // The argument isn't checked here; callers wanting that use CheckArgument first. Int(5) sent to
  // a float operation arrives as 0, because ConvertArgument reads floatValue.
  method->invoke(target, argument);
  return true;
}

bool SendMessage(GameObject& target, std::string_view operation, const Argument& argument) {
  bool found = false;
  // A handler may add or remove components; walk a snapshot of live references.
  std::vector<Ref<Component>> components;
  for (Component* c : target.GetComponents<Component>()) components.emplace_back(c);
  for (Ref<Component>& ref : components) {
    // A component removed by an earlier handler reads as null and is skipped. The call stands left
    // of || on purpose: the other way round, the first success would stop later components from
    // being called.
    if (Component* c = ref.Get()) found = CallOperation(*c, operation, argument) || found;
  }
  return found;
}

}  // namespace chimera
