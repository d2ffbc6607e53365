// The record of a restore in progress, kept in the user's state folder.
//
// A restore shuts the live database down and restores the archive beside it
// first. A restore cut short there (the program killed, the machine stopped)
// would leave the live database shut down for everybody and the trial copy
// behind. `PendingRestore` writes a record of the restore before the database
// is shut down and holds it locked while the restore runs (an open-file-
// description lock, which the system releases when the holder dies); the
// record goes when the restore has ended and the database is online again.
// A record that nobody holds locked is the trace of a restore cut short:
// `TakeAbandonedRestores` hands those over to be finished. The record holds
// names and paths only, never a password.
//
// One object belongs to one thread; records of several processes may live
// side by side in the folder.
#pragma once

#include <string>
#include <vector>

namespace meta {

struct PendingRestoreInfo {
  std::string server;  // the stored server name ("" for this computer's engine)
  std::string suite;
  std::string alias;
  std::string trial_path;  // the trial copy, as the server sees it
  // Set once the archive is being restored over the live database itself
  // (a server whose files this computer cannot rename): the live database
  // may then be half written.
  bool replacing_live = false;
};

class PendingRestore {
 public:
  // Writes and locks the record; raises rtl::EInOutError when it cannot be
  // written (no restore starts then).
  explicit PendingRestore(PendingRestoreInfo info);
  // Unlocks the record and leaves it in place unless Finished() ran.
  ~PendingRestore();
  PendingRestore(const PendingRestore&) = delete;
  PendingRestore& operator=(const PendingRestore&) = delete;

  const PendingRestoreInfo& Info() const { return info_; }
  // Rewrites the record with `replacing_live` set.
  void MarkReplacingLive();
  // The restore has ended and its database is online: the record goes.
  void Finished() noexcept;

  // The folder of the records: the user's state folder + "/kestal/restores".
  static std::string Folder();

 private:
  void Write();

  PendingRestoreInfo info_;
  std::string file_;
  int fd_ = -1;
};

// A record of a restore that no living process runs, locked by this object
// until it goes. Done() removes the record; without it the record stays for
// the next start.
class AbandonedRestore {
 public:
  AbandonedRestore(PendingRestoreInfo info, std::string file, int fd)
      : info_(std::move(info)), file_(std::move(file)), fd_(fd) {}
  ~AbandonedRestore();
  AbandonedRestore(AbandonedRestore&& other) noexcept;
  AbandonedRestore& operator=(AbandonedRestore&&) = delete;
  AbandonedRestore(const AbandonedRestore&) = delete;

  const PendingRestoreInfo& Info() const { return info_; }
  void Done() noexcept;

 private:
  PendingRestoreInfo info_;
  std::string file_;
  int fd_ = -1;
};

// The records in Folder() that no process holds locked, each now locked by
// the object returned; records this user cannot read are left alone.
std::vector<AbandonedRestore> TakeAbandonedRestores();

}  // namespace meta
