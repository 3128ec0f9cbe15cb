#pragma once
// Building blocks for render tests: materials owned by the engine, shapes made the way scene
// loading makes them (filled in as templates, then added to the scene), and a headless
// picture seen by a main camera.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/HeadlessPicture.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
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

/// A small headless picture seen by a main camera at (0, 0, -10) looking along +Z.
class HeadlessRenderTest : public HeadlessPictureTest {
 protected:
  static constexpr int kWidth = 90;
  static constexpr int kHeight = 160;

  Camera* camera = nullptr;

  HeadlessRenderTest() : HeadlessPictureTest(kWidth, kHeight) {}

  void SetUp() override {
    OpenHeadless();
    if (OpenFailedOrSkipped()) return;
    GameObject& eye = engine.CreateObject("camera");
    eye.tag = "MainCamera";
    camera = &eye.AddComponent<Camera>();
    camera->backgroundColor = Color::Black();
    eye.transform().SetPosition({0, 0, -10});
  }

  /// The colour where a world point shows.
  Rgb AtWorld(const Vector3& world) const {
    Vector3 screen = camera->WorldToScreenPoint(world);
    return At(screen.x, screen.y);
  }
};

}  // namespace chimera::testing
