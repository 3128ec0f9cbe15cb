#pragma once
// Numbers that pop up in the world where points, limbs and life change: a copy of a small
// world-space label appears over the place, rises and fades, and removes itself. One spawner
// in the scene serves every kind; each operation below turns one of the game's events into
// its text, its colour and its place. What happens on the run goes along with the creature, so
// that it neither falls behind the camera nor swells as the camera passes it.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace chimera {

class PopNumber : public Component {
 public:
  /// The template of one number: a world-space canvas whose TextLabels take the text; set in the scene.
  Ref<GameObject> numberObject;
  /// Metres a number rises over its life; set in the editor.
  float rise = 1.5f;
  /// Seconds a number lives, rising and then fading; set in the editor.
  float lifeTime = 1;
  /// Metres above the event's place where a number appears; set in the editor.
  float height = 2;
  /// Metres above a fighter's feet, at scale 1, where its damage appears; set in the editor.
  float fighterHeight = 3;
  /// The least metres between numbers that come in quick succession (the taps of the fight), set
  /// side by side so that they do not cover each other; wider text stands wider apart. Set in the
  /// editor.
  float spread = 0.6f;
  /// Colour of what helps the creature (a good gate, a gem, a blow on the villain); set in the editor.
  Color gainColor = Color::White();
  /// Colour of what harms it (a bad gate, a punch taken); set in the editor.
  Color lossColor = Color::White();
  /// Colour of a broken wall's multiplier; set in the editor.
  Color wallColor = Color::White();

  /// Shows text at a world point in a colour: the one mechanism every operation below goes through.
  /// With a node to follow, the number keeps its place relative to that node (a running creature).
  void Pop(const std::string& text, const Vector3& at, const Color& color, Transform* follow = nullptr);
  /// A gate passed (its object): "+2 LEG", "-4 HAND", "x2", in the gain or loss colour.
  void ShowGate(Object* gate);
  /// A gem taken (its object): its points, "+4".
  void ShowGem(Object* gem);
  /// A wall broken (its object): its multiplier caption.
  void ShowWall(Object* wall);
  /// A tap's blow on the villain (the level manager): the damage over the villain.
  void ShowEnemyHit(Object* levelManager);
  /// A villain's punch on the creature (the level manager): the damage over the creature.
  void ShowPlayerHit(Object* levelManager);

 private:
  static constexpr int kColumns = 3;
  float lastPop_ = -1e9f;
  int column_ = 0;
  /// The number showing in each column, which a newer one in the same column replaces.
  Ref<GameObject> inColumn_[kColumns];
};

}  // namespace chimera
