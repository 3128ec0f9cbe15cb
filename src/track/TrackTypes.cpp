#include "track/TrackTypes.h"

#include "platform/core/Reflection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Renderer.h"
#include "platform/ui/TextLabel.h"
#include "track/StopRegion.h"
#include "track/Wall.h"

namespace chimera {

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
  Reflect<StopRegion>("StopRegion")
      .Base<Component>()
      .Field<&StopRegion::stopPoint>("stopPoint")
      .Field<&StopRegion::box>("box")
      .Field<&StopRegion::movementTime>("movementTime");
}

}  // namespace chimera
