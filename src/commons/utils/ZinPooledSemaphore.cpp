#include "commons/utils/ZinPooledSemaphore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

#include "commons/utils/ZinWindows.h"

namespace zin {

namespace {

constexpr int kPoolLockTries = 999;
// A file unlinked under us keeps being replaced only while others race for
// it; past this many rounds the open counts as failed.
constexpr int kReopenRounds = 100;

bool LockFd(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The lock file opened and locked exclusively, emptied; -1 when someone else
// holds it or it cannot be opened.
int OpenLockFile(const std::string& name) {
  for (int round = 0; round < kReopenRounds; ++round) {
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    if (!LockFd(fd)) {
      ::close(fd);
      return -1;
    }
    // The holder before us may have unlinked the file between our open and
    // our lock; a lock on an unlinked file excludes no one.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::stat(name.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      if (::ftruncate(fd, 0) != 0) {
        // The files carry no content; a failed truncate changes nothing.
      }
      return fd;
    }
    ::close(fd);
  }
  return -1;
}

// Unlinks while the lock is still held, then closes.
void RemoveAndClose(int fd, const std::string& name) {
  ::unlink(name.c_str());
  ::close(fd);
}

std::string WithoutTrailingSeparator(std::string folder) {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

const std::thread::id kMainThread = std::this_thread::get_id();

}  // namespace

TZinPooledSemaphore::~TZinPooledSemaphore() {
  try {
    Relinquish();
  } catch (...) {
    // The pool could not be locked: the slot is still given up below.
  }
  if (FSemFileHandle >= 0) ::close(FSemFileHandle);
  if (FPoolFileHandle >= 0) ::close(FPoolFileHandle);
}

std::string TZinPooledSemaphore::LockFileName(int number) const {
  return FPoolFolder + "/SEMFIL" + std::to_string(number) + ".NET";
}

void TZinPooledSemaphore::LockPool() {
  int tries = 0;
  while (FPoolFileHandle < 0) {
    FPoolFileHandle = OpenLockFile(LockFileName(0));
    if (FPoolFileHandle >= 0) break;
    if (++tries >= kPoolLockTries) {
      throw EZinPooledSemaphoreError("LockPool: Unable to acquire pool semaphore.");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ++FPoolLocks;
}

void TZinPooledSemaphore::UnlockPool() {
  if (--FPoolLocks > 0) return;
  FPoolLocks = 0;
  if (FPoolFileHandle >= 0) {
    RemoveAndClose(FPoolFileHandle, LockFileName(0));
    FPoolFileHandle = -1;
  }
}

void TZinPooledSemaphore::Acquire() {
  LockPool();
  try {
    Relinquish();
    for (int n = 1; n <= FPoolLimit && FSemFileHandle < 0; ++n) {
      FSemFileHandle = OpenLockFile(LockFileName(n));
    }
  } catch (...) {
    UnlockPool();
    throw;
  }
  UnlockPool();
  if (FSemFileHandle < 0) throw EZinPooledSemaphoreError("Acquire: Unable to acquire semaphore.");
}

void TZinPooledSemaphore::Relinquish() {
  LockPool();
  // A held slot is removed while still held; the others only when we can
  // take their lock, which proves no one holds them.
  for (int n = 1; n <= FPoolLimit; ++n) {
    const int fd = OpenLockFile(LockFileName(n));
    if (fd >= 0) RemoveAndClose(fd, LockFileName(n));
  }
  if (FSemFileHandle >= 0) {
    struct stat held {};
    for (int n = 1; n <= FPoolLimit; ++n) {
      struct stat named {};
      if (::fstat(FSemFileHandle, &held) == 0 && ::stat(LockFileName(n).c_str(), &named) == 0 &&
          held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
        ::unlink(LockFileName(n).c_str());
      }
    }
    ::close(FSemFileHandle);
    FSemFileHandle = -1;
  }
  UnlockPool();
}

int TZinPooledSemaphore::PoolAvailable() {
  LockPool();
  int available = 0;
  for (int n = 1; n <= FPoolLimit; ++n) {
    const int fd = OpenLockFile(LockFileName(n));
    if (fd >= 0) {
      RemoveAndClose(fd, LockFileName(n));
      ++available;
    }
  }
  UnlockPool();
  return available;
}

void TZinPooledSemaphore::SetPoolFolder(const std::string& folder) {
  std::string value = WithoutTrailingSeparator(folder);
  if (value == FPoolFolder) return;
  // A folder that is gone or that we may not write holds no slot files we
  // could clear, and trying to lock its pool would only wait for the tries to
  // run out (the start folder "." may well be such a one).
  const bool old_folder_usable = ::access(FPoolFolder.c_str(), W_OK | X_OK) == 0;
  try {
    if (old_folder_usable) Relinquish();
  } catch (const EZinPooledSemaphoreError&) {
    // The old pool is out of reach; the slot is given up all the same.
  }
  if (FSemFileHandle >= 0) ::close(FSemFileHandle);
  FSemFileHandle = -1;
  FPoolFolder = std::move(value);
}

TZinPooledSemaphore* ImageStoreSemaphore() {
  if (std::this_thread::get_id() != kMainThread) return nullptr;
  static const std::unique_ptr<TZinPooledSemaphore> semaphore = [] {
    auto made = std::make_unique<TZinPooledSemaphore>();
    made->SetPoolLimit(1);
    made->SetPoolFolder(CommonDocumentsFolder());
    return made;
  }();
  return semaphore.get();
}

}  // namespace zin
