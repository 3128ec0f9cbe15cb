/*
 * Converts an input frame to one line of text and back, so that recorded input can be replayed. A
 * line has six words: x, y, three flag digits (held, pressed, released) and the key lists in that
 * same order. For example, "12.5 300 110 Space Space -" is a pointer just pressed at (12.5, 300)
 * with Space going down. Serialize and Parse must change together, and key names are part of the
 * format.
 */
#include "platform/input/InputFrame.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace chimera {

namespace {
// Indexed by the KeyCode value, so the names must stand in the enum's order; the assertion below
// checks only their number.
const char* const kKeyNames[] = {"None", "Space", "Escape", "Return", "Left", "Right", "Up",  "Down",
                                 "A",    "D",     "S",      "W",      "M",    "F2",    "F11", "P"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(KeyCode::Count));

std::string KeyList(const std::vector<KeyCode>& keys) {
  // An empty list still needs a visible word, since Words drops empty ones and Parse counts six.
  if (keys.empty()) return "-";
  std::string out;
  for (KeyCode key : keys) {
    if (!out.empty()) out += ',';
    out += KeyName(key);
  }
  return out;
}

bool ParseKeyList(std::string_view text, std::vector<KeyCode>& keys) {
  keys.clear();
  if (text == "-") return true;
  while (!text.empty()) {
    size_t comma = text.find(',');
    KeyCode key = KeyFromName(text.substr(0, comma));
    // An unknown name fails the whole list rather than losing a key silently. An empty name does
    // too, as in "A,,D".
    if (key == KeyCode::None) return false;
    keys.push_back(key);
    // With no comma left, substr above already took the whole rest, so this was the last key.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return true;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A pointer position of nan or inf would reach every pose the pointer drags.
bool ParseFloat(std::string_view text, float& out) {
  auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  // The number must fill the whole word: "1.5x" stops at the x and is refused.
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(out);
}
}  // namespace

const char* KeyName(KeyCode key) {
  auto index = static_cast<size_t>(key);
  // A value outside the table gets the name "None" instead of reading past its end.
  return index < static_cast<size_t>(KeyCode::Count) ? kKeyNames[index] : "None";
}

KeyCode KeyFromName(std::string_view name) {
  // Starts after None, so the text "None" is refused in a key list like an unknown name.
  for (size_t i = 1; i < static_cast<size_t>(KeyCode::Count); ++i) {
    if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
  }
  return KeyCode::None;
}

std::string InputFrame::Serialize() const {
  // %.9g keeps every float exact, so a replay reproduces the positions bit for bit.
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%.9g %.9g %d%d%d ", static_cast<double>(pointer.x),
                static_cast<double>(pointer.y), pointerHeld ? 1 : 0, pointerPressed ? 1 : 0, pointerReleased ? 1 : 0);
  return buffer + KeyList(keysHeld) + " " + KeyList(keysPressed) + " " + KeyList(keysReleased);
}

bool InputFrame::Parse(std::string_view line, InputFrame& out) {
  auto words = Words(line);
  if (words.size() != 6 || words[2].size() != 3) return false;
  // Filled aside and moved to out only at the end, so a line that fails leaves out untouched.
  InputFrame frame;
  if (!ParseFloat(words[0], frame.pointer.x) || !ParseFloat(words[1], frame.pointer.y)) return false;
  for (char c : words[2]) {
    if (c != '0' && c != '1') return false;
  }
  frame.pointerHeld = words[2][0] == '1';
  frame.pointerPressed = words[2][1] == '1';
  frame.pointerReleased = words[2][2] == '1';
  if (!ParseKeyList(words[3], frame.keysHeld) || !ParseKeyList(words[4], frame.keysPressed) ||
      !ParseKeyList(words[5], frame.keysReleased)) {
    return false;
  }
  out = std::move(frame);
  return true;
}

}  // namespace chimera
