// A user logged in to a test database through a rights module that answers
// for the whole process while this object lives; the module that answered
// before answers again afterwards.
//
// The module reads the server's users from the security database, which
// another test process's embedded engine may hold: keep a
// testsupport::SecurityDatabaseLock and a ScopedMonitoringSwitch (the module
// switches monitoring process-wide) alive around this object. Header only, so
// that only the programs that log in link the rights layer.
#pragma once

#include <optional>
#include <string>

#include "commons/ibexpress/ZinIbxAuthDataModule.h"
#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/utils/IniFiles.h"
#include "rtl/StringList.h"

namespace testsupport {

class RightsLogin {
 public:
  // Logs `user` in to the database at `database_path`; the connection keeps
  // its options in "app.ini" in `folder`. SYSDBA, the owner, holds every right.
  RightsLogin(const std::string& folder, const std::string& database_path,
              const std::string& user = "SYSDBA")
      : previous_(zin::ZinIbxAuthDataModule()),
        ini_(folder + "/app.ini"),
        connection_(&ini_, &ini_) {
    connection_.SetUseSchemaManager(false);
    rtl::TStringList params;
    params.Add("USERNAME=" + user);
    params.Add("DATABASENAME=" + database_path);
    connection_.Open(params);
    zin::SetZinIbxAuthDataModule(&rights_.emplace(connection_, "qv"));
  }
  ~RightsLogin() { zin::SetZinIbxAuthDataModule(previous_); }
  RightsLogin(const RightsLogin&) = delete;
  RightsLogin& operator=(const RightsLogin&) = delete;

 private:
  zin::TZinIbxAuthDataModule* previous_;
  zin::TIniFile ini_;
  zin::TZinIbxDataModule connection_;
  std::optional<zin::TZinIbxAuthDataModule> rights_;
};

}  // namespace testsupport
