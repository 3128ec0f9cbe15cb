#pragma once
// Builds overlay rectangles for the overlay tests and the overlay picture scene alike.

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace chimera::testing {

/// Anchors, pivot, position and size of one rectangle.
struct Layout {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position;
  Vector2 size{100, 100};
};

/// A new object under parent with a RectTransform laid out as layout says.
inline RectTransform& MakeRect(Engine& engine, const std::string& name, Component& parent, const Layout& layout) {
  GameObject& object = engine.CreateObject(name, &parent.transform());
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.anchorMin = layout.anchorMin;
  rect.anchorMax = layout.anchorMax;
  rect.pivot = layout.pivot;
  rect.SetAnchoredPosition(layout.position);
  rect.sizeDelta = layout.size;
  return rect;
}

}  // namespace chimera::testing
