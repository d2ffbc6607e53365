#include "commons/utils/ZinPooledSemaphore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
// Pause between tries while every slot is taken.
constexpr int kAcquirePollMs = 5;

bool LockFd(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

enum class LockOpen { kLocked, kBusy, kRefused };

// Opens the lock file (made when missing) and locks it exclusively. The
// descriptor, or -1 with kBusy when someone else holds it or it cannot be
// opened, or kRefused when the name is taken by anything but a lock file.
// The files carry no content, so none is ever emptied: a file this process
// did not make is never changed.
int OpenLockFile(const std::string& name, LockOpen* outcome = nullptr) {
  LockOpen ignored = LockOpen::kBusy;
  LockOpen& result = outcome != nullptr ? *outcome : ignored;
  result = LockOpen::kBusy;
  for (int round = 0; round < kReopenRounds; ++round) {
    const int fd =
        ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
      // ELOOP is a symbolic link; EISDIR and ENXIO a folder or a socket.
      if (errno == ELOOP || errno == EISDIR || errno == ENXIO) result = LockOpen::kRefused;
      return -1;
    }
    struct stat held {};
    // A symbolic link, a folder or a device planted under a lock file's name
    // is no lock file and is left alone.
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      ::close(fd);
      result = LockOpen::kRefused;
      return -1;
    }
    if (!LockFd(fd)) {
      ::close(fd);
      return -1;
    }
    // The holder before us may have unlinked the file between our open and
    // our lock; a lock on an unlinked file excludes no one.
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      result = LockOpen::kLocked;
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
    LockOpen outcome = LockOpen::kBusy;
    FPoolFileHandle = OpenLockFile(LockFileName(0), &outcome);
    if (FPoolFileHandle >= 0) break;
    // A name taken by something that is no lock file stays so however often
    // it is tried.
    if (outcome == LockOpen::kRefused || ++tries >= kPoolLockTries) {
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
  const auto deadline = std::chrono::steady_clock::now() + FAcquireTimeout;
  for (;;) {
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
    if (FSemFileHandle >= 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (FPoolLimit <= 0 || now >= deadline) break;
    // Holders keep a slot for one copy; a short pause between tries lets
    // them finish without holding the pool lock against them.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        deadline - now, std::chrono::milliseconds(kAcquirePollMs)));
  }
  if (FAcquireTimeout.count() > 0) {
    throw EZinPooledSemaphoreTimeout("Acquire: Unable to acquire semaphore.");
  }
  throw EZinPooledSemaphoreError("Acquire: Unable to acquire semaphore.");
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
      if (::fstat(FSemFileHandle, &held) == 0 && ::lstat(LockFileName(n).c_str(), &named) == 0 &&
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
    made->SetAcquireTimeout(kImageStoreAcquireTimeout);
    made->SetPoolFolder(CommonDocumentsFolder());
    return made;
  }();
  return semaphore.get();
}

}  // namespace zin
