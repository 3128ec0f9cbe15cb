#include "track/MultiplayerGate.h"

#include <string>

#include "platform/render/Renderer.h"
#include "platform/ui/TextLabel.h"

namespace chimera {

void MultiplayerGate::OnValidate() {
  // Content may leave either unset; the derivation then writes what it can.
  if (ren) SetPanelMaterial(*ren, GateMaterial(gateType, {mulMat.Get(), divMat.Get(), addMat.Get(), subMat.Get()}));
  if (label) label->SetText(GateIcon(gateType) + std::to_string(LEVEL_CHANGE));
}

}  // namespace chimera
