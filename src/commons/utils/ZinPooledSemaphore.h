// A lock shared by processes (possibly on several computers) that write into
// one shared folder, made of nothing but files of that folder.
//
// The pool has `PoolLimit` slots; holding any slot file counts as holding the
// semaphore. A slot is a file "SEMFIL<n>.NET" that one holder keeps open under
// an exclusive open-file-description lock; "SEMFIL0.NET" guards the slots
// while a holder looks at or changes them. Such locks exclude two objects of
// one process like two processes, and the system drops them when a holder
// ends or is killed, so a file left behind is no lock. A lock file is only
// ever unlinked while its lock is held, and a lock taken on a file that was
// unlinked meanwhile is given up and taken again on the file now there.
//
// One object is one holder and belongs to one thread.
#pragma once

#include <string>

#include "rtl/Exceptions.h"

namespace zin {

class EZinPooledSemaphoreError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EZinPooledSemaphoreError"; }
};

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

  bool IsAcquired() const { return FSemFileHandle >= 0; }
  std::string IsAcquiredStr() const { return IsAcquired() ? "True" : "False"; }
  // The number of slots no one holds.
  int PoolAvailable();

  // Takes a free slot (giving up one already held) or raises at once.
  void Acquire();
  // Gives up the held slot and removes the slot files no one holds.
  void Relinquish();

 private:
  std::string LockFileName(int number) const;
  void LockPool();
  void UnlockPool();

  std::string FPoolFolder = ".";
  int FPoolLimit = 0;
  int FSemFileHandle = -1;
  int FPoolFileHandle = -1;
  int FPoolLocks = 0;
};

// The semaphore the image store writes under: made on first use by the
// program's main thread (one slot, the common documents folder); nullptr on
// any other thread.
TZinPooledSemaphore* ImageStoreSemaphore();

}  // namespace zin
