#pragma once
// The player's on/off switches: the sound, and whatever else a device offers (vibration). Each
// is read and turned through the service that owns it; whoever shows one hears of every change
// made here, and the store, once one is given, keeps every switch from one run to the next.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace chimera {

class Switches {
 public:
  /// Offers a switch (replacing one of the same name); a state the store holds is applied at once.
  void Add(const std::string& name, std::function<bool()> isOn, std::function<void(bool)> turn);
  /// Withdraws it, when its owner goes.
  void Remove(const std::string& name);
  /// The switch is offered here.
  bool Has(const std::string& name) const;
  /// Its state; false for a switch not offered.
  bool IsOn(const std::string& name) const;
  /// Turns it on or off, keeps that in the store and tells the listeners; nothing for a switch
  /// not offered.
  void Set(const std::string& name, bool on);
  void Toggle(const std::string& name) { Set(name, !IsOn(name)); }

  /// Where the switches are kept: read gives a stored state or none, write stores one. The
  /// stored states are applied at once to the switches offered so far.
  void KeepIn(std::function<std::optional<bool>(const std::string&)> read,
              std::function<void(const std::string&, bool)> write);
  /// Hears every Set with the switch's name and new state; the number lets go again.
  int Listen(std::function<void(const std::string&, bool)> listener);
  void Unlisten(int id);

 private:
  struct Switch {
    std::string name;
    std::function<bool()> isOn;
    std::function<void(bool)> turn;
  };
  struct Listener {
    int id;
    std::function<void(const std::string&, bool)> heard;
  };
  const Switch* Find(const std::string& name) const;
  void ApplyStored(const Switch& entry) const;

  std::vector<Switch> switches_;
  std::vector<Listener> listeners_;
  int nextListener_ = 1;
  std::function<std::optional<bool>(const std::string&)> read_;
  std::function<void(const std::string&, bool)> write_;
};

}  // namespace chimera
