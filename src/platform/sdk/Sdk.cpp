/*
 * Keeps a small state machine, from idle through initialising to ready, and reports level events.
 * Initialise starts a real-time wait that a per-frame hook checks; once it is over, waiting
 * listeners are called. Level events take a separate path that does not look at the state.
 */
#include "platform/sdk/Sdk.h"

#include <cmath>
#include <utility>

#include "platform/core/History.h"
#include "platform/core/Math.h"
#include "platform/sdk/SdkEventLog.h"

namespace chimera {
namespace {

const float kDefaultReadyDelay = SdkSettings{}.readyDelaySeconds;

// Underscores become spaces before the name is added, so a name such as a_b keeps its own.
std::string LogText(SdkEventKind kind, int64_t level, const std::optional<std::string>& name) {
  std::string text = std::string("sdk: ") + SdkEventName(kind) + " " + std::to_string(level);
  for (char& c : text) {
    if (c == '_') c = ' ';
  }
  if (name) text += " \"" + *name + "\"";
  return text;
}

}  // namespace

Sdk::Sdk(Engine& engine, SdkSettings settings) : engine_(engine), readyDelay_(settings.readyDelaySeconds) {
  // Zero is accepted and makes the first check after Initialise succeed.
  if (!std::isfinite(readyDelay_) || readyDelay_ < 0) {
    engine_.log().Warning("sdk: a ready delay of " + FormatGeneral(readyDelay_) + " s is not usable; waiting " +
                          FormatGeneral(kDefaultReadyDelay) + " s");
    readyDelay_ = kDefaultReadyDelay;
  }
  if (!settings.eventLogFile.empty())
    eventLog_ = std::make_unique<SdkEventLog>(engine_, std::move(settings.eventLogFile));
  // Real-time waits resume at the routine step too, so ready lands where a real-time wait would.
  engine_.AddHook(
      FramePhase::Routines, [this] { CheckReady(); }, this);
}

Sdk::~Sdk() = default;

// A service created here gets default settings; other settings need an Sdk placed in the engine
// beforehand.
Sdk& Sdk::Instance(Engine& engine) {
  if (Sdk* sdk = engine.FindService<Sdk>()) return *sdk;
  return engine.EmplaceService<Sdk>();
}

void Sdk::AddReadyListener(std::function<void()> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

void Sdk::Initialise() {
  if (state_ != State::Idle) return;
  state_ = State::Initialising;
  initialisedAt_ = engine_.time().realtimeSinceStartup;
}

void Sdk::CheckReady() {
  if (state_ == State::Idle) return;
  if (state_ == State::Initialising) {
    if (engine_.time().realtimeSinceStartup < initialisedAt_ + readyDelay_) return;
    state_ = State::Ready;
    engine_.log().Info("sdk: ready");
  }
  if (listeners_.empty()) return;
  // Listeners added by a listener are called at the next frame's check, never in this loop.
  std::vector<std::function<void()>> calling = std::move(listeners_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  listeners_.clear();
  for (auto& listener : calling) listener();
}

void Sdk::LevelStarted(int64_t level, std::function<void()> done) {
  Notify(SdkEventKind::LevelStarted, level, done, std::nullopt);
}

void Sdk::LevelCompleted(int64_t level, std::function<void()> done, std::optional<std::string> name) {
  Notify(SdkEventKind::LevelCompleted, level, done, std::move(name));
}

void Sdk::LevelFailed(int64_t level, std::function<void()> done, std::optional<std::string> name) {
  Notify(SdkEventKind::LevelFailed, level, done, std::move(name));
}

// The log text is built first because name is then moved into the event. done runs last, before
// this returns, so it finds the event already recorded.
void Sdk::Notify(SdkEventKind kind, int64_t level, const std::function<void()>& done, std::optional<std::string> name) {
  engine_.log().Info(LogText(kind, level, name));
  AppendToHistory(events_, SdkEvent{kind, level, std::move(name), engine_.time().realtimeSinceStartup}, kEventsKept);
  if (eventLog_) eventLog_->Append(events_.back());
  if (done) done();
}

}  // namespace chimera
