// Pictures drawn headless with real GL and read back pixel by pixel.

#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/render/DebugDraw.h"
#include "platform/render/Light.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/render/RenderTestScene.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace chimera::testing {
namespace {

// Unlit materials are drawn in their plain colour, so the pictures can be compared with these
// values directly. Black is what an empty pixel shows.
const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};

using PictureTest = HeadlessRenderTest;

// The camera looks along +Z, so it sees the box's face at z = -0.5. Points are projected from that
// depth, as perspective would shift one taken at the centre. The face reaches 0.5 to each side:
// 0.4 is still on it and 0.7 is past it.
TEST_F(PictureTest, ARedBoxAtTheCentreIsRedThereAndNowhereElse) {
  Material& red = MakeMaterial(engine, "red", Color::Red());
  AddShape(engine, "box", BoxShape(), red, {0, 0, 0});
  Draw();
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), kRed)) << At(kWidth / 2, kHeight / 2);
  EXPECT_TRUE(Near(AtWorld({0.4f, 0.4f, -0.5f}), kRed)) << "near a corner of the box";
  EXPECT_TRUE(Near(AtWorld({0.7f, 0, -0.5f}), kBlack)) << "just beside it";
  EXPECT_TRUE(Near(At(2, 2), kBlack));
}

TEST_F(PictureTest, WhatIsDrawnAgreesWithTheLeftHandedCameraMapping) {
  // A node turned by yaw 90 looks along +X, so a box ahead of it is to the camera's right.
  Material& red = MakeMaterial(engine, "red", Color::Red());
  Material& blue = MakeMaterial(engine, "blue", Color::Blue());
  GameObject& node = engine.CreateObject("turned");
  // Yaw 90 carries the local point (0, 0, 2) to (2, 0, 0) in the world. With the opposite
  // handedness it would land at x = -2, on the left of the screen.
  node.transform().SetEulerAngles({0, 90, 0});
  AddShape(engine, "ahead", BoxShape({0.5f, 0.5f, 0.5f}), red, {0, 0, 0}, &node.transform())
      .transform()
      .SetLocalPosition({0, 0, 2});
  AddShape(engine, "above", BoxShape({0.5f, 0.5f, 0.5f}), blue, {0, 2.5f, 0});
  Draw();

  // Where the camera says the box is and where GL drew it are found separately, then compared. A
  // picture flipped sideways or upside down would agree with itself but not with
  // WorldToScreenPoint.
  Vector3 ahead = camera->WorldToScreenPoint(node.transform().TransformPoint({0, 0, 2}));
  // The margin of 10 pixels keeps the box clear of the middle, so that the mirrored pixel checked
  // below is really a different place.
  EXPECT_GT(ahead.x, kWidth / 2 + 10);
  EXPECT_TRUE(Near(At(ahead.x, ahead.y), kRed)) << At(ahead.x, ahead.y);
  EXPECT_TRUE(Near(At(kWidth - ahead.x, ahead.y), kBlack)) << "the mirror image of the box is empty";
  Vector3 above = camera->WorldToScreenPoint({0, 2.5f, 0});
  EXPECT_GT(above.y, kHeight / 2 + 10);
  EXPECT_TRUE(Near(At(above.x, above.y), kBlue)) << At(above.x, above.y);
  EXPECT_TRUE(Near(At(above.x, kHeight - above.y), kBlack));
}

// Fills in every measure a kind might use, each giving a solid about 2 m across, so one helper
// serves all the kinds and each of them covers the middle of the screen.
MeshShape Shape(ShapeKind kind) {
  MeshShape shape;
  shape.kind = kind;
  shape.radius = 1.0f;
  shape.height = 2.0f;
  shape.size = {2, 2, 2};
  return shape;
}

TEST_F(PictureTest, EveryShapeShowsItsLitOutsideToTheCamera) {
  // The light shines from behind the camera. Drawn the right way round, the side facing the
  // camera is fully lit; the wrong winding would show the far inside, lit by ambient only.
  GameObject& sun = engine.CreateObject("sun");
  Light& light = sun.AddComponent<Light>();
  // Ambient alone would leave white at about 0.2 * 255 = 51, far below the 230 asked for, so a
  // surface seen from the inside cannot pass as lit.
  light.ambientColor = {0.2f, 0.2f, 0.2f, 1};
  sun.transform().SetForward({0, 0, 1});
  Material& white = MakeMaterial(engine, "white", Color::White(), true);
  MeshRenderer* shown = nullptr;
  for (ShapeKind kind : {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule, ShapeKind::Cylinder, ShapeKind::Cone}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // The shapes all stand at the origin, so the previous one has to go or it could hide a fault
    // in the next.
    if (shown) engine.DestroyImmediate(shown->gameObject());
    shown = &AddShape(engine, "shape", Shape(kind), white, {0, 0, 0});
    Draw();
    Rgb centre = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 230) << centre;
    EXPECT_TRUE(Near(At(1, 1), kBlack));
  }
  // A plane faces up: seen edge-on from the camera it vanishes, seen from above it is lit.
  engine.DestroyImmediate(shown->gameObject());
  MeshShape plane = Shape(ShapeKind::Plane);
  MeshRenderer& floor = AddShape(engine, "floor", plane, white, {0, 0, 0});
  floor.transform().SetEulerAngles({-90, 0, 0});  // its +Y now points at the camera
  Draw();
  EXPECT_GT(At(kWidth / 2, kHeight / 2).r, 230) << At(kWidth / 2, kHeight / 2);
  floor.transform().SetEulerAngles({90, 0, 0});  // its back to the camera: culled
  Draw();
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), kBlack)) << At(kWidth / 2, kHeight / 2);
}

TEST_F(PictureTest, PaintingOneRendererLeavesAnotherThatSharesTheMaterial) {
  Material& red = MakeMaterial(engine, "red", Color::Red());
  MeshRenderer& left = AddShape(engine, "left", BoxShape(), red, {-1.5f, 0, 0});
  AddShape(engine, "right", BoxShape(), red, {1.5f, 0, 0});
  // Asking for materials() gives the left box its own copy before it is painted. Setting the
  // colour through the shared asset would turn both boxes blue.
  left.materials()[0]->color = Color::Blue();
  Draw();
  EXPECT_TRUE(Near(AtWorld({-1.5f, 0, -0.5f}), kBlue)) << AtWorld({-1.5f, 0, -0.5f});
  EXPECT_TRUE(Near(AtWorld({1.5f, 0, -0.5f}), kRed)) << AtWorld({1.5f, 0, -0.5f});
  EXPECT_EQ(red.color, Color::Red());
}

TEST_F(PictureTest, TransparentDrawingBlendsAndFollowsRenderOrder) {
  Material& red = MakeMaterial(engine, "red", Color::Red());
  Material& glassGreen = MakeMaterial(engine, "glassGreen", {0, 1, 0, 0.5f}, false, true);
  Material& glassBlue = MakeMaterial(engine, "glassBlue", {0, 0, 1, 0.5f}, false, true);
  AddShape(engine, "behind", BoxShape(), red, {0, 0, 2});
  // Both panes stand at the same depth, so distance cannot settle which is drawn first and only
  // renderOrder decides.
  MeshShape pane = BoxShape({3, 3, 0.1f});
  MeshRenderer& green = AddShape(engine, "green", pane, glassGreen, {0, 0, 0});
  MeshRenderer& blue = AddShape(engine, "blue", pane, glassBlue, {0, 0, 0});
  green.renderOrder = 2;
  blue.renderOrder = 1;
  Draw();
  // Red, then blue at half, then green at half on top: (64, 128, 64).
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), {64, 128, 64}, 6)) << At(kWidth / 2, kHeight / 2);
  // Now green goes first: red becomes (128, 128, 0), and blue at half over that gives (64, 64,
  // 128). The tolerance of 6 absorbs the rounding of two blends.
  green.renderOrder = 0;
  Draw();
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), {64, 64, 128}, 6)) << At(kWidth / 2, kHeight / 2);
}

TEST_F(PictureTest, RunsThatChangePlacesInTheDrawingOrderDrawTheirOwnShapes) {
  // Solid runs are drawn nearest first, so these two swap places when they swap depths; each
  // must still be drawn where its own renderers are.
  Material& red = MakeMaterial(engine, "red", Color::Red());
  Material& blue = MakeMaterial(engine, "blue", Color::Blue());
  std::vector<MeshRenderer*> reds, blues;
  // The two colours get boxes of different sizes so that they do not end up in one run of the same
  // shape. Red starts nearer, at depth 0, and blue farther away, at depth 4.
  for (float y : {-1.5f, 1.5f}) {
    reds.push_back(&AddShape(engine, "red", BoxShape({0.5f, 0.5f, 0.5f}), red, {-1.5f, y, 0}));
    blues.push_back(&AddShape(engine, "blue", BoxShape({0.6f, 0.6f, 0.6f}), blue, {1.5f, y, 4}));
  }
  Draw();
  EXPECT_TRUE(Near(AtWorld({-1.5f, 1.5f, 0}), kRed)) << AtWorld({-1.5f, 1.5f, 0});
  EXPECT_TRUE(Near(AtWorld({1.5f, -1.5f, 4}), kBlue)) << AtWorld({1.5f, -1.5f, 4});
  // The colours trade both side and depth, while each box keeps its height: the first of each pair
  // stays at -1.5 and the second at 1.5. A run drawn with the other's positions would show the old
  // colour in the old place.
  for (size_t i = 0; i < 2; ++i) {
    reds[i]->transform().SetPosition({1.5f, i ? 1.5f : -1.5f, 4});
    blues[i]->transform().SetPosition({-1.5f, i ? 1.5f : -1.5f, 0});
  }
  Draw();
  EXPECT_TRUE(Near(AtWorld({-1.5f, 1.5f, 0}), kBlue)) << AtWorld({-1.5f, 1.5f, 0});
  EXPECT_TRUE(Near(AtWorld({1.5f, -1.5f, 4}), kRed)) << AtWorld({1.5f, -1.5f, 4});
  EXPECT_TRUE(Near(AtWorld({0, 0, 0}), kBlack)) << AtWorld({0, 0, 0});
}

TEST_F(PictureTest, ASkinnedMeshIsDrawnWhereItsBoneHasCarriedIt) {
  // After the first frame only a deformed mesh's vertices go up again; the picture follows them.
  Material& red = MakeMaterial(engine, "red", Color::Red());
  // Limb and bone are built as templates and joined the scene only by AddToScene, so the renderer
  // has its shape, bones and material in place before the first frame.
  GameObject& limb = engine.CreateTemplateObject("limb");
  GameObject& bone = engine.CreateTemplateObject("bone");
  bone.transform().SetParent(&limb.transform(), false);
  auto& skin = limb.AddComponent<SkinnedMeshRenderer>();
  skin.shape = BoxShape();
  skin.bones.emplace_back(&bone.transform());
  skin.sharedMaterials = {&red};
  engine.AddToScene(limb);
  Draw();
  EXPECT_TRUE(Near(AtWorld({0, 0, -0.5f}), kRed)) << AtWorld({0, 0, -0.5f});
  // The bone's position is set, not added to. If the mesh were deformed from its last pose rather
  // than its original one, the second pass would bring it back to 2 - 2 = 0 and the check for
  // black at the origin would fail.
  for (float x : {2.0f, -2.0f}) {
    bone.transform().SetLocalPosition({x, 0, 0});
    Draw();
    EXPECT_TRUE(Near(AtWorld({x, 0, -0.5f}), kRed)) << x << ": " << AtWorld({x, 0, -0.5f});
    EXPECT_TRUE(Near(AtWorld({0, 0, -0.5f}), kBlack)) << x << ": " << AtWorld({0, 0, -0.5f});
  }
}

TEST_F(PictureTest, TheOverlayDrawsOverTheSceneInOrderAndRefreshesChangedTextures) {
  Material& red = MakeMaterial(engine, "red", Color::Red());
  AddShape(engine, "wall", BoxShape({10, 10, 1}), red, {0, 0, 0});
  OverlayDrawList& overlay = engine.Get<OverlayDrawList>();
  auto texture = std::make_shared<OverlayTexture>();
  texture->width = 2;
  texture->height = 1;
  texture->texels = {0, 0, 255, 255, 0, 255, 0, 255};  // blue, then green
  int id = overlay.AddTexture(texture);
  OverlayQuad plain;
  plain.x0 = 10, plain.y0 = 10, plain.x1 = 40, plain.y1 = 40;
  plain.color = {1, 1, 1, 0.5f};
  OverlayQuad textured;
  // Stretches the two texels over 40 pixels, 20 for each. The checks at x = 52 and x = 88 stay
  // near the outer ends, away from the middle where filtering could mix the colours.
  textured.x0 = 50, textured.y0 = 100, textured.x1 = 90, textured.y1 = 120;
  textured.texture = id;
  // Takes the plain quad's place from x = 10 to 25 only, so the pixel at 15 shows the order of
  // drawing and the one at 35 still shows the blend.
  OverlayQuad covering = plain;  // drawn after: hides the first half of the plain quad
  covering.x1 = 25;
  covering.color = Color::Black();
  overlay.quads = {plain, textured, covering};
  Draw();
  EXPECT_TRUE(Near(At(35, 25), {255, 128, 128}, 6)) << "half-white over the red box: " << At(35, 25);
  EXPECT_TRUE(Near(At(15, 25), kBlack)) << "covered by the later quad: " << At(15, 25);
  EXPECT_TRUE(Near(At(52, 110), kBlue)) << At(52, 110);
  EXPECT_TRUE(Near(At(88, 110), {0, 255, 0})) << At(88, 110);

  texture->texels = {255, 255, 0, 255, 255, 255, 0, 255};
  // The texels are changed in place under the same id, so the version is raised along with them to
  // tell the renderer that its uploaded picture is out of date.
  texture->version += 1;
  Draw();
  EXPECT_TRUE(Near(At(52, 110), {255, 255, 0})) << At(52, 110);

  // White with the shape in alpha, one byte a texel, as a glyph atlas is: clear shows what is
  // behind, solid shows the quad's colour.
  texture->format = TexelFormat::Alpha;
  // Two texels now take two bytes instead of eight. The first is clear and lets the red wall
  // through; the second is solid and takes the quad's colour, which is white here.
  texture->texels = {0, 255};
  texture->version += 1;
  Draw();
  EXPECT_TRUE(Near(At(52, 110), kRed)) << At(52, 110);
  EXPECT_TRUE(Near(At(88, 110), {255, 255, 255})) << At(88, 110);

  // And back to colour, which the texture must show as it is again.
  texture->format = TexelFormat::Rgba;
  // The second texel is green at half alpha, so over the red wall it gives about (128, 128, 0).
  // Treating the alpha byte as solid would show pure green.
  texture->texels = {0, 0, 255, 255, 0, 255, 0, 128};
  texture->version += 1;
  Draw();
  EXPECT_TRUE(Near(At(52, 110), kBlue)) << At(52, 110);
  EXPECT_TRUE(Near(At(88, 110), {128, 128, 0}, 6)) << At(88, 110);
}

TEST_F(PictureTest, OverlayQuadsShareDrawCallsOnlyWhereTheOrderCannotShow) {
  OverlayDrawList& overlay = engine.Get<OverlayDrawList>();
  // Each call adds a texture of a single texel, so the quads below differ in which texture they
  // use and a change of texture is the only reason for a new draw call.
  auto solid = [&](std::vector<uint8_t> rgba) {
    auto texture = std::make_shared<OverlayTexture>();
    texture->width = 1;
    texture->height = 1;
    texture->texels = std::move(rgba);
    return overlay.AddTexture(texture);
  };
  const int red = solid({255, 0, 0, 255}), blue = solid({0, 0, 255, 255});
  auto quad = [](float x0, float y0, float x1, float y1, int texture) {
    OverlayQuad q;
    q.x0 = x0, q.y0 = y0, q.x1 = x1, q.y1 = y1;
    q.texture = texture;
    return q;
  };
  // Apart, the two textures take turns without a draw call for each turn.
  overlay.quads = {quad(0, 0, 10, 10, red), quad(20, 0, 30, 10, blue), quad(40, 0, 50, 10, red),
                   quad(60, 0, 70, 10, blue)};
  Draw();
  EXPECT_EQ(engine.Get<Graphics>().stats().gl.drawCalls, 2);
  EXPECT_TRUE(Near(At(45, 5), kRed)) << At(45, 5);
  EXPECT_TRUE(Near(At(65, 5), kBlue)) << At(65, 5);

  // Overlapping, each quad still covers the one before it; a clear quad changes nothing.
  OverlayQuad clear = quad(0, 40, 90, 100, blue);
  clear.color.a = 0;
  // Blue covers the end of the first red quad and the last red quad covers the end of blue, so
  // neither red may move past blue and three calls are needed. The clear quad lies over all of
  // them with the blue texture; drawing it would cost a fourth.
  overlay.quads = {quad(0, 40, 40, 60, red), quad(20, 40, 60, 60, blue), quad(40, 40, 80, 60, red), clear};
  Draw();
  EXPECT_TRUE(Near(At(10, 50), kRed)) << At(10, 50);
  EXPECT_TRUE(Near(At(30, 50), kBlue)) << "the blue quad is over the first red one: " << At(30, 50);
  EXPECT_TRUE(Near(At(50, 50), kRed)) << "the last red quad is over the blue one: " << At(50, 50);
  EXPECT_TRUE(Near(At(85, 50), kBlack)) << At(85, 50);
  EXPECT_EQ(engine.Get<Graphics>().stats().gl.drawCalls, 3);
}

TEST_F(PictureTest, ABrokenOverlayTextureIsReportedAndItsQuadsSkipped) {
  LogCapture log(engine.log());
  OverlayDrawList& overlay = engine.Get<OverlayDrawList>();
  auto texture = std::make_shared<OverlayTexture>();
  texture->width = 4;
  texture->height = 4;
  // A 4x4 texture in the default four-byte format needs 64 bytes, so reading it as declared would
  // run past the end of these 10.
  texture->texels.assign(10, 255);  // far too few bytes
  OverlayQuad quad;
  quad.x1 = kWidth, quad.y1 = kHeight;
  quad.texture = overlay.AddTexture(texture);
  overlay.quads = {quad};
  Draw();
  // The second frame meets the same broken texture, and the log must still hold a single message:
  // it is reported once, not once a frame.
  Draw();
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), kBlack));
  EXPECT_EQ(log.Count("overlay texture " + std::to_string(quad.texture) +
                      " is 4x4 but holds 10 bytes; its quads are not drawn"),
            1);
}

class CountsGizmoCalls : public Component {
 public:
  int calls = 0;
  void OnDrawGizmos() override {
    ++calls;
    // Leaves a mark at the centre of the screen as well as a count, so the test can tell a hook
    // that was called from a shape that was drawn.
    engine().Get<DebugDraw>().Sphere({0, 0, 0}, 1.0f, Color::Green());
  }
};

TEST_F(PictureTest, DebugShapesAndGizmosShowOnlyWhileSwitchedOn) {
  auto& gizmo = engine.CreateObject("gizmo").AddComponent<CountsGizmoCalls>();
  DebugDraw& debug = engine.Get<DebugDraw>();
  // Asked for while drawing is off, so it must not appear, even though it runs straight through
  // the pixel checked below.
  debug.DrawLine({-3, 0, 0}, {3, 0, 0}, Color::Red());
  Draw();
  EXPECT_EQ(gizmo.calls, 0);
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), kBlack));

  // Has to come before the line is asked for, since a shape requested while switched off is
  // dropped.
  debug.SetEnabled(true);
  debug.DrawLine({-3, -2, 0}, {3, -2, 0}, Color::Red());
  Draw();
  EXPECT_EQ(gizmo.calls, 1);
  EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), {0, 255, 0})) << At(kWidth / 2, kHeight / 2);
  Vector3 line = camera->WorldToScreenPoint({0, -2, 0});
  bool redFound = false;
  // The line is thin and may land a row above or below the computed point, so three rows are
  // searched for it.
  for (int dy = -1; dy <= 1; ++dy) redFound = redFound || Near(At(line.x, line.y + static_cast<float>(dy)), kRed);
  EXPECT_TRUE(redFound) << "the line crosses the screen below the sphere";
}

TEST_F(PictureTest, ScreenshotsAreWrittenTopRowFirst) {
  Material& red = MakeMaterial(engine, "red", Color::Red());
  AddShape(engine, "high", BoxShape({20, 10, 1}), red, {0, 8, 0});  // fills the top of the screen
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("chimera_shots_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "series");  // pictures never make their folders
  Graphics& graphics = engine.Get<Graphics>();
  graphics.RequestScreenshot(2, (folder / "two.png").string());
  graphics.CaptureEvery((folder / "series").string(), 2);
  // Four frames are enough to pass the single request at frame 2 and two turns of the series, at 2
  // and 4. Frame 3 lies between them and must leave no file.
  for (int i = 0; i < 4; ++i) Draw();

  EXPECT_TRUE(std::filesystem::exists(folder / "series" / "frame_000002.png"));
  EXPECT_TRUE(std::filesystem::exists(folder / "series" / "frame_000004.png"));
  EXPECT_FALSE(std::filesystem::exists(folder / "series" / "frame_000003.png"));
  int width = 0, height = 0, channels = 0;
  // Asking for 4 channels makes the loader return four bytes a pixel whatever the file holds,
  // which the index arithmetic below relies on.
  unsigned char* png = stbi_load((folder / "two.png").string().c_str(), &width, &height, &channels, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  // Rows count down from the top here, while At() counts up from the bottom as GL does. The box
  // starts at height 3, above the middle of the view, so red belongs in the first rows and black
  // in the last; a file written in GL's own order would have them swapped.
  auto pixel = [&](int x, int row) {
    return Rgb{png[(row * width + x) * 4], png[(row * width + x) * 4 + 1], png[(row * width + x) * 4 + 2]};
  };
  EXPECT_TRUE(Near(pixel(kWidth / 2, 2), kRed)) << "the first row is the top of the screen";
  EXPECT_TRUE(Near(pixel(kWidth / 2, kHeight - 3), kBlack));
  stbi_image_free(png);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace chimera::testing
