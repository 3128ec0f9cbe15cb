#pragma once
// Where things are drawn on the screen, worked out as a player's eye would: from the renderers'
// meshes as the main camera sees them, never from colliders.

#include <optional>

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace chimera {

class Camera;
class GameObject;
class Renderer;

/// The screen rectangle, in pixels, around every vertex the object's shown renderers draw
/// (shadows left out: they are not the thing); none when nothing of it is drawn in front of the
/// camera.
std::optional<Rect> DrawnRect(const Camera& camera, const GameObject& object);

/// The same for one renderer alone, shadow or not.
std::optional<Rect> DrawnRect(const Camera& camera, Renderer& renderer);

/// The middle of DrawnRect.
std::optional<Vector2> DrawnCentre(const Camera& camera, const GameObject& object);

}  // namespace chimera
