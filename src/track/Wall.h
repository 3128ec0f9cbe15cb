#pragma once
// A wall that shatters the first time the villain, or an object tagged as a wall breaker, runs
// into it: a pre-broken copy takes its place, its pieces are blown apart and tinted with the
// wall's colour, and they fall away and vanish a few seconds later.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"

namespace chimera {

class Renderer;
class TextLabel;

/// A breakable wall of the multiplier row.
class Wall : public Component {
 public:
  /// The pre-broken wall: a root whose direct children are the pieces; set in the editor.
  Ref<GameObject> brokenWall;
  /// The wall has broken; reset at start.
  bool flag = false;
  /// Radius of the sphere around the wall in which pieces are pushed and tinted, in world units.
  float radius = 0;
  /// Strength of the explosion that blows the pieces apart; also its radius.
  float force = 0;
  /// The layers searched for pieces.
  LayerMask layer;
  /// The wall's visible renderers; the wall row paints them.
  std::vector<Ref<Renderer>> rend;
  /// The wall's caption; the wall row writes its multiplier here.
  Ref<TextLabel> label;
  /// The tint the pieces take when the wall breaks; the wall row sets it.
  Color color = Color::White();
  /// Invoked when the wall breaks; bound in the scene.
  EventList OnBreak;

  /// Starts intact.
  void Start() override;
  /// Breaks the wall the first time the villain or a wall breaker runs into it.
  void OnCollisionEnter(const Collision& collision) override;
  /// Lets one piece fall through the ground after 2 s and removes it 2 s later, in real time.
  Routine BrokenPieceProcedure(Ref<Transform> t);

 private:
  void Break();
};

}  // namespace chimera
