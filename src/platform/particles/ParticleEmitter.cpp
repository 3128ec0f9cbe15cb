/*
 * Simulates the particles of one emitter on the CPU and turns them into billboards. Enabling
 * registers the emitter with the engine's Particles service; Step then ages and moves the living
 * particles and emits new ones, and Draw appends what is alive to a list without changing
 * anything. New particles from a burst or from the steady rate both pass through Emit, which also
 * enforces the particle limit. Positions and velocities are kept in world space or in the
 * emitter's own space, and Emit, Step and Draw must agree on which.
 */
#include "platform/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/particles/Particles.h"

namespace chimera {

namespace {

// Scaled by the motion's gravity, so a setting of 1 accelerates particles by 9.81 units per second
// squared, and a negative one lifts them.
constexpr float kGravity = 9.81f;
constexpr int kMostParticles = 1000;

bool Finite(float value) { return std::isfinite(value); }

// Gives an empty text when the value is fine. The test asks for what is valid, so NaN and infinity
// are reported too.
std::string AtLeast(const char* what, float value, float least) {
  if (Finite(value) && value >= least) return {};
  return std::string(what) + " must be at least " + FormatGeneral(least) + " (got " + FormatGeneral(value) + ")";
}

}  // namespace

// Returns the first problem only, or an empty text. The duration counts only for an emitter that
// doesn't loop, and maxParticles is checked before burst because it is burst's upper limit.
std::string CheckEmission(const ParticleEmission& e) {
  if (std::string problem = AtLeast("rate", e.rate, 0); !problem.empty()) return problem;
  if (!e.looping) {
    if (!(Finite(e.duration) && e.duration > 0))
      return "duration must be above zero (got " + FormatGeneral(e.duration) + ")";
  }
  if (e.maxParticles < 1 || e.maxParticles > kMostParticles)
    return "maxParticles must be between 1 and " + std::to_string(kMostParticles) + " (got " +
           std::to_string(e.maxParticles) + ")";
  if (e.burst < 0 || e.burst > e.maxParticles)
    return "burst must be between 0 and maxParticles, " + std::to_string(e.maxParticles) + " (got " +
           std::to_string(e.burst) + ")";
  return {};
}

std::string CheckMotion(const ParticleMotion& m) {
  if (!(Finite(m.lifetime) && m.lifetime > 0))
    return "lifetime must be above zero (got " + FormatGeneral(m.lifetime) + ")";
  // With a spread of at most 1, the random factor in Emit stays between 0 and 2, so neither speed
  // nor lifetime can turn negative.
  for (auto [what, value] : {std::pair{"lifetimeSpread", m.lifetimeSpread}, std::pair{"speedSpread", m.speedSpread}}) {
    if (!(Finite(value) && value >= 0 && value <= 1))
      return std::string(what) + " must be between 0 and 1 (got " + FormatGeneral(value) + ")";
  }
  if (!(Finite(m.spread) && m.spread >= 0 && m.spread <= 180))
    return "spread must be between 0 and 180 degrees (got " + FormatGeneral(m.spread) + ")";
  for (auto [what, value] :
       {std::pair{"speed", m.speed}, std::pair{"radius", m.radius}, std::pair{"startSize", m.startSize},
        std::pair{"endSize", m.endSize}, std::pair{"drag", m.drag}, std::pair{"spin", m.spin}}) {
    if (std::string problem = AtLeast(what, value, 0); !problem.empty()) return problem;
  }
  if (!Finite(m.gravity)) return "gravity must be a number";
  // Emit normalizes this vector, which needs a length; the limit on the squared magnitude refuses
  // anything shorter than 0.0001.
  if (!m.direction.IsFinite() || m.direction.SqrMagnitude() < 1e-8f) return "direction must point somewhere";
  return {};
}

void ParticleEmitter::OnEnable() {
  Particles::Of(engine()).Add(*this);
  if (emission.playOnAwake) Play();
}

void ParticleEmitter::OnDisable() {
  // Uses a lookup that may give null, so disabling also works when the service isn't there.
  if (Particles* particles = engine().FindService<Particles>()) particles->Remove(*this);
  emitting_ = false;
  particles_.clear();
}

// Restarts the clock and the fraction owed, but leaves living particles alone, so calling it again
// adds a burst to them.
void ParticleEmitter::Play() {
  emitting_ = true;
  emittedFor_ = 0;
  owed_ = 0;
  Burst();
}

// Only ends the steady emission; particles already alive go on moving in Step until their life is
// over.
void ParticleEmitter::Stop() { emitting_ = false; }

void ParticleEmitter::Burst() { Emit(emission.burst); }

void ParticleEmitter::Clear() { particles_.clear(); }

// The state must not be zero, since shifts and xors would keep it at zero for good; Emit seeds it
// first.
float ParticleEmitter::NextRandom() {
  // xorshift32: each emitter has its own, so particles never take numbers from the game's.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // The upper 24 bits are what a float holds exactly, so the result can be 0 but never reaches 1.
  return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Emit(int count) {
  if (count <= 0 || !isActiveAndEnabled()) return;
  if (random_ == 0) random_ = Particles::Of(engine()).NextSeed();
  const ParticleMotion& m = particle;
  const bool world = simulationSpace == SimulationSpace::World;
  const Transform& node = transform();
  const Vector3 axis = m.direction.Normalized();
  // The cross product of parallel vectors is zero, so an axis close to vertical is crossed with
  // Right instead of Up. Together with other this gives two unit vectors at right angles to the
  // axis.
  const Vector3 side = std::fabs(axis.y) < 0.9f ? Vector3::Cross(axis, Vector3::Up()).Normalized()
                                                : Vector3::Cross(axis, Vector3::Right()).Normalized();
  const Vector3 other = Vector3::Cross(axis, side);
  const float cosSpread = std::cos(m.spread * Mathf::Deg2Rad);
  const int most = std::max(emission.maxParticles, 1);
  for (int i = 0; i < count; ++i) {
    // A direction evenly within the cone around the axis.
    const float z = 1 - NextRandom() * (1 - cosSpread);
    // Equal steps in z cover equal areas of a sphere, which is why z is drawn and not the angle. A
    // spread of 90 degrees has cosine 0, so z runs from 1 down to 0, half a sphere; 180 degrees
    // covers all of it.
    const float around = NextRandom() * 2 * Mathf::PI;
    const float across = std::sqrt(std::max(0.0f, 1 - z * z));
    Vector3 direction = axis * z + side * (across * std::cos(around)) + other * (across * std::sin(around));
    const float speed = m.speed * (1 + (NextRandom() * 2 - 1) * m.speedSpread);
    Vector3 offset = Vector3(NextRandom() * 2 - 1, NextRandom() * 2 - 1, NextRandom() * 2 - 1) * m.radius;
    Particle p;
    p.position = offset;
    p.velocity = direction * speed;
    // Converted once at birth, so a world particle doesn't follow the emitter afterwards. The
    // velocity is only rotated, so the node's scale doesn't change its speed.
    if (world) {
      p.position = node.TransformPoint(offset);
      p.velocity = node.rotation() * p.velocity;
    }
    p.age = 0;
    p.life = m.lifetime * (1 + (NextRandom() * 2 - 1) * m.lifetimeSpread);
    p.angle = NextRandom() * 2 * Mathf::PI;
    p.spin = (NextRandom() * 2 - 1) * m.spin;
    // Keeps an index into the palette, or -1 when it is empty. With three colours a draw of 0.5
    // gives 1.5, so index 1; the min guards against a product that rounds up to the size.
    p.colour = m.palette.empty() ? -1
                                 : std::min(static_cast<int>(NextRandom() * static_cast<float>(m.palette.size())),
                                            static_cast<int>(m.palette.size()) - 1);
    // New particles go to the end, so the first is the oldest and makes room. As most is at least
    // 1, there is one to erase.
    if (static_cast<int>(particles_.size()) >= most) particles_.erase(particles_.begin());
    particles_.push_back(p);
  }
}

void ParticleEmitter::Step(float dt) {
  if (!(dt > 0)) return;
  const ParticleMotion& m = particle;
  // Held at zero because strong drag in a long step would otherwise reverse the motion: drag 30
  // with dt 0.05 gives -0.5.
  const float keep = std::max(0.0f, 1 - m.drag * dt);
  // Gravity pulls down the world; in the emitter's space, down as the emitter now sees it.
  Vector3 pull = Vector3::Down() * (kGravity * m.gravity * dt);
  if (simulationSpace == SimulationSpace::Local) pull = Quaternion::Inverse(transform().rotation()) * pull;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + pull) * keep;
    p.position = p.position + p.velocity * dt;
    p.angle += p.spin * dt;
  }
  // Runs before the emitting check, so particles also expire after Stop.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (!emitting_) return;
  emittedFor_ += dt;
  // The step that reaches the duration emits nothing more.
  if (!emission.looping && emittedFor_ >= emission.duration) {
    emitting_ = false;
    return;
  }
  owed_ += emission.rate * dt;
  // Only whole particles are emitted and the fraction carries over: rate 10 with dt 0.25 owes 2.5,
  // emits 2 and keeps 0.5, so the next step emits 3.
  const int now = static_cast<int>(owed_);
  owed_ -= static_cast<float>(now);
  Emit(now);
}

void ParticleEmitter::Draw(std::vector<Billboard>& out) const {
  const ParticleMotion& m = particle;
  const bool local = simulationSpace == SimulationSpace::Local;
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    Color color;
    // The index is checked again because the palette may have shrunk since the particle was born;
    // it then uses the start and end colours.
    if (p.colour >= 0 && p.colour < static_cast<int>(m.palette.size())) {
      const Color& born = m.palette[static_cast<size_t>(p.colour)];
      // A palette particle keeps its hue for life and only its alpha moves towards that of
      // endColor.
      color = Color::Lerp(born, {born.r, born.g, born.b, m.endColor.a}, t);
    } else {
      color = Color::Lerp(m.startColor, m.endColor, t);
    }
    // Premultiplied; an additive particle keeps no alpha, so it adds its light.
    color = {color.r * color.a, color.g * color.a, color.b * color.a, m.additive ? 0.0f : color.a};
    out.push_back({local ? transform().TransformPoint(p.position) : p.position,
                   m.startSize + (m.endSize - m.startSize) * t, p.angle, color, m.shape});
  }
}

}  // namespace chimera
