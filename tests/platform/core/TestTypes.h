#pragma once
// Small components that record what happens to them, shared by the core tests.

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace chimera::testing {

/// Appends "<name>:<callback>" to a shared journal for every callback it receives.
class Recorder : public Component {
 public:
  std::string label;
  std::vector<std::string>* journal = nullptr;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(label + ":" + what);
  }
};

/// Holds references of every shape the cloner has to rewrite.
struct LinkRecord {
  Ref<GameObject> object;
  std::vector<Ref<Transform>> nodes;
};

class Linker : public Component {
 public:
  Ref<GameObject> self;
  Ref<Transform> child;
  Ref<GameObject> outside;
  std::vector<Ref<GameObject>> list;
  LinkRecord record;
  std::vector<LinkRecord> records;
  EventList onFire;
  int counter = 0;
  float value = 1.5f;

  void Bump() { ++counter; }
  void Add(int amount) { counter += amount; }
  void Named(std::string text) { lastText = text; }
  void Take(GameObject* object) { lastObject = object; }
  std::string lastText;
  GameObject* lastObject = nullptr;
};

/// Turns its node a little every frame.
class Spinner : public Component {
 public:
  float degreesPerFrame = 1.0f;
  void Update() override { transform().Rotate({0, degreesPerFrame, 0}); }
};

}  // namespace chimera::testing
