/*
 * Keeps the sample files as JSON text, with helpers that put them at fixed paths in a test's
 * assets. The texts find each other by those paths: the scene names the torso prefab, the torso
 * names the arm, and the scene and the claw asset name the arm as well. A text and its path
 * therefore have to change together. Tests also expect exact names, counts and child orders from
 * these texts, so an edit here can call for new expectations there.
 */
#pragma once
// Content shared by the file-format tests: an arm prefab, a torso prefab holding two arm
// instances, two data assets that name each other, and a scene with every kind of field.

#include "ContentTest.h"

namespace chimera::testing {

// References such as "#hand" use ids, while override paths use names, hence "Hand" in the torso
// prefab. The hand's Widget sets no fields, which lets tests see defaults there.
inline constexpr const char* kArmPrefab = R"({
  // Its widget points at the arm itself and at the hand.
  "root": {
    "id": "arm",
    "name": "Arm",
    "components": [ { "type": "Widget", "count": 4, "target": "#arm", "node": "#hand" } ],
    "children": [
      { "id": "hand", "name": "Hand", "position": [0, -1, 0], "components": [ { "type": "Widget" } ] }
    ]
  }
})";

// The left arm has an id because the first Widget's "peer" refers to it; the right arm has none
// and is reached by path, as in "#torso/RightArm". The second Widget gives overrides a "Widget#1"
// to address.
inline constexpr const char* kTorsoPrefab = R"({
  "root": {
    "name": "Torso",
    "tag": "Player",
    "components": [
      { "type": "Widget", "label": "torso", "peer": "#left" },
      { "type": "Widget", "label": "second" }
    ],
    "children": [
      { "prefab": "prefabs/Arm.json", "id": "left", "name": "LeftArm", "position": [-1, 0, 0] },
      { "prefab": "prefabs/Arm.json", "name": "RightArm", "position": [1, 0, 0], "overrides": { "Hand": { "active": false } } }
    ]
  }
})";

// Claw's "next" is Fang and Fang's is Claw, so loading either leads back to itself. A loader that
// did not remember the assets it had already begun would never finish.
inline constexpr const char* kClawAsset =
    R"({ "type": "PartData", "size": 3, "color": "#ff8000", "prefab": "prefabs/Arm.json", "next": "data/parts/Fang.json" })";
inline constexpr const char* kFangAsset = R"({ "type": "PartData", "size": 2, "next": "data/parts/Claw.json" })";

// Written by hand: comments, an alias ("amount"), a uniform scale as a list, colours as lists.
inline constexpr const char* kGameScene = R"({
  "objects": [
    {
      "id": "camera", "name": "Main Camera", "tag": "MainCamera", "layer": 3,
      "position": [0, 1.5, -10], "rotation": [30, 45, 0], "scale": [2, 2, 2],
      "components": [
        {
          "type": "Widget",
          "flag": true, "amount": 7, "speed": 0.1, "label": "eye \"quoted\"",
          "size": [3, 4], "offset": [1, 2, 3], "tint": [0.25, 0.5, 1, 0.75], "turn": [0, 90, 10],
          "mood": "Sleepy", "ease": "InOutBack", "mask": [8, 9],
          "target": "#torso", "node": "#torso/LeftArm/Paw", "peer": "#torso/RightArm", "anything": "#camera",
          "part": "data/parts/Claw.json", "prefab": "prefabs/Arm.json",
          "numbers": [1, -2, 3],
          "targets": ["#torso", null, "#torso/LeftArm"],
          "slot": { "label": "main", "holder": "#camera", "marks": ["#torso/RightArm/Hand"] },
          "slots": [ { "label": "a", "weight": 2 }, { "holder": "#torso/LeftArm", "marks": ["#camera", "#torso"] } ],
          "onUse": [
            { "target": "#torso", "call": "Widget.Add", "arg": 2 },
            { "target": "#torso/LeftArm", "call": "GameObject.SetActive", "arg": false },
            { "target": "#camera", "call": "Widget.Take", "arg": "#torso/RightArm/Hand" },
            { "target": "#camera", "call": "Widget.Say", "arg": "hi" },
            { "target": "#camera", "call": "Widget.Scale", "arg": 0.5 },
            { "target": "#fancy", "call": "FancyWidget.Ping" }
          ],
          "onPick": [
            { "target": "#camera", "call": "Widget.Take" },
            { "target": "#camera", "call": "Widget.Take", "arg": null },
            { "target": "#torso", "call": "Widget.Toggle", "arg": true }
          ]
        },
        { "type": "FancyWidget", "enabled": false, "sparkle": 5, "count": 0 },
        { "type": "Camera", "fieldOfView": 50, "backgroundColor": "#102030" }
      ]
    },
    {
      "prefab": "prefabs/Torso.json", "id": "torso", "layer": 8, "position": [0, 0, 5],
      "overrides": {
        "": { "Widget#1": { "label": "overridden", "target": "#camera" } },
        "LeftArm/Hand": { "name": "Paw", "Widget": { "count": 9 } },
        "RightArm": { "active": false }
      },
      "children": [ { "id": "extra", "name": "Extra", "components": [ { "type": "Widget", "peer": "#fancy" } ] } ]
    },
    /* A Widget reference finds a subclass too. */
    { "id": "fancy", "name": "Fancy", "components": [ { "type": "FancyWidget", "sparkle": 1 } ] }
  ]
})";

/// Writes the arm prefab and the torso prefab that holds two arm instances.
inline void WriteArmAndTorsoPrefabs(TempAssets& assets) {
  // The path has to match the "prefab" values in the torso prefab, the claw asset and the scene.
  // Both prefabs must be in place before a test loads a torso.
  assets.Write("prefabs/Arm.json", kArmPrefab);
  assets.Write("prefabs/Torso.json", kTorsoPrefab);
}

/// Writes the sample game scene with everything it refers to: both prefabs and both part assets.
inline void WriteSampleGame(TempAssets& assets) {
  WriteArmAndTorsoPrefabs(assets);
  assets.Write("data/parts/Claw.json", kClawAsset);
  // The scene names only Claw; Fang is needed because Claw refers to it.
  assets.Write("data/parts/Fang.json", kFangAsset);
  // Tests load the scene by this path, and some replace it or add scenes of their own beside it.
  assets.Write("scenes/Game.json", kGameScene);
}

}  // namespace chimera::testing
