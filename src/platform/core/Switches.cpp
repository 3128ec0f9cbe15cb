/*
 * Keeps a list of named switches whose state lives with their owners and is reached through the
 * isOn and turn callbacks. Stored states flow in through ApplyStored, when a switch is added or a
 * store is given, in either order. Changes flow out through Set, which turns the switch, writes
 * the store and then tells the listeners.
 */
#include "platform/core/Switches.h"

#include <algorithm>

namespace chimera {

const Switches::Switch* Switches::Find(const std::string& name) const {
  auto found = std::find_if(switches_.begin(), switches_.end(), [&](const Switch& s) { return s.name == name; });
  return found == switches_.end() ? nullptr : &*found;
}

void Switches::ApplyStored(const Switch& entry) const {
  // Without a store, or with none stored for this name, the owner's own state stands. Listeners
  // are not told and nothing is written back.
  if (!read_) return;
  if (std::optional<bool> stored = read_(entry.name)) entry.turn(*stored);
}

void Switches::Add(const std::string& name, std::function<bool()> isOn, std::function<void(bool)> turn) {
  Remove(name);
  switches_.push_back({name, std::move(isOn), std::move(turn)});
  ApplyStored(switches_.back());
}

void Switches::Remove(const std::string& name) {
  std::erase_if(switches_, [&](const Switch& s) { return s.name == name; });
}

bool Switches::Has(const std::string& name) const { return Find(name) != nullptr; }

bool Switches::IsOn(const std::string& name) const {
  const Switch* entry = Find(name);
  return entry && entry->isOn();
}

void Switches::Set(const std::string& name, bool on) {
  const Switch* entry = Find(name);
  if (!entry) return;
  entry->turn(on);
  if (write_) write_(name, on);
  // A listener may stop listening when it hears.
  const std::vector<Listener> listeners = listeners_;
  // The round runs over the copy, so a listener removed during it is still called this once, and
  // one added first hears the next Set.
  for (const Listener& listener : listeners) listener.heard(name, on);
}

void Switches::KeepIn(std::function<std::optional<bool>(const std::string&)> read,
                      std::function<void(const std::string&, bool)> write) {
  read_ = std::move(read);
  write_ = std::move(write);
  for (const Switch& entry : switches_) ApplyStored(entry);
}

int Switches::Listen(std::function<void(const std::string&, bool)> listener) {
  // Ids count up from 1 and are not reused after Unlisten, so an old id cannot remove a newer
  // listener.
  listeners_.push_back({nextListener_, std::move(listener)});
  return nextListener_++;
}

void Switches::Unlisten(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

}  // namespace chimera
