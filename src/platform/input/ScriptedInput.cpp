/*
 * Makes input frames from actions given by code or from a recording on disk. The scripted source
 * carries pointer position, held state and held keys from one frame to the next; Next applies the
 * frame's actions to them and reports both the changes and the state they end in. The replay
 * source must be loaded first: Load parses the whole recording, and Next then hands the frames out
 * in file order, ignoring the frame number it is given.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <fstream>
#include <istream>
#include <string>

#include "platform/core/OutputFile.h"

namespace chimera {

void ScriptedInput::Apply(const Action& action, InputFrame& frame) {
  switch (action.kind) {
    case Action::Kind::Press:
      position_ = action.position;
      // A press while already held moves the pointer but reports no second pointerPressed. A press
      // and a release in one frame set both flags and leave pointerHeld false.
      if (!held_) frame.pointerPressed = true;
      held_ = true;
      break;
    case Action::Kind::Move:
      position_ = action.position;
      break;
    case Action::Kind::Release:
      if (held_) frame.pointerReleased = true;
      held_ = false;
      break;
    case Action::Kind::KeyDown:
      if (std::find(keys_.begin(), keys_.end(), action.key) == keys_.end()) {
        keys_.push_back(action.key);
        frame.keysPressed.push_back(action.key);
      }
      break;
    case Action::Kind::KeyUp: {
      auto it = std::find(keys_.begin(), keys_.end(), action.key);
      if (it != keys_.end()) {
        keys_.erase(it);
        frame.keysReleased.push_back(action.key);
      }
      break;
    }
  }
}

InputFrame ScriptedInput::Next(int frame) {
  InputFrame out;
  auto queued = std::move(queued_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly. Queued actions
  // apply before those scheduled for the same frame.
  queued_.clear();
  for (const Action& a : queued) Apply(a, out);
  auto it = scheduled_.find(frame);
  if (it != scheduled_.end()) {
    for (const Action& a : it->second) Apply(a, out);
    scheduled_.erase(it);
  }
  out.pointer = position_;
  out.pointerHeld = held_;
  out.keysHeld = keys_;
  return out;
}

namespace {

enum class LineRead { Line, End, TooLong };

// A line of at most maxLength bytes: a file without line ends (/dev/zero) must not fill memory.
LineRead ReadLine(std::istream& in, std::string& line, size_t maxLength) {
  line.clear();
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    if (c == '\n') return LineRead::Line;
    // Tested after the newline and before the push, so a line of exactly maxLength bytes still
    // passes.
    if (line.size() == maxLength) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
  // A last line without a newline still counts as a line.
  return line.empty() ? LineRead::End : LineRead::Line;
}

}  // namespace

bool ReplayInput::Load(const std::string& path, std::string& error) {
  // A FIFO would wait for a writer, and a device may never end.
  if (const std::string problem = NotARegularFile(path, false); !problem.empty()) {
    error = path + ": cannot be read (" + problem + ")";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be read";
    return false;
  }
  std::string line;
  // The file is read in binary, so a header ending in a carriage return does not match.
  if (ReadLine(file, line, kMaxLineLength) != LineRead::Line || line != "chimera input recording 1") {
    error = path + ": line 1: not an input recording";
    return false;
  }
  frames_.clear();
  size_t number = 1;
  for (LineRead read; (read = ReadLine(file, line, kMaxLineLength)) != LineRead::End;) {
    ++number;
    if (read == LineRead::TooLong) {
      error = path + ": line " + std::to_string(number) + ": longer than " + std::to_string(kMaxLineLength) +
              " bytes, not a recorded frame";
      return false;
    }
    if (frames_.size() == kMaxFrames) {
      error = path + ": more than " + std::to_string(kMaxFrames) + " recorded frames";
      return false;
    }
    InputFrame frame;
    if (!InputFrame::Parse(line, frame)) {
      error = path + ": line " + std::to_string(number) + ": not a recorded frame";
      return false;
    }
    frames_.push_back(std::move(frame));
  }
  next_ = 0;
  return true;
}

InputFrame ReplayInput::Next(int) {
  if (next_ < frames_.size()) return frames_[next_++];
  // Past the end the pointer stays where it was, released.
  InputFrame rest;
  if (!frames_.empty()) rest.pointer = frames_.back().pointer;
  return rest;
}

}  // namespace chimera
