#include "commons/utils/FileLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace zin {

namespace {

// A file unlinked under us keeps being replaced only while others race for
// it; past this many rounds the lock counts as busy.
constexpr int kReopenRounds = 100;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string FileLockFailure::Reason() const { return error != 0 ? std::strerror(error) : ""; }

FileLock::Result FileLock::Take(const std::string& path, Wait wait) {
  using Kind = FileLockFailure::Kind;
  for (int round = 0; round < kReopenRounds; ++round) {
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int error = errno;
      // ELOOP is a symbolic link; EISDIR and ENXIO a folder or a socket.
      const bool refused = error == ELOOP || error == EISDIR || error == ENXIO;
      return Result(FileLockFailure{refused ? Kind::kRefused : Kind::kCannotOpen, error});
    }
    FileLock held(path, fd);
    struct stat opened {};
    // A device or a pipe planted under a lock file's name is no lock file
    // and is left alone.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      return Result(FileLockFailure{Kind::kRefused, 0});
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int result = 0;
    if (wait == Wait::kYes) {
      while ((result = ::fcntl(fd, F_OFD_SETLKW, &lock)) != 0 && errno == EINTR) {
      }
    } else {
      result = ::fcntl(fd, F_OFD_SETLK, &lock);
    }
    if (result != 0) {
      const int error = errno;
      const bool busy = error == EAGAIN || error == EACCES;
      return Result(FileLockFailure{busy ? Kind::kBusy : Kind::kCannotLock, error});
    }
    // The holder before us may have unlinked the file between our open and
    // our lock; a lock on an unlinked file excludes no one.
    if (held.LiesAt(path)) return Result(std::move(held));
  }
  return Result(FileLockFailure{Kind::kBusy, 0});
}

FileLock::FileLock(FileLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() { Release(); }

void FileLock::Release() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool FileLock::LiesAt(const std::string& path) const {
  struct stat held {};
  struct stat named {};
  return fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         SameFile(held, named);
}

void FileLock::RemoveAndRelease() && {
  if (fd_ < 0) return;
  ::unlink(path_.c_str());
  Release();
}

}  // namespace zin
