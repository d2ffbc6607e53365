// Reading every occupant four ways: the data store's finder, the access
// layer's cursor and an outside-style reader on the database client's own
// interface (BenchReference.h, nothing of this project), with and without
// the text BLOBs.
//
// Usage: bench_store_read [--repeats N] [rows ...]
// Run pinned, so that the parent and every child share one processor:
//   taskset -c 3 build-bench/bench/bench_store_read --repeats 9 100000 200000
//
// For each row count (default 100000 and 200000) makes a fresh cemetery
// database in a temporary folder (scripts/make-database, started with an
// argument vector) and, in a child process, fills it with the benchmarks'
// organisation (BenchFill.h) holding exactly that many occupants; then reads
// CEMOCC ("select * from CEMOCC", the SQL of the finder TCemocc_All) in N
// interleaved rounds (default 5), each round one read along each path:
//
//   plain   the outside-style reader: attach on the database's character
//           set (ISO8859_1, as scripts/make-database makes it), prepare,
//           fetch every row; values are only looked at, BLOBs left unread;
//   bare    the same, every text BLOB read whole: the reference of the ratios;
//   cursor  ibx::TIBQuery over the same SELECT on the database's character
//           set (as the store reads), each column read with the getter of
//           its kind (fields looked up once; texts viewed, not copied, as the
//           outside reader looks at them), nothing kept;
//   store   cem::TStorage opened on the database, TCemoccFinders::TCemocc_All
//           (every row into the working cache, with its pristine twin, and a
//           result list sharing them).
//
// Each read runs in a fresh child process (this program re-executed with
// "--measure <path> <database>") pinned to one processor (the last one this
// process may use, or $BENCH_CPU), which reports the wall time of the read
// alone and its peak resident size (getrusage ru_maxrss), in total and above
// what it had once connected; the parent times the child's whole life too
// (start, loading, attaching, the read, tearing down, exit; the store's
// counting of the rows' own size, below, left out). Per path the
// minimum, median and maximum read times are printed, with the ratio of the
// medians to the bare reader's and the range of the rounds' own ratios (each
// read against the bare read of its round), and the same for the whole
// process. Targets: the store at most 1.3 times the bare reader in the read
// and 1.4 times whole process, the cursor at most 1.05 times in the read. The store's child also
// counts the rows' own size: per row and column, a text's UTF-8 bytes, 2 bytes for a 16-bit
// integer, 4 for a 32-bit one and 8 for any other number or date, each row counted once however
// many copies the caches hold; the store's whole peak and its read peak are set against it, and its
// read peak above the cursor's (the client's own page cache and buffers, which any reader pays) is
// what the caches cost. The cache keeps a placeholder for each NULL, which that count includes, so
// the cursor's child counts the non-NULL values alone, the same way, and the store's peaks are set
// against those too. Folders are removed at the end.
//
// For profiling one path on its own:
//   bench_store_read --fill <database> <rows>      makes and fills a database
//   bench_store_read --measure <path> <database>   one read, as the children do
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <firebird/Interface.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "BenchFill.h"
#include "BenchReference.h"
#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/Exceptions.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kSelect = "select *\n  from CEMOCC";
// The reference every ratio is taken against is "bare" (index 1).
constexpr const char* kPaths[] = {"plain", "bare", "cursor", "store"};
constexpr int kPathCount = 4;
constexpr int kBare = 1;
constexpr int kCursor = 2;
constexpr int kStore = 3;

struct Figures {
  long rows = 0;
  double seconds = 0;
  long peak_kb = 0;
  long connected_kb = 0;
  long own_kb = 0;              // the rows' own size (store only)
  double whole_seconds = 0;     // the child's whole life, start to exit, timed by the parent
  double counting_seconds = 0;  // of which the child spent counting the rows' own size
};

// The outside-style reader (BenchReference.h): the client interface with
// nothing of this project, with or without the text BLOBs.
long BareRead(const std::string& path, bool blobs, std::uint64_t& bytes, long& connected_kb,
              Clock::time_point& start) {
  benchref::Connection connection(path);
  connected_kb = bench::PeakKb();
  start = Clock::now();
  return benchref::Fetch(connection, kSelect, blobs, bytes);
}

// The access layer's cursor: each column read with the getter of its kind.
// `non_null` gets the size of the values that are not NULL, counted as the
// head of the file counts the rows' own size (texts by their bytes as read).
long CursorRead(const std::string& path, std::uint64_t& checksum, std::uint64_t& non_null,
                long& connected_kb, Clock::time_point& start) {
  ibx::TIBDatabase database;
  database.SetDatabaseName(path);
  database.Params().Add("user_name=SYSDBA");
  // On the database's own character set, as the store and the desktop read.
  database.SetUseDatabaseCharset(true);
  database.Open();
  ibx::TIBTransaction transaction(&database);
  database.SetDefaultTransaction(&transaction);
  connected_kb = bench::PeakKb();
  start = Clock::now();
  ibx::TIBQuery query(&database);
  query.SetSQLText(kSelect);
  query.Open();
  std::vector<ibx::TIBField*> fields;
  for (const cem::TableColumn& column : cem::kCemoccTable.columns) {
    fields.push_back(&query.FieldByName(column.name));
  }
  long rows = 0;
  while (!query.Eof()) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      ibx::TIBField& field = *fields[i];
      if (field.IsNull()) continue;
      switch (cem::kCemoccTable.columns[i].kind) {
        case cem::ColumnKind::kText:
          checksum += field.Value().TextView().size();
          non_null += field.Value().TextView().size();
          break;
        case cem::ColumnKind::kInt16:
          checksum += static_cast<std::uint32_t>(field.AsInteger());
          non_null += 2;
          break;
        case cem::ColumnKind::kInt32:
          checksum += static_cast<std::uint32_t>(field.AsInteger());
          non_null += 4;
          break;
        case cem::ColumnKind::kInt64:
          checksum += static_cast<std::uint64_t>(field.AsInt64());
          non_null += 8;
          break;
        case cem::ColumnKind::kCurrency:
          checksum += static_cast<std::uint64_t>(field.AsCurrency().Raw());
          non_null += 8;
          break;
        case cem::ColumnKind::kDouble:
        case cem::ColumnKind::kDate:
        case cem::ColumnKind::kTimestamp:
          checksum += static_cast<std::uint64_t>(field.AsDateTime());
          non_null += 8;
          break;
      }
    }
    ++rows;
    query.Next();
  }
  query.Close();
  return rows;
}

// The values' own size of one row, as the head of the file counts it.
std::uint64_t OwnSize(const cem::TableModel& row) {
  std::uint64_t size = 0;
  for (int i = 0; i < row.Table().ColumnCount(); ++i) {
    const cem::ColumnValue value = row.GetColumn(i);
    if (const auto* text = std::get_if<std::string>(&value)) {
      size += text->size();
    } else if (std::holds_alternative<std::int16_t>(value)) {
      size += 2;
    } else if (std::holds_alternative<std::int32_t>(value)) {
      size += 4;
    } else {
      size += 8;
    }
  }
  return size;
}

// Child mode: one read along one path; prints "rows seconds peak_kb
// connected_kb own_kb counting_seconds", own_kb being the rows' own size for
// the store and the size of their non-NULL values for the cursor, and
// counting_seconds the time the store's child took to count that size (the
// parent leaves it out of the child's whole life).
int Measure(const std::string& mode, const std::string& path) {
  bench::PinTo(bench::BenchCpu());
  Figures figures;
  Clock::time_point start;
  std::uint64_t checksum = 0;  // keeps the reads from being optimised away
  if (mode == "store") {
    cem::TStorage store;
    store.Database().SetDatabaseName(path);
    store.Database().Params().Add("user_name=SYSDBA");
    store.Open();
    figures.connected_kb = bench::PeakKb();
    const cem::TCemoccFinders finders(store, store, CemoccEntryClass(store));
    start = Clock::now();
    cem::TCemocc* all = finders.TCemocc_All();
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.rows = all->Count();
    figures.peak_kb = bench::PeakKb();
    const Clock::time_point counting = Clock::now();
    std::uint64_t own = 0;
    for (int i = 0; i < all->Count(); ++i) own += OwnSize(*all->GetItem(i));
    figures.own_kb = static_cast<long>(own / 1024);
    figures.counting_seconds = std::chrono::duration<double>(Clock::now() - counting).count();
    checksum = own;
  } else if (mode == "cursor") {
    std::uint64_t non_null = 0;
    figures.rows = CursorRead(path, checksum, non_null, figures.connected_kb, start);
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.peak_kb = bench::PeakKb();
    figures.own_kb = static_cast<long>(non_null / 1024);
  } else if (mode == "bare" || mode == "plain") {
    figures.rows = BareRead(path, mode == "bare", checksum, figures.connected_kb, start);
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.peak_kb = bench::PeakKb();
  } else {
    std::fprintf(stderr, "unknown path %s\n", mode.c_str());
    return 2;
  }
  if (checksum == 0) std::fprintf(stderr, "%s read no values\n", mode.c_str());
  std::printf("%ld %.6f %ld %ld %ld %.6f\n", figures.rows, figures.seconds, figures.peak_kb,
              figures.connected_kb, figures.own_kb, figures.counting_seconds);
  return 0;
}

Figures Parse(const std::string& line) {
  Figures figures;
  if (std::sscanf(line.c_str(), "%ld %lf %ld %ld %ld %lf", &figures.rows, &figures.seconds,
                  &figures.peak_kb, &figures.connected_kb, &figures.own_kb,
                  &figures.counting_seconds) != 6) {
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
  bench::Run({BENCH_MAKE_DATABASE, database, BENCH_BUILD_DIR});
  const Clock::time_point fill_start = Clock::now();
  // 1.5 occupants per grave, as the organisation has them.
  bench::Fill(database, (2 * rows + 2) / 3, rows);
  std::printf("filled %d occupants in %.1f s\n", rows,
              std::chrono::duration<double>(Clock::now() - fill_start).count());
}

struct Summary {
  double seconds = 0;
  double whole_seconds = 0;
  long peak_kb = 0;
  long delta_kb = 0;
  long own_kb = 0;
};

std::map<int, std::vector<Summary>> summaries;  // per row count, one per path

void BenchRows(int rows, int repeats, const std::string& self) {
  const bench::TempFolder folder("bench-store-read");
  const std::string database = (folder.Path() / "bench.fdb").string();
  // The filling runs in a child too: a process that still has the embedded
  // engine loaded keeps the database file in use, and every later reader
  // would then pay for the locking between processes.
  std::fputs(bench::Run({self, "--fill", database, std::to_string(rows)}).c_str(), stdout);
  std::vector<Figures> runs[kPathCount];
  for (int round = 0; round < repeats; ++round) {
    for (int p = 0; p < kPathCount; ++p) {
      const Clock::time_point started = Clock::now();
      Figures figures = Parse(bench::Run({self, "--measure", kPaths[p], database}));
      // The benchmark's own counting is no part of the reader's work.
      figures.whole_seconds =
          std::chrono::duration<double>(Clock::now() - started).count() - figures.counting_seconds;
      if (figures.rows != rows) {
        throw std::runtime_error(
            fmt::format("{} read {} rows of {}", kPaths[p], figures.rows, rows));
      }
      runs[p].push_back(figures);
    }
  }
  std::vector<Summary> summary(kPathCount);
  for (int p = 0; p < kPathCount; ++p) {
    std::vector<double> seconds, whole;
    std::vector<long> peak, delta, own;
    for (const Figures& f : runs[p]) {
      seconds.push_back(f.seconds);
      whole.push_back(f.whole_seconds);
      peak.push_back(f.peak_kb);
      delta.push_back(f.peak_kb - f.connected_kb);
      own.push_back(f.own_kb);
    }
    summary[p] = {Median(seconds), Median(whole), Median(peak), Median(delta), Median(own)};
  }
  summaries[rows] = summary;
  std::printf(
      "\n%d occupants, %d interleaved rounds of fresh processes, pinned to processor %d\n"
      "read seconds min / median / max; ratios to the outside reader with BLOBs (bare): of the "
      "medians, and the range of the rounds' own ratios\n",
      rows, repeats, bench::BenchCpu());
  std::printf("%-8s %8s %8s %8s %10s %16s %9s %10s %16s %10s %14s\n", "path", "min", "median",
              "max", "time/bare", "(rounds)", "whole s", "whole/bare", "(rounds)", "peak MiB",
              "read peak MiB");
  for (int p = 0; p < kPathCount; ++p) {
    std::vector<double> seconds, ratios, whole_ratios;
    for (std::size_t r = 0; r < runs[p].size(); ++r) {
      seconds.push_back(runs[p][r].seconds);
      ratios.push_back(runs[p][r].seconds / runs[kBare][r].seconds);
      whole_ratios.push_back(runs[p][r].whole_seconds / runs[kBare][r].whole_seconds);
    }
    const auto [low, high] = std::minmax_element(seconds.begin(), seconds.end());
    const auto [ratio_low, ratio_high] = std::minmax_element(ratios.begin(), ratios.end());
    const auto [whole_low, whole_high] =
        std::minmax_element(whole_ratios.begin(), whole_ratios.end());
    std::printf("%-8s %8.3f %8.3f %8.3f %9.2fx %16s %9.3f %9.2fx %16s %10.1f %14.1f\n", kPaths[p],
                *low, summary[p].seconds, *high, summary[p].seconds / summary[kBare].seconds,
                fmt::format("({:.2f}-{:.2f})", *ratio_low, *ratio_high).c_str(),
                summary[p].whole_seconds, summary[p].whole_seconds / summary[kBare].whole_seconds,
                fmt::format("({:.2f}-{:.2f})", *whole_low, *whole_high).c_str(),
                summary[p].peak_kb / 1024.0, summary[p].delta_kb / 1024.0);
  }
  std::printf(
      "targets: store <= 1.30x the bare reader in the read and <= 1.40x whole process; "
      "cursor <= 1.05x in the read\n");
  // The store's whole peak is set against the rows' own size; the cursor's
  // read peak is what the database client itself takes to read the rows (its
  // page cache and buffers), and what the store holds beyond it is the
  // caches' cost.
  const Summary& store = summary[kStore];
  const Summary& cursor = summary[kCursor];
  const double own = static_cast<double>(std::max(1L, store.own_kb));
  std::printf(
      "rows' own size %.1f MiB; store whole peak / own size %.2fx; read peak / own size %.2fx; "
      "above the cursor's (the caches) %.1f MiB, %.2fx\n",
      store.own_kb / 1024.0, store.peak_kb / own, store.delta_kb / own,
      (store.delta_kb - cursor.delta_kb) / 1024.0, (store.delta_kb - cursor.delta_kb) / own);
  // The cache keeps a placeholder for every NULL (an empty text, a zero), so
  // the own size above counts them; set against the values the database
  // really holds as well.
  const double non_null = static_cast<double>(std::max(1L, cursor.own_kb));
  std::printf(
      "rows' non-NULL values %.1f MiB; store whole peak / non-NULL %.2fx; read peak / non-NULL "
      "%.2fx; above the cursor's / non-NULL %.2fx\n",
      cursor.own_kb / 1024.0, store.peak_kb / non_null, store.delta_kb / non_null,
      (store.delta_kb - cursor.delta_kb) / non_null);
  std::fflush(stdout);
}

int Bench(const std::vector<int>& row_counts, int repeats) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  for (const int rows : row_counts) BenchRows(rows, repeats, self);
  if (summaries.size() < 2) return 0;
  const auto& [small_rows, small] = *summaries.begin();
  const auto& [large_rows, large] = *summaries.rbegin();
  std::printf("\n%d against %d occupants (%.2fx the rows)\n", large_rows, small_rows,
              static_cast<double>(large_rows) / small_rows);
  std::printf("%-8s %10s %10s %14s\n", "path", "read time", "whole", "read peak");
  for (int p = 0; p < kPathCount; ++p) {
    std::printf("%-8s %9.2fx %9.2fx %13.2fx\n", kPaths[p], large[p].seconds / small[p].seconds,
                large[p].whole_seconds / small[p].whole_seconds,
                static_cast<double>(large[p].delta_kb) / std::max(1L, small[p].delta_kb));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::ReportingErrors([&] {
    if (argc == 4 && std::strcmp(argv[1], "--measure") == 0) return Measure(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "--fill") == 0) {
      MakeFilled(argv[2], std::atoi(argv[3]));
      return 0;
    }
    int repeats = 5;
    std::vector<int> row_counts;
    for (int i = 1; i < argc; ++i) {
      if (std::strcmp(argv[i], "--repeats") == 0 && i + 1 < argc) {
        repeats = std::atoi(argv[++i]);
      } else {
        row_counts.push_back(std::atoi(argv[i]));
      }
    }
    if (row_counts.empty()) row_counts = {100000, 200000};
    if (repeats <= 0 ||
        std::any_of(row_counts.begin(), row_counts.end(), [](int rows) { return rows <= 0; })) {
      std::fprintf(stderr, "usage: bench_store_read [--repeats N] [rows ...]\n");
      return 2;
    }
    return Bench(row_counts, repeats);
  });
}
