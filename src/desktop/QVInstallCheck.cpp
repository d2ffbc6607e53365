/*
 * Checks an installation by opening the option files as a start does, then looking for the data
 * files, rules and report templates on disk. Each check prints one line and adds to a shared count
 * of missing items, so one run lists them all and the count decides the exit code.
 */
#include "desktop/QVInstallCheck.h"

#include <filesystem>
#include <string>

#include "cem/reports/ZinRptReportUnit.h"
#include "cem/rules/QVNameAddrParserExecUnit.h"
#include "commons/admin/ZinEventEntriesReport.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinOptions.h"

namespace zin {
namespace {

namespace fs = std::filesystem;

bool IsNonEmptyFile(const fs::path& path) {
  std::error_code error;
  // A failed file_size returns the largest unsigned value, which passes the size test, so error is
  // tested last.
  return fs::is_regular_file(path, error) && fs::file_size(path, error) > 0 && !error;
}

// A folder that holds at least one template file somewhere below it.
bool HoldsFiles(const fs::path& folder) {
  std::error_code error;
  // A missing or unreadable folder sets error and ends the loop at once, which counts as holding
  // no files.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error)) return true;
  }
  return false;
}

}  // namespace

int CheckInstallation(std::ostream& out) {
  int missing = 0;
  const auto report = [&](const std::string& what, const fs::path& path, bool found) {
    out << (found ? "ok      " : "missing ") << what << ": " << path.string() << '\n';
    if (!found) ++missing;
  };
  const fs::path data = PlatformEnvironment::ProgramDataFolder();
  out << "program data folder: " << data.string() << '\n';

  // A start's option files: the application file's migration script ships
  // in the data folder, so a file whose counter moved proves it was read.
  std::string startup_error;
  SetStartupErrorReporter([&](const std::string& message) { startup_error = message; });
  InitializeOptionFiles();
  // The reporter refers to the local startup_error, so it is removed before that variable goes out
  // of scope.
  SetStartupErrorReporter({});
  const bool app_ini = AppIniOpen();
  const int statements =
      app_ini ? AppIni().ReadInteger("INI Schema Manager", "HighestStatementNumber", 0) : 0;
  // The counter and file name are read before FinalizeOptionFiles closes the file they come from.
  const std::string app_file = app_ini ? AppIni().FileName() : AppIniFileName();
  FinalizeOptionFiles();
  if (!startup_error.empty()) out << "option files: " << startup_error << '\n';
  report("application options migration", data / "App.ism",
         startup_error.empty() && IsNonEmptyFile(data / "App.ism"));
  report("application options (" + std::to_string(statements) + " statements)", app_file,
         startup_error.empty() && statements > 0);

  report("schema script", data / "cem.sql", IsNonEmptyFile(data / "cem.sql"));
  report("name and address rules", cem::ParserINIFileName(),
         IsNonEmptyFile(cem::ParserINIFileName()));
  const fs::path reports = cem::reports::ReportsRootFolder();
  report("standard reports", reports / "standard", HoldsFiles(reports / "standard"));
  report("event log report", EventEntriesTemplateFile(),
         IsNonEmptyFile(EventEntriesTemplateFile()));
  // The exit code tells only pass or fail: three missing items still give 1.
  return missing == 0 ? 0 : 1;
}

}  // namespace zin
