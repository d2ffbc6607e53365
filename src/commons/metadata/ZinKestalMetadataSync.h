// Copies the application's layout options into a user's options, and
// migrates the layout options of the previous major version's INI file.
//
// After each log-in the desktop runs `Execute`: every layout section the user
// has no line in, and the map options' section "Esri" when the user has none,
// receives the application's lines of that section, and the old "qv400.ini"
// beside the program gives up its "Reports..." lines (into
// the user's options) and its "WebSites" lines (into the application's),
// each old line deleted from the old file once handled, so the migration
// takes effect once. `Clear` erases the user's layout sections so that the
// application's values apply again at the next sync.
//
// Uses the global option services; one thread.
#pragma once

#include <string>

#include "rtl/StringList.h"

namespace zin {
class TCustomIniFile;
}

namespace meta {

class TZinKestalMetadataSyncAppUserOptions {
 public:
  TZinKestalMetadataSyncAppUserOptions();
  virtual ~TZinKestalMetadataSyncAppUserOptions() = default;
  TZinKestalMetadataSyncAppUserOptions(const TZinKestalMetadataSyncAppUserOptions&) = delete;
  TZinKestalMetadataSyncAppUserOptions& operator=(const TZinKestalMetadataSyncAppUserOptions&) =
      delete;

  void Execute() { DoExecute(); }
  void Clear() { DoClear(); }

 protected:
  virtual void DoClear() {}
  virtual void DoExecute() {}

  rtl::TStringList FAppList;
  rtl::TStringList FUserList;
};

class TQVKestalMetadataSyncAppUserOptions : public TZinKestalMetadataSyncAppUserOptions {
 public:
  // The old INI file: "qv400.ini" in the program's folder unless given.
  explicit TQVKestalMetadataSyncAppUserOptions(std::string old_ini_file = {});

 protected:
  void DoClear() override;
  void DoExecute() override;

 private:
  void MigrateOldIniFile();
  std::string old_ini_file_;
};

}  // namespace meta
