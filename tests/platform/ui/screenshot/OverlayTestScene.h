#pragma once
// A screen of everything the overlay draws: rounded panels, a life meter (slider with a handle),
// a filled progress bar, gate headers with operation icons, a button, two-line text and a label
// on a world-space canvas.

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace chimera::testing {

struct OverlayTestScene {
  Image* progressFill = nullptr;
  Image* gatePanels[4] = {};
  TextLabel* gateLabels[4] = {};
  Image* lifeFill = nullptr;
  Image* worldPanel = nullptr;
};

/// Builds the scene, with a main camera looking along +Z from the origin.
OverlayTestScene BuildOverlayTestScene(Engine& engine);

}  // namespace chimera::testing
