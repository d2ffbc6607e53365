/*
 * Carries one web export from the command-line arguments to the exit code. RunWebExport gathers
 * the arguments in a string list, from which SetConnectionParameters takes the name=value entries
 * for the store, then opens the store for TQVWebExport and closes it again. The banner, the usage
 * line and caught errors go to the stream the caller passes in.
 */
#include "webexport/QVWebExp.h"

#include <memory>
#include <ostream>

#include "cem/ddl/CEMDao.h"
#include "cem/web/QVWebExpOutput.h"
#include "cem/web/WebModels.h"
#include "commons/ibx/IBDatabase.h"
#include "rtl/BuildVersion.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace webexport {

void ReadArguments(const std::vector<std::string>& arguments, rtl::TStringList& list) {
  list.Clear();
  for (const std::string& argument : arguments) {
    if (!argument.empty() && argument[0] == '@') {
      // Order counts: entries before the file are dropped, while those after it are added behind
      // the file's lines.
      list.LoadFromFile(argument.substr(1));
    } else {
      list.Add(argument);
    }
  }
}

void WriteBanner(std::ostream& out) {
  out << rtl::build::kFileDescription << ", Build " << rtl::build::kVersionMajor << '.'
      << rtl::build::kVersionMinor << '.' << rtl::build::kVersionRelease << '.'
      << rtl::build::kVersionBuild << '\n'
      << rtl::build::kCopyright << "\n\n";
}

void WriteUsage(std::ostream& out, const std::string& program, const std::string& text) {
  out << "Usage: " << rtl::ExtractFileName(program) << text << '\n';
}

void ShowUsage(std::ostream& out, const std::string& program) {
  WriteUsage(out, program, " user=<username> password=<password> database=<dbhostpath>");
}

bool SetConnectionParameters(const rtl::TStringList& list, cem::TStorage& store) {
  const std::string database = list.Values("database");
  if (database.empty()) return false;
  // Set before the user and password are tested, so a false return can leave the store with the
  // new name.
  store.Database().SetDatabaseName(database);
  const std::string user = list.Values("user");
  if (user.empty()) return false;
  const std::string password = list.Values("password");
  if (password.empty()) return false;
  store.Database().Params().Add("user_name=" + user);
  store.Database().Params().Add("password=" + password);
  store.Database().SetLoginPrompt(false);
  return true;
}

int RunWebExport(const std::string& program, const std::vector<std::string>& arguments,
                 cem::TStorage& store, std::ostream& out) {
  rtl::TStringList list;
  list.SetCaseSensitive(false);
  ReadArguments(arguments, list);
  WriteBanner(out);
  int exit_code = 0;
  try {
    store.Close();
    if (!SetConnectionParameters(list, store)) {
      ShowUsage(out, program);
      return 0;
    }
    // Caches keep the item classes they were made with at Open, so the web classes have to be
    // installed first.
    cem::SetWebEntryClasses(store);
    store.Open();
    try {
      cem::TQVWebExport exporter(store);
      exporter.LoadConfig();
      exporter.OutputBuildNumber();
      exporter.TruncateDatabase();
      exporter.OutputFiles();
      exporter.UpdateCemCfLastEditDate();
      exporter.SaveConfig();
    } catch (...) {
      // Closes the store after an error of any type, then passes the error on to the outer
      // handlers.
      store.Close();
      throw;
    }
    store.Close();
  } catch (const rtl::Exception& error) {
    out << error.Describe() << '\n';
    exit_code = 1;
  } catch (const std::exception& error) {
    out << "Exception: " << error.what() << '\n';
    exit_code = 1;
  }
  out.flush();
  return exit_code;
}

}  // namespace webexport
