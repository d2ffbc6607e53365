// An exclusive lock on a file, held while a FileLock lives.
//
// The lock is an open-file-description lock (F_OFD_SETLK): it excludes a
// second descriptor of this process as it excludes another process, and the
// system drops it when the holder ends or is killed, so a lock file left
// behind is no lock. The lock file is made when missing and carries no
// content; it is never emptied. Whatever else lies under its name (a symbolic
// link, a folder, a device) is never followed, locked or changed. A lock taken
// on a file that was unlinked meanwhile is given up and taken again on the file
// now under the name.
//
// `Take` never throws: it returns the held lock or the reason why there is
// none. One object belongs to one thread; it may be moved.
#pragma once

#include <optional>
#include <string>

namespace zin {

// Why a lock file could not be locked.
struct FileLockFailure {
  enum class Kind {
    kBusy,        // another holder has it (only without waiting)
    kRefused,     // the name is taken by something that is no lock file
    kCannotOpen,  // the file could not be opened or made
    kCannotLock,  // the file opened, but the system refused the lock
  };
  Kind kind = Kind::kBusy;
  int error = 0;  // errno of the failed call; 0 when none applies
  // The system's text for `error` ("" when none).
  std::string Reason() const;
};

class FileLock {
 public:
  enum class Wait { kNo, kYes };

  // The held lock, or why there is none.
  class Result;

  // Opens `path` (made when missing) and locks it exclusively. With Wait::kYes
  // waits for another holder to let go.
  static Result Take(const std::string& path, Wait wait);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  // Releases the lock; the file stays.
  ~FileLock();

  const std::string& Path() const { return path_; }
  // Whether the locked file is still the one under `path`.
  bool LiesAt(const std::string& path) const;
  // Unlinks the file while the lock is still held, then releases the lock.
  void RemoveAndRelease() &&;

 private:
  FileLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  void Release() noexcept;
  std::string path_;
  int fd_ = -1;
};

class FileLock::Result {
 public:
  explicit Result(FileLock lock) : lock_(std::move(lock)) {}
  explicit Result(FileLockFailure failure) : failure_(failure) {}

  bool Held() const { return lock_.has_value(); }
  explicit operator bool() const { return Held(); }
  // The lock; only while Held().
  FileLock& Lock() { return *lock_; }
  // Moves the lock out; only while Held().
  FileLock Release() && { return std::move(*lock_); }
  // Why no lock was taken; only while !Held().
  const FileLockFailure& Failure() const { return failure_; }

 private:
  std::optional<FileLock> lock_;
  FileLockFailure failure_;
};

}  // namespace zin
