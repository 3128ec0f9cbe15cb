#pragma once
// The opponent at the end of the track: holds its life, drives its animation through the fight
// and turns each punch of its attack animation into a hit on the player.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace chimera {

class Animator;
class RagdollSystem;

/// The villain of the level; one per game scene.
class Villan : public Component {
 public:
  /// The villain's actual life; 100 when created, read and written through LIFE.
  float life = 100;
  /// The live villain; set when it is created.
  static inline Ref<Villan> instance;
  /// The root bone, carried away by the run-out; set in the editor.
  Ref<Transform> mainBone;
  /// The player life one punch removes; set in the editor.
  float damagePerHit = 0;
  /// The share of each tap's damage this villain takes: 1 takes all of it, and the tougher
  /// villains of later levels take less, so that their fights last longer; set in the editor.
  float damageTaken = 1;
  /// True once the fight has started; punches count only then.
  bool finalFight = false;
  /// The villain's animation controller; set in the editor.
  Ref<Animator> animController;
  /// The villain's ragdoll; set in the editor.
  Ref<RagdollSystem> ragdoll;

  /// Becomes the live villain, with full life, waiting for the fight.
  void Awake() override;
  /// The villain starts attacking; called when the fight starts.
  void StartFinalFight();
  /// The beaten villain reels; called at the win.
  void StartStage2();
  /// The attack stops; called when the fight is decided.
  void GameOver();
  /// The villain's actual life.
  float LIFE() const { return life; }
  /// Sets the villain's actual life; the taps take from it.
  void LIFE(float value) { life = value; }
  /// One punch; its attack animation calls it at the moment of each punch.
  void PunchPlayer();
};

}  // namespace chimera
