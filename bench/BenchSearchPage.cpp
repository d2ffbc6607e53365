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
// The two alternate within each round, once on the same boundary row every
// round (the page read again) and once on a boundary row of its own (a page
// the search has not read before). Prints, for each table size and each of
// the two, the medians side by side, the ratio of the medians and the range of the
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

struct Ratios {
  double page = 0;
  double bare = 0;
  double low_ratio = 0, high_ratio = 0;  // the range of the rounds' own ratios
};

struct Figures {
  Ratios again;  // the same boundary row every round
  Ratios fresh;  // a boundary row of its own every round
  int rows = 0;
};

// The page after `boundary` and the statement it sent run bare, the bare
// run first when `bare_first` (the first of the two may warm what the second
// reads, so the rounds take turns); adds both times to `times`. The bare
// statement of a round that starts with it is the one the same page sent
// before. Returns the rows of the page.
int TimeRound(cem::TStorage& store, cem::TCEMListCemPlotSearch& search,
              const zin::TCustomModel& boundary, benchref::Connection& reference,
              const std::string& last_select, bool bare_first, std::vector<double> (&times)[2]) {
  int rows = 0;
  const auto page = [&] {
    store.PushModels();
    const Clock::time_point start = Clock::now();
    search.NextPage(boundary, kProperty, kOrder);
    times[0].push_back(std::chrono::duration<double>(Clock::now() - start).count());
    rows = search.Item()->Count();
    store.PopModels();
  };
  long bare_rows = 0;
  const auto bare = [&] {
    std::uint64_t bytes = 0;
    const Clock::time_point start = Clock::now();
    bare_rows = benchref::Fetch(reference, last_select, true, bytes);
    times[1].push_back(std::chrono::duration<double>(Clock::now() - start).count());
  };
  if (bare_first) {
    bare();
    page();
  } else {
    page();
    bare();
  }
  if (bare_rows != rows) {
    throw std::runtime_error(
        fmt::format("the bare statement read {} rows, the page {}", bare_rows, rows));
  }
  return rows;
}

Ratios Summarise(const std::vector<double> (&times)[2]) {
  std::vector<double> ratios;
  for (std::size_t r = 0; r < times[0].size(); ++r) ratios.push_back(times[0][r] / times[1][r]);
  const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  return {Median(times[0]), Median(times[1]), *low, *high};
}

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
  // The boundary rows: the last shown row of the pages in the middle of the
  // list, the first of them read again every round, the others one a round.
  // Kept in a list of their own: later pages may go to other result lists.
  cem::TQvListCemplot boundaries(nullptr, cem::TDefaultQvListCemplot::StaticClassInfo());
  for (int page = 0; page < 5 + repeats; ++page) {
    search.NextPage(*search.Item()->Items(kShown - 1), kProperty, kOrder);
    if (page >= 4) boundaries.Add()->Assign(search.Item()->Items(kShown - 1));
  }

  // The reference attaches once, as the store did: neither pays for attaching.
  benchref::Connection reference(path);
  Figures figures;
  std::vector<double> again[2];
  std::vector<double> fresh[2];
  // A fresh round's bare statement must be its own page's: each boundary row
  // is paged after once before the rounds, and the statements are kept.
  std::vector<std::string> fresh_selects;
  for (int r = 0; r < repeats; ++r) {
    store.PushModels();
    search.NextPage(*boundaries.Items(r + 1), kProperty, kOrder);
    store.PopModels();
    fresh_selects.push_back(last_select);
  }
  std::string again_select;
  for (int r = 0; r < repeats; ++r) {
    // Untimed: the search keeps the statement of its last page, and the page
    // read again must find its own.
    store.PushModels();
    search.NextPage(*boundaries.Items(0), kProperty, kOrder);
    store.PopModels();
    again_select = last_select;
    const bool bare_first = r % 2 == 1;
    figures.rows =
        TimeRound(store, search, *boundaries.Items(0), reference, again_select, bare_first, again);
    TimeRound(store, search, *boundaries.Items(r + 1), reference, fresh_selects[r], bare_first,
              fresh);
  }
  figures.again = Summarise(again);
  figures.fresh = Summarise(fresh);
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
  std::printf(
      "again: the page after the same boundary row each round; new: after a row of its own\n");
  std::printf("%10s %6s %12s %12s %8s %14s\n", "graves", "page", "page ms", "bare ms", "ratio",
              "(rounds)");
  for (const int size : {graves / 4, graves / 2, graves}) {
    const std::string path = (folder / fmt::format("graves-{}.fdb", size)).string();
    bench::Run({BENCH_MAKE_DATABASE, path, BENCH_BUILD_DIR});
    Fill(path, size);
    const Figures figures = Measure(path, repeats);
    for (const auto& [name, ratios] :
         {std::pair{"again", figures.again}, std::pair{"new", figures.fresh}}) {
      std::printf("%10d %6s %12.2f %12.2f %8.2f %14s   (%d rows a page)\n", size, name,
                  ratios.page * 1000, ratios.bare * 1000, ratios.page / ratios.bare,
                  fmt::format("({:.2f}-{:.2f})", ratios.low_ratio, ratios.high_ratio).c_str(),
                  figures.rows);
    }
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
