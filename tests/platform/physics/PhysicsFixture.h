#pragma once
// A fresh engine with the physics service, and small builders for the scenes the tests need.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace chimera::testing {

/// Writes every contact and pointer callback its object receives to a shared list.
class CallbackLog : public Component {
 public:
  std::vector<std::string>* lines = nullptr;
  /// The last collision received, for a closer look.
  Collision lastCollision;

  void OnTriggerEnter(Collider& other) override { Write("trigger " + other.gameObject().name); }
  void OnCollisionEnter(const Collision& collision) override {
    lastCollision = collision;
    Write("collision " + collision.gameObject->name);
  }
  void OnPointerDown() override { Write("down"); }
  void OnPointerDrag() override { Write("drag"); }
  void OnPointerUp() override { Write("up"); }

 private:
  void Write(const std::string& what) {
    if (lines) lines->push_back(gameObject().name + ": " + what);
  }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  Engine engine;
  Physics& physics = engine.EmplaceService<Physics>();
  LogCapture log{engine.log()};
  std::vector<std::string> lines;

  GameObject& Object(const std::string& name, const Vector3& position = {}, Transform* parent = nullptr) {
    GameObject& object = engine.CreateObject(name, parent);
    object.transform().SetPosition(position);
    return object;
  }
  BoxCollider& Box(GameObject& object, const Vector3& size = {1, 1, 1}, bool trigger = false) {
    auto& box = object.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return box;
  }
  /// A dynamic 1 m box.
  Rigidbody& Body(GameObject& object, bool kinematic = false) {
    Box(object);
    auto& body = object.AddComponent<Rigidbody>();
    body.SetIsKinematic(kinematic);
    return body;
  }
  /// A static 20 x 1 x 20 ground whose top is at height 0.
  GameObject& Ground() {
    GameObject& ground = Object("ground", {0, -0.5f, 0});
    Box(ground, {20, 1, 20});
    return ground;
  }
  CallbackLog& Listen(GameObject& object) {
    auto& listener = object.AddComponent<CallbackLog>();
    listener.lines = &lines;
    return listener;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(0.02f);
  }
  int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

}  // namespace chimera::testing
