/*
 * Tells the reflection how the track's components are built: for each class a text name, its
 * Component base, and a name paired with a member pointer for each public data field. One call
 * registers them all and keeps no state of its own. The collider, material, renderer and label
 * headers complete types that the track headers only forward-declare and hold references to.
 */
#include "track/TrackTypes.h"

#include "platform/core/Reflection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/TextLabel.h"
#include "track/Gate.h"
#include "track/GateRows.h"
#include "track/MultiplayerGate.h"
#include "track/StopRegion.h"
#include "track/Wall.h"

namespace chimera {

// The names are plain strings beside the member pointers, so the compiler catches a renamed member
// but not a string that no longer matches it. A field added to one of these classes stays unknown
// to the reflection until it gets its own line here.
void RegisterTrackTypes() {
  Reflect<Wall>("Wall")
      .Base<Component>()
      .Field<&Wall::brokenWall>("brokenWall")
      .Field<&Wall::flag>("flag")
      .Field<&Wall::radius>("radius")
      .Field<&Wall::force>("force")
      .Field<&Wall::layer>("layer")
      .Field<&Wall::rend>("rend")
      .Field<&Wall::label>("label")
      .Field<&Wall::color>("color")
      .Field<&Wall::OnBreak>("OnBreak");
  // The gathered rows and the level they came from are left out: they are private run-time state
  // that Update gathers again for the level being played.
  Reflect<GateRows>("GateRows")
      .Base<Component>()
      .Field<&GateRows::nextTextHeight>("nextTextHeight")
      .Field<&GateRows::maxGrowth>("maxGrowth")
      .Field<&GateRows::laterAlpha>("laterAlpha")
      .Field<&GateRows::rowsShown>("rowsShown")
      .Field<&GateRows::fadeTime>("fadeTime")
      .Field<&GateRows::sinkAfter>("sinkAfter")
      .Field<&GateRows::sinkDepth>("sinkDepth")
      .Field<&GateRows::sinkTime>("sinkTime");
  Reflect<StopRegion>("StopRegion")
      .Base<Component>()
      .Field<&StopRegion::stopPoint>("stopPoint")
      .Field<&StopRegion::box>("box")
      .Field<&StopRegion::movementTime>("movementTime");
  // A look added to GateType needs its own pair here, since the names are listed by hand.
  ReflectEnum<GateType>(
      "GateType", {{"MUL", GateType::MUL}, {"DIV", GateType::DIV}, {"SUB", GateType::SUB}, {"ADD", GateType::ADD}});
  Reflect<Gate>("Gate")
      .Base<Component>()
      .Field<&Gate::legIncreaseCount>("legIncreaseCount")
      .Field<&Gate::handIncreaseCount>("handIncreaseCount")
      .Field<&Gate::evolveCount>("evolveCount")
      .Field<&Gate::label>("label")
      .Field<&Gate::AdjacentGate>("AdjacentGate")
      .Field<&Gate::OnEnter>("OnEnter")
      .Field<&Gate::DeActivate>("DeActivate")
      .Field<&Gate::Move>("Move")
      .Field<&Gate::isActive>("isActive")
      .Field<&Gate::canMove>("canMove")
      .Field<&Gate::gateType>("gateType")
      .Field<&Gate::LEVEL_CHANGE>("LEVEL_CHANGE")
      .Field<&Gate::headLabel>("headLabel")
      .Field<&Gate::mulMat>("mulMat")
      .Field<&Gate::divMat>("divMat")
      .Field<&Gate::addMat>("addMat")
      .Field<&Gate::subMat>("subMat")
      .Field<&Gate::ren>("ren")
      .Field<&Gate::headerRen>("headerRen")
      .Field<&Gate::positiveColor>("positiveColor")
      .Field<&Gate::negativeColor>("negativeColor");
  // Unlike Gate there are no counts to derive from: gateType and LEVEL_CHANGE are themselves the
  // input of OnValidate.
  Reflect<MultiplayerGate>("MultiplayerGate")
      .Base<Component>()
      .Field<&MultiplayerGate::gateType>("gateType")
      .Field<&MultiplayerGate::LEVEL_CHANGE>("LEVEL_CHANGE")
      .Field<&MultiplayerGate::label>("label")
      .Field<&MultiplayerGate::mulMat>("mulMat")
      .Field<&MultiplayerGate::divMat>("divMat")
      .Field<&MultiplayerGate::addMat>("addMat")
      .Field<&MultiplayerGate::subMat>("subMat")
      .Field<&MultiplayerGate::ren>("ren")
      .Field<&MultiplayerGate::isActive>("isActive");
}

}  // namespace chimera
