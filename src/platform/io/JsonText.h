#pragma once
// Private to the file-format library: the one canonical text layout of content files.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace chimera::io {

/// Two-space indentation, keys in their order, lists of plain values on one line, numbers in
/// their shortest exact form (floats as floats), a newline at the end.
std::string CanonicalText(const nlohmann::ordered_json& document);

/// The shortest text that reads back as exactly this float.
std::string FloatText(float value);

}  // namespace chimera::io
