#include "commons/utils/ZinPooledSemaphore.h"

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
// Pause between tries while every slot is taken.
constexpr int kAcquirePollMs = 5;

// The lock of a slot or pool file when no one else holds it.
std::optional<FileLock> TakeLockFile(const std::string& name) {
  FileLock::Result taken = FileLock::Take(name, FileLock::Wait::kNo);
  if (!taken) return std::nullopt;
  return std::move(taken).Release();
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
    // The pool could not be locked: the slot is still given up as the
    // members go.
  }
}

std::string TZinPooledSemaphore::LockFileName(int number) const {
  return FPoolFolder + "/SEMFIL" + std::to_string(number) + ".NET";
}

void TZinPooledSemaphore::LockPool() {
  int tries = 0;
  while (!FPoolFile) {
    FileLock::Result taken = FileLock::Take(LockFileName(0), FileLock::Wait::kNo);
    if (taken) {
      FPoolFile = std::move(taken).Release();
      break;
    }
    // A name taken by something that is no lock file stays so however often
    // it is tried.
    if (taken.Failure().kind == FileLockFailure::Kind::kRefused || ++tries >= kPoolLockTries) {
      throw EZinPooledSemaphoreError("LockPool: Unable to acquire pool semaphore.");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ++FPoolLocks;
}

void TZinPooledSemaphore::UnlockPool() {
  if (--FPoolLocks > 0) return;
  FPoolLocks = 0;
  if (FPoolFile) {
    std::move(*FPoolFile).RemoveAndRelease();
    FPoolFile.reset();
  }
}

void TZinPooledSemaphore::Acquire() {
  const auto deadline = std::chrono::steady_clock::now() + FAcquireTimeout;
  for (;;) {
    LockPool();
    try {
      Relinquish();
      for (int n = 1; n <= FPoolLimit && !FSemFile; ++n) {
        FSemFile = TakeLockFile(LockFileName(n));
      }
    } catch (...) {
      UnlockPool();
      throw;
    }
    UnlockPool();
    if (FSemFile) return;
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
    if (auto free = TakeLockFile(LockFileName(n))) std::move(*free).RemoveAndRelease();
  }
  if (FSemFile) {
    for (int n = 1; n <= FPoolLimit; ++n) {
      if (FSemFile->LiesAt(LockFileName(n))) ::unlink(LockFileName(n).c_str());
    }
    FSemFile.reset();
  }
  UnlockPool();
}

int TZinPooledSemaphore::PoolAvailable() {
  LockPool();
  int available = 0;
  for (int n = 1; n <= FPoolLimit; ++n) {
    if (auto free = TakeLockFile(LockFileName(n))) {
      std::move(*free).RemoveAndRelease();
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
  FSemFile.reset();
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
