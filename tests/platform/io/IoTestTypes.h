#pragma once
// Small components and assets with a field of every kind, for the file-format tests.

#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Easing.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/LayerMask.h"

namespace chimera::testing {

enum class Mood { Calm, Angry, Sleepy };

struct Slot {
  std::string label;
  int weight = 1;
  Ref<GameObject> holder;
  std::vector<Ref<Transform>> marks;
};

class PartData : public Asset {
 public:
  int size = 1;
  Color color = Color::White();
  Ref<PartData> next;
  Ref<GameObject> prefab;
  int loadedCalls = 0;  // not data: counts OnLoaded

  void OnLoaded(Engine&) override { ++loadedCalls; }
};

class Widget : public Component {
 public:
  bool flag = false;
  int count = 3;
  float speed = 1.5f;
  std::string label = "widget";
  Vector2 size{1, 2};
  Vector3 offset;
  Color tint = Color::White();
  Quaternion turn;
  Mood mood = Mood::Calm;
  Ease ease = Ease::OutQuad;
  LayerMask mask;
  Ref<GameObject> target;
  Ref<Transform> node;
  Ref<Widget> peer;
  Ref<Object> anything;
  Ref<PartData> part;
  Ref<GameObject> prefab;
  std::vector<int> numbers;
  std::vector<Ref<GameObject>> targets;
  Slot slot;
  std::vector<Slot> slots;
  EventList onUse;
  ObjectEvent onPick;

  GameObject* taken = nullptr;  // not data: the last argument of Take

  void Ping() { ++count; }
  void Add(int amount) { count += amount; }
  void Scale(float factor) { speed *= factor; }
  void Toggle(bool value) { flag = value; }
  void Say(std::string text) { label = std::move(text); }
  void Take(GameObject* object) { taken = object; }
};

class FancyWidget : public Widget {
 public:
  int sparkle = 0;
};

/// Derives total from a and b at edit time, as baking runs it.
class Summer : public Component {
 public:
  int a = 1;
  int b = 2;
  int total = 0;
  void OnValidate() override { total = a + b; }
};

}  // namespace chimera::testing
