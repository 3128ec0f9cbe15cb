#include "platform/io/JsonDocument.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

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
// that goes too deep, or npos. The text between brackets, quotes and comments is skipped by the
// C library's span search and strings by its character search: every load reads every byte here.
size_t FindTooDeepNesting(const std::string& text) {
  const char* data = text.data();  // ends in '\0', where strcspn stops
  const size_t size = text.size();
  int depth = 0;
  for (size_t i = 0; i < size; ++i) {
    i += std::strcspn(data + i, "\"/[]{}");
    if (i >= size) break;
    char c = data[i];
    if (c == '\0') continue;  // a stray one inside the text; the parser reports it
    if (c == '"') {
      // The string ends at the first quote not escaped by an odd number of backslashes.
      for (;;) {
        const void* quote = std::memchr(data + i + 1, '"', size - i - 1);
        if (!quote) return std::string::npos;
        i = static_cast<size_t>(static_cast<const char*>(quote) - data);
        size_t backslashes = 0;
        while (data[i - 1 - backslashes] == '\\') ++backslashes;
        if (backslashes % 2 == 0) break;
      }
    } else if (c == '/' && i + 1 < size && data[i + 1] == '/') {
      while (i < size && data[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < size && data[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? size : end + 1;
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

namespace {

bool ReadText(ContentFiles& files, const std::string& path, const Place& place, std::string& text,
              ProblemList& problems) {
  std::string file;
  std::string error;
  if (!files.Locate(path, file, error)) {
    problems.Add(place, error);
    return false;
  }
  // One open, the size of the open file, one read: a file stream would allocate its buffer and
  // look the path up again for the size, for each of the hundred-odd files of a load.
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (descriptor < 0 || ::fstat(descriptor, &status) != 0) {
    const std::string reason = std::generic_category().message(errno);
    if (descriptor >= 0) ::close(descriptor);
    problems.Add(place, "the file cannot be read: " + reason);
    return false;
  }
  struct Closer {
    int descriptor;
    ~Closer() { ::close(descriptor); }
  } closer{descriptor};
  const auto size = static_cast<uintmax_t>(status.st_size);
  if (size > kMaxContentFileBytes) {
    problems.Add(place, "the file is larger than 8 MiB (" + std::to_string(size) + " bytes)");
    return false;
  }
  text.resize(static_cast<size_t>(size));
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t read = ::read(descriptor, text.data() + got, text.size() - got);
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) {
      problems.Add(place, "the file cannot be read");
      return false;
    }
    if (read == 0) break;  // cut short since its size was found: what it still holds
    got += static_cast<size_t>(read);
  }
  text.resize(got);
  return true;
}

bool ParseText(const Place& place, const std::string& text, nlohmann::ordered_json& document, ProblemList& problems,
               const std::function<void()>& pace) {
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

}  // namespace

bool ReadJsonDocument(ContentFiles& files, const std::string& path, nlohmann::ordered_json& document,
                      ProblemList& problems, const std::function<void()>& pace) {
  Place place{path, {}, {}};
  std::string text;
  return ReadText(files, path, place, text, problems) && ParseText(place, text, document, problems, pace);
}

bool ReadJsonDocument(ContentFiles& files, const std::string& path, KeptDocument& kept, ProblemList& problems,
                      const std::function<void()>& pace) {
  Place place{path, {}, {}};
  std::string text;
  if (!ReadText(files, path, place, text, problems)) return false;
  if (kept.read && text == kept.text) return true;
  nlohmann::ordered_json document;
  if (!ParseText(place, text, document, problems, pace)) return false;
  kept.text = std::move(text);
  kept.document = std::move(document);
  kept.read = true;
  return true;
}

}  // namespace chimera::io
