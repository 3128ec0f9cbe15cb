/*
 * Reads the list of scene files and accepts it only as a whole: each entry must be a string naming
 * a file that can be located, bad entries are all reported in one pass, and the caller's scenes is
 * replaced only if there were none.
 */
#include "platform/io/SceneList.h"

#include <nlohmann/json.hpp>

#include "platform/io/ContentPath.h"
#include "platform/io/JsonDocument.h"

namespace chimera {

bool ReadSceneList(const std::string& assetsRoot, std::vector<std::string>& scenes,
                   std::vector<std::string>& problems) {
  io::ProblemList list(problems);
  // The caller's problems may already hold lines, so success means that the count has not grown.
  size_t before = list.count();
  io::Place file{kSceneListPath, {}, {}};
  nlohmann::ordered_json document;
  ContentFiles files(assetsRoot);
  if (!io::ReadJsonDocument(files, kSceneListPath, document, list)) return false;
  // Only an object can be searched by key; for anything else end() fills in, and the test below
  // stops before using it. Keys besides scenes are refused too.
  auto entries = document.is_object() ? document.find("scenes") : document.end();
  if (!document.is_object() || entries == document.end() || !entries->is_array() || document.size() != 1) {
    list.Add(file, "expected {\"scenes\": [\"scenes/First.json\", ...]}");
    return false;
  }
  std::vector<std::string> found;
  for (size_t i = 0; i < entries->size(); ++i) {
    const auto& entry = (*entries)[i];
    io::Place place = file.At("scenes[" + std::to_string(i) + "]");
    std::string path;
    std::string onDisk;
    std::string error;
    if (!entry.is_string()) {
      list.Add(place, "expected a scene path");
    } else if (NormalizeContentPath(entry.get<std::string>(), path, error) && files.Locate(path, onDisk, error)) {
      found.push_back(path);
    } else {
      list.Add(place, error);
    }
  }
  if (list.count() != before) return false;
  scenes = std::move(found);
  return true;
}

}  // namespace chimera
