#include "support/DemoDatabase.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/SysUtils.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;

// The columns in which the demo keeps paths into its own folder.
struct PathColumn {
  std::string_view table, column;
};
constexpr PathColumn kDemoPathColumns[] = {
    {"QV_OPTIONS", "WEBEXPORTPATH"},  // the web export's folder
    {"CEMMAP", "MAPFILENAME"},        // the scanned maps
    {"CEMIMGSP", "IMGSEARCHPATH"},    // the cemeteries' image folder
    {"QV_MAPS", "FILE_NAME"},         // the Oak Hill geodatabase
};

// Rewrites each path that begins with `from` to begin with `to`, on a
// connection of its own, committed.
void MovePaths(const std::string& database_path, const std::string& from, const std::string& to) {
  ibx::TIBDatabase database;
  database.SetDatabaseName(database_path);
  database.Params().Add("user_name=SYSDBA");
  database.Open();
  ibx::TIBTransaction transaction(&database);
  transaction.StartTransaction();
  for (const PathColumn& path : kDemoPathColumns) {
    const std::string column(path.column);
    ibx::TIBSQL sql(&database);
    sql.SetTransaction(&transaction);
    sql.SetSQLText("update " + std::string(path.table) + " set " + column + " = replace(" + column +
                   ", " + rtl::QuotedStr(from) + ", " + rtl::QuotedStr(to) + ") where " + column +
                   " starting with " + rtl::QuotedStr(from));
    sql.ExecQuery();
  }
  transaction.Commit();
}

}  // namespace

std::string DemoDatabasePath() { return ZIN_TEST_DEMO_DATABASE; }

std::string CopyDemoDatabase(const std::string& folder) {
  const fs::path demo = DemoDatabasePath();
  if (!fs::exists(demo)) {
    throw std::runtime_error("There is no demo database at " + demo.string() +
                             ". The test run makes it (the CTest fixture zin_demo_database): run "
                             "the suite through ctest, or first `ctest -R demo_database_fixture`.");
  }
  fs::create_directories(folder);
  fs::copy(demo.parent_path(), folder, fs::copy_options::recursive);
  const std::string copy = (fs::path(folder) / demo.filename()).string();
  MovePaths(copy, demo.parent_path().string() + "/", (fs::path(folder) / "").string());
  return copy;
}

}  // namespace testsupport
