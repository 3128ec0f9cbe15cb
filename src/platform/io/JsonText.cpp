/*
 * Gives a JSON document one fixed text layout. CanonicalText walks it through the recursive Emit,
 * which lays out objects and arrays itself. Floats go through FloatText, and the remaining plain
 * values are left to nlohmann's dump.
 */
#include "platform/io/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace chimera::io {

using Json = nlohmann::ordered_json;

namespace {

bool IsPlain(const Json& value) { return !value.is_array() && !value.is_object(); }

// The caller has already written the spaces before value, so indent serves only the inner lines
// and the closing bracket. For {"a": {"b": 1}} the key a stands at 2 spaces, b at 4, and the inner
// brace closes at 2.
void Emit(const Json& value, int indent, std::string& out) {
  switch (value.type()) {
    case Json::value_t::object: {
      if (value.empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out.append(static_cast<size_t>(indent + 2), ' ');
        // Wrapped as a JSON string so that the key is quoted and escaped.
        Emit(Json(it.key()), 0, out);
        out += ": ";
        Emit(it.value(), indent + 2, out);
      }
      out += "\n";
      out.append(static_cast<size_t>(indent), ' ');
      out += "}";
      return;
    }
    case Json::value_t::array: {
      // Also true of an empty array, which becomes [].
      if (std::all_of(value.begin(), value.end(), IsPlain)) {
        out += "[";
        for (size_t i = 0; i < value.size(); ++i) {
          if (i > 0) out += ", ";
          Emit(value[i], 0, out);
        }
        out += "]";
        return;
      }
      out += "[\n";
      for (size_t i = 0; i < value.size(); ++i) {
        if (i > 0) out += ",\n";
        out.append(static_cast<size_t>(indent + 2), ' ');
        Emit(value[i], indent + 2, out);
      }
      out += "\n";
      out.append(static_cast<size_t>(indent), ' ');
      out += "]";
      return;
    }
    case Json::value_t::number_float:
      // Content numbers are single precision; the writer stores them widened.
      out += FloatText(static_cast<float>(value.get<double>()));
      return;
    default:
      // The replace handler substitutes invalid UTF-8, where dump would by default throw.
      out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
  }
}

}  // namespace

std::string FloatText(float value) {
  // "-0" would read back as the integer 0; a zero's sign means nothing in content anyway.
  if (value == 0.0f) return "0";
  char text[32];
  // to_chars writes no terminator, so one byte is held back for it.
  auto result = std::to_chars(text, text + sizeof text - 1, value);
  *result.ptr = '\0';
  // The reader goes through double; keep the text only if that road leads back here.
  if (static_cast<float>(std::strtod(text, nullptr)) == value) return text;
  // Nine significant digits bring back any finite float exactly.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string CanonicalText(const Json& document) {
  std::string out;
  Emit(document, 0, out);
  out += "\n";
  return out;
}

}  // namespace chimera::io
