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
// recursive; so a file nesting too deep is refused. Returns the offset of the first bracket that
// goes too deep, or npos, for the message: the parse itself finds that there is one.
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

// The library's own document builder, counting on the way: how deep values nest, so that a
// file nesting too deep is given up where it goes too deep, and how many values there are, so
// that a paced read hands over every 512 of them.
class CountingDocumentBuilder {
 public:
  using Json = nlohmann::ordered_json;

  CountingDocumentBuilder(Json& document, const std::function<void()>& pace) : built_(document, true), pace_(pace) {}

  bool null() { return Counted() && built_.null(); }
  bool boolean(bool value) { return Counted() && built_.boolean(value); }
  bool number_integer(Json::number_integer_t value) { return Counted() && built_.number_integer(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Counted() && built_.number_unsigned(value); }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    return Counted() && built_.number_float(value, text);
  }
  bool string(Json::string_t& value) { return Counted() && built_.string(value); }
  bool binary(Json::binary_t& value) { return Counted() && built_.binary(value); }
  bool start_object(std::size_t size) { return Opened() && built_.start_object(size); }
  bool key(Json::string_t& value) { return built_.key(value); }
  bool end_object() {
    --depth_;
    return built_.end_object();
  }
  bool start_array(std::size_t size) { return Opened() && built_.start_array(size); }
  bool end_array() {
    --depth_;
    return built_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
    return built_.parse_error(position, token, error);
  }

  bool tooDeep() const { return tooDeep_; }

 private:
  bool Counted() {
    if (pace_ && ++values_ % 512 == 0) pace_();
    return true;
  }
  bool Opened() {
    tooDeep_ = ++depth_ > kMaxValueNesting;
    return !tooDeep_ && Counted();
  }

  nlohmann::detail::json_sax_dom_parser<Json> built_;
  const std::function<void()>& pace_;
  int depth_ = 0;
  unsigned values_ = 0;
  bool tooDeep_ = false;
};

bool ParseText(const Place& place, const std::string& text, nlohmann::ordered_json& document, ProblemList& problems,
               const std::function<void()>& pace) {
  try {
    CountingDocumentBuilder builder(document, pace);
    if (!nlohmann::ordered_json::sax_parse(text, &builder, nlohmann::ordered_json::input_format_t::json, true, true)) {
      document = nullptr;
      // Only a value nesting too deep stops the build without an error thrown.
      const size_t tooDeep = FindTooDeepNesting(text);
      problems.Add(place, Where(text, tooDeep == std::string::npos ? 0 : tooDeep) + ": values nest deeper than " +
                              std::to_string(kMaxValueNesting) + " levels");
      return false;
    }
  } catch (const nlohmann::ordered_json::parse_error& e) {
    document = nullptr;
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
