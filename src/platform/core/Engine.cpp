/*
 * Owns the objects, services and assets and drives them through each frame: input, scene loading,
 * starts, fixed steps, updates, routines, delayed calls, late updates, rendering and then removal.
 * New hierarchies are built asleep as templates and wake only when AddToScene clears that mark.
 * Destruction has two halves, FinishObject for the callbacks and FreeObject for the memory, and
 * they must run in that order. Lists walked during a frame get null holes instead of being
 * shortened, and CompactLists closes them at the frame's end.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/core/Reflection.h"
#include "platform/core/SceneAhead.h"

namespace chimera {

// One started routine and the moment it last suspended, from which its wait is measured. A routine
// that ends is only marked stopped, because the list may be in the middle of a walk; the sweeps
// destroy it later, and skip it while running is set, as a coroutine must not be destroyed while
// it executes.
struct Engine::RunningRoutine {
  Routine::Handle handle;
  Ref<Component> owner;
  RoutineWait wait;
  int sinceFrame = 0;
  float sinceTime = 0;
  float sinceRealTime = 0;
  bool running = false;
  bool stopped = false;
};

namespace {
// Long enough to build a good part of a scene, short enough to leave the frame its time.
constexpr float kPrepareSliceMilliseconds = 4.0f;

// How many Objects the hierarchies hold: each object, its node and its components.
size_t ObjectsIn(const std::vector<GameObject*>& roots) {
  size_t count = 0;
  for (const GameObject* root : roots) {
    root->ForEachInHierarchy(true, [&count](const GameObject& object) {
      // The 2 stands for the object and its node, so an object with three components counts as 5.
      count += 2 + object.components().size();
      return true;
    });
  }
  return count;
}
}  // namespace

/// A scene being built ahead, or built and waiting to be loaded.
struct Engine::PreparedScene {
  int index = -1;
  std::vector<GameObject*> roots;  // templates, until the scene is loaded
  std::vector<std::string> problems;
  size_t sceneObjects = 0;  // the Objects of roots, counted in the build rather than at the switch
  // The loader's own verdict. When it is false and no problem was reported, LoadSceneNow adds a
  // general message so that the failure is not silent.
  bool built = false;
  // Objects the build has made so far: each slice adds what it left alive, as only the build
  // runs while it does.
  size_t objects = 0;
  // Declared last so that it is destroyed first: the build writes to the fields above through a
  // reference, and they must outlive it.
  std::unique_ptr<SceneAhead> ahead;
};

Engine::Engine(EngineSettings settings) : random_(settings.seed), seed_(settings.seed) {}

Engine::~Engine() {
  tearingDown_ = true;
  // The build ahead ends before anything it may touch goes; what it built goes with the rest.
  prepared_.reset();
  // Objects go first: their OnDestroy may still talk to the services.
  for (GameObject* root : Roots()) {
    FinishObject(*root);
    FreeObject(*root);
  }
  // Roots holds only what is in the scene, so templates, such as prefabs or a scene built ahead,
  // are still left here. Each pass climbs from the last object to the top of its hierarchy and
  // frees that whole tree, which shortens the list until it is empty.
  while (!objects_.empty()) {
    GameObject& object = *objects_.back();
    GameObject* top = &object;
    while (top->transform().parent()) top = &top->transform().parent()->gameObject();
    FinishObject(*top);
    FreeObject(*top);
  }
  for (auto& routine : routines_) {
    if (routine->handle) routine->handle.destroy();
  }
  routines_.clear();
  // Services go in the reverse of their recorded order, so a later one can still use an earlier
  // one while it is destroyed. Assets follow, after the last service that might refer to them.
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_[*it].reset();
  assets_.clear();
}

// The counter is shared by all engines in the process, so an index means the same service type in
// each of them.
size_t Engine::NextServiceIndex() {
  static size_t next = 0;
  return next++;
}

void Engine::MissingService(const char* name) {
  std::fprintf(stderr, "internal error: the engine has no service %s\n", name);
  std::abort();
}

// ---- objects ---------------------------------------------------------------------------------

GameObject& Engine::NewObject(std::string name, bool isTemplate) {
  // slot_ records the object's place in objects_, which lets FreeObject remove it without a
  // search. The list holds pointers, so the returned reference stays valid when the list grows.
  // The object joins no root list and gets no callback yet.
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& created = *object;
  created.template_ = isTemplate;
  created.slot_ = static_cast<int>(objects_.size());
  objects_.push_back(std::move(object));
  return created;
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  // Made as a template first so that the parent is set before anything wakes; AddToScene then
  // starts the callbacks with the hierarchy in place.
  GameObject& object = NewObject(std::move(name), true);
  if (parent) object.transform().SetParent(parent, false);
  AddToScene(object);
  return object;
}

GameObject& Engine::CreateTemplateObject(std::string name) { return NewObject(std::move(name), true); }

void Engine::AddToScene(GameObject& root) {
  // Clear the template flag over the whole hierarchy first, then activate it in one walk.
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* object = stack.back();
    stack.pop_back();
    object->template_ = false;
    for (Transform* child : object->transform().children()) stack.push_back(&child->gameObject());
  }
  // A child is reached through its parent, so only a hierarchy without one takes a root slot.
  if (!root.transform().parent()) AddRoot(root);
  root.RefreshActiveState();
}

void Engine::AddRoot(GameObject& object) {
  // A slot of -1 means the object is not in the list, so adding it twice has no effect.
  if (object.rootSlot_ >= 0) return;
  object.rootSlot_ = static_cast<int>(roots_.size());
  roots_.push_back(&object);
}

void Engine::RemoveRoot(GameObject& object) {
  if (object.rootSlot_ < 0) return;
  // The place is emptied rather than erased, because the other roots' rootSlot_ values must stay
  // right until CompactLists renumbers them.
  roots_[static_cast<size_t>(object.rootSlot_)] = nullptr;
  object.rootSlot_ = -1;
  ++rootHoles_;
}

// Returns a copy without the holes, so a caller can destroy roots while walking it.
std::vector<GameObject*> Engine::Roots() const {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (GameObject* root : roots_) {
    if (root) roots.push_back(root);
  }
  return roots;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  // The mark goes on the top of the hierarchy, since LoadSceneNow looks only at roots: keeping one
  // child keeps its whole tree.
  GameObject& root = object.transform().root().gameObject();
  root.persistent_ = true;
}

// ---- cloning ---------------------------------------------------------------------------------

GameObject& Engine::CloneHierarchy(const GameObject& original, Transform* parent) {
  // What each object of the original became, sorted by the original once the copy exists: a
  // limb grown at a gate is cloned mid-run, and a map would allocate for every entry.
  std::vector<std::pair<const Object*, Object*>> remap;
  std::vector<std::pair<Component*, const Component*>> clonedComponents;

  // Phase 1: the whole copy exists before any reference is rewritten.
  auto copy = [&](auto& self, const GameObject& from, Transform* to) -> GameObject& {
    // Each copy starts as a template, so no callback sees a half-built hierarchy or a reference
    // that still points into the original.
    GameObject& clone = NewObject(from.name, true);
    clone.tag = from.tag;
    clone.layer = from.layer;
    clone.activeSelf_ = from.activeSelf_;
    Transform& t = clone.transform();
    t.localPosition_ = from.transform().localPosition();
    t.localRotation_ = from.transform().localRotation();
    t.localScale_ = from.transform().localScale();
    if (to) {
      t.parent_ = to;
      to->children_.push_back(&t);
    }
    remap.emplace_back(&from, &clone);
    // The node needs its own entry, as it is not among components_ and a reference may point at it
    // directly.
    remap.emplace_back(&from.transform(), &t);
    clone.components_.reserve(from.components_.size());
    t.children_.reserve(from.transform().children_.size());
    for (auto& component : from.components_) {
      const TypeInfo& type = component->Type();
      if (!type.create) {
        // A skipped component gets no entry in remap, so a copied reference to it keeps pointing
        // at the original.
        log_.Warning("cannot clone a " + type.name + " component of " + from.Path() + ": its type is not registered");
        continue;
      }
      std::unique_ptr<Component> made(static_cast<Component*>(type.create()));
      made->gameObject_ = &clone;
      made->callbackMask_ = type.callbackMask;
      // The awoken, started and callbacks-on flags keep their defaults, so the copy gets an Awake,
      // OnEnable and Start of its own, whatever the original has been through.
      made->enabled_ = component->enabled_;
      CopyFields(type, *made, *component);
      remap.emplace_back(component.get(), made.get());
      clonedComponents.emplace_back(made.get(), component.get());
      clone.components_.push_back(std::move(made));
    }
    for (Transform* child : from.transform().children()) self(self, child->gameObject(), &t);
    return clone;
  };
  GameObject& root = copy(copy, original, nullptr);

  // Phase 2: references into the original hierarchy now point into the copy; others stay.
  const auto byOriginal = [](const std::pair<const Object*, Object*>& entry, const Object* target) {
    // std::less gives unrelated pointers a total order, which a plain < does not promise. The sort
    // below must use the same order or the binary search fails.
    return std::less<const Object*>()(entry.first, target);
  };
  std::sort(remap.begin(), remap.end(),
            [](const auto& a, const auto& b) { return std::less<const Object*>()(a.first, b.first); });
  for (auto& [clone, from] : clonedComponents) {
    VisitReferences(*clone, [&](RefBase& ref) {
      Object* target = ref.GetObject();
      if (!target) return;
      auto it = std::lower_bound(remap.begin(), remap.end(), target, byOriginal);
      if (it != remap.end() && it->first == target) ref.Set(it->second);
    });
  }
  if (parent) root.transform().SetParent(parent, false);
  return root;
}

// The result stays a template and gets no callbacks until something adds it to the scene.
GameObject& Engine::InstantiateTemplate(const GameObject& original, Transform* parent) {
  return CloneHierarchy(original, parent);
}

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent) {
  GameObject& clone = CloneHierarchy(original, parent);
  // Under a template parent the copy stays asleep too, and wakes with the rest when that parent's
  // hierarchy is added.
  if (!parent || !parent->gameObject().isTemplate()) AddToScene(clone);
  return clone;
}

GameObject& Engine::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  GameObject& clone = CloneHierarchy(original, parent);
  // The pose is set before AddToScene so that Awake and OnEnable already see the final position.
  clone.transform().SetPositionAndRotation(position, rotation);
  if (!parent || !parent->gameObject().isTemplate()) AddToScene(clone);
  return clone;
}

// ---- destruction -----------------------------------------------------------------------------

void Engine::Destroy(GameObject& object) {
  // Only a request: the object stays alive until RemoveDestroyed runs at the end of the frame. The
  // flag makes a second request for the same object do nothing.
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyObjects_.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
  // The node belongs to the object itself, so it cannot be removed from the component list like
  // the others.
  if (&component == &component.gameObject().transform()) {
    log_.Warning("the node of " + component.gameObject().Path() +
                 " cannot be destroyed on its own; destroy the object");
    return;
  }
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  destroyComponents_.emplace_back(&component);
}

void Engine::DestroyImmediate(GameObject& object) {
  FinishObject(object);
  FreeObject(object);
}

// Runs the ending callbacks and stops pending work but deletes nothing. The order matters:
// OnDisable comes first, then routines and delayed calls end, then OnDestroy runs while the
// objects still exist.
void Engine::FinishObject(GameObject& object) {
  // Kept as Refs because a callback may free part of the hierarchy; a freed object then reads as
  // null and is passed over.
  std::vector<Ref<GameObject>> hierarchy;
  object.ForEachInHierarchy(true, [&](const GameObject& o) {
    hierarchy.emplace_back(&o);
    return true;
  });
  object.removing_ = true;
  object.RefreshActiveState();  // OnDisable down the hierarchy
  for (Ref<GameObject>& ref : hierarchy) {
    if (GameObject* o = ref.Get()) o->removing_ = true;
  }
  // The routines and delayed calls of the whole hierarchy end in one walk of each list, not one
  // walk per component: a scene's teardown has thousands of components.
  for (auto& routine : routines_) {
    Component* owner = routine->owner.Get();
    if (owner && owner->gameObject().removing_) routine->stopped = true;
  }
  std::erase_if(delayedCalls_, [](const DelayedCall& call) {
    Component* owner = call.owner.Get();
    return !owner || owner->gameObject().removing_;
  });
  for (Ref<GameObject>& ref : hierarchy) {
    GameObject* o = ref.Get();
    if (!o) continue;
    // The size is read again on each turn, as OnDestroy may change the component list.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // A component that never woke gets no OnDestroy. Clearing the flag before the call keeps it
      // from running twice if the object is finished again.
      if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
      }
    }
  }
}

// Frees the children first; each takes itself out of its parent's list, which is what ends the
// loop. No callbacks run here, so FinishObject has to come before.
void Engine::FreeObject(GameObject& object) {
  Transform& t = object.transform();
  while (!t.children_.empty()) FreeObject(t.children_.back()->gameObject());
  if (t.parent_) t.parent_->RemoveChild(&t);
  t.parent_ = nullptr;
  RemoveRoot(object);
  // Without this the per-frame lists would keep pointers to deleted components.
  for (auto& c : object.components_) Unregister(*c);
  int slot = object.slot_;
  if (slot < 0) return;
  size_t last = objects_.size() - 1;
  // The last object fills the gap, which avoids shifting the rest. Freeing slot 1 of 5 moves the
  // object from slot 4 into slot 1, updates its slot_, and drops the end. This changes the order
  // of objects_, so nothing may depend on it.
  if (static_cast<size_t>(slot) != last) {
    std::swap(objects_[static_cast<size_t>(slot)], objects_[last]);
    objects_[static_cast<size_t>(slot)]->slot_ = slot;
  }
  objects_.pop_back();  // deletes the object and its components
}

void Engine::RemoveDestroyed() {
  // Callbacks of removed objects may destroy more; repeat until nothing is left.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // The requests are moved out first, so that those made by the callbacks below gather in an
    // empty list for the next pass.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (Ref<Component>& ref : components) {
      Component* c = ref.Get();
      if (!c) continue;
      if (c->callbacksOn_) DisableCallbacks(*c);
      StopRoutines(*c);
      CancelInvokes(*c);
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
      Unregister(*c);
      GameObject& owner = c->gameObject();
      int index = owner.ComponentIndex(*c);
      // Erasing the owner's entry deletes the component, so the reference c must not be used after
      // this.
      if (index >= 0) owner.components_.erase(owner.components_.begin() + index);
    }
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (Ref<GameObject>& ref : objects) {
      // The whole batch is finished before any of it is freed, so an OnDestroy can still reach
      // another object of the batch. In the second loop a Ref is null when its parent was freed
      // just before it.
      if (GameObject* o = ref.Get()) FinishObject(*o);
    }
    for (Ref<GameObject>& ref : objects) {
      if (GameObject* o = ref.Get()) FreeObject(*o);
    }
  }
  // Routines of removed owners can go now that none of them is running.
  std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) {
    if (!r->stopped || r->running) return false;
    if (r->handle) r->handle.destroy();
    return true;
  });
}

// ---- component lifecycle ---------------------------------------------------------------------

void Engine::Activate(Component& c) {
  if (&c == &c.gameObject().transform()) return;
  // Awake does not depend on the enabled flag: a disabled component on an active object still gets
  // it, once.
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  // Checked after Awake, which may have disabled the component, deactivated its object or already
  // led to its enabling.
  if (c.gameObject().activeInHierarchy() && c.enabled_ && !c.callbacksOn_) EnableCallbacks(c);
}

void Engine::Deactivate(Component& c) {
  if (c.callbacksOn_) DisableCallbacks(c);
  // Waiting routines end with their object's activity.
  StopRoutines(c);
}

void Engine::EnableCallbacks(Component& c) {
  // Set before OnEnable, so that a component disabled from within its own OnEnable still counts as
  // on and gets the matching OnDisable. One that has not started waits in pendingStart_ and joins
  // the per-frame lists only after its Start.
  c.callbacksOn_ = true;
  if (c.started_)
    Register(c);
  else
    pendingStart_.emplace_back(&c);
  c.OnEnable();
}

void Engine::DisableCallbacks(Component& c) {
  c.callbacksOn_ = false;
  Unregister(c);
  c.OnDisable();
}

void Engine::Register(Component& c) {
  for (int list = 0; list < ListCount; ++list) {
    // List numbers must match the bits of ComponentCallbackMask, where 1 is Update, 2 LateUpdate
    // and 4 FixedUpdate. A mask of 5 joins lists 0 and 2. A slot already taken is kept, so
    // registering twice does not make the callback run twice.
    if (!(c.callbackMask_ & (1 << list)) || c.listSlot_[list] >= 0) continue;
    c.listSlot_[list] = static_cast<int>(lists_[list].size());
    lists_[list].push_back(&c);
  }
}

void Engine::Unregister(Component& c) {
  for (int list = 0; list < ListCount; ++list) {
    int slot = c.listSlot_[list];
    if (slot < 0) continue;
    // Leaves a hole, because RunList may be walking this very list when a callback disables or
    // destroys a component.
    lists_[list][static_cast<size_t>(slot)] = nullptr;
    c.listSlot_[list] = -1;
    ++listHoles_[list];
  }
}

// Closes the holes while keeping the order and renumbers what moved: A, null, C becomes A, C, and
// the slot of C goes from 2 to 1. It must not run during a walk of these lists, since entries
// would shift under the index.
void Engine::CompactLists() {
  for (int list = 0; list < ListCount; ++list) {
    if (listHoles_[list] == 0) continue;
    auto& entries = lists_[list];
    size_t kept = 0;
    for (Component* c : entries) {
      if (!c) continue;
      c->listSlot_[list] = static_cast<int>(kept);
      entries[kept++] = c;
    }
    entries.resize(kept);
    listHoles_[list] = 0;
  }
  if (rootHoles_ > 0) {
    size_t kept = 0;
    for (GameObject* root : roots_) {
      if (!root) continue;
      root->rootSlot_ = static_cast<int>(kept);
      roots_[kept++] = root;
    }
    roots_.resize(kept);
    rootHoles_ = 0;
  }
}

void Engine::RunStarts() {
  auto timing = frameStats_.Time(FramePart::Components);
  // Components enabled by a Start start in the next frame, before their first Update.
  auto pending = std::move(pendingStart_);
  pendingStart_.clear();
  for (Ref<Component>& ref : pending) {
    Component* c = ref.Get();
    // Passes over components that are gone, that were queued twice and have started, or that were
    // disabled before their turn. The last kind is queued again when next enabled.
    if (!c || c->started_ || !c->callbacksOn_) continue;
    c->started_ = true;
    c->Start();
    // Start may have disabled the component, in which case it must stay out of the lists.
    if (c->callbacksOn_) Register(*c);
  }
}

void Engine::RunList(CallbackList list, void (Component::*callback)()) {
  auto timing = frameStats_.Time(FramePart::Components);
  auto& entries = lists_[list];
  // Components registered during the walk run from the next frame on.
  for (size_t i = 0, count = entries.size(); i < count; ++i) {
    // Walked by index because a callback may register components and make the list reallocate.
    // Null entries are the holes Unregister leaves.
    if (Component* c = entries[i]) (c->*callback)();
  }
}

// ---- the frame -------------------------------------------------------------------------------

void Engine::AddHook(FramePhase phase, std::function<void()> hook, const void* owner) {
  // Hooks of a phase run in the order they were added. The owner serves only as a key for
  // RemoveHooks and is not dereferenced.
  hooks_[static_cast<size_t>(phase)].push_back({std::move(hook), owner});
}

void Engine::RunHooks(FramePhase phase) {
  for (auto& hook : hooks_[static_cast<size_t>(phase)]) hook.run();
}

void Engine::RemoveHooks(const void* owner) {
  for (auto& phaseHooks : hooks_) std::erase_if(phaseHooks, [owner](const Hook& hook) { return hook.owner == owner; });
}

void Engine::RequestQuit(int exitCode) {
  // The highest code wins: a request with 0 after one with 3 leaves 3, so a normal quit does not
  // hide a failure.
  if (!quitRequested_ || exitCode > exitCode_) exitCode_ = exitCode;
  quitRequested_ = true;
}

namespace {
float MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

// The paused form of a frame: time stands still and no component update runs, but objects
// destroyed meanwhile are still removed.
void Engine::Redraw() {
  RunHooks(FramePhase::Render);
  RemoveDestroyed();
  CompactLists();
  RunHooks(FramePhase::Cleanup);
}

void Engine::Frame(float realDeltaSeconds) {
  if (paused_ && !stepRequested_) {
    Redraw();
    return;
  }
  stepRequested_ = false;
  const auto begin = std::chrono::steady_clock::now();
  const bool cpuTimed = frameStats_.hasListener();
  const double cpuBegin = cpuTimed ? ThreadCpuMilliseconds() : 0;
  buildCpuMilliseconds_ = 0;
  if (fixedFrameTime_ > 0) realDeltaSeconds = fixedFrameTime_;
  // Written as a negation so that NaN, for which each comparison is false, becomes 0 along with
  // negative values.
  if (!(realDeltaSeconds >= 0)) realDeltaSeconds = 0;
  // With a maximum of 0.1 and a time scale of 0.5, a hitch of 0.5 seconds gives an unscaled step
  // of 0.1 and a deltaTime of 0.05, while realtimeSinceStartup gains the full 0.5.
  float unscaled = std::min(realDeltaSeconds, time_.maximumDeltaTime);
  time_.frameCount += 1;
  FrameRecord& record = frameStats_.Begin(time_.frameCount, realDeltaSeconds);
  // The first frame has no earlier one to measure from, so its interval is left alone.
  if (lastFrameBegin_ != FrameStats::Clock::time_point{})
    record.intervalMilliseconds =
        static_cast<float>(std::chrono::duration<double, std::milli>(begin - lastFrameBegin_).count());
  lastFrameBegin_ = begin;
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += unscaled;
  time_.realtimeSinceStartup += realDeltaSeconds;

  RunHooks(FramePhase::ReadInput);
  const int loadsBefore = sceneLoads_;
  // Loading comes before RunStarts, so a new scene's components get their Start in this frame,
  // ahead of their first Update.
  ProcessSceneLoad();
  AdvancePreparedScene(false);
  RunHooks(FramePhase::LoadScenes);
  RunStarts();
  RunHooks(FramePhase::Start);

  fixedAccumulator_ += time_.deltaTime;
  const float frameDelta = time_.deltaTime;
  int steps = 0;
  // With steps of 0.02, a frame of 0.05 runs two and carries 0.01 over; the next such frame then
  // runs three. The factor lets a sum that rounding left a hair short still count as a step.
  while (fixedAccumulator_ >= time_.fixedDeltaTime * 0.9999f && steps < time_.maximumFixedStepsPerFrame) {
    time_.inFixedStep = true;
    // During a step deltaTime reads as the fixed step, so code called from FixedUpdate uses the
    // right length; the frame's own value is put back afterwards.
    time_.deltaTime = time_.fixedDeltaTime;
    RunList(FixedUpdateList, &Component::FixedUpdate);
    RunHooks(FramePhase::FixedStep);
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
    fixedAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
  }
  // A frame that asked for more steps than allowed drops the backlog rather than spiral.
  if (steps == time_.maximumFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, time_.fixedDeltaTime);
  // A step taken through the tolerance can leave a tiny negative rest.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

  RunHooks(FramePhase::PointerEvents);
  RunList(UpdateList, &Component::Update);
  RunHooks(FramePhase::Update);
  RunRoutines();
  RunDelayedCalls();
  RunHooks(FramePhase::Routines);
  RunHooks(FramePhase::Tweens);
  RunHooks(FramePhase::Animation);
  RunList(LateUpdateList, &Component::LateUpdate);
  RunHooks(FramePhase::LateUpdate);
  record.updateMilliseconds = MillisecondsSince(begin);
  const auto renderBegin = std::chrono::steady_clock::now();
  RunHooks(FramePhase::Render);
  record.renderMilliseconds = MillisecondsSince(renderBegin);
  // Removal waits until the frame's walks are over, and compaction follows it because removal
  // makes new holes.
  RemoveDestroyed();
  CompactLists();
  RunHooks(FramePhase::Cleanup);
  record.objects = static_cast<int>(objects_.size());
  record.sceneLoaded = sceneLoads_ != loadsBefore;
  // Time spent on the build ahead is gathered by AdvancePreparedScene and added to this thread's
  // own time.
  if (cpuTimed) record.cpuMilliseconds = static_cast<float>(ThreadCpuMilliseconds() - cpuBegin + buildCpuMilliseconds_);
  frameStats_.End(begin);
}

// ---- routines and delayed calls --------------------------------------------------------------

void Engine::StartRoutine(Component& owner, Routine routine) {
  // From here the engine holds the coroutine, so each path below must destroy it or leave it in
  // routines_ for a sweep.
  Routine::Handle handle = routine.Release();
  if (!handle) return;
  if (!owner.gameObject().activeInHierarchy()) {
    log_.Warning("a waiting routine of " + owner.gameObject().Path() + " cannot start: the object is inactive");
    handle.destroy();
    return;
  }
  auto entry = std::make_unique<RunningRoutine>();
  entry->handle = handle;
  entry->owner = &owner;
  RunningRoutine* r = entry.get();
  // Listed before the first resume, so that the routine's own code can already stop it through its
  // owner. The pointer r stays valid if that code starts further routines and the list grows.
  routines_.push_back(std::move(entry));
  r->running = true;
  handle.resume();
  r->running = false;
  std::exception_ptr error = handle.promise().error;
  if (handle.done()) r->stopped = true;
  r->wait = handle.promise().wait;
  r->sinceFrame = time_.frameCount;
  r->sinceTime = time_.time;
  r->sinceRealTime = time_.realtimeSinceStartup;
  if (error) {
    // Marked before the exception leaves, so that a sweep frees the failed routine and it is not
    // resumed.
    r->stopped = true;
    std::rethrow_exception(error);
  }
}

void Engine::StopRoutines(const Component& owner) {
  for (auto& r : routines_) {
    if (r->owner.Get() == &owner) r->stopped = true;
  }
}

void Engine::RunRoutines() {
  auto timing = frameStats_.Time(FramePart::Components);
  // The count is fixed up front: a routine started during this walk has already run to its first
  // wait and is looked at from the next frame on.
  for (size_t i = 0, count = routines_.size(); i < count; ++i) {
    RunningRoutine* r = routines_[i].get();
    if (r->stopped) continue;
    Component* owner = r->owner.Get();
    // An inactive owner ends the routine for good; activating the object again does not resume it.
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      r->stopped = true;
      continue;
    }
    bool ready = false;
    switch (r->wait.kind) {
      case RoutineWait::Kind::Frame:
        // A routine that suspends in frame 10 goes on in frame 11 at the earliest.
        ready = time_.frameCount > r->sinceFrame;
        break;
      case RoutineWait::Kind::Seconds:
        // Measured in scaled time: at a time scale of 0.5, a wait of 2 seconds takes about 4 real
        // ones. The RealSeconds case below ignores the scale.
        ready = time_.time >= r->sinceTime + r->wait.seconds;
        break;
      case RoutineWait::Kind::RealSeconds:
        ready = time_.realtimeSinceStartup >= r->sinceRealTime + r->wait.seconds;
        break;
    }
    if (!ready) continue;
    r->running = true;
    r->handle.resume();
    r->running = false;
    if (r->handle.done()) r->stopped = true;
    r->wait = r->handle.promise().wait;
    r->sinceFrame = time_.frameCount;
    r->sinceTime = time_.time;
    r->sinceRealTime = time_.realtimeSinceStartup;
    if (std::exception_ptr error = r->handle.promise().error) {
      r->stopped = true;
      std::rethrow_exception(error);
    }
  }
  std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& r) {
    if (!r->stopped || r->running) return false;
    r->handle.destroy();
    return true;
  });
}

void Engine::Invoke(Component& owner, const std::string& operation, float delaySeconds) {
  // A delay of 0 is due at once, so a call asked for in Update still runs in the same frame.
  delayedCalls_.push_back({Ref<Component>(&owner), operation, time_.time + delaySeconds});
}

void Engine::CancelInvokes(const Component& owner) {
  // Calls whose owner no longer exists are dropped on the same walk.
  std::erase_if(delayedCalls_, [&](const DelayedCall& call) { return call.owner.Get() == &owner || !call.owner; });
}

void Engine::RunDelayedCalls() {
  auto timing = frameStats_.Time(FramePart::Components);
  // Due calls are taken out of the list before any of them runs, as an operation may call Invoke
  // again and change the list. What it adds waits for the next frame.
  std::vector<DelayedCall> due;
  std::erase_if(delayedCalls_, [&](const DelayedCall& call) {
    if (!call.owner) return true;
    if (time_.time < call.dueTime) return false;
    due.push_back(call);
    return true;
  });
  for (DelayedCall& call : due) {
    Component* owner = call.owner.Get();
    // An earlier call in this batch may have destroyed the owner.
    if (!owner) continue;
    if (!CallOperation(*owner, call.operation)) {
      log_.Warning(owner->Type().name + " on " + owner->gameObject().Path() + " has no operation \"" + call.operation +
                   "\" to call");
    }
  }
}

// ---- scenes and assets -----------------------------------------------------------------------

void Engine::LoadScene(int index) {
  // Only noted here, so the scene is not torn down under the code that asks. A later request
  // replaces an earlier one.
  pendingScene_ = index;
  pendingSceneDelay_ = 0;
}

void Engine::LoadSceneAsync(int index) {
  pendingScene_ = index;
  // Waits one frame more than LoadScene: asked for during Update of frame 10, the scene loads in
  // frame 12 rather than 11.
  pendingSceneDelay_ = 1;
}

void Engine::ProcessSceneLoad() {
  if (pendingScene_ < 0) return;
  if (pendingSceneDelay_ > 0) {
    --pendingSceneDelay_;
    return;
  }
  int index = pendingScene_;
  // Cleared before loading, so that a scene which asks for another one while it wakes does not
  // lose its request.
  pendingScene_ = -1;
  LoadSceneNow(index);
}

void Engine::PrepareScene(int index) {
  if (!loader_ || index < 0 || static_cast<size_t>(index) >= sceneList.size()) return;
  if (prepared_ && prepared_->index == index) return;
  // A build for another scene is run to its end before being thrown away, so that its list of
  // roots is complete when they are destroyed.
  FinishPreparedScene();
  if (prepared_) {
    for (GameObject* root : prepared_->roots) DestroyImmediate(*root);
    prepared_.reset();
  }
  auto prepared = std::make_unique<PreparedScene>();
  PreparedScene& scene = *prepared;
  scene.index = index;
  const std::string path = sceneList[static_cast<size_t>(index)];
  // The build keeps a reference to the PreparedScene, which stays valid because moving the
  // unique_ptr does not move the object. The path is copied, as it is used after this method has
  // returned.
  scene.ahead = std::make_unique<SceneAhead>(
      [this, &scene, path] {
        scene.built = loader_->BuildScene(*this, path, scene.roots, scene.problems);
        scene.sceneObjects = ObjectsIn(scene.roots);
      },
      kPrepareSliceMilliseconds);
  prepared_ = std::move(prepared);
}

void Engine::PaceBuild() {
  if (prepared_) prepared_->ahead->Pace();
}

bool Engine::buildingAhead() const { return prepared_ && !prepared_->ahead->done(); }

void Engine::FinishPreparedScene() { AdvancePreparedScene(true); }

size_t Engine::objectsBuiltAhead() const { return prepared_ ? prepared_->objects : 0; }

// Runs one slice of the build, or all that is left of it when whole is true.
void Engine::AdvancePreparedScene(bool whole) {
  // Asked from inside the build itself, nothing is left to wait for: it is the build running.
  if (!prepared_ || prepared_->ahead->done() || prepared_->ahead->runsHere()) return;
  auto timing = frameStats_.Time(FramePart::SceneLoading);
  const size_t before = Object::LiveCount();
  buildCpuMilliseconds_ += whole ? prepared_->ahead->Finish() : prepared_->ahead->RunSlice();
  // If 500 Objects were alive before the slice and 620 after it, the build is credited with 120.
  prepared_->objects = prepared_->objects + Object::LiveCount() - before;
}

bool Engine::LoadSceneNow(int index) {
  auto timing = frameStats_.Time(FramePart::SceneLoading);
  std::vector<std::string> problems;
  std::vector<GameObject*> built;
  std::optional<size_t> ofNewScene;  // the new scene's Objects, however long ago they were built
  // The loader serves one build at a time.
  FinishPreparedScene();
  // Only a build of the requested scene is used; one for another index stays prepared.
  if (prepared_ && prepared_->index == index) {
    built = std::move(prepared_->roots);
    ofNewScene = prepared_->sceneObjects;
    problems = std::move(prepared_->problems);
    if (!prepared_->built && problems.empty())
      problems.push_back(sceneList[static_cast<size_t>(index)] + ": the scene could not be built");
    prepared_.reset();
  } else if (index < 0 || static_cast<size_t>(index) >= sceneList.size()) {
    problems.push_back("scene list: there is no scene " + std::to_string(index) + " (the list has " +
                       std::to_string(sceneList.size()) + ")");
  } else if (!loader_) {
    problems.push_back(sceneList[static_cast<size_t>(index)] + ": no content loader is set up");
  } else if (!loader_->BuildScene(*this, sceneList[static_cast<size_t>(index)], built, problems) && problems.empty()) {
    problems.push_back(sceneList[static_cast<size_t>(index)] + ": the scene could not be built");
  }
  // A failed load destroys what was built, logs each problem and asks to quit with code 3. The old
  // scene has not been touched at this point.
  if (!problems.empty()) {
    for (GameObject* root : built) DestroyImmediate(*root);
    for (const std::string& problem : problems) log_.Error(problem);
    RequestQuit(3);
    return false;
  }
  if (!ofNewScene) ofNewScene = ObjectsIn(built);
  // The old scene goes before the new one wakes, so the new managers take the instance slots.
  for (GameObject* root : Roots()) {
    if (!root->persistent_) DestroyImmediate(*root);
  }
  // Counted after the old scene went: with 1200 Objects alive, 900 of them in the new scene, 300
  // were kept, such as persistent objects and assets.
  keptByLastLoad_ = Object::LiveCount() - *ofNewScene;
  pendingStart_.erase(
      std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](const Ref<Component>& c) { return !c; }),
      pendingStart_.end());
  for (GameObject* root : built) AddToScene(*root);
  activeScene_ = index;
  ++sceneLoads_;
  return true;
}

// Prefabs are held only by Ref, since the engine's object list owns them; one that was destroyed
// gives null, and LoadAsset then loads it again.
Object* Engine::FindLoadedAsset(const std::string& path) const {
  auto asset = assets_.find(path);
  if (asset != assets_.end()) return asset->second.get();
  auto prefab = prefabs_.find(path);
  if (prefab != prefabs_.end()) return prefab->second.Get();
  return nullptr;
}

Object* Engine::LoadAsset(const std::string& path, std::vector<std::string>* problems) {
  if (Object* loaded = FindLoadedAsset(path)) return loaded;
  // The loader serves one build at a time. When the build ahead itself asks for an asset, this
  // returns at once instead of waiting for itself.
  FinishPreparedScene();
  std::vector<std::string> own;
  // Problems go to the caller's list if there is one; otherwise a failure is logged here.
  std::vector<std::string>& report = problems ? *problems : own;
  if (!loader_) {
    report.push_back(path + ": no content loader is set up");
  } else if (Object* asset = loader_->LoadAsset(*this, path, report)) {
    if (auto* root = dynamic_cast<GameObject*>(asset)) prefabs_[path] = root;
    return asset;
  }
  if (!problems) {
    for (const std::string& problem : own) log_.Error(problem);
  }
  return nullptr;
}

// Takes ownership under the path and deletes an asset already stored there, so references to the
// old one must be gone by then.
Object& Engine::AdoptAsset(const std::string& path, std::unique_ptr<Object> asset) {
  Object& adopted = *asset;
  assets_[path] = std::move(asset);
  return adopted;
}

}  // namespace chimera
