// The event logger of the cemetery programs: each entry becomes one row of
// SY_EVT_ENTRIES in the cemetery database.
//
// `TStorageLogger` writes its row with one INSERT on a short transaction of
// its own (key from the generator sy_evt_entry_ids), never through the
// store's caches or unit of work, so that logging never commits or discards
// a user's pending edits. Texts are cut to the lengths of their column
// domains. A failure to write is written to the log file and goes no further.
// `GlobalLogger` is the program's one logger, on the global data store.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "commons/utils/ZinLoggers.h"

namespace cem {

class TStorage;

class TStorageLogger : public zin::TZinCustomLogger {
 public:
  // `store` null: the global data store at the time of each write.
  explicit TStorageLogger(TStorage* store = nullptr, const std::string& program_name = {});

 protected:
  void WriteEntry(const std::string& entry_type, const std::string& description) override;

 private:
  // The character length of the SY_EVT_* domain (catalogue first, then the database).
  int DomainLength(TStorage& store, const std::string& domain);

  TStorage* FStore;
  // Lengths read from the database, by domain name.
  std::map<std::string, int> FLengths;
};

// The program's logger, made on first use; ReleaseGlobalLogger lets it go.
std::shared_ptr<zin::IZinLogger> GlobalLogger();
void ReleaseGlobalLogger();

}  // namespace cem
