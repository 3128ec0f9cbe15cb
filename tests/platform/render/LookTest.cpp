// The look's drawing work, on real GL: where the light's shadow falls, what the frame counts,
// and that the first frame warms up every way of drawing a scene then uses.

#include <gtest/gtest.h>

#include "platform/render/BillboardDrawList.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Environment.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Light.h"
#include "platform/render/MeshShape.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/render/RenderTestScene.h"

namespace chimera::testing {
namespace {

int Brightness(const Rgb& c) { return c.r + c.g + c.b; }

class LookTest : public HeadlessRenderTest {
 protected:
  MeshShape Plane(float size) {
    MeshShape shape;
    shape.kind = ShapeKind::Plane;
    shape.size = {size, 1, size};
    return shape;
  }
  Light& Sun(const Vector3& forward) {
    GameObject& sun = engine.CreateObject("sun");
    sun.transform().SetForward(forward);
    Light& light = sun.AddComponent<Light>();
    light.ambientColor = {0.2f, 0.2f, 0.2f, 1};
    light.shadows = true;
    light.shadowStrength = 1;
    light.shadowDistance = 30;
    return light;
  }
};

TEST_F(LookTest, AnObjectsShadowFallsOnTheGroundWhereTheLightSays) {
  if (OpenFailedOrSkipped()) return;
  // Seen from above and in front: a white ground 2 m below a floating box.
  camera->transform().SetPosition({0, 7, -7});
  camera->transform().SetForward(Vector3(0, -7, 7).Normalized());
  Material& ground = MakeMaterial(engine, "ground", Color::White(), true);
  AddShape(engine, "ground", Plane(16), ground, {0, -2, 0}).castShadows = false;
  Material& red = MakeMaterial(engine, "red", Color::Red(), true);
  AddShape(engine, "box", BoxShape({0.8f, 0.8f, 0.8f}), red, {0, 0, 0});
  Light& light = Sun({1, -1, 0});
  // Down and to one side, then to the other: the shadow lies 2 m across from the box's foot.
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    light.transform().SetForward(Vector3(side, -1, 0).Normalized());
    Draw();
    const Rgb shadow = AtWorld({2 * side, -2, 0}), foot = AtWorld({0, -2, 0}), across = AtWorld({-2 * side, -2, 0});
    EXPECT_LT(Brightness(shadow) + 200, Brightness(foot)) << "shadow " << shadow << ", foot " << foot;
    EXPECT_NEAR(Brightness(foot), Brightness(across), 12) << "both lit: " << foot << ", " << across;
  }
  // Without shadows the ground is lit alike everywhere.
  light.shadows = false;
  Draw();
  EXPECT_NEAR(Brightness(AtWorld({2, -2, 0})), Brightness(AtWorld({0, -2, 0})), 12);
}

TEST_F(LookTest, AKnownScenesDrawCallsTrianglesAndPixelsAreCounted) {
  if (OpenFailedOrSkipped()) return;
  Graphics& graphics = engine.Get<Graphics>();
  graphics.SetFinishEachFrame(true);  // this frame's pixels, not the last one's
  // Two small boxes drawn alike go together into one call; a patterned one is a call of its own.
  Material& red = MakeMaterial(engine, "red", Color::Red());
  AddShape(engine, "left", BoxShape({0.5f, 0.5f, 0.5f}), red, {-2, 2, 0});
  AddShape(engine, "right", BoxShape({0.5f, 0.5f, 0.5f}), red, {2, 2, 0});
  Material& striped = MakeMaterial(engine, "striped", Color::Red());
  striped.pattern = MaterialPattern::Stripes;
  striped.patternColor = Color::Red();
  AddShape(engine, "striped", BoxShape(), striped, {0, -1.5f, 0});
  Draw();
  const DrawCounters& gl = graphics.stats().gl;
  EXPECT_EQ(gl.drawCalls, 2);
  EXPECT_EQ(gl.triangles, 3 * 12);
  EXPECT_EQ(gl.newWays, 0);
  const FrameRecord& record = engine.frameStats().current();
  EXPECT_EQ(record.drawCalls, gl.drawCalls);
  EXPECT_EQ(record.triangles, gl.triangles);
  EXPECT_EQ(record.screenPixels, kWidth * kHeight);
  if (gl.pixels < 0) GTEST_SKIP() << "this GL counts no samples";
  // Nothing overlaps, so every pixel shaded is one that shows red.
  int covered = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) covered += Brightness(At(static_cast<float>(x), static_cast<float>(y))) > 0;
  }
  EXPECT_EQ(gl.pixels, covered);
  EXPECT_EQ(gl.shadowPixels, 0) << "no light, no shadow map";
}

TEST_F(LookTest, TheFirstFrameWarmsUpEveryWayASceneDraws) {
  if (OpenFailedOrSkipped()) return;
  Graphics& graphics = engine.Get<Graphics>();
  Draw();
  EXPECT_EQ(graphics.waysWarmed(), GlDevice::WaysToWarm());
  // A scene that draws every way there is: shadows cast and received, outlines, a pattern, a
  // see-through and a mirrored surface, small and large meshes, the sky, sprites, overlay quads
  // of each kind of texture, and debug shapes.
  camera->transform().SetPosition({0, 4, -8});
  camera->transform().SetForward(Vector3(0, -4, 8).Normalized());
  engine.CreateObject("air").AddComponent<Environment>();
  Sun({0.3f, -1, 0.2f});
  Material& lit = MakeMaterial(engine, "lit", Color::White(), true);
  lit.toon = true;
  lit.rim = 1;
  lit.outlineWidth = 2;
  Material& patterned = MakeMaterial(engine, "patterned", Color::White(), true);
  patterned.pattern = MaterialPattern::Spots;
  Material& clear = MakeMaterial(engine, "clear", {0, 0, 1, 0.5f}, false, true);
  AddShape(engine, "ground", Plane(20), lit, {0, -1, 0}).castShadows = false;
  AddShape(engine, "box", BoxShape(), lit, {-1, 0, 0});
  AddShape(engine, "mirrored", BoxShape(), lit, {1, 0, 0}).transform().SetLocalScale({-1, 1, 1});
  MeshShape ball;
  ball.kind = ShapeKind::Sphere;
  ball.segments = 48;
  ball.rings = 24;
  AddShape(engine, "ball", ball, lit, {0, 0, 2});
  AddShape(engine, "spotted", ball, patterned, {2, 0, 2});
  AddShape(engine, "clear", BoxShape(), clear, {0, 1, 0});
  engine.EmplaceService<BillboardDrawList>().billboards.push_back({{0, 2, 0}, 0.5f, 0, {1, 1, 1, 1}});
  OverlayDrawList& overlay = engine.Get<OverlayDrawList>();
  int textures[2] = {};
  for (TexelFormat format : {TexelFormat::Rgba, TexelFormat::Alpha}) {
    auto texture = std::make_shared<OverlayTexture>();
    texture->width = 5;
    texture->height = 3;
    texture->format = format;
    texture->texels.assign(15 * texture->BytesPerTexel(), 200);
    textures[format == TexelFormat::Alpha] = overlay.AddTexture(texture);
  }
  OverlayQuad plain;
  plain.x1 = plain.y1 = 10;
  OverlayQuad rgba = plain, alpha = plain;
  rgba.texture = textures[0];
  alpha.texture = textures[1];
  alpha.x0 = 50, alpha.x1 = 60;
  overlay.quads = {plain, rgba, alpha};
  DebugDraw& debug = engine.Get<DebugDraw>();
  debug.SetEnabled(true);
  int newWays = 0;
  for (int frame = 0; frame < 2; ++frame) {
    debug.DrawLine({0, 0, 0}, {1, 1, 1});
    debug.Sphere({0, 1, 0}, 0.2f);
    debug.Sphere({1, 1, 0}, 0.2f);
    Draw();
    newWays += graphics.stats().gl.newWays;
    EXPECT_GE(graphics.stats().gl.drawCalls, 10);
  }
  EXPECT_EQ(newWays, 0) << "a way of drawing first met after the warm-up";
}

}  // namespace
}  // namespace chimera::testing
