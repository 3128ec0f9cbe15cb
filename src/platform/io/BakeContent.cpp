/*
 * Loads content into an engine of its own, lets components recompute their derived values, and
 * replaces a file when the text written from the result differs from it. Prefabs go first and
 * together: all are loaded, then all derived, then written. Scenes follow one at a time, each
 * built, derived, written and destroyed before the next. Both end in the same compare-and-write
 * step, which goes through a temporary file. Problems collect in the caller's list without ending
 * the run, so the remaining files are still baked.
 */
#include "platform/io/BakeContent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/OutputFile.h"
#include "platform/io/ContentPath.h"
#include "platform/io/JsonContentLoader.h"
#include "platform/io/SceneList.h"
#include "platform/io/SceneWriter.h"

namespace chimera {

namespace fs = std::filesystem;

namespace {

// A missing prefabs folder gives an empty list and no problem. Paths come out relative to the
// assets root, as in "prefabs/ui/Button.json".
std::vector<std::string> PrefabFiles(const std::string& assetsRoot) {
  std::vector<std::string> files;
  std::error_code code;
  fs::path root(assetsRoot);
  if (!fs::is_directory(root / "prefabs", code)) return files;
  for (fs::recursive_directory_iterator it(root / "prefabs", code), end; !code && it != end; it.increment(code)) {
    if (it->is_regular_file(code) && it->path().extension() == ".json")
      files.push_back(fs::relative(it->path(), root, code).generic_string());
  }
  // Directory order is unspecified; sorting makes the order of loading and reporting repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

// Compares the new text with the file and writes it unless only checking; a file that cannot be
// written is not counted as changed.
void Store(const std::string& assetsRoot, const std::string& path, const std::string& text, bool checkOnly,
           std::vector<std::string>& changedFiles, std::vector<std::string>& problems,
           std::vector<std::string>& unwritten) {
  std::string file;
  std::string error;
  if (!LocateContentFile(assetsRoot, path, file, error)) {
    problems.push_back(path + ": " + error);
    return;
  }
  // Binary mode, so that a difference in line endings counts as a change.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream old;
  old << in.rdbuf();
  if (old.str() == text) return;
  // In check mode the write is never reached; otherwise the path is listed only once the write has
  // succeeded.
  if (checkOnly || WriteContentFile(assetsRoot, path, text, unwritten)) changedFiles.push_back(path);
}

}  // namespace

void RunDerivations(GameObject& root) {
  // Collected first: a derivation may add or remove components.
  std::vector<Ref<Component>> components;
  root.ForEachInHierarchy(true, [&](const GameObject& object) {
    for (const auto& component : object.components()) components.emplace_back(component.get());
    return true;
  });
  for (Ref<Component>& component : components) {
    // An earlier derivation may have destroyed this component, and its Ref then gives null.
    // Components added meanwhile are not in the list and get no call here.
    if (Component* live = component.Get()) live->OnValidate();
  }
}

bool WriteContentFile(const std::string& assetsRoot, const std::string& path, const std::string& text,
                      std::vector<std::string>& problems) {
  std::string file;
  std::string error;
  if (!LocateContentFile(assetsRoot, path, file, error)) {
    problems.push_back(path + ": " + error);
    return false;
  }
  // Beside the target, so the rename stays inside one folder and the old file is in place until
  // that moment.
  const std::string temporary = file + ".baking";
  OutputFile out;
  std::error_code code;
  // The chain stops at the first failing step, whose reason is in error. Closing counts as a step
  // because it can fail too.
  if (!out.Open(temporary, OutputFile::Mode::Replace, error) || !out.Write(text, error) || !out.Close(error)) {
    fs::remove(temporary, code);
    problems.push_back(path + ": the file cannot be written: " + error);
    return false;
  }
  fs::rename(temporary, file, code);
  if (code) {
    fs::remove(temporary, code);
    problems.push_back(path + ": the new file cannot replace the old one: " + code.message());
    return false;
  }
  return true;
}

bool BakeContent(const std::string& assetsRoot, bool checkOnly, std::vector<std::string>& changedFiles,
                 std::vector<std::string>& problems, std::vector<std::string>* unwritten) {
  // With a separate list, a failed write does not make the result false; without one it does.
  std::vector<std::string>& failedWrites = unwritten ? *unwritten : problems;
  // The list may come in with entries: with 2 before and 2 after, the bake succeeded.
  size_t before = problems.size();
  Engine engine;
  auto owned = std::make_unique<JsonContentLoader>(assetsRoot);
  // The engine takes ownership of the loader below, while the writer and the scene loop still use
  // it through this reference.
  JsonContentLoader& loader = *owned;
  engine.SetContentLoader(std::move(owned));
  SceneWriter writer(loader);

  std::vector<std::string> scenes;
  ReadSceneList(assetsRoot, scenes, problems);

  // Prefabs first: scene instances are written against the prefabs as baked.
  std::vector<std::pair<std::string, GameObject*>> prefabs;
  for (const std::string& path : PrefabFiles(assetsRoot)) {
    Object* loaded = engine.LoadAsset(path, &problems);
    if (auto* root = dynamic_cast<GameObject*>(loaded))
      prefabs.emplace_back(path, root);
    else if (loaded)
      problems.push_back(path + ": a data asset among the prefabs");
  }
  for (auto& [path, root] : prefabs) RunDerivations(*root);
  for (auto& [path, root] : prefabs) {
    std::string text;
    if (writer.WritePrefab(path, *root, text, problems))
      Store(assetsRoot, path, text, checkOnly, changedFiles, problems, failedWrites);
  }

  for (const std::string& path : scenes) {
    std::vector<GameObject*> roots;
    if (!loader.BuildScene(engine, path, roots, problems)) continue;
    for (GameObject* root : roots) RunDerivations(*root);
    std::string text;
    if (writer.WriteScene(path, roots, text, problems))
      Store(assetsRoot, path, text, checkOnly, changedFiles, problems, failedWrites);
    for (GameObject* root : roots) engine.DestroyImmediate(*root);
  }
  return problems.size() == before;
}

}  // namespace chimera
