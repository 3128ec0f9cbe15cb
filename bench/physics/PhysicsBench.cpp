// One 0.02 s physics step through our layer (a whole engine frame, with its contact callbacks)
// against the same step of a bare Bullet world built with the same bodies and settings:
//   - a wall of 500 boxes knocked over onto the ground, the first 100 steps of its fall;
//   - one kinematic runner passing 1,000 static triggers along a track.
// Each run starts from the same scene and takes the same steps, so the figures compare; the
// first step, which builds our side of the world and finds Bullet's first pairs, is not timed.

#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "LeastOfRuns.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace chimera {
namespace {

constexpr float kStep = 0.02f;
constexpr int kWallSteps = 100;
constexpr int kRunnerSteps = 2000;
constexpr int kTriggers = 1000;
constexpr float kTriggerSpacing = 2;
constexpr float kRunnerSpeed = 10;

// ---- the scenes, shared by both worlds ----

struct Piece {
  Vector3 position;
  Vector3 velocity;
};

/// 25 columns of 20 boxes of 0.5 m, 1 m above the ground, each pushed off the wall a little differently.
std::vector<Piece> WallPieces() {
  std::vector<Piece> pieces;
  for (int column = 0; column < 25; ++column) {
    for (int row = 0; row < 20; ++row) {
      const int i = column * 20 + row;
      pieces.push_back({{(static_cast<float>(column) - 12) * 0.52f, 1.25f + static_cast<float>(row) * 0.52f, 0},
                        {static_cast<float>(i * 37 % 11 - 5) * 0.2f, 0, 2 + static_cast<float>(i % 5) * 0.5f}});
    }
  }
  return pieces;
}

constexpr float kPieceSize = 0.5f;
const Vector3 kGroundSize{60, 1, 60};
const Vector3 kGroundCentre{0, -0.5f, 0};
const Vector3 kTriggerSize{4, 4, 0.5f};
const Vector3 kRunnerSize{1, 1, 1};

Vector3 TriggerPosition(int i) { return {0, 1, 5 + static_cast<float>(i) * kTriggerSpacing}; }

/// Where the runner is at a step: along the track, back to its start after the last trigger.
float RunnerZ(int step) {
  return std::fmod(static_cast<float>(step) * kStep * kRunnerSpeed, kTriggers * kTriggerSpacing + 10);
}

// ---- through our layer ----

/// Counts what reaches the runner, so that the run shows it really passed the triggers.
class TriggerCounter : public Component {
 public:
  int entered = 0;
  void OnTriggerEnter(Collider&) override { ++entered; }
};

void Register() {
  RegisterCoreTypes();
  RegisterPhysicsTypes();
}

void BM_OurWallFalls(benchmark::State& state) {
  Register();
  Engine engine;
  engine.EmplaceService<Physics>();
  GameObject& ground = engine.CreateObject("ground");
  ground.transform().SetPosition(kGroundCentre);
  ground.AddComponent<BoxCollider>().SetSize(kGroundSize);
  std::vector<Rigidbody*> bodies;
  for (const Piece& piece : WallPieces()) {
    GameObject& object = engine.CreateObject("piece");
    object.transform().SetPosition(piece.position);
    object.AddComponent<BoxCollider>().SetSize({kPieceSize, kPieceSize, kPieceSize});
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.SetVelocity(piece.velocity);
    bodies.push_back(&body);
  }
  engine.Frame(kStep);
  for (auto _ : state) engine.Frame(kStep);
  int sleeping = 0;
  for (Rigidbody* body : bodies) sleeping += body->IsSleeping();
  state.counters["asleep"] = sleeping;
}

void BM_OurRunnerPassesTriggers(benchmark::State& state) {
  Register();
  Engine engine;
  engine.EmplaceService<Physics>();
  for (int i = 0; i < kTriggers; ++i) {
    GameObject& gate = engine.CreateObject("gate");
    gate.transform().SetPosition(TriggerPosition(i));
    BoxCollider& box = gate.AddComponent<BoxCollider>();
    box.SetSize(kTriggerSize);
    box.SetIsTrigger(true);
  }
  GameObject& runner = engine.CreateObject("runner");
  runner.AddComponent<BoxCollider>().SetSize(kRunnerSize);
  runner.AddComponent<Rigidbody>().SetIsKinematic(true);
  TriggerCounter& counter = runner.AddComponent<TriggerCounter>();
  engine.Frame(kStep);
  int step = 1;
  for (auto _ : state) {
    runner.transform().SetPosition({0, 1, RunnerZ(++step)});
    engine.Frame(kStep);
  }
  state.counters["entered"] = counter.entered;
}

// ---- bare Bullet ----

/// A world set up as our layer sets up its own.
struct BareWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  BareWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = 6;
    world.setForceUpdateAllAabbs(false);
  }
  ~BareWorld() {
    for (auto& object : objects) world.removeCollisionObject(object.get());
  }
  btBoxShape& Box(const Vector3& size) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
    return static_cast<btBoxShape&>(*shapes.back());
  }
  void AddStatic(const Vector3& size, const Vector3& position, bool trigger) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&Box(size));
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(position.x, position.y, position.z)));
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    object->setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(object.get(), 1, -1);
    objects.push_back(std::move(object));
  }
  btRigidBody& AddBody(const Vector3& size, const Vector3& position, bool kinematic) {
    btBoxShape& shape = Box(size);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) shape.calculateLocalInertia(1, inertia);
    auto body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(kinematic ? 0 : 1, nullptr, &shape, inertia));
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(position.x, position.y, position.z)));
    body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(kinematic ? btVector3(0, 0, 0) : btVector3(0, -9.81f, 0));
    // The angular drag of 0.05 our bodies have by default, as Bullet damping for 0.02 s steps.
    body->setDamping(0, 1 - std::pow(1 / (1 + 0.05f * kStep), 1 / kStep));
    body->setSleepingThresholds(0.25f, 0.25f);
    if (kinematic) body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    world.addRigidBody(body.get(), 1, -1);
    if (kinematic) body->forceActivationState(DISABLE_DEACTIVATION);
    btRigidBody& added = *body;
    objects.push_back(std::move(body));
    return added;
  }
};

void BM_BareWallFalls(benchmark::State& state) {
  BareWorld bare;
  bare.AddStatic(kGroundSize, kGroundCentre, false);
  for (const Piece& piece : WallPieces()) {
    btRigidBody& body = bare.AddBody({kPieceSize, kPieceSize, kPieceSize}, piece.position, false);
    body.setLinearVelocity(btVector3(piece.velocity.x, piece.velocity.y, piece.velocity.z));
  }
  bare.world.stepSimulation(kStep, 0, kStep);
  for (auto _ : state) bare.world.stepSimulation(kStep, 0, kStep);
  int sleeping = 0;
  for (auto& object : bare.objects)
    sleeping += object->getActivationState() == ISLAND_SLEEPING && !object->isStaticObject();
  state.counters["asleep"] = sleeping;
}

void BM_BareRunnerPassesTriggers(benchmark::State& state) {
  BareWorld bare;
  for (int i = 0; i < kTriggers; ++i) bare.AddStatic(kTriggerSize, TriggerPosition(i), true);
  btRigidBody& runner = bare.AddBody(kRunnerSize, {0, 1, 0}, true);
  bare.world.stepSimulation(kStep, 0, kStep);
  int step = 1;
  for (auto _ : state) {
    runner.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, RunnerZ(++step))));
    bare.world.stepSimulation(kStep, 0, kStep);
  }
}

BENCHMARK(BM_OurWallFalls)
    ->Iterations(kWallSteps)
    ->Repetitions(20)
    ->ComputeStatistics("min", LeastOfRuns)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWallFalls)
    ->Iterations(kWallSteps)
    ->Repetitions(20)
    ->ComputeStatistics("min", LeastOfRuns)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurRunnerPassesTriggers)
    ->Iterations(kRunnerSteps)
    ->Repetitions(20)
    ->ComputeStatistics("min", LeastOfRuns)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareRunnerPassesTriggers)
    ->Iterations(kRunnerSteps)
    ->Repetitions(20)
    ->ComputeStatistics("min", LeastOfRuns)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace chimera
