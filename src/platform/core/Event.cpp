/*
 * Turns the configured entries into calls. Check and InvokeWith both find an operation by its name
 * in the target's type and take the argument from EventArgument::Resolve, so they must agree on
 * which arguments fit. An unknown operation is reported by Check but silently skipped by
 * InvokeWith.
 */
#include "platform/core/Event.h"

namespace chimera {

Argument EventArgument::Resolve(Object* invokerArgument) const {
  switch (mode) {
    case Mode::None:
      return Argument::None();
    case Mode::Dynamic:
      return Argument::Of(invokerArgument);
    case Mode::Bool:
      return Argument::Bool(boolValue);
    case Mode::Int:
      return Argument::Int(intValue);
    case Mode::Float:
      return Argument::Float(floatValue);
    case Mode::String:
      return Argument::String(stringValue);
    case Mode::Object:
      return Argument::Of(objectValue.Get());
  }
  // Reached only when mode holds a value outside the enumerators.
  return Argument::None();
}

void EventList::AddEntry(Object& target, std::string operation, EventArgument argument) {
  entries.push_back({Ref<Object>(&target), std::move(operation), std::move(argument)});
}

std::vector<std::string> EventList::Check() const {
  std::vector<std::string> problems;
  for (size_t i = 0; i < entries.size(); ++i) {
    const EventEntry& entry = entries[i];
    Object* target = entry.target.Get();
    if (!target) continue;  // dangling targets are reported by the loader, which knows the path
    const MethodInfo* method = target->Type().FindMethod(entry.operation);
    std::string where = "entry " + std::to_string(i) + ": ";
    if (!method) {
      problems.push_back(where + target->Type().name + " has no operation \"" + entry.operation + "\"");
      continue;
    }
    if (entry.argument.mode == EventArgument::Mode::Dynamic) {
      // An operation without parameter passes too, because InvokeWith drops the argument before
      // calling it.
      if (method->parameter != Argument::Kind::Object && method->parameter != Argument::Kind::None) {
        problems.push_back(where + entry.operation + " takes " + ArgumentKindName(method->parameter) +
                           ", which the event's object argument cannot give");
      }
      continue;
    }
    // The null stands in for the invoker's argument, which only Dynamic entries use, and those
    // have already left the loop body.
    std::string wrong = method->CheckArgument(entry.argument.Resolve(nullptr));
    // An object operation configured without argument is no problem: InvokeWith hands it a null
    // object.
    bool noneForObject =
        method->parameter == Argument::Kind::Object && entry.argument.mode == EventArgument::Mode::None;
    if (!wrong.empty() && !noneForObject) problems.push_back(where + entry.operation + " " + wrong);
  }
  return problems;
}

void EventList::InvokeWith(Object* argument) const {
  // Handlers may change this list; call the entries that were configured when the call began.
  const std::vector<EventEntry> snapshot = entries;
  for (const EventEntry& entry : snapshot) {
    Object* target = entry.target.Get();
    if (!target) continue;
    const MethodInfo* method = target->Type().FindMethod(entry.operation);
    if (!method) continue;
    Argument resolved = entry.argument.Resolve(argument);
    // A configured value is discarded here, so an operation without parameter can be hooked to any
    // event.
    if (method->parameter == Argument::Kind::None) resolved = Argument::None();
    if (method->parameter == Argument::Kind::Object && resolved.kind == Argument::Kind::None)
      resolved = Argument::Of(nullptr);
    method->invoke(*target, resolved);
  }
  // Copied only after the entries ran: a listener added by an entry's handler is still called this
  // time, one added by a listener waits for the next call.
  const auto listeners = listeners_;
  for (const auto& listener : listeners) listener(argument);
}

}  // namespace chimera
