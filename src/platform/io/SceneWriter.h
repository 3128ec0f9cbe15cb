#pragma once
// Writes scenes and prefabs back in the format they are read in, so that reading the text gives
// the same objects and fields. Only what differs from a fresh object or component is written (in
// a prefab instance: what differs from the prefab), fields in declaration order, in one layout;
// writing what was read from a file written this way gives the same text.

#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace chimera {

class JsonContentLoader;

/// Writes the files of one loader's content.
class SceneWriter {
 public:
  /// The loader names the prefab files that instances and references lead to.
  explicit SceneWriter(const JsonContentLoader& loader) : loader_(loader) {}

  /// The scene file text of these roots; false with the problems of what cannot be written.
  bool WriteScene(const std::string& file, const std::vector<GameObject*>& roots, std::string& text,
                  std::vector<std::string>& problems) const;
  /// The prefab file text of a template root.
  bool WritePrefab(const std::string& file, const GameObject& root, std::string& text,
                   std::vector<std::string>& problems) const;

 private:
  bool Write(const std::string& file, const std::vector<const GameObject*>& roots, bool prefab, std::string& text,
             std::vector<std::string>& problems) const;

  const JsonContentLoader& loader_;
};

}  // namespace chimera
