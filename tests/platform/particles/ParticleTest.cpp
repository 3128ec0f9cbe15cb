// The particle service: emitters read from scene files, their bursts, rates and lifetimes, the
// space they live in, and emitters whose fields make no sense.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/JsonContentLoader.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/particles/ParticleTypes.h"
#include "platform/particles/Particles.h"
#include "platform/render/BillboardDrawList.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTypes.h"
#include "testing/TempDirectory.h"
#include "testing/TestRegistration.h"

namespace chimera::testing {

// The scene text names its component and shape as strings, so their types must be registered
// before a loader can resolve them.
void RegisterTestTypes() {
  RegisterCoreTypes();
  RegisterRenderTypes();
  RegisterParticleTypes();
}

namespace {

// A tenth of a second per frame makes ages easy to read: five frames are 0.5 s.
constexpr float kFrame = 0.1f;

class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() {
    auto owned = std::make_unique<JsonContentLoader>(folder.path().string());
    // The engine takes ownership of the loader; this plain pointer stays usable because the engine
    // lives as long as the fixture.
    loader = owned.get();
    engine.SetContentLoader(std::move(owned));
    engine.log().SetEcho(false);
  }

  /// Loads a scene of one object holding an emitter with these fields; true when it loads.
  bool Load(const std::string& emitterFields) {
    // The fields are pasted in after a comma, so they must be non-empty JSON members without a
    // trailing comma. The stream is a temporary that closes at the end of this statement, so the
    // file is complete before the loader reads it.
    std::ofstream(folder.path() / "Sparks.json") << R"({ "objects": [ { "name": "Sparks", "position": [0, 1, 0],
        "components": [ { "type": "ParticleEmitter", )"
                                                 << emitterFields << " } ] } ] }";
    // Clearing the previous load lets one test load several times and keeps its old problems out
    // of the next count. It also destroys the old emitter, so use the emitter member only after
    // this returns true.
    for (GameObject* root : roots) engine.DestroyImmediate(*root);
    roots.clear();
    problems.clear();
    if (!loader->BuildScene(engine, "Sparks.json", roots, problems)) return false;
    // Building only makes the objects; this puts them into the running scene, where an emitter can
    // start to play.
    for (GameObject* root : roots) engine.AddToScene(*root);
    emitter = roots.front()->GetComponent<ParticleEmitter>();
    return emitter != nullptr;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kFrame);
  }

  // Declared before the engine, so the folder is made first and removed last.
  TempDirectory folder;
  Engine engine;
  JsonContentLoader* loader = nullptr;
  std::vector<GameObject*> roots;
  std::vector<std::string> problems;
  ParticleEmitter* emitter = nullptr;
};

TEST_F(ParticleTest, AnEmitterFromASceneFileBurstsAndItsParticlesLiveTheirLifetime) {
  ASSERT_TRUE(Load(R"("simulationSpace": "World",
      "emission": { "burst": 12, "rate": 0, "playOnAwake": true, "maxParticles": 20 },
      "particle": { "lifetime": 0.55, "lifetimeSpread": 0, "speed": 2, "spread": 180, "shape": "Spark",
                    "palette": [[1, 0, 0, 1], [0, 0, 1, 1]] })"))
      << ::testing::PrintToString(problems);
  EXPECT_EQ(emitter->particle.shape, BillboardShape::Spark);
  ASSERT_EQ(emitter->particle.palette.size(), 2u);
  // No frame has run yet, so the burst comes from entering the scene and not from an update.
  EXPECT_EQ(emitter->particleCount(), 12) << "played as it came on, it made its burst";
  // The lifetime of 0.55 s lies between two frame ends, 0.5 and 0.6, so rounding in the summed
  // time cannot change the result.
  Frames(5);
  EXPECT_EQ(emitter->particleCount(), 12) << "0.5 s old, younger than their 0.55 s";
  Frames(1);
  EXPECT_EQ(emitter->particleCount(), 0) << "0.6 s old, past their lifetime";
  EXPECT_EQ(Particles::Of(engine).particleCount(), 0);
  emitter->Burst();
  emitter->Burst();
  // Two bursts make 24 particles, 4 over the limit of 20, so the oldest 4 give way.
  EXPECT_EQ(emitter->particleCount(), 20) << "two bursts of 12 keep the newest 20";
}

TEST_F(ParticleTest, ARateEmitsSteadilyUntilStoppedOrItsDurationEnds) {
  ASSERT_TRUE(Load(R"("emission": { "rate": 10, "looping": true },
                       "particle": { "lifetime": 100, "lifetimeSpread": 0 })"));
  // Ten frames of 0.1 s at 10 a second make about 10; the margin of 1 allows for rounding at the
  // edges. A lifetime of 100 s keeps deaths out of the count.
  Frames(10);
  EXPECT_NEAR(emitter->particleCount(), 10, 1) << "ten a second for a second";
  emitter->Stop();
  Frames(10);
  EXPECT_NEAR(emitter->particleCount(), 10, 1) << "stopped, it makes no more, and those made live on";

  ASSERT_TRUE(Load(R"("emission": { "rate": 10, "looping": false, "duration": 0.5 },
                       "particle": { "lifetime": 100, "lifetimeSpread": 0 })"));
  // These frames last 2 s, which would give 20 particles if the duration of 0.5 s did not end the
  // emitting at about 5.
  Frames(20);
  EXPECT_NEAR(emitter->particleCount(), 5, 1) << "half a second of emitting";
  EXPECT_FALSE(emitter->emitting());
}

TEST_F(ParticleTest, WorldParticlesStayWhereTheyWereMadeAndLocalOnesFollowTheEmitter) {
  for (const char* space : {"World", "Local"}) {
    SCOPED_TRACE(space);
    // With no speed and no radius, the single particle starts exactly at the emitter, (0, 1, 0),
    // and does not move by itself.
    ASSERT_TRUE(Load(std::string(R"("simulationSpace": ")") + space + R"(",
        "emission": { "burst": 1 }, "particle": { "lifetime": 10, "speed": 0, "radius": 0 })"));
    // Only with a picture to build are the particles handed to the renderer.
    if (!engine.FindService<Graphics>()) engine.EmplaceService<Graphics>();
    // The burst was already made on loading, so this moves the emitter away from an existing
    // particle: a World one stays at x = 0, a Local one goes along to x = 5.
    emitter->transform().SetPosition({5, 1, 0});
    Frames(1);
    const auto& sprites = engine.Get<BillboardDrawList>().billboards;
    ASSERT_EQ(sprites.size(), 1u);
    const Vector3 expected = std::string(space) == "World" ? Vector3(0, 1, 0) : Vector3(5, 1, 0);
    EXPECT_LT(Vector3::Distance(sprites[0].position, expected), 1e-4f)
        << sprites[0].position.x << ", " << sprites[0].position.y;
  }
}

TEST_F(ParticleTest, GravityPullsParticlesDownAndSlowTimeSlowsThem) {
  ASSERT_TRUE(Load(R"("emission": { "burst": 1 },
      "particle": { "lifetime": 10, "speed": 0, "gravity": 1, "drag": 0 })"));
  Frames(10);
  // The first ten frames run without Graphics, so the fall has to go on with nothing drawn; the
  // eleventh fills the draw list.
  engine.EmplaceService<Graphics>();
  Frames(1);
  // The particle starts at height 1, so 1 - y is the distance fallen. Half of 9.81 times 1.1
  // squared is about 5.9, and the bound of 4 leaves room for the error of coarse steps.
  const float fallen = 1 - engine.Get<BillboardDrawList>().billboards[0].position.y;
  EXPECT_GT(fallen, 4.0f) << "about 5.9 m after 1.1 s of falling";
  // Frames still run at a time scale of 0, but the particle must be drawn at the same height.
  engine.time().timeScale = 0;
  Frames(5);
  EXPECT_FLOAT_EQ(1 - engine.Get<BillboardDrawList>().billboards[0].position.y, fallen) << "stopped time stops it";
}

TEST_F(ParticleTest, ABadEmitterFieldIsReportedWithItsPlace) {
  struct Case {
    const char* fields;
    const char* problem;
  };
  // Each case breaks a single rule, so exactly one problem is expected. The burst of 30 is refused
  // because of another field: it exceeds the limit of 20 set beside it.
  const Case cases[] = {
      {R"("particle": { "lifetime": 0 })",
       "Sparks.json: Sparks: ParticleEmitter.particle: lifetime must be above zero (got 0)"},
      {R"("particle": { "spread": 200 })", "spread must be between 0 and 180 degrees (got 200)"},
      {R"("particle": { "direction": [0, 0, 0] })", "direction must point somewhere"},
      {R"("emission": { "maxParticles": 5000 })", "maxParticles must be between 1 and 1000 (got 5000)"},
      {R"("emission": { "burst": 30, "maxParticles": 20 })", "burst must be between 0 and maxParticles, 20 (got 30)"},
      {R"("emission": { "rate": -1 })", "rate must be at least 0 (got -1)"},
      {R"("particle": { "shape": "Star" })", "Star"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    EXPECT_FALSE(Load(c.fields));
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    // Most cases list only the rule's own words, so the file and object are checked here for all
    // of them.
    EXPECT_NE(problems[0].find("Sparks.json: Sparks:"), std::string::npos) << problems[0];
  }
}

}  // namespace
}  // namespace chimera::testing
