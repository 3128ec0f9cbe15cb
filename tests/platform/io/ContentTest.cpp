/*
 * Sets up and removes the temporary folders, and connects an engine to a loader reading from them.
 * Build and Write record a failure without stopping the test, so callers check what they get back
 * before using it.
 */
#include "ContentTest.h"

#include <random>

#include "platform/io/SceneWriter.h"

namespace chimera::testing {

namespace fs = std::filesystem;

TempAssets::TempAssets() {
  std::random_device random;
  // Two random numbers keep tests running at the same time out of each other's folders.
  base_ = fs::temp_directory_path() / ("chimera-io-" + std::to_string(random()) + "-" + std::to_string(random()));
  // One level down, so files written to "../" still land inside base_ and are removed with it.
  root_ = base_ / "assets";
  fs::create_directories(root_);
}

TempAssets::~TempAssets() {
  std::error_code ignored;
  // The error_code overload is used because an exception leaving a destructor would end the
  // process.
  fs::remove_all(base_, ignored);
}

ContentTest::ContentTest() {
  auto owned = std::make_unique<JsonContentLoader>(assets.root().string());
  // The plain pointer is taken before ownership moves to the engine, and is valid only while the
  // engine keeps this loader.
  loader = owned.get();
  engine.SetContentLoader(std::move(owned));
  engine.log().SetEcho(false);
}

std::vector<GameObject*> ContentTest::Build(const std::string& path) {
  std::vector<GameObject*> roots;
  EXPECT_TRUE(loader->BuildScene(engine, path, roots, problems)) << ::testing::PrintToString(problems);
  return roots;
}

std::string ContentTest::Write(const std::vector<GameObject*>& roots) {
  std::string text;
  EXPECT_TRUE(SceneWriter(*loader).WriteScene("written.json", roots, text, problems))
      << ::testing::PrintToString(problems);
  return text;
}

std::string ContentTest::BuildAndWrite(const std::string& path) { return Write(Build(path)); }

}  // namespace chimera::testing
