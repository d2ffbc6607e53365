// A lock shared by processes (possibly on several computers) that write into
// one shared folder, made of nothing but files of that folder.
//
// The pool has `PoolLimit` slots; holding any slot file counts as holding the
// semaphore. A slot is a file "SEMFIL<n>.NET" that one holder keeps open under
// an exclusive open-file-description lock; "SEMFIL0.NET" guards the slots
// while a holder looks at or changes them. Such locks exclude two objects of
// one process like two processes, and the system drops them when a holder
// ends or is killed, so a file left behind is no lock (see FileLock). A lock file is only
// ever unlinked while its lock is held, and a lock taken on a file that was
// unlinked meanwhile is given up and taken again on the file now there.
//
// Whatever else lies under a lock file's name (a symbolic link, a folder, a
// device) is never followed, locked or changed: that pool or slot stays
// unavailable while it is there. Lock files are never emptied either.
//
// `Acquire` may wait for a slot to come free, up to `AcquireTimeout`; by
// default it fails at once.
//
// One object is one holder and belongs to one thread.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "commons/utils/FileLock.h"
#include "rtl/Exceptions.h"

namespace zin {

class EZinPooledSemaphoreError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EZinPooledSemaphoreError"; }
};

// Every slot stayed taken for as long as `Acquire` was allowed to wait.
class EZinPooledSemaphoreTimeout : public EZinPooledSemaphoreError {
 public:
  using EZinPooledSemaphoreError::EZinPooledSemaphoreError;
  const char* ClassName() const noexcept override { return "EZinPooledSemaphoreTimeout"; }
};

// How long the image store waits for another writer of its folder.
inline constexpr std::chrono::milliseconds kImageStoreAcquireTimeout{20000};

class TZinPooledSemaphore {
 public:
  TZinPooledSemaphore() = default;
  ~TZinPooledSemaphore();
  TZinPooledSemaphore(const TZinPooledSemaphore&) = delete;
  TZinPooledSemaphore& operator=(const TZinPooledSemaphore&) = delete;

  const std::string& PoolFolder() const { return FPoolFolder; }
  // One trailing separator is dropped; a different folder gives up the slot
  // held in the old one first.
  void SetPoolFolder(const std::string& folder);
  int PoolLimit() const { return FPoolLimit; }
  void SetPoolLimit(int limit) { FPoolLimit = limit; }
  std::chrono::milliseconds AcquireTimeout() const { return FAcquireTimeout; }
  void SetAcquireTimeout(std::chrono::milliseconds timeout) { FAcquireTimeout = timeout; }

  bool IsAcquired() const { return FSemFile.has_value(); }
  std::string IsAcquiredStr() const { return IsAcquired() ? "True" : "False"; }
  // The number of slots no one holds.
  int PoolAvailable();

  // Takes a free slot, giving up one already held. When every slot is
  // taken, tries again until `AcquireTimeout` has passed (the pool is not
  // locked meanwhile), then raises "Acquire: Unable to acquire semaphore."
  // (EZinPooledSemaphoreTimeout after a wait). A pool that cannot be locked
  // raises EZinPooledSemaphoreError without waiting for a slot.
  void Acquire();
  // Gives up the held slot and removes the slot files no one holds.
  void Relinquish();

 private:
  std::string LockFileName(int number) const;
  void LockPool();
  void UnlockPool();

  std::string FPoolFolder = ".";
  int FPoolLimit = 0;
  std::chrono::milliseconds FAcquireTimeout{0};
  std::optional<FileLock> FSemFile;
  std::optional<FileLock> FPoolFile;
  int FPoolLocks = 0;
};

// The semaphore the image store writes under: made on first use by the
// program's main thread (one slot, the common documents folder, waiting up
// to kImageStoreAcquireTimeout); nullptr on any other thread.
TZinPooledSemaphore* ImageStoreSemaphore();

}  // namespace zin
