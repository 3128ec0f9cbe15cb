#pragma once
// An engine with the services the game's components use, for the game's own tests: a scripted
// pointer, a settings store in a fresh directory, an SDK that is ready at once, physics, a
// portrait screen, and no GPU.

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/sdk/Sdk.h"
#include "platform/settings/Settings.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {

class GameWorld {
 public:
  /// A world whose settings live in dataDirectory (a fresh one when empty).
  explicit GameWorld(const std::filesystem::path& dataDirectory = {}) {
    const std::filesystem::path data = dataDirectory.empty() ? ownData_.path() : dataDirectory;
    engine.log().SetEcho(false);
    engine.EmplaceService<Screen>(540, 960);
    Input& input = engine.EmplaceService<Input>();
    auto script = std::make_unique<ScriptedInput>();
    pointer = script.get();
    input.SetSource(std::move(script));
    settings = &engine.EmplaceService<Settings>(data);
    sdk = &engine.EmplaceService<Sdk>(SdkSettings{0.0f, {}});
    engine.EmplaceService<Physics>();
  }

  /// A new active object, under parent if given (keeping local values).
  GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
    return engine.CreateObject(name, parent ? &parent->transform() : nullptr);
  }
  /// A new template object (not running), as prefabs are.
  GameObject& MakeTemplate(const std::string& name, GameObject* parent = nullptr) {
    GameObject& object = engine.CreateTemplateObject(name);
    if (parent) object.transform().SetParent(&parent->transform(), false);
    return object;
  }
  /// The main camera, at the origin looking along +Z.
  Camera& MakeMainCamera() {
    GameObject& eye = Make("Camera");
    eye.tag = "MainCamera";
    return eye.AddComponent<Camera>();
  }
  /// Where a world point is on the screen, in pixels.
  static Vector2 ScreenOf(const Camera& camera, const Vector3& world) {
    Vector3 p = camera.WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  /// Runs frames of 1/60 s, or of the given length.
  void Step(int frames = 1, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine.Frame(seconds);
  }

 private:
  TempDirectory ownData_;

 public:
  Engine engine;
  ScriptedInput* pointer = nullptr;
  Settings* settings = nullptr;
  Sdk* sdk = nullptr;
};

}  // namespace chimera::testing
