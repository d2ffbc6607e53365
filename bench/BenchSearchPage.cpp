// The next page of the grave list: the keyset list search against the same
// SELECT run by an outside-style reader on the database client's own
// interface (BenchReference.h, nothing of this project).
//
// Usage: bench_search_page [graves] [repeats]
//
// For a quarter, a half and all of `graves` (default 100000), makes a fresh
// cemetery database in a temporary folder (scripts/make-database, started
// with an argument vector), fills CEMPLOT with that many graves and CEMOCC
// with one occupant each (surnames scattered over the graves), and then, on
// the grave list view sorted on the occupants' names ("Last, First") and
// filtered on a status, times `repeats` times (default 5) each:
//
//   page   TCEMListCemPlotSearch::NextPage after the 40th row of the middle
//          page: the where template built, the store's finder run, 41 rows
//          loaded into the store's result list;
//   bare   the very statement that finder sent (taken from the access
//          layer's trace), prepared and every row fetched by the outside
//          reader on an attachment of its own, values only looked at.
//
// The two alternate within each round. Prints, for each table size, the
// medians side by side, the ratio of the medians and the range of the
// rounds' own ratios; the target is a page at most 1.15 times the bare
// statement, flat as the table grows: the sort column is the grave's stored,
// indexed copy of its occupants' names, so the page query walks an index from
// the boundary row instead of sorting every filtered grave. The folder is
// removed at the end.

#include <firebird/Interface.h>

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

#include "BenchFill.h"
#include "BenchReference.h"
#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvListCemplotModels.h"
#include "cem/search/CEMListSearch.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/Exceptions.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kShown = 40;
constexpr const char* kOrder = "qv_list_cemplot.occnames_upper";
constexpr const char* kProperty = "OccnamesUpper";
constexpr const char* kFilter = "qv_list_cemplot.statuscode = 1";

void Connect(ibx::TIBDatabase& database, const std::string& path) {
  database.SetDatabaseName(path);
  database.Params().Add("user_name=SYSDBA");
  database.Open();
}

// `graves` graves in two cemeteries, every third of status 1, each with one
// occupant whose surname is scattered so that the name order is not the
// location order. One transaction, two prepared statements.
void Fill(const std::string& path, int graves) {
  ibx::TIBDatabase database;
  Connect(database, path);
  ibx::TIBTransaction transaction(&database);
  transaction.StartTransaction();
  ibx::TIBSQL plot(&database);
  plot.SetTransaction(&transaction);
  plot.SetSQLText(
      "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, STATUSCODE, "
      "PLOT_ID) values (:CODE, :L1, :L2, :L3, '0000000000000', '0000000000000', :OCC, :STATUS, "
      ":ID)");
  plot.Prepare();
  ibx::TIBSQL occupant(&database);
  occupant.SetTransaction(&transaction);
  occupant.SetSQLText(
      "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCUPANT_ID) "
      "values (:CODE, :OCC, 1, :LNAME, :FNAME, :ID)");
  occupant.Prepare();
  for (int i = 0; i < graves; ++i) {
    const bool first_cemetery = i % 2 == 0;
    const std::string code = first_cemetery ? "OAK" : "STM";
    plot.ParamByName("CODE").SetAsString(code);
    plot.ParamByName("L1").SetAsString(first_cemetery ? "OAKHILL" : "STMARY");
    plot.ParamByName("L2").SetAsString(fmt::format("{:013}", i / 1000 + 1));
    plot.ParamByName("L3").SetAsString(fmt::format("{:013}", i % 1000 + 1));
    plot.ParamByName("OCC").SetAsInteger(i + 1);
    plot.ParamByName("STATUS").SetAsInteger(i % 3);
    plot.ParamByName("ID").SetAsInteger(i + 1);
    plot.ExecQuery();
    occupant.ParamByName("CODE").SetAsString(code);
    occupant.ParamByName("OCC").SetAsInteger(i + 1);
    occupant.ParamByName("LNAME").SetAsString(
        fmt::format("Surname{:06}", static_cast<long>(i) * 7919 % graves));
    occupant.ParamByName("FNAME").SetAsString(fmt::format("Given{}", i % 97));
    occupant.ParamByName("ID").SetAsInteger(i + 1);
    occupant.ExecQuery();
  }
  transaction.Commit();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Figures {
  double page = 0;
  double bare = 0;
  double low_ratio = 0, high_ratio = 0;  // the range of the rounds' own ratios
  int rows = 0;
};

Figures Measure(const std::string& path, int repeats) {
  cem::TStorage store;
  store.Database().SetDatabaseName(path);
  store.Database().Params().Add("user_name=SYSDBA");
  store.Open();
  zin::LoadDomainCatalogue(store.Database());
  std::string last_select;
  store.Database().SetOnTrace([&last_select](ibx::TTraceFlag, const std::string& text) {
    if (text.rfind("[Execute] ", 0) == 0) last_select = text.substr(10);
  });

  cem::TCEMListCemPlotSearch search(&store);
  search.SetNumRecordsOnPage(kShown + 1);
  search.Filter(kFilter, kOrder);
  // The boundary row: the last shown row of a page in the middle of the list.
  for (int page = 0; page < 5; ++page) {
    search.NextPage(*search.Item()->Items(kShown - 1), kProperty, kOrder);
  }
  // Keep the row: later pages may go to other result lists.
  cem::TQvListCemplot boundary(nullptr, cem::TDefaultQvListCemplot::StaticClassInfo());
  boundary.Add()->Assign(search.Item()->Items(kShown - 1));

  // The reference attaches once, as the store did: neither pays for attaching.
  benchref::Connection reference(path);
  Figures figures;
  std::vector<double> page_times;
  std::vector<double> bare_times;
  std::vector<double> ratios;
  for (int r = 0; r < repeats; ++r) {
    store.PushModels();
    const Clock::time_point start = Clock::now();
    search.NextPage(*boundary.Items(0), kProperty, kOrder);
    page_times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    figures.rows = search.Item()->Count();
    store.PopModels();

    std::uint64_t bytes = 0;
    const Clock::time_point bare_start = Clock::now();
    const long rows = benchref::Fetch(reference, last_select, true, bytes);
    bare_times.push_back(std::chrono::duration<double>(Clock::now() - bare_start).count());
    if (rows != figures.rows) {
      throw std::runtime_error(
          fmt::format("the bare statement read {} rows, the page {}", rows, figures.rows));
    }
    ratios.push_back(page_times.back() / bare_times.back());
  }
  figures.page = Median(page_times);
  figures.bare = Median(bare_times);
  const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  figures.low_ratio = *low;
  figures.high_ratio = *high;
  store.Database().SetOnTrace(nullptr);
  store.Close();
  zin::GlobalZinDaoDomains().Clear();
  return figures;
}

int Bench(int graves, int repeats) {
  const bench::TempFolder temp("bench-search-page");
  const std::filesystem::path& folder = temp.Path();

  std::printf("next page of %d graves, sorted on %s, filter %s; %d interleaved rounds\n", kShown,
              kOrder, kFilter, repeats);
  std::printf("bare: the same statement from the outside reader; target: ratio <= 1.15, flat\n");
  std::printf("%10s %12s %12s %8s %14s\n", "graves", "page ms", "bare ms", "ratio", "(rounds)");
  for (const int size : {graves / 4, graves / 2, graves}) {
    const std::string path = (folder / fmt::format("graves-{}.fdb", size)).string();
    bench::Run({BENCH_MAKE_DATABASE, path, BENCH_BUILD_DIR});
    Fill(path, size);
    const Figures figures = Measure(path, repeats);
    std::printf("%10d %12.2f %12.2f %8.2f %14s   (%d rows a page)\n", size, figures.page * 1000,
                figures.bare * 1000, figures.page / figures.bare,
                fmt::format("({:.2f}-{:.2f})", figures.low_ratio, figures.high_ratio).c_str(),
                figures.rows);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::ReportingErrors([&] {
    const int graves = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 5;
    if (graves < 1000 || repeats <= 0 || argc > 3) {
      std::fprintf(stderr, "usage: bench_search_page [graves >= 1000] [repeats]\n");
      return 2;
    }
    return Bench(graves, repeats);
  });
}
