// Material lists and what the graphics service makes of them, without GL.

#include <gtest/gtest.h>

#include "platform/render/Graphics.h"
#include "platform/render/RenderTestScene.h"
#include "platform/render/Screen.h"

namespace chimera::testing {
namespace {

// Follows one renderer's list from the shared asset to private copies and back to an asset. Asking
// for materials() puts the copies into the renderer's own list, so changing their colour reaches
// neither the asset nor the other renderer that lists it.
TEST(MaterialTest, OwnCopiesPaintOneRendererOnly) {
  Engine engine;
  Material& red = MakeMaterial(engine, "red", Color::Red());
  Material& blue = MakeMaterial(engine, "blue", Color::Blue());
  MeshRenderer& a = AddShape(engine, "a", BoxShape(), red, {});
  MeshRenderer& b = AddShape(engine, "b", BoxShape(), red, {});
  // A gap in the list, to show that copying keeps the entries in their places: two in, two out,
  // the second still empty.
  a.sharedMaterials.push_back(nullptr);

  std::vector<Ref<Material>> own = a.materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0].Get(), &red);
  EXPECT_FALSE(own[1]) << "an empty entry stays empty";
  EXPECT_EQ(own[0]->name, "red (Instance)");
  own[0]->color = Color::Green();
  EXPECT_EQ(red.color, Color::Red());
  EXPECT_EQ(b.sharedMaterial().Get(), &red);
  EXPECT_EQ(a.materials()[0], own[0]) << "the copies are made once";
  EXPECT_EQ(a.material(), own[0].Get());

  a.SetMaterials({&blue});
  // Has to be checked before material() is called again below, because that call replaces the
  // listed asset with a fresh copy.
  EXPECT_EQ(a.sharedMaterial().Get(), &blue);
  EXPECT_FALSE(own[0]) << "a copy no renderer lists any more is gone";
  EXPECT_NE(a.material(), &blue) << "asking again after an assignment copies the new asset";
}

TEST(MaterialTest, ACloneKeepsItsOriginalsPaintAndPaintsOnlyItself) {
  Engine engine;
  Material& red = MakeMaterial(engine, "red", Color::Red());
  MeshRenderer& original = AddShape(engine, "original", BoxShape(), red, {});
  // From here the original lists a blue copy of red, and that copy is what Instantiate finds in
  // its list.
  original.material()->color = Color::Blue();
  GameObject& clone = engine.Instantiate(original.gameObject());
  auto& copy = *clone.GetComponent<MeshRenderer>();
  EXPECT_EQ(copy.sharedMaterial()->color, Color::Blue());

  // The clone still lists the original's copy at this point. Asking for its own material makes a
  // separate one, so green does not leak back to the original.
  copy.material()->color = Color::Green();
  EXPECT_EQ(original.sharedMaterial()->color, Color::Blue());

  // The clone's list still names the original's copy; it outlives the original.
  GameObject& second = engine.Instantiate(original.gameObject());
  engine.DestroyImmediate(original.gameObject());
  // A copy lives as long as some renderer lists it, not as long as the renderer it was made for;
  // here the second clone keeps it alive.
  ASSERT_TRUE(second.GetComponent<MeshRenderer>()->sharedMaterial());
  EXPECT_EQ(second.GetComponent<MeshRenderer>()->sharedMaterial()->color, Color::Blue());
}

TEST(MaterialTest, RenderersOfOneShapeAndWayOfDrawingShareOneBatch) {
  Engine engine;
  engine.EmplaceService<Screen>(540, 960);
  Material& red = MakeMaterial(engine, "red", Color::Red(), true);
  Material& blue = MakeMaterial(engine, "blue", Color::Blue(), true);
  Material& flat = MakeMaterial(engine, "flat", Color::White(), false);
  Material& glass = MakeMaterial(engine, "glass", {1, 1, 1, 0.5f}, true, true);
  // Some exist before the graphics service does; they are drawn all the same.
  for (int i = 0; i < 10; ++i) AddShape(engine, "early", BoxShape(), i % 2 ? red : blue, {static_cast<float>(i), 0, 5});
  Graphics& graphics = engine.EmplaceService<Graphics>();
  for (int i = 0; i < 10; ++i) AddShape(engine, "late", BoxShape(), i % 2 ? red : blue, {static_cast<float>(i), 1, 5});
  for (int i = 0; i < 5; ++i) AddShape(engine, "flat", BoxShape(), flat, {static_cast<float>(i), 2, 5});
  MeshRenderer& hidden = AddShape(engine, "hidden", BoxShape(), red, {0, 3, 5});
  // The one renderer left out of the count: 10 early, 10 late, 5 flat and 3 panes make the 28
  // expected below.
  hidden.SetEnabled(false);
  for (int i = 0; i < 3; ++i) AddShape(engine, "pane", BoxShape({1, 1, 0.1f}), glass, {0, 0, static_cast<float>(i)});

  GameObject& eye = engine.CreateObject("camera");
  eye.tag = "MainCamera";
  eye.AddComponent<Camera>();
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(graphics.usesGl());
  EXPECT_EQ(graphics.stats().renderers, 28);
  // Lit boxes in two colours, unlit boxes, and the panes back to front.
  EXPECT_EQ(graphics.stats().batches, 3);
  EXPECT_EQ(graphics.stats().gl.drawCalls, 0);
}

TEST(MaterialTest, FarAwayShapesAreDrawnCoarserAndUnseenOnesNotAtAll) {
  Engine engine;
  engine.EmplaceService<Screen>(540, 960);
  Graphics& graphics = engine.EmplaceService<Graphics>();
  Material& red = MakeMaterial(engine, "red", Color::Red());
  MeshShape ball;
  ball.kind = ShapeKind::Sphere;
  // Too big to batch, so moving or not it draws in the one run of its mesh.
  ball.segments = 48;
  ball.rings = 24;
  AddShape(engine, "near", ball, red, {0, 0, 5});
  MeshRenderer& far = AddShape(engine, "far", ball, red, {0, 0, 400});
  AddShape(engine, "behind", ball, red, {0, 0, -5});
  GameObject& eye = engine.CreateObject("camera");
  eye.tag = "MainCamera";
  eye.AddComponent<Camera>();

  engine.Frame(1.0f / 60.0f);
  // The count includes the ball behind the camera, which is then reported as culled, so two of the
  // three are left to draw.
  EXPECT_EQ(graphics.stats().renderers, 3);
  EXPECT_EQ(graphics.stats().culled, 1);
  EXPECT_EQ(graphics.stats().batches, 2) << "the far ball is a coarser mesh";
  // Brought to the same depth as the near ball, it uses the same detailed mesh again, and the two
  // share one batch.
  far.transform().SetPosition({1, 0, 5});
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(graphics.stats().batches, 1);
}

}  // namespace
}  // namespace chimera::testing
