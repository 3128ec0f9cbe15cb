#include "platform/core/OutputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace chimera {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

}  // namespace

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::Fail(const std::string& why, std::string& error) {
  error = path_ + ": cannot be written (" + why + ")";
  return false;
}

bool OutputFile::Open(const std::string& path, Mode mode, std::string& error) {
  std::string ignored;
  if (fd_ >= 0) Close(ignored);
  path_ = path;
  // Without blocking: a FIFO opened for writing would wait for a reader. What is opened is
  // looked at before anything is written or cut short.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (mode == Mode::Append ? O_APPEND : 0);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) return Fail(errno == ENXIO ? "a FIFO" : std::strerror(errno), error);
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return Fail(KindOf(status.st_mode), error);
  }
  if (mode == Mode::Replace && ftruncate(fd, 0) != 0) {
    const std::string why = std::strerror(errno);
    ::close(fd);
    return Fail(why, error);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  size_ = mode == Mode::Append ? status.st_size : 0;
  return true;
}

bool OutputFile::Write(std::string_view bytes, std::string& error) {
  if (fd_ < 0) return Fail("it is not open", error);
  const off_t whole = static_cast<off_t>(bytes.size());
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const std::string why = written < 0 ? std::strerror(errno) : "nothing was written";
      // Half a line or half a picture is worse than none: the file ends where this write began.
      if (ftruncate(fd_, size_) != 0) return Fail(why + "; a piece of what failed is left at its end", error);
      return Fail(why, error);
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  size_ += whole;
  return true;
}

bool OutputFile::Close(std::string& error) {
  if (fd_ < 0) return true;
  const int fd = fd_;
  fd_ = -1;
  // A close interrupted by a signal has still closed the file on Linux: it is not retried.
  if (::close(fd) != 0 && errno != EINTR) return Fail(std::strerror(errno), error);
  return true;
}

std::string NotARegularFile(const std::string& path, bool mayBeMissing) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return mayBeMissing ? std::string() : "missing";
    return std::strerror(errno);
  }
  return S_ISREG(status.st_mode) ? std::string() : KindOf(status.st_mode);
}

std::string NotAFolder(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return errno == ENOENT ? "missing" : std::strerror(errno);
  return S_ISDIR(status.st_mode) ? std::string() : S_ISREG(status.st_mode) ? "a file" : KindOf(status.st_mode);
}

}  // namespace chimera
