// Reading every occupant: the data store's finder against a bare cursor.
//
// Usage: bench_store_read [rows] [repeats]
//
// Makes a fresh cemetery database in a temporary folder (scripts/make-database,
// started with an argument vector) and, in a child process, fills CEMOCC with `rows` occupants
// (default 100000) in one transaction through one prepared INSERT, then reads
// them all `repeats` times (default 3) along each of two paths, alternating:
//
//   store   cem::TStorage opened on the database, TCemoccFinders::TCemocc_All
//           (every row into the working cache, with its pristine twin);
//   cursor  ibx::TIBQuery over the same "select * from CEMOCC", every column
//           read by name with the getter of its kind, nothing kept.
//
// Each read runs in a fresh child process (this program re-executed with
// "--measure <path> <database>") that reports the wall time of the read alone
// and its own peak resident size (getrusage ru_maxrss), both in total and
// above what it had once connected, so that the paths' memory figures do not
// mix. The medians are printed side by side with the store/cursor ratios.
// The folder is removed at the end.
//
// For profiling one path on its own:
//   bench_store_read --fill <database> <rows>      makes and fills a database
//   bench_store_read --measure <path> <database>   one read, as the children do
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccModels.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/Exceptions.h"

namespace {

using Clock = std::chrono::steady_clock;

long PeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Runs argv without a shell and returns its standard output; throws when it
// cannot start or ends with a non-zero status.
std::string Run(const std::vector<std::string>& argv) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    std::fprintf(stderr, "cannot start %s: %s\n", args[0], std::strerror(errno));
    _exit(127);
  }
  close(pipe_fds[1]);
  std::string output;
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0) output.append(buffer, got);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(fmt::format("{} failed (status {}):\n{}", argv[0], status, output));
  }
  return output;
}

void Connect(ibx::TIBDatabase& database, const std::string& path) {
  database.SetDatabaseName(path);
  database.Params().Add("user_name=SYSDBA");
  database.Open();
}

// Fills CEMOCC with `rows` occupants: ten cemeteries, one level per
// occupancy, names, dates, a cost and a short memo, the rest left to the
// column defaults. One transaction, one prepared statement.
void Fill(const std::string& path, int rows) {
  ibx::TIBDatabase database;
  Connect(database, path);
  ibx::TIBTransaction transaction(&database);
  transaction.StartTransaction();
  ibx::TIBSQL insert(&database);
  insert.SetTransaction(&transaction);
  insert.SetSQLText(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCLNAME_UPPER, "
      "OCCFNAME_UPPER, OCCDOB, OCCDOD, OCCPLACEOFBIRTH, OCCFORMERCITY, OPENING_COST, RELATIVES, "
      "OCCUPANT_ID) values (:CODE, :NBR, 0, :LNAME, :FNAME, :LUPPER, :FUPPER, :DOB, :DOD, "
      ":BIRTHPLACE, :CITY, :COST, :RELATIVES, :ID)");
  insert.Prepare();
  for (int i = 0; i < rows; ++i) {
    const std::string last = fmt::format("Surname{:06}", i);
    const std::string first = fmt::format("Given{}", i % 997);
    insert.ParamByName("CODE").SetAsString(fmt::format("CEM{}", i % 10));
    insert.ParamByName("NBR").SetAsInteger(i);
    insert.ParamByName("LNAME").SetAsString(last);
    insert.ParamByName("FNAME").SetAsString(first);
    insert.ParamByName("LUPPER").SetAsString("SURNAME" + last.substr(7));
    insert.ParamByName("FUPPER").SetAsString("GIVEN" + first.substr(5));
    insert.ParamByName("DOB").SetAsDate(1.0 + i % 30000);
    insert.ParamByName("DOD").SetAsDate(30000.0 + i % 15000);
    insert.ParamByName("BIRTHPLACE").SetAsString("Springfield");
    insert.ParamByName("CITY").SetAsString("Shelbyville");
    insert.ParamByName("COST").SetAsCurrency(rtl::Currency::FromRaw(1250000 + i));
    insert.ParamByName("RELATIVES").SetAsString("Survived by a spouse and two children.");
    insert.ParamByName("ID").SetAsInteger(i + 1);
    insert.ExecQuery();
  }
  transaction.Commit();
}

struct Figures {
  long rows = 0;
  double seconds = 0;
  long peak_kb = 0;
  long connected_kb = 0;
};

// Child mode: one read along one path; prints "rows seconds peak_kb connected_kb".
int Measure(const std::string& mode, const std::string& path) {
  Figures figures;
  if (mode == "store") {
    cem::TStorage store;
    store.Database().SetDatabaseName(path);
    store.Database().Params().Add("user_name=SYSDBA");
    store.Open();
    figures.connected_kb = PeakKb();
    const cem::TCemoccFinders finders(store, store, store.CemoccEntryClass());
    const Clock::time_point start = Clock::now();
    cem::TCemocc* all = finders.TCemocc_All();
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.rows = all->Count();
    figures.peak_kb = PeakKb();
  } else if (mode == "cursor") {
    ibx::TIBDatabase database;
    Connect(database, path);
    ibx::TIBTransaction transaction(&database);
    database.SetDefaultTransaction(&transaction);
    figures.connected_kb = PeakKb();
    const Clock::time_point start = Clock::now();
    ibx::TIBQuery query(&database);
    query.SetSQLText("select *\n  from CEMOCC");
    query.Open();
    std::uint64_t checksum = 0;  // keeps the reads from being optimised away
    while (!query.Eof()) {
      for (const cem::TableColumn& column : cem::kCemoccTable.columns) {
        ibx::TIBField& field = query.FieldByName(column.name);
        if (field.IsNull()) continue;
        switch (column.kind) {
          case cem::ColumnKind::kText:
            checksum += field.AsString().size();
            break;
          case cem::ColumnKind::kInt16:
          case cem::ColumnKind::kInt32:
            checksum += static_cast<std::uint32_t>(field.AsInteger());
            break;
          case cem::ColumnKind::kInt64:
            checksum += static_cast<std::uint64_t>(field.AsInt64());
            break;
          case cem::ColumnKind::kCurrency:
            checksum += static_cast<std::uint64_t>(field.AsCurrency().Raw());
            break;
          case cem::ColumnKind::kDouble:
          case cem::ColumnKind::kDate:
          case cem::ColumnKind::kTimestamp:
            checksum += static_cast<std::uint64_t>(field.AsDateTime());
            break;
        }
      }
      ++figures.rows;
      query.Next();
    }
    query.Close();
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.peak_kb = PeakKb();
    if (checksum == 0) std::fprintf(stderr, "cursor read no values\n");
  } else {
    std::fprintf(stderr, "unknown path %s\n", mode.c_str());
    return 2;
  }
  std::printf("%ld %.6f %ld %ld\n", figures.rows, figures.seconds, figures.peak_kb,
              figures.connected_kb);
  return 0;
}

Figures Parse(const std::string& line) {
  Figures figures;
  if (std::sscanf(line.c_str(), "%ld %lf %ld %ld", &figures.rows, &figures.seconds,
                  &figures.peak_kb, &figures.connected_kb) != 4) {
    throw std::runtime_error("unreadable child output: " + line);
  }
  return figures;
}

template <class T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void MakeFilled(const std::string& database, int rows) {
  Run({BENCH_MAKE_DATABASE, database, BENCH_BUILD_DIR});
  const Clock::time_point fill_start = Clock::now();
  Fill(database, rows);
  std::printf("filled %d occupants in %.2f s\n", rows,
              std::chrono::duration<double>(Clock::now() - fill_start).count());
}

int Bench(int rows, int repeats) {
  const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-store-read.XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temp folder");
    return std::filesystem::path(pattern);
  }();
  struct RemoveFolder {
    std::filesystem::path path;
    ~RemoveFolder() {
      std::error_code ignored;  // a leftover temp folder is no reason to fail
      std::filesystem::remove_all(path, ignored);
    }
  } remove_folder{folder};

  const std::string database = (folder / "bench.fdb").string();
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // The filling runs in a child too: a process that still has the embedded
  // engine loaded keeps the database file in use, and every later reader
  // would then pay for the locking between processes.
  std::fputs(Run({self, "--fill", database, std::to_string(rows)}).c_str(), stdout);
  const char* const kPaths[] = {"cursor", "store"};
  std::vector<Figures> runs[2];
  for (int round = 0; round < repeats; ++round) {
    for (int p = 0; p < 2; ++p) {
      Figures figures = Parse(Run({self, "--measure", kPaths[p], database}));
      if (figures.rows != rows) {
        throw std::runtime_error(
            fmt::format("{} read {} rows of {}", kPaths[p], figures.rows, rows));
      }
      runs[p].push_back(figures);
    }
  }

  struct Summary {
    double seconds;
    long peak_kb;
    long delta_kb;
  } summary[2];
  for (int p = 0; p < 2; ++p) {
    std::vector<double> seconds;
    std::vector<long> peak;
    std::vector<long> delta;
    for (const Figures& f : runs[p]) {
      seconds.push_back(f.seconds);
      peak.push_back(f.peak_kb);
      delta.push_back(f.peak_kb - f.connected_kb);
    }
    summary[p] = {Median(seconds), Median(peak), Median(delta)};
  }
  std::printf("%d rows, median of %d fresh processes per path\n", rows, repeats);
  std::printf("%-8s %12s %12s %16s\n", "path", "read s", "peak MiB", "read peak MiB");
  for (int p = 0; p < 2; ++p) {
    std::printf("%-8s %12.3f %12.1f %16.1f\n", kPaths[p], summary[p].seconds,
                summary[p].peak_kb / 1024.0, summary[p].delta_kb / 1024.0);
  }
  std::printf("store/cursor: time %.2fx, peak %.2fx\n", summary[1].seconds / summary[0].seconds,
              static_cast<double>(summary[1].peak_kb) / summary[0].peak_kb);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0) return Measure(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "--fill") == 0) {
      MakeFilled(argv[2], std::atoi(argv[3]));
      return 0;
    }
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
    if (rows <= 0 || repeats <= 0 || argc > 3) {
      std::fprintf(stderr, "usage: bench_store_read [rows] [repeats]\n");
      return 2;
    }
    return Bench(rows, repeats);
  } catch (const rtl::Exception& error) {
    std::fprintf(stderr, "%s\n", error.Describe().c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
  return 1;
}
