// Log-in and exit of the desktop program must stay well under a second at any
// database size, with the map update queue full.
//
// Usage: bench_login [--repeats N] [graves ...]
//
// For each grave count (default 1000 20000 100000) makes a fresh cemetery
// database in a temporary folder (scripts/make-database), fills it with the
// benchmarks' organisation (BenchFill.h) and fills the map update queue to
// 2.5 entries per grave (250 000 at 100 000 graves), all waiting to be
// applied. It then logs in and out N times (default 3) through the main
// window's own path, as the program runs it after its log-in dialog (the
// dialog's answer is given in code): the connection module with the schema
// manager over the program's schema script, the rights check, the cemetery
// store, the task list, the update-queue poller switched on; and the exit as
// closing the window runs it. Then it marks the whole queue applied and does
// the same again. Prints the median times per size; they should not grow
// with it. The program's files (schema script, option migrations) are read
// from the build's QVDesktop folder; the option files, the metadata database
// and the log go to the temporary folder.
#include <stdlib.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "BenchFill.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "desktop/QVDesktopStartup.h"
#include "desktop/QVMainFrm.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The main window with the log-in dialog's answer given in code; everything
// after the dialog is the program's own.
class BenchMainForm : public zin::TQVMainForm {
 public:
  explicit BenchMainForm(std::string database) : database_(std::move(database)) {}

 protected:
  zin::LoginAnswer ShowLoginDialog(bool) override {
    zin::LoginAnswer answer;
    if (answered_) return answer;  // a refused log-in is not asked again
    answered_ = true;
    answer.params.Add("USERNAME=sysdba");
    answer.params.Add("PASSWORD=masterkey");
    answer.params.Add("ALIASHOSTNAME=localhost:bench");
    answer.params.Add("ALIASNAME=bench");
    answer.params.Add("DATABASENAME=" + database_);
    answer.login_as_sysdba = true;
    return answer;
  }

 private:
  std::string database_;
  bool answered_ = false;
};

void Exec(const std::string& path, const std::vector<std::string>& statements) {
  ibx::TIBDatabase database;
  database.SetDatabaseName(path);
  database.Params().Add("user_name=SYSDBA");
  database.Open();
  ibx::TIBTransaction transaction(&database);
  transaction.StartTransaction();
  for (const std::string& statement : statements) {
    ibx::TIBSQL sql(&database);
    sql.SetTransaction(&transaction);
    sql.SetSQLText(statement);
    sql.ExecQuery();
  }
  transaction.Commit();
}

long Count(const std::string& path, const std::string& sql) {
  ibx::TIBDatabase database;
  database.SetDatabaseName(path);
  database.Params().Add("user_name=SYSDBA");
  database.Open();
  ibx::TIBTransaction transaction(&database);
  transaction.StartTransaction();
  ibx::TIBSQL query(&database);
  query.SetTransaction(&transaction);
  query.SetSQLText(sql);
  query.ExecQuery();
  const long value = static_cast<long>(query.Fields(0).AsInt64());
  query.Close();
  transaction.Commit();
  return value;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Times {
  double login_ms;
  double exit_ms;
};

// Logs in and leaves `repeats` times, each with a new main window.
Times LogInAndOut(const std::string& database, int repeats) {
  std::vector<double> logins, exits;
  for (int i = 0; i < repeats; ++i) {
    BenchMainForm form(database);
    form.show();
    QApplication::processEvents();
    Clock::time_point start = Clock::now();
    form.FileOpenActionExecute();
    QApplication::processEvents();
    logins.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!form.IsDatabaseConnected()) throw std::runtime_error("the log-in failed; see the log");
    start = Clock::now();
    form.close();
    QApplication::processEvents();
    exits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (form.IsDatabaseConnected()) throw std::runtime_error("the window closed, the database not");
  }
  return {Median(logins), Median(exits)};
}

void Measure(const fs::path& folder, int graves, int repeats) {
  const std::string database = (folder / "cemetery.fdb").string();
  bench::Run({BENCH_MAKE_DATABASE, "--no-forced-writes", database, BENCH_BUILD_DIR});
  bench::Fill(database, graves);
  // The filled graves queued themselves once each; the rest of the 2.5 per
  // grave are queued again, as edits of the graves would.
  const long wanted = graves * 5L / 2;
  while (Count(database, "select count(*) from QV_UPDATE_QUEUES") < wanted) {
    const long missing = wanted - Count(database, "select count(*) from QV_UPDATE_QUEUES");
    Exec(database, {fmt::format("insert into QV_UPDATE_QUEUES (QUEUETYPE, PLOT_ID, DESCR) "
                                "select first {} 1, PLOT_ID, 'bench' from CEMPLOT",
                                missing)});
  }
  Exec(database, {"update QV_UPDATE_QUEUES set APPLIED = 0"});
  const long queued = Count(database, "select count(*) from QV_UPDATE_QUEUES");
  const Times pending = LogInAndOut(database, repeats);
  Exec(database, {"update QV_UPDATE_QUEUES set APPLIED = 1"});
  const Times applied = LogInAndOut(database, repeats);
  std::printf(
      "%7d graves, %7ld queue entries: pending: log-in %7.1f ms, exit %6.1f ms; "
      "applied: log-in %7.1f ms, exit %6.1f ms\n",
      graves, queued, pending.login_ms, pending.exit_ms, applied.login_ms, applied.exit_ms);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int repeats = 3;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc) {
      repeats = std::max(1, std::atoi(argv[++i]));
    } else {
      sizes.push_back(std::atoi(argv[i]));
    }
  }
  if (sizes.empty()) sizes = {1000, 20000, 100000};
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  int result = 0;
  try {
    const bench::TempFolder temp("bench-login");
    const fs::path& root = temp.Path();
    zin::PlatformOverrides overrides;
    overrides.program_path = std::string(BENCH_DESKTOP_DIR) + "/QVDesktop";
    for (const char* name : {"common", "config", "machine", "documents", "tmp"})
      fs::create_directories(root / name);
    overrides.common_app_data = (root / "common").string();
    overrides.user_app_data = (root / "config").string();
    overrides.machine_folder = (root / "machine").string();
    overrides.common_documents = (root / "documents").string();
    overrides.temp_folder = (root / "tmp").string();
    overrides.run_program = [](const std::vector<std::string>&) { return 0; };
    zin::ScopedPlatformOverrides sandbox(overrides);
    zin::SetLogFileName((root / "QVDesktop.log").string());
    zin::DesktopStartup startup;
    for (const int graves : sizes) {
      const fs::path folder = root / std::to_string(graves);
      fs::create_directories(folder);
      Measure(folder, graves, repeats);
      fs::remove_all(folder);
    }
    zin::SetLogFileName("");
  } catch (const std::exception& e) {
    zin::SetLogFileName("");
    std::fprintf(stderr, "bench_login: %s\n", e.what());
    result = 1;
  }
  return result;
}
