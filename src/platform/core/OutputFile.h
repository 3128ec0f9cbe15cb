#pragma once
// A file a run writes as it goes: a recording, frame figures, the SDK's log, a picture. Every
// write and the close are checked, because a full disk cuts a file short without a word from
// buffered streams; and only a regular file is written, because opening a FIFO for writing
// waits for a reader that may never come.

#include <string>
#include <string_view>

#include <sys/types.h>

namespace chimera {

class OutputFile {
 public:
  /// Replace starts the file afresh; Append writes after what it holds.
  enum class Mode { Replace, Append };

  OutputFile() = default;
  /// Closes the file without telling how that went: call Close for that.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /// Opens path, made if it is missing; false with "path: cannot be written (why)" when it cannot
  /// be opened or is not a regular file.
  bool Open(const std::string& path, Mode mode, std::string& error);
  /// Writes all of bytes; false with the reason when they cannot all be written, and the file
  /// then ends where it ended before (no half line, no half picture).
  bool Write(std::string_view bytes, std::string& error);
  /// Closes the file; false with the reason when the close reports that data was lost.
  bool Close(std::string& error);
  /// Whether a file is open.
  bool isOpen() const { return fd_ >= 0; }
  /// The path given to Open.
  const std::string& path() const { return path_; }

 private:
  bool Fail(const std::string& why, std::string& error);

  int fd_ = -1;
  std::string path_;
  off_t size_ = 0;  // what the file held before the write under way
};

/// Whether path can be a file the run reads or writes: empty when it is a regular file (or,
/// with mayBeMissing, does not exist yet), else what it is instead: "missing", "a folder",
/// "a FIFO", "a socket", "a device", or why it cannot be looked at.
std::string NotARegularFile(const std::string& path, bool mayBeMissing);

/// Whether path is a folder: empty when it is, else what it is instead ("missing", "a file", ...).
std::string NotAFolder(const std::string& path);

}  // namespace chimera
