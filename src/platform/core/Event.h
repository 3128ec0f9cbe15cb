#pragma once
// Event lists configured in data: each entry names a target, an operation of the target's type
// and the argument to pass. Invoking the list calls the entries in their configured order; an
// entry whose target is gone is skipped, and an error thrown by a handler reaches the caller.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace chimera {

/// The argument an entry passes: none, a fixed value, or the invoker's own argument.
struct EventArgument {
  enum class Mode { None, Dynamic, Bool, Int, Float, String, Object };
  Mode mode = Mode::None;
  bool boolValue = false;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  Ref<Object> objectValue;

  static EventArgument Dynamic() { return Make(Mode::Dynamic); }
  static EventArgument Bool(bool v) {
    auto a = Make(Mode::Bool);
    a.boolValue = v;
    return a;
  }
  static EventArgument Int(int v) {
    auto a = Make(Mode::Int);
    a.intValue = v;
    return a;
  }
  static EventArgument Float(float v) {
    auto a = Make(Mode::Float);
    a.floatValue = v;
    return a;
  }
  static EventArgument String(std::string v) {
    auto a = Make(Mode::String);
    a.stringValue = std::move(v);
    return a;
  }
  static EventArgument Of(Object* v) {
    auto a = Make(Mode::Object);
    a.objectValue = v;
    return a;
  }

  bool operator==(const EventArgument&) const = default;
  /// The argument to hand to the operation, given the invoker's argument.
  Argument Resolve(Object* invokerArgument) const;

 private:
  static EventArgument Make(Mode m) {
    EventArgument a;
    a.mode = m;
    return a;
  }
};

struct EventEntry {
  Ref<Object> target;  // a component, or a scene object for GameObject operations
  std::string operation;
  EventArgument argument;

  bool operator==(const EventEntry& o) const {
    return target == o.target && operation == o.operation && argument == o.argument;
  }
};

/// An event list without argument.
class EventList {
 public:
  std::vector<EventEntry> entries;

  /// Calls every entry in order, then the listeners added in code.
  void Invoke() const { InvokeWith(nullptr); }
  /// Adds a listener from code; listeners are not written to files and not cloned.
  void AddListener(std::function<void(Object*)> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  /// Adds an entry that calls operation on target.
  void AddEntry(Object& target, std::string operation, EventArgument argument = {});
  /// Problems of the entries whose operation does not exist or does not take the argument.
  std::vector<std::string> Check() const;

  bool operator==(const EventList& o) const { return entries == o.entries; }
  EventList() = default;
  EventList(const EventList& o) : entries(o.entries) {}
  EventList& operator=(const EventList& o) {
    entries = o.entries;
    return *this;
  }

 protected:
  void InvokeWith(Object* argument) const;

 private:
  std::vector<std::function<void(Object*)>> listeners_;
};

/// An event list whose handlers take one object argument (possibly none).
class ObjectEvent : public EventList {
 public:
  void Invoke(Object* argument) const { InvokeWith(argument); }
  void Invoke() const { InvokeWith(nullptr); }
};

template <>
struct ValueTraits<EventList> {
  static ValueType Make() {
    return {ValueKind::EventList, [] { return std::string("event list"); }, reflection_detail::CopyValue<EventList>,
            reflection_detail::EqualValue<EventList>};
  }
};

template <>
struct ValueTraits<ObjectEvent> {
  static ValueType Make() {
    ValueType t{ValueKind::EventList, [] { return std::string("event list with argument"); },
                reflection_detail::CopyValue<ObjectEvent>, reflection_detail::EqualValue<ObjectEvent>};
    t.eventHasArgument = true;
    return t;
  }
};

}  // namespace chimera
