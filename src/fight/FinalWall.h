#pragma once
// The row of multiplier walls behind the villain. After the final punch it carries the limp
// villain along the row to the wall that the punch strength and the player's remaining life
// reach; the walls on the way shatter as the body passes.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Easing.h"
#include "platform/core/Transform.h"

namespace chimera {

class VirtualCamera;

/// One wall of the row.
struct WallData {
  /// The multiplier shown on the wall.
  float mul = 1;
  /// The wall's colour, also given to its broken pieces.
  Color wallColor = Color::White();
  /// The wall; it or one of its descendants carries a Wall.
  Ref<GameObject> wall;
};

/// The multiplier wall row of the run-out; one per game scene.
class FinalWall : public Component {
 public:
  /// The walls in the order the villain reaches them; entry 0 is the nearest. Set in the editor.
  std::vector<WallData> walls;
  /// The carrier the villain's root bone rides on along the row; set in the editor.
  Ref<Transform> mainObjectHolder;
  /// The camera of the run-out; set in the editor.
  Ref<VirtualCamera> finalPunchCamera;
  /// The flight time per wall, in seconds.
  float timeToMoveBetweenOneWall = 1;
  /// The easing of the flight; set in the editor.
  Ease movementEase = Ease::Linear;
  /// The live wall row; set when it is created.
  static inline Ref<FinalWall> instance;

  /// Becomes the live wall row.
  void Awake() override;
  /// Paints and labels the walls.
  void Start() override;
  /// Flies mainBone to the wall that fac (0 to 1) and life (the player's, up to 100) reach, and
  /// calls callback when the flight has ended.
  void MoveEnemy(float fac, float life, std::function<void()> callback, Transform* mainBone);
  /// Shows every direct child of the row; called at the win.
  void EnableAllChilds();
  /// Takes a count and does nothing.
  void SpawnGems(int count);
  /// The index of the wall a punch of strength fac reaches with the given life, in a row of
  /// wallCount walls; 0 when none is in reach.
  static int WallIndex(size_t wallCount, float fac, float life);

 private:
  std::function<void()> callback_;
};

}  // namespace chimera
