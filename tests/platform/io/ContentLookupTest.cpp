/*
 * Checks that finding and reading content stays correct when files change during a run.
 * ContentFiles remembers look-ups, so its answers are compared with files added later and with
 * LocateContentFile, which takes the root on each call. The last test goes through the loader and
 * rebuilds one scene path after its text has changed.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "ContentTest.h"
#include "platform/io/ContentPath.h"

namespace chimera::testing {
namespace {

class ContentLookupTest : public ContentTest {};

TEST_F(ContentLookupTest, AFileIsFoundOnceAndOneNotFoundIsLookedForAgain) {
  assets.Write("data/Early.json", "{}");
  ContentFiles files(assets.root().string());
  std::string file, error;
  // The folder is read for the first file; one made in it since is found all the same.
  ASSERT_TRUE(files.Locate("data/Early.json", file, error)) << error;
  // This miss must not be remembered, since the same path has to succeed once the file is written.
  EXPECT_FALSE(files.Locate("data/Later.json", file, error));
  EXPECT_EQ(error, "the file data/Later.json does not exist");

  assets.Write("data/Later.json", "{}");
  ASSERT_TRUE(files.Locate("data/Later.json", file, error)) << error;
  // The result is the canonical path, so it also holds when the temporary folder is itself reached
  // through a link.
  EXPECT_EQ(std::filesystem::path(file), std::filesystem::canonical(assets.root() / "data/Later.json"));
  std::string again;
  ASSERT_TRUE(files.Locate("data/Later.json", again, error));
  EXPECT_EQ(again, file);
}

// Covers a linked folder leading out, a folder named like a file, a plain miss, a linked file
// leading out, a link to nothing, and a link to a folder inside the root.
TEST_F(ContentLookupTest, TheRememberedLookUpsRefuseWhatTheOneOffLookUpRefuses) {
  assets.Write("../outside/Secret.json", "{}");
  std::filesystem::create_symlink(assets.root().parent_path() / "outside", assets.root() / "linked");
  std::filesystem::create_directories(assets.root() / "folder.json");
  std::filesystem::create_symlink(assets.root().parent_path() / "outside" / "Secret.json", assets.root() / "out.json");
  std::filesystem::create_symlink(assets.root() / "nothing.json", assets.root() / "dangling.json");
  std::filesystem::create_directories(assets.root() / "data");
  std::filesystem::create_symlink(assets.root() / "folder.json", assets.root() / "data" / "folder.json");
  // One object serves all the paths, so later ones are looked up with whatever the earlier ones
  // left remembered.
  ContentFiles files(assets.root().string());
  for (const char* path :
       {"linked/Secret.json", "folder.json", "missing.json", "out.json", "dangling.json", "data/folder.json"}) {
    std::string file, once, remembered;
    EXPECT_FALSE(LocateContentFile(assets.root().string(), path, file, once)) << path;
    EXPECT_FALSE(files.Locate(path, file, remembered)) << path;
    // The messages must match too, so callers can use either look-up without changing what is
    // reported.
    EXPECT_EQ(remembered, once) << path;
    // A refusal must still be a refusal when the answer could come from memory.
    EXPECT_FALSE(files.Locate(path, file, remembered)) << path << ", asked twice";
  }
  // A link to a file inside the root is that file.
  assets.Write("data/Real.json", "{}");
  std::filesystem::create_symlink(assets.root() / "data" / "Real.json", assets.root() / "Alias.json");
  std::string file, error;
  ASSERT_TRUE(files.Locate("Alias.json", file, error)) << error;
  EXPECT_EQ(std::filesystem::path(file), std::filesystem::canonical(assets.root() / "data/Real.json"));
  // A root that doesn't exist may be given to the constructor; the look-up is what fails.
  ContentFiles nowhere((assets.root() / "no such folder" / "x").string());
  EXPECT_FALSE(nowhere.Locate("a.json", file, error));
}

TEST_F(ContentLookupTest, ASceneBuiltAgainReadsItsFileAsItIsNow) {
  assets.Write("scenes/S.json", R"({"objects": [{"name": "First"}]})");
  std::vector<GameObject*> roots = Build("scenes/S.json");
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->name, "First");
  // Removes the first build, so the second starts without its objects.
  for (GameObject* root : roots) engine.DestroyImmediate(*root);

  // Same size, so only the text tells the change.
  assets.Write("scenes/S.json", R"({"objects": [{"name": "Other"}]})");
  roots = Build("scenes/S.json");
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->name, "Other");
  for (GameObject* root : roots) engine.DestroyImmediate(*root);

  assets.Write("scenes/S.json", R"({"objects": [{"name": 3}]})");
  std::vector<GameObject*> broken;
  // Calls the loader directly because Build expects success. The object has no usable name, so the
  // problem calls it GameObject.
  EXPECT_FALSE(loader->BuildScene(engine, "scenes/S.json", broken, problems));
  EXPECT_EQ(problems, std::vector<std::string>{"scenes/S.json: GameObject: name: expected a string, got 3"});
}

}  // namespace
}  // namespace chimera::testing
