#pragma once
// A small world with the services the overlay needs and helpers to build overlay trees.

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/RectTransform.h"

namespace chimera::testing {

class UiFixture : public ::testing::Test {
 protected:
  Engine engine;
  Input& input = engine.EmplaceService<Input>();
  Screen& screen = engine.EmplaceService<Screen>(540, 960);
  OverlayDrawList& drawList = engine.EmplaceService<OverlayDrawList>();
  Overlay& overlay = engine.EmplaceService<Overlay>();
  ScriptedInput* script = nullptr;

  UiFixture() {
    auto source = std::make_unique<ScriptedInput>();
    script = source.get();
    input.SetSource(std::move(source));
  }

  Canvas& MakeCanvas(const std::string& name = "canvas", int sortOrder = 0) {
    GameObject& object = engine.CreateObject(name);
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
  }

  RectTransform& MakeRect(const std::string& name, Component& parent, const Layout& layout) {
    return testing::MakeRect(engine, name, parent, layout);
  }

  /// Runs one frame whose input is the given actions.
  void Frame(std::initializer_list<ScriptedInput::Action> actions = {}) {
    for (const auto& action : actions) script->Queue(action);
    engine.Frame(1.0f / 60.0f);
  }
};

inline void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace chimera::testing

namespace chimera::testing {

/// Counts the calls an event list makes to it; Fail throws like a broken handler.
class ClickCounter : public Component {
 public:
  int clicks = 0;
  void Count() { ++clicks; }
  void Fail() { throw std::runtime_error("the handler broke"); }
};

}  // namespace chimera::testing
