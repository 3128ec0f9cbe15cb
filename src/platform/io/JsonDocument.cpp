#include "platform/io/JsonDocument.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/io/ContentPath.h"

namespace chimera::io {

namespace {

struct TextPosition {
  size_t line = 1;
  size_t column = 1;
};

TextPosition PositionOf(const std::string& text, size_t offset) {
  TextPosition position;
  offset = std::min(offset, text.size());
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++position.line;
      position.column = 1;
    } else {
      ++position.column;
    }
  }
  return position;
}

std::string Where(const std::string& text, size_t offset) {
  TextPosition position = PositionOf(text, offset);
  return "line " + std::to_string(position.line) + ", column " + std::to_string(position.column);
}

// The parser builds nested values by recursion-free means, but copying and dumping them is
// recursive; so the nesting is measured before parsing. Returns the offset of the first bracket
// that goes too deep, or npos.
size_t FindTooDeepNesting(const std::string& text) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxValueNesting) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

// nlohmann words its messages "[json.exception.parse_error.101] parse error at line 1, column 2:
// syntax error while parsing ..."; the position is ours to compute, the reason is kept.
std::string ReasonOf(const nlohmann::ordered_json::parse_error& error) {
  std::string what = error.what();
  size_t syntax = what.find("syntax error");
  if (syntax != std::string::npos) return what.substr(syntax);
  size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

bool ReadJsonDocument(ContentFiles& files, const std::string& path, nlohmann::ordered_json& document,
                      ProblemList& problems, const std::function<void()>& pace) {
  Place place{path, {}, {}};
  std::string file;
  std::string error;
  if (!files.Locate(path, file, error)) {
    problems.Add(place, error);
    return false;
  }
  std::error_code code;
  uintmax_t size = std::filesystem::file_size(file, code);
  if (code) {
    problems.Add(place, "the file cannot be read: " + code.message());
    return false;
  }
  if (size > kMaxContentFileBytes) {
    problems.Add(place, "the file is larger than 8 MiB (" + std::to_string(size) + " bytes)");
    return false;
  }
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream buffer;
  buffer << stream.rdbuf();
  if (!stream) {
    problems.Add(place, "the file cannot be read");
    return false;
  }
  const std::string text = buffer.str();
  size_t tooDeep = FindTooDeepNesting(text);
  if (tooDeep != std::string::npos) {
    problems.Add(place,
                 Where(text, tooDeep) + ": values nest deeper than " + std::to_string(kMaxValueNesting) + " levels");
    return false;
  }
  try {
    if (pace) {
      // Parsing with a callback is slower, so only a paced read has one.
      unsigned values = 0;
      document = nlohmann::ordered_json::parse(
          text,
          [&](int, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
            if (++values % 512 == 0) pace();
            return true;
          },
          true, true);
    } else {
      document = nlohmann::ordered_json::parse(text, nullptr, true, true);
    }
  } catch (const nlohmann::ordered_json::parse_error& e) {
    // The byte index counts from 1 and names the last character read.
    size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    problems.Add(place, Where(text, offset) + ": " + ReasonOf(e));
    return false;
  }
  return true;
}

}  // namespace chimera::io
