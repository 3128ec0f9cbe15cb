#include <filesystem>

#include <gtest/gtest.h>

#include "ContentTest.h"
#include "platform/io/ContentPath.h"

namespace chimera::testing {
namespace {

class ContentLookupTest : public ContentTest {};

TEST_F(ContentLookupTest, AFileIsFoundOnceAndOneNotFoundIsLookedForAgain) {
  ContentFiles files(assets.root().string());
  std::string file, error;
  EXPECT_FALSE(files.Locate("data/Later.json", file, error));
  EXPECT_EQ(error, "the file data/Later.json does not exist");

  assets.Write("data/Later.json", "{}");
  ASSERT_TRUE(files.Locate("data/Later.json", file, error)) << error;
  EXPECT_EQ(std::filesystem::path(file), std::filesystem::canonical(assets.root() / "data/Later.json"));
  std::string again;
  ASSERT_TRUE(files.Locate("data/Later.json", again, error));
  EXPECT_EQ(again, file);
}

TEST_F(ContentLookupTest, TheRememberedLookUpsRefuseWhatTheOneOffLookUpRefuses) {
  assets.Write("../outside/Secret.json", "{}");
  std::filesystem::create_symlink(assets.root().parent_path() / "outside", assets.root() / "linked");
  std::filesystem::create_directories(assets.root() / "folder.json");
  ContentFiles files(assets.root().string());
  for (const char* path : {"linked/Secret.json", "folder.json", "missing.json"}) {
    std::string file, once, remembered;
    EXPECT_FALSE(LocateContentFile(assets.root().string(), path, file, once)) << path;
    EXPECT_FALSE(files.Locate(path, file, remembered)) << path;
    EXPECT_EQ(remembered, once) << path;
    EXPECT_FALSE(files.Locate(path, file, remembered)) << path << ", asked twice";
  }
  ContentFiles nowhere((assets.root() / "no such folder" / "x").string());
  std::string file, error;
  EXPECT_FALSE(nowhere.Locate("a.json", file, error));
}

}  // namespace
}  // namespace chimera::testing
