#pragma once
// Private to the file-format library: reading one content file into a JSON document.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/io/ContentPath.h"
#include "platform/io/ContentProblems.h"

namespace chimera::io {

/// Content files larger than this are refused before they are read.
inline constexpr size_t kMaxContentFileBytes = 8u * 1024u * 1024u;
/// Values may nest this deep: enough for 64 levels of objects with their fields.
inline constexpr int kMaxValueNesting = 256;

/// Reads a content file (comments allowed); false with the problem reported, syntax errors with
/// their line and column. A pace, when given, is called every few hundred values while the file
/// is parsed, so that a build ahead can stop even in the middle of a large file.
bool ReadJsonDocument(ContentFiles& files, const std::string& path, nlohmann::ordered_json& document,
                      ProblemList& problems, const std::function<void()>& pace = {});

/// A file's text and the document read from it, kept for the next read of the same file.
struct KeptDocument {
  std::string text;
  nlohmann::ordered_json document;
  bool read = false;  // text and document are those of a sound read
};

/// As above, into kept.document; when the file's text is still kept.text, the document kept is
/// the one read and the file is not parsed again. Any change to the file is read afresh.
bool ReadJsonDocument(ContentFiles& files, const std::string& path, KeptDocument& kept, ProblemList& problems,
                      const std::function<void()>& pace = {});

}  // namespace chimera::io
