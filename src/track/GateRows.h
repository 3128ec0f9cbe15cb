#pragma once
// Keeps the gates of the level being played readable from the run. The gates (and the display
// arches) of the level stand in rows across the road; seen from behind the creature, the signs
// of the next row stand large and clear, those of the row after it faded, and the later ones wait
// unseen, so that the choice ahead is never lost in a pile of far signs. A row the creature has
// passed sinks into the road before the camera behind the creature reaches it, so that the
// camera never goes through a gate or an arch.
//
// The rows are gathered once per level played; the creature runs toward -X, as every track does.

#include <vector>

#include "platform/core/Component.h"

namespace chimera {

class Canvas;
class Level;

class GateRows : public Component {
 public:
  /// The least height of the next row's text on the screen, as a share of the screen's height;
  /// its signs grow to reach it, up to maxGrowth times their size. Set in the editor.
  float nextTextHeight = 0.035f;
  /// The most the next row's signs grow; set in the editor.
  float maxGrowth = 1.4f;
  /// How opaque the signs of the rows after the next one are; set in the editor.
  float laterAlpha = 0.55f;
  /// How many rows ahead show their signs, the next one included; set in the editor.
  int rowsShown = 2;
  /// Seconds a sign takes to fade all the way in or out; set in the editor.
  float fadeTime = 0.3f;
  /// Metres the creature runs past a row before the row sinks; set in the editor.
  float sinkAfter = 1;
  /// Metres a passed row sinks, enough to take its top under the road; set in the editor.
  float sinkDepth = 4.5f;
  /// Seconds the sinking takes; set in the editor.
  float sinkTime = 0.5f;

  /// Where each row stands and how its signs show, for the creature's place this frame.
  void Update() override;

 private:
  /// One sign of a row: a world-space canvas, the node of its text that grows, and its label size.
  struct Sign {
    Ref<Canvas> canvas;
    Ref<Transform> text;
    float fontSize = 0;
  };
  /// Gates and arches that stand across the road at one place along it.
  struct Row {
    float x = 0;
    std::vector<Ref<GameObject>> objects;
    std::vector<Sign> signs;
    bool sinking = false;
  };

  /// Gathers the rows of a level, in running order.
  void Gather(Level& level);
  /// Fades and sizes a row's signs for its rank (0: the next row; -1: passed).
  void Show(Row& row, int rank, float deltaTime);
  /// The growth that brings a sign's text to nextTextHeight, within 1 and maxGrowth.
  float GrowthFor(const Sign& sign) const;
  /// Sinks a passed row's objects into the road and switches them off at the bottom.
  void Sink(Row& row);

  std::vector<Row> rows_;
  Ref<Level> gathered_;
};

}  // namespace chimera
