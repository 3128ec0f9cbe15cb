/*
 * Checks how prefab instances are loaded, written and cloned. Each test starts with the arm and
 * torso prefabs and a hero scene in its assets; loading that scene lays its overrides over the
 * torso prefab, which in turn lays its own over two arm instances. The writing tests go the other
 * way, from objects to text that holds only what differs from the prefab. The last test loads
 * through the engine's scene list and clones a template.
 */
#include <gtest/gtest.h>

#include "ContentTest.h"
#include "SampleContent.h"
#include "platform/io/SceneWriter.h"

namespace chimera::testing {
namespace {

// Keys under "overrides" are paths of object names below the instance root, with "" for the root
// itself. "Widget#1" is the second Widget, as counting starts at 0. "RightArm/Hand" reaches
// through the torso into the nested arm instance.
constexpr const char* kHeroScene = R"({
  "objects": [
    {
      "prefab": "prefabs/Torso.json", "id": "hero", "name": "Hero", "position": [0, 0, 5],
      "overrides": {
        "": { "Widget#1": { "label": "second overridden" } },
        "LeftArm/Hand": { "active": false, "Widget": { "count": 9 } },
        "RightArm": { "tag": "arm" },
        "RightArm/Hand": { "active": true }
      },
      "children": [ { "name": "Hat" } ]
    }
  ]
})";

class PrefabTest : public ContentTest {
 protected:
  void SetUp() override {
    WriteArmAndTorsoPrefabs(assets);
    assets.Write("scenes/Hero.json", kHeroScene);
  }
};

// The name comes from the scene, while the tag "Player" comes from the torso prefab, because the
// scene leaves it alone.
TEST_F(PrefabTest, AnInstanceTakesItsOverridesAndExtraChildren) {
  std::vector<GameObject*> roots = Build("scenes/Hero.json");
  ASSERT_EQ(roots.size(), 1u);
  GameObject& hero = *roots[0];
  EXPECT_EQ(hero.name, "Hero");
  EXPECT_EQ(hero.tag, "Player");
  EXPECT_EQ(hero.fileId, "hero");
  EXPECT_EQ(hero.prefabSource, "prefabs/Torso.json");
  EXPECT_TRUE(hero.transform().localPosition().Identical({0, 0, 5}));

  // The override is addressed to Widget#1, so Widget 0 has to keep the label the prefab gave it.
  std::vector<Widget*> rootWidgets = hero.GetComponents<Widget>();
  ASSERT_EQ(rootWidgets.size(), 2u);
  EXPECT_EQ(rootWidgets[0]->label, "torso");
  EXPECT_EQ(rootWidgets[1]->label, "second overridden");

  // The prefab's two arms are children 0 and 1, so the child added by the scene comes last, at
  // index 2.
  ASSERT_EQ(hero.transform().childCount(), 3);
  EXPECT_EQ(hero.transform().GetChild(2)->gameObject().name, "Hat");
  GameObject& leftArm = hero.transform().Find("LeftArm")->gameObject();
  GameObject& leftHand = hero.transform().Find("LeftArm/Hand")->gameObject();
  EXPECT_FALSE(leftHand.activeSelf());
  EXPECT_EQ(leftHand.GetComponent<Widget>()->count, 9);
  EXPECT_EQ(hero.transform().Find("RightArm")->gameObject().tag, "arm");
  // The torso prefab switches the right hand off; the scene switches it on again.
  EXPECT_TRUE(hero.transform().Find("RightArm/Hand")->gameObject().activeSelf());

  // References inside the nested arm prefab point into this instance.
  EXPECT_EQ(rootWidgets[0]->peer.Get(), leftArm.GetComponent<Widget>());
  EXPECT_EQ(leftArm.GetComponent<Widget>()->target.Get(), &leftArm);
  EXPECT_EQ(leftArm.GetComponent<Widget>()->node.Get(), &leftHand.transform());

  // The prefab itself is untouched, and records where its nested instances came from.
  auto* torso = dynamic_cast<GameObject*>(engine.FindLoadedAsset("prefabs/Torso.json"));
  // The cast gives null both for an asset that is not loaded and for one of another type, so this
  // has to stop the test before the pointer is used.
  ASSERT_NE(torso, nullptr);
  EXPECT_TRUE(torso->isTemplate());
  EXPECT_TRUE(torso->transform().Find("LeftArm/Hand")->gameObject().activeSelf());
  // The arm prefab sets no count on the hand's Widget, so 3 is the field's default; a 9 here would
  // mean that the instance's override had leaked into the template.
  EXPECT_EQ(ComponentAt<Widget>(*torso, "LeftArm/Hand").count, 3);
  EXPECT_EQ(torso->transform().Find("LeftArm")->gameObject().prefabSource, "prefabs/Arm.json");
}

TEST_F(PrefabTest, AnInstanceIsWrittenAsWhatDiffersFromItsPrefab) {
  std::vector<GameObject*> roots = Build("scenes/Hero.json");
  // Changed in code only, so the writer has to find it by comparing with the prefab and add it to
  // the RightArm entry beside the tag. "RightArm/Hand" stays listed because its true differs from
  // the false in the torso prefab.
  ComponentAt<Widget>(*roots[0], "RightArm").speed = 4;
  EXPECT_EQ(Write(roots), R"({
  "objects": [
    {
      "prefab": "prefabs/Torso.json",
      "id": "hero",
      "name": "Hero",
      "position": [0, 0, 5],
      "overrides": {
        "": {
          "Widget#1": {
            "label": "second overridden"
          }
        },
        "LeftArm/Hand": {
          "active": false,
          "Widget": {
            "count": 9
          }
        },
        "RightArm": {
          "tag": "arm",
          "Widget": {
            "speed": 4
          }
        },
        "RightArm/Hand": {
          "active": true
        }
      },
      "children": [
        {
          "name": "Hat"
        }
      ]
    }
  ]
}
)");
}

// The texts are already in the writer's own layout, so loading and writing must give back the same
// characters.
TEST_F(PrefabTest, CanonicalPrefabsAreWrittenIdentically) {
  const std::vector<std::pair<std::string, std::string>> prefabs = {
      {"prefabs/Torso.json", R"({
  "root": {
    "name": "Torso",
    "tag": "Player",
    "components": [
      {
        "type": "Widget",
        "label": "torso",
        "peer": "#left"
      },
      {
        "type": "Widget",
        "label": "second"
      }
    ],
    "children": [
      {
        "prefab": "prefabs/Arm.json",
        "id": "left",
        "name": "LeftArm",
        "position": [-1, 0, 0]
      },
      {
        "prefab": "prefabs/Arm.json",
        "name": "RightArm",
        "position": [1, 0, 0],
        "overrides": {
          "Hand": {
            "active": false
          }
        }
      }
    ]
  }
}
)"},
      // A prefab whose root is an instance of another one.
      {"prefabs/BigArm.json", R"({
  "root": {
    "prefab": "prefabs/Arm.json",
    "name": "BigArm",
    "scale": 2,
    "overrides": {
      "": {
        "Widget": {
          "prefab": "prefabs/Arm.json"
        }
      }
    }
  }
}
)"},
  };
  for (const auto& [path, text] : prefabs) {
    // The torso text replaces the file from SetUp, so it has to be written before LoadAsset reads
    // that path.
    assets.Write(path, text);
    auto* root = dynamic_cast<GameObject*>(engine.LoadAsset(path, &problems));
    ASSERT_NE(root, nullptr) << path << ::testing::PrintToString(problems);
    std::string written;
    EXPECT_TRUE(SceneWriter(*loader).WritePrefab(path, *root, written, problems)) << ::testing::PrintToString(problems);
    EXPECT_EQ(written, text) << path;
  }
}

TEST_F(PrefabTest, APrefabReferenceGivesTheTemplateThatTheGameClones) {
  assets.Write(
      "scenes/Spawner.json",
      R"({ "objects": [ { "name": "Spawner", "components": [ { "type": "Widget", "prefab": "prefabs/Arm.json" } ] } ] })");
  engine.sceneList = {"scenes/Spawner.json"};
  ASSERT_TRUE(engine.LoadSceneNow(0));
  Widget& spawner = *engine.Roots()[0]->GetComponent<Widget>();
  GameObject* arm = spawner.prefab.Get();
  ASSERT_NE(arm, nullptr);
  EXPECT_TRUE(arm->isTemplate());
  // Compared by address: the reference shares the one loaded template and does not hold a copy.
  EXPECT_EQ(arm, engine.FindLoadedAsset("prefabs/Arm.json"));

  GameObject& copy = engine.Instantiate(*arm);
  EXPECT_TRUE(copy.activeInHierarchy());
  // In the template this reference points at the template's own root. A plain pointer copy would
  // leave the clone aiming at the template, so cloning has to redirect it to the new root.
  EXPECT_EQ(copy.GetComponent<Widget>()->target.Get(), &copy);
}

}  // namespace
}  // namespace chimera::testing
