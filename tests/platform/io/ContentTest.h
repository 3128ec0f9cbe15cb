#pragma once
// A fixture with an engine that loads content from a fresh assets folder.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentFiles.h"
#include "IoTestTypes.h"
#include "platform/io/JsonContentLoader.h"

namespace chimera::testing {

/// A fresh folder under the system's temporary folder, with "assets" inside; removed with it.
class TempAssets {
 public:
  /// Makes the folders.
  TempAssets();
  /// Removes them with all they hold.
  ~TempAssets();
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;
  /// The assets folder.
  const std::filesystem::path& root() const { return root_; }
  /// Writes a file under the assets folder.
  void Write(const std::string& path, const std::string& text) const { WriteContentFile(root_, path, text); }
  /// Reads a file under the assets folder.
  std::string Read(const std::string& path) const { return ReadContentFile(root_, path); }

 private:
  std::filesystem::path base_;
  std::filesystem::path root_;
};

/// An engine whose content loader reads the fixture's assets folder.
class ContentTest : public ::testing::Test {
 protected:
  ContentTest();

  /// Builds a scene as templates and expects it to load without problems.
  std::vector<GameObject*> Build(const std::string& path);
  /// Builds a scene and writes it back; expects both to succeed.
  std::string BuildAndWrite(const std::string& path);
  /// Writes roots as a scene; expects it to succeed.
  std::string Write(const std::vector<GameObject*>& roots);

  TempAssets assets;
  Engine engine;
  JsonContentLoader* loader = nullptr;
  std::vector<std::string> problems;
};

/// The first component of type T on the object at a path from the root ("" for the root); throws, failing the test, if
/// there is none.
template <class T>
T& ComponentAt(GameObject& root, const std::string& path) {
  Transform* node = path.empty() ? &root.transform() : root.transform().Find(path);
  if (!node) throw std::runtime_error("no object " + path + " under " + root.name);
  T* component = node->gameObject().GetComponent<T>();
  if (!component) throw std::runtime_error("no such component on " + node->gameObject().Path());
  return *component;
}

}  // namespace chimera::testing
