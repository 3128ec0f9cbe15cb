/*
 * Checks that saving from the editor writes the edits into the scene file and leaves out what the
 * running game changed. Each test writes a scene to a temporary folder, loads it, edits the live
 * objects and saves. The result is then judged from the file, either by building it a second time
 * next to the running scene or by comparing its bytes. Edits wait in the editor until a save
 * succeeds.
 */
#include <gtest/gtest.h>

#include "InspectorTestTypes.h"
#include "platform/inspector/SceneEditor.h"
#include "platform/io/JsonContentLoader.h"
#include "platform/io/SceneWriter.h"
#include "testing/TempDirectory.h"

namespace chimera::testing {
namespace {

// Two siblings share the name Gate, so an edit must find its object by more than its name. Fields
// left out keep their defaults: the first Gate has b = 2, the second a = 1.
constexpr const char* kScene = R"({
  "objects": [
    {
      "name": "Track",
      "children": [
        { "name": "Gate", "components": [ { "type": "Tally", "a": 2, "steps": [1, 2], "badge": { "text": "LEG" } } ] },
        { "name": "Gate", "components": [ { "type": "Tally", "b": 4 } ] },
        { "name": "Lamp", "components": [ { "type": "Lamp" } ] }
      ]
    }
  ]
})";

class SaveTest : public ::testing::Test {
 protected:
  SaveTest() : editor(engine) {
    const auto assets = folder.path() / "assets";
    std::filesystem::create_directories(assets / "scenes");
    WriteBytes(assets / "scenes/Level.json", kScene);
    engine.sceneList = {"scenes/Level.json"};
    auto owned = std::make_unique<JsonContentLoader>(assets.string());
    // Taken before the move; the engine owns the loader and the fixture only borrows it.
    loader = owned.get();
    engine.SetContentLoader(std::move(owned));
  }

  /// The scene file as it is now, built afresh.
  std::vector<GameObject*> Reload() {
    // These objects are a second copy beside the running scene, and the caller has to destroy
    // them.
    std::vector<GameObject*> roots;
    EXPECT_TRUE(loader->BuildScene(engine, "scenes/Level.json", roots, problems)) << ::testing::PrintToString(problems);
    return roots;
  }
  /// The running object at a path under the scene's root, or the root itself for "".
  GameObject& Live(const std::string& path) {
    GameObject& root = *engine.Roots().front();
    // The path must exist, since the result of Find is used unchecked. For "Gate" it is the first
    // of the two.
    return path.empty() ? root : root.transform().Find(path)->gameObject();
  }

  // Declared first and so destroyed last, after the engine and the loader that read from it.
  TempDirectory folder;
  Engine engine;
  JsonContentLoader* loader = nullptr;
  SceneEditor editor;
  std::vector<std::string> problems;
  std::string error;
  std::string saved;
};

TEST_F(SaveTest, TheSavedSceneReloadsWithTheEditsAndNothingTheGameDid) {
  ASSERT_TRUE(engine.LoadSceneNow(0));
  // Reached by index, because a lookup by name stops at the first Gate.
  Tally& second = *Live("").transform().GetChild(1)->gameObject().GetComponent<Tally>();
  ASSERT_TRUE(editor.SetField(second, "a", 10, error)) << error;
  ASSERT_TRUE(editor.SetField(second, "badge/text", std::string("HAND"), error)) << error;
  editor.SetActive(Live("Lamp"), false);
  editor.SetEnabled(*Live("Lamp").GetComponent<Lamp>(), false);
  editor.SetLocalPose(Live("Lamp").transform(), {1, 2, 3}, {0, 90, 0}, {2, 2, 2});
  // What the game does while it runs is not an edit.
  Live("Gate").GetComponent<Tally>()->b = 99;
  // A fourth child in the running scene; the reloaded file must still have three.
  engine.CreateObject("Spawned", &Live("").transform());

  ASSERT_TRUE(editor.SaveScene(problems, saved)) << ::testing::PrintToString(problems);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  EXPECT_EQ(saved, "scenes/Level.json");
  EXPECT_EQ(editor.pendingEdits(), 0u);

  std::vector<GameObject*> roots = Reload();
  ASSERT_EQ(roots.size(), 1u);
  Transform& track = roots[0]->transform();
  ASSERT_EQ(track.childCount(), 3);
  const Tally& first = *track.GetChild(0)->gameObject().GetComponent<Tally>();
  const Tally& edited = *track.GetChild(1)->gameObject().GetComponent<Tally>();
  // Still the default: the 99 was set directly on the component, not through the editor.
  EXPECT_EQ(first.b, 2);
  EXPECT_EQ(edited.a, 10);
  EXPECT_EQ(edited.b, 4);
  // The derivation's results are stored with the scene, as baking stores them.
  EXPECT_EQ(edited.total, 14);
  // The edited a = 10 and the file's b = 4 give 14; the sign is still Plus and the text is the
  // edited one.
  EXPECT_EQ(edited.label, "+14 HAND");
  // No edit touched this Gate, yet it has its derived label: a = 2 from the file plus the default
  // b = 2.
  EXPECT_EQ(first.label, "+4 LEG");
  const GameObject& lamp = track.GetChild(2)->gameObject();
  EXPECT_FALSE(lamp.activeSelf());
  EXPECT_FALSE(lamp.GetComponent<Lamp>()->enabled());
  EXPECT_TRUE(lamp.transform().localPosition().Identical({1, 2, 3}));
  EXPECT_EQ(lamp.transform().localEulerAngles(), Vector3(0, 90, 0));
  EXPECT_TRUE(lamp.transform().localScale().Identical({2, 2, 2}));

  // Written in the writer's canonical form: writing what was read gives the same text.
  std::string again;
  // Compares the whole text, so a change in order, spacing or number format between two writes
  // would show.
  ASSERT_TRUE(SceneWriter(*loader).WriteScene("scenes/Level.json", roots, again, problems));
  EXPECT_EQ(again, ReadBytes(folder.path() / "assets/scenes/Level.json"));
  // A scene load did not make these roots, so the test destroys them itself.
  for (GameObject* root : roots) engine.DestroyImmediate(*root);
}

TEST_F(SaveTest, AnEditOfAnObjectTheFileDoesNotHaveIsNamedAndTheRestIsSaved) {
  ASSERT_TRUE(engine.LoadSceneNow(0));
  GameObject& spawned = engine.CreateObject("Spawned", &Live("").transform());
  Tally& made = spawned.AddComponent<Tally>();
  // The edit itself succeeds, as the live object exists; only the save finds no place for it in
  // the file.
  ASSERT_TRUE(editor.SetField(made, "a", 3, error)) << error;
  ASSERT_TRUE(editor.SetField(*Live("Gate").GetComponent<Tally>(), "b", 8, error)) << error;

  // The save reports success although it lists a problem, so a caller has to look at both.
  EXPECT_TRUE(editor.SaveScene(problems, saved));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "scenes/Level.json: Track/Spawned: not in the scene file (made or moved while the game ran); the edit is "
            "not saved");
  std::vector<GameObject*> roots = Reload();
  EXPECT_EQ(roots[0]->transform().GetChild(0)->gameObject().GetComponent<Tally>()->b, 8);
  // The spawned object was not added to the file along the way.
  EXPECT_EQ(roots[0]->transform().childCount(), 3);
  for (GameObject* root : roots) engine.DestroyImmediate(*root);
}

TEST_F(SaveTest, AFileThatNoLongerLoadsIsLeftAsItIs) {
  ASSERT_TRUE(engine.LoadSceneNow(0));
  ASSERT_TRUE(editor.SetField(*Live("Gate").GetComponent<Tally>(), "b", 8, error)) << error;
  const std::string broken = R"({ "objects": [ { "name": "Track", "components": [ { "type": "Nothing" } ] } ] })";
  // The scene is already running, so only the save meets the new content, whose component type is
  // not registered.
  WriteBytes(folder.path() / "assets/scenes/Level.json", broken);

  EXPECT_FALSE(editor.SaveScene(problems, saved));
  EXPECT_FALSE(problems.empty());
  // Compared byte for byte, so even a partial write would show.
  EXPECT_EQ(ReadBytes(folder.path() / "assets/scenes/Level.json"), broken);
  // The edit still waits, to be saved once the file loads again.
  EXPECT_EQ(editor.pendingEdits(), 1u);
}

}  // namespace
}  // namespace chimera::testing
