#pragma once
// One world: its objects, its frame loop and clocks, and the services the game runs on.
//
// The frame, in order:
//   1 ReadInput       input is read for the frame (input service)
//   2 LoadScenes      pending scene loads take effect
//   3 Start           Start() of components that need it
//   4 FixedStep       fixed steps of 0.02 s as the accumulated time asks: FixedUpdate, then the
//                     physics step and its contact callbacks (physics service)
//   5 PointerEvents   pointer pressed / dragged / released on colliders (physics service)
//   6 Update          Update()
//   7 Routines        waiting routines resume; delayed calls run
//   8 Tweens          tweens advance (tween service)
//   9 Animation       animation controllers advance and fire their events (animation service)
//  10 LateUpdate      LateUpdate()
//  11 Render          skinned meshes deform; 3D, then the overlay is drawn (render service)
//  12 Cleanup         objects and components destroyed during the frame are removed

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/FrameStats.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Switches.h"
#include "platform/core/Time.h"

namespace chimera {

enum class FramePhase {
  ReadInput,
  LoadScenes,
  Start,
  FixedStep,
  PointerEvents,
  Update,
  Routines,
  Tweens,
  Animation,
  LateUpdate,
  Render,
  Cleanup,
  Count
};

/// A service of the engine (input, physics, renderer, ...). The engine owns it.
class Service {
 public:
  virtual ~Service() = default;
};

/// Reads scene and asset files; the file-format library provides it.
class ContentLoader {
 public:
  virtual ~ContentLoader() = default;
  /// Builds a scene's objects as templates (not yet running) and returns its roots; on failure
  /// adds the problems and leaves nothing behind.
  virtual bool BuildScene(Engine& engine, const std::string& path, std::vector<GameObject*>& roots,
                          std::vector<std::string>& problems) = 0;
  /// Loads a data asset or a prefab (returned as its template root object).
  virtual Object* LoadAsset(Engine& engine, const std::string& path, std::vector<std::string>& problems) = 0;
};

struct EngineSettings {
  uint64_t seed = 1;
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Log& log() { return log_; }
  /// An output the run was asked for (a picture, a recording, frame figures, the SDK's log)
  /// cannot be written: the message is logged as an error and counted, so the run ends saying so.
  void OutputFailed(const std::string& message) {
    log_.Error(message);
    ++failedOutputs_;
  }
  /// How many outputs have failed.
  int failedOutputs() const { return failedOutputs_; }
  Random& random() { return random_; }
  /// The player's on/off switches (sound, vibration), kept by whoever gives them a store.
  Switches& switches() { return switches_; }
  /// The seed the engine's random numbers started from.
  uint64_t seed() const { return seed_; }

  // ---- objects ----
  /// A new active object, a root of the scene unless a parent is given (keeping local values).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// A new template object: never active in the scene; prefabs are made of these.
  GameObject& CreateTemplateObject(std::string name);
  /// Clones the hierarchy with all its components under parent, keeping the original's local values.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  /// Clones the hierarchy with its root placed at a world pose, as a child of parent, keeping its local scale.
  GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);
  /// Clones the hierarchy as template objects that do not run (for content loading).
  GameObject& InstantiateTemplate(const GameObject& original, Transform* parent = nullptr);
  /// Takes effect at the end of the frame; until then the object is live and found by look-ups.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  /// Removes at once; only for objects no callback is walking (tests, scene teardown).
  void DestroyImmediate(GameObject& object);
  /// Keeps the object (a root) alive across scene loads.
  void DontDestroyOnLoad(GameObject& object);
  /// The root objects of the scene, in order (persistent ones included).
  std::vector<GameObject*> Roots() const;
  size_t ObjectCount() const { return objects_.size(); }
  /// Grows whenever a node changes parent, so that caches of the hierarchy know to refresh.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }

  /// Makes a loaded hierarchy part of the running scene and runs its creation callbacks.
  void AddToScene(GameObject& root);

  // ---- the frame ----
  /// Runs one frame of the given real duration; while paused, only draws the picture again.
  void Frame(float realDeltaSeconds);
  /// Paused, the world stands still: no input is read, no time passes and no callback runs, but
  /// every frame is still drawn (with whatever the render phase draws over it).
  bool paused() const { return paused_; }
  void SetPaused(bool value) { paused_ = value; }
  /// While paused, lets exactly one whole frame run at the next Frame.
  void StepOneFrame() { stepRequested_ = true; }
  /// Above 0, every frame takes this many seconds whatever real time it is given, so that a
  /// run can be repeated frame by frame; 0 goes back to the time given.
  void SetFixedFrameTime(float seconds) { fixedFrameTime_ = seconds > 0 ? seconds : 0; }
  float fixedFrameTime() const { return fixedFrameTime_; }
  /// The figures of the last frames.
  FrameStats& frameStats() { return frameStats_; }
  const FrameStats& frameStats() const { return frameStats_; }
  /// Runs the hook at that step of every frame; an owner's hooks go when it is replaced as a service.
  void AddHook(FramePhase phase, std::function<void()> hook, const void* owner = nullptr);
  bool quitRequested() const { return quitRequested_; }
  int exitCode() const { return exitCode_; }
  void RequestQuit(int exitCode = 0);
  /// Scaled time gathered toward the next fixed step; what blends poses between physics steps.
  float fixedStepBacklog() const { return fixedAccumulator_; }

  // ---- services ----
  template <class T>
  T& AddService(std::unique_ptr<T> service) {
    size_t index = ServiceIndex<T>();
    if (services_.size() <= index) services_.resize(index + 1);
    T& added = *service;
    if (services_[index]) {
      // The replaced service's hooks point at it: they must not outlive it.
      RemoveHooks(services_[index].get());
    } else {
      serviceOrder_.push_back(index);
    }
    services_[index] = std::move(service);
    return added;
  }
  template <class T, class... Args>
  T& EmplaceService(Args&&... args) {
    return AddService(std::make_unique<T>(*this, std::forward<Args>(args)...));
  }
  template <class T>
  T* FindService() const {
    size_t index = ServiceIndex<T>();
    return index < services_.size() ? static_cast<T*>(services_[index].get()) : nullptr;
  }
  /// The service; it must have been added.
  template <class T>
  T& Get() const {
    T* service = FindService<T>();
    if (!service) MissingService(typeid(T).name());
    return *service;
  }

  // ---- scenes and content ----
  void SetContentLoader(std::unique_ptr<ContentLoader> loader) { loader_ = std::move(loader); }
  ContentLoader* contentLoader() const { return loader_.get(); }
  /// Scene files by index: 0 the loading scene, 1 the game scene.
  std::vector<std::string> sceneList;
  /// Replaces the current scene at the next frame's scene step.
  void LoadScene(int index);
  /// Replaces the current scene after at least one more frame.
  void LoadSceneAsync(int index);
  /// Loads the scene now; false with the problems logged (and a quit with status 3 requested).
  bool LoadSceneNow(int index);
  /// Starts building a scene's objects ahead, a slice of a few milliseconds in each frame's
  /// scene step, so that loading that scene later takes what is built and costs no long frame.
  /// Loading another scene or an asset first finishes the build, as loading the scene does.
  void PrepareScene(int index);
  /// Called by the content loader between the steps of a build: a build ahead waits here for
  /// the next frame once its slice is used.
  void PaceBuild();
  /// Whether a build ahead is under way (and so the build running now, if any, is that one).
  bool buildingAhead() const;
  /// Runs a build ahead to its end now, for whoever needs the content loader (it serves one
  /// build at a time); nothing when there is none.
  void FinishPreparedScene();
  /// How many of the Objects alive now belong to the scene built ahead (and the assets its build
  /// loaded): what Object::LiveCount() holds beyond the running world while a scene is prepared.
  size_t objectsBuiltAhead() const;
  int activeSceneIndex() const { return activeScene_; }
  /// How many scenes have been loaded so far, reloads included.
  int sceneLoads() const { return sceneLoads_; }
  /// How many Objects outlived the last scene change: those kept on purpose, the services' and
  /// the loaded assets. Played scene after scene, it must come back to the same figure.
  size_t objectsKeptByLastLoad() const { return keptByLastLoad_; }
  /// Loads (once) and returns the asset at a path relative to the assets folder; null with the
  /// problems logged when it cannot be loaded.
  Object* LoadAsset(const std::string& path, std::vector<std::string>* problems = nullptr);
  /// Keeps an asset for the engine's lifetime under its path.
  Object& AdoptAsset(const std::string& path, std::unique_ptr<Object> asset);
  Object* FindLoadedAsset(const std::string& path) const;

  // ---- routines and delayed calls (used by Component) ----
  void StartRoutine(Component& owner, Routine routine);
  void StopRoutines(const Component& owner);
  void Invoke(Component& owner, const std::string& operation, float delaySeconds);
  void CancelInvokes(const Component& owner);

 private:
  friend class Component;
  friend class GameObject;
  friend class Transform;
  struct RunningRoutine;
  struct PreparedScene;
  struct DelayedCall {
    Ref<Component> owner;
    std::string operation;
    float dueTime;
  };
  enum CallbackList { UpdateList, LateUpdateList, FixedUpdateList, ListCount };

  static size_t NextServiceIndex();
  template <class T>
  static size_t ServiceIndex() {
    static const size_t index = NextServiceIndex();
    return index;
  }
  [[noreturn]] static void MissingService(const char* name);

  GameObject& NewObject(std::string name, bool isTemplate);
  GameObject& CloneHierarchy(const GameObject& original, Transform* parent);
  void AddRoot(GameObject& object);
  void RemoveRoot(GameObject& object);
  void RunHooks(FramePhase phase);
  void RemoveHooks(const void* owner);
  /// The render and cleanup phases alone, for a paused world.
  void Redraw();

  // Component lifecycle.
  void Activate(Component& component);    // object became active in hierarchy
  void Deactivate(Component& component);  // object left the active hierarchy
  void EnableCallbacks(Component& component);
  void DisableCallbacks(Component& component);
  void Register(Component& component);
  void Unregister(Component& component);
  void RunStarts();
  void RunList(CallbackList list, void (Component::*callback)());
  void CompactLists();
  void RunRoutines();
  void RunDelayedCalls();
  void RemoveDestroyed();
  void FinishObject(GameObject& object);  // callbacks of a destroyed hierarchy
  void FreeObject(GameObject& object);    // delete a finished hierarchy
  void ProcessSceneLoad();
  /// Runs the build ahead for a slice, or to its end, counting what it makes.
  void AdvancePreparedScene(bool whole);

  Time time_;
  Log log_;
  int failedOutputs_ = 0;
  Random random_;
  Switches switches_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  size_t rootHoles_ = 0;
  std::vector<Component*> lists_[ListCount];
  size_t listHoles_[ListCount] = {};
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<std::unique_ptr<RunningRoutine>> routines_;
  std::vector<DelayedCall> delayedCalls_;
  struct Hook {
    std::function<void()> run;
    const void* owner;
  };
  std::vector<Hook> hooks_[static_cast<size_t>(FramePhase::Count)];
  std::vector<std::unique_ptr<Service>> services_;
  std::vector<size_t> serviceOrder_;
  std::unique_ptr<ContentLoader> loader_;
  std::map<std::string, std::unique_ptr<Object>> assets_;
  std::map<std::string, Ref<GameObject>> prefabs_;
  float fixedAccumulator_ = 0;
  uint64_t hierarchyVersion_ = 0;
  int pendingScene_ = -1;
  int pendingSceneDelay_ = 0;
  int activeScene_ = -1;
  int sceneLoads_ = 0;
  size_t keptByLastLoad_ = 0;
  FrameStats frameStats_;
  std::unique_ptr<PreparedScene> prepared_;
  double buildCpuMilliseconds_ = 0;                 // CPU time of the build ahead's thread in the running frame
  FrameStats::Clock::time_point lastFrameBegin_{};  // of the frame before the running one
  uint64_t seed_ = 1;
  bool paused_ = false;
  float fixedFrameTime_ = 0;
  bool stepRequested_ = false;
  bool quitRequested_ = false;
  int exitCode_ = 0;
  bool tearingDown_ = false;
};

}  // namespace chimera
