#pragma once
// Building blocks for render tests: materials owned by the engine, shapes made the way scene
// loading makes them (filled in as templates, then added to the scene), and a headless
// application whose pictures the tests read back pixel by pixel.

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace chimera::testing {

inline Material& MakeMaterial(Engine& engine, const std::string& name, Color color, bool lit = false,
                              bool transparent = false) {
  auto material = std::make_unique<Material>();
  material->name = name;
  material->color = color;
  material->lit = lit;
  material->transparent = transparent;
  return static_cast<Material&>(engine.AdoptAsset("materials/" + name, std::move(material)));
}

/// A template object with a MeshFilter of the shape and a MeshRenderer with the materials.
inline GameObject& MakeShapeTemplate(Engine& engine, const std::string& name, const MeshShape& shape,
                                     std::vector<Ref<Material>> materials) {
  GameObject& object = engine.CreateTemplateObject(name);
  object.AddComponent<MeshFilter>().shape = shape;
  object.AddComponent<MeshRenderer>().sharedMaterials = std::move(materials);
  return object;
}

inline MeshShape BoxShape(Vector3 size = {1, 1, 1}) {
  MeshShape shape;
  shape.kind = ShapeKind::Box;
  shape.size = size;
  return shape;
}

/// A live renderer of the shape at a world position.
inline MeshRenderer& AddShape(Engine& engine, const std::string& name, const MeshShape& shape, Material& material,
                              Vector3 position, Transform* parent = nullptr) {
  GameObject& object = MakeShapeTemplate(engine, name, shape, {&material});
  if (parent) object.transform().SetParent(parent, false);
  object.transform().SetPosition(position);
  engine.AddToScene(object);
  return *object.GetComponent<MeshRenderer>();
}

struct Rgb {
  int r, g, b;
};

/// A small headless picture seen by a main camera at (0, 0, -10) looking along +Z.
class HeadlessRenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 90;
  static constexpr int kHeight = 160;

  Engine engine;
  Application app{engine};
  Camera* camera = nullptr;

  void SetUp() override {
    ApplicationOptions options;
    options.headless = true;
    options.width = kWidth;
    options.height = kHeight;
    std::string error;
    ASSERT_TRUE(app.Open(options, error)) << error;
    if (!app.usesGl()) GTEST_SKIP() << "no GL context can be made here: " << app.glProblem();
    GameObject& eye = engine.CreateObject("camera");
    eye.tag = "MainCamera";
    camera = &eye.AddComponent<Camera>();
    camera->backgroundColor = Color::Black();
    eye.transform().SetPosition({0, 0, -10});
  }

  /// Draws one frame and keeps its picture.
  void Draw() {
    engine.Frame(1.0f / 60.0f);
    int width = 0, height = 0;
    ASSERT_TRUE(engine.Get<Graphics>().ReadPixels(pixels_, width, height));
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
  }
  /// The colour at a screen point (pixels from the bottom-left).
  Rgb At(float x, float y) const {
    int px = std::clamp(static_cast<int>(x), 0, kWidth - 1), py = std::clamp(static_cast<int>(y), 0, kHeight - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(py) * kWidth + static_cast<size_t>(px)) * 4];
    return {p[0], p[1], p[2]};
  }
  /// The colour where a world point shows.
  Rgb AtWorld(const Vector3& world) const {
    Vector3 screen = camera->WorldToScreenPoint(world);
    return At(screen.x, screen.y);
  }

 private:
  std::vector<uint8_t> pixels_;
};

inline bool Near(const Rgb& actual, const Rgb& expected, int tolerance = 8) {
  return std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
         std::abs(actual.b - expected.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace chimera::testing
