#pragma once
// A component with a derivation, a list and a record, and one with debug commands, for the
// inspector's tests.

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputFrame.h"

namespace chimera::testing {

enum class Sign { Plus, Minus };

struct Badge {
  std::string text;
  int weight = 1;
};

/// Derives its label and total from its counts whenever a value is edited, as a gate does.
class Tally : public Component {
 public:
  int a = 1;
  int b = 2;
  std::vector<float> steps;
  Badge badge;
  Sign sign = Sign::Plus;
  int total = 0;
  std::string label;

  void OnValidate() override {
    total = a + b;
    label = (sign == Sign::Plus ? "+" : "-") + std::to_string(total) + " " + badge.text;
  }
};

class Lamp : public Component {
 public:
  bool lit = false;
  int switches = 0;

  void SwitchOn() {
    lit = true;
    ++switches;
  }
  void SwitchOff() { lit = false; }
  void Dim(float) {}
};

/// Adds a command of its own to the ones it inherits.
class BlinkingLamp : public Lamp {
 public:
  void Blink() { lit = !lit; }
};

/// Counts its frames and keeps the input each one read.
class Watcher : public Component {
 public:
  int updates = 0;
  std::vector<InputFrame>* seen = nullptr;
  void Update() override;
};

}  // namespace chimera::testing
