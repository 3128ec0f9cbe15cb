/*
 * Gathers the type registration of the engine's and the game's modules into one call.
 * RegisterAllTypes runs each module's own function, the platform modules first and the game's
 * after them, and a static flag makes later calls do nothing.
 */
#include "game/GameTypes.h"

#include "assembly/AssemblyTypes.h"
#include "body/BodyTypes.h"
#include "cameras/CameraTypes.h"
#include "common/CommonTypes.h"
#include "events/EventTypes.h"
#include "evolution/EvolutionTypes.h"
#include "fight/FightTypes.h"
#include "flow/FlowTypes.h"
#include "locomotion/LocomotionTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/particles/ParticleTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/vcam/VcamTypes.h"
#include "ragdoll/RagdollTypes.h"
#include "track/TrackTypes.h"

namespace chimera {

void RegisterAllTypes() {
  // Shared by all calls in the process, so a program that starts several engines can call this
  // each time and still register each type once.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterCoreTypes();
  RegisterRenderTypes();
  RegisterParticleTypes();
  RegisterPhysicsTypes();
  RegisterTweenTypes();
  RegisterAnimTypes();
  RegisterVcamTypes();
  RegisterUiTypes();
  RegisterCommonTypes();
  RegisterFlowTypes();
  RegisterAssemblyTypes();
  RegisterBodyTypes();
  RegisterEvolutionTypes();
  RegisterLocomotionTypes();
  RegisterFightTypes();
  RegisterRagdollTypes();
  RegisterTrackTypes();
  RegisterEventTypes();
  RegisterCameraTypes();
}

}  // namespace chimera
