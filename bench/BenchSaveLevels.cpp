// A save with a large occupant cache: the before-apply step that gives new
// occupants their levels must grow with the rows, not with their square.
//
// Usage: bench_save_levels [--new K] [occupants ...]
//        bench_save_levels [--new K] --filled <database> <occupants>
//   (the save alone on a database filled before, for profiling; the save
//   writes to it)
//
// For each occupant count (default 100000) makes a fresh cemetery database in
// a temporary folder (scripts/make-database, started with an argument
// vector), fills it with the benchmarks' organisation (BenchFill.h) holding
// that many occupants, opens the global store through the cemetery data
// module, reads every occupant into the store's cache (TCemocc_All) and adds
// K new occupants (default 20), each to another stored grave, with a
// temporary level. It then times the before-apply step on its own, checks
// that each new occupant went one above its grave's highest stored level,
// undoes the step, and times the whole save (ApplyUpdates: numbers, levels,
// inserts, commit). The folder is removed at the end.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "BenchFill.h"
#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/rules/CEMDataModule.h"
#include "cem/rules/CEMOptionBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/Exceptions.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Measure(const std::string& database, int occupants, int new_occupants) {
  cem::TStorage& store = *cem::CemStorage();
  store.SetEntryClass(cem::kQvOptionsTable, cem::TCEMOption::StaticClassInfo());
  store.SetEntryClass(cem::kCemoccTable, cem::TCEMoc::StaticClassInfo());
  cem::TCEMDataModule module;
  module.SetUseIBEvents(false);
  rtl::TStringList params;
  params.Add("USERNAME=SYSDBA");
  params.Add("DATABASENAME=" + database);
  module.AssignConnectionString(params);
  module.ConnectToData();
  zin::LoadDomainCatalogue(store.Database());

  Clock::time_point start = Clock::now();
  const cem::TCemoccFinders finders(store, store, CemoccEntryClass(store));
  cem::TCemocc& cache = *finders.TCemocc_All();
  const int cached = cache.Count();
  const double read_seconds = Since(start);

  // One new occupant in each of the first graves met, copied from a stored
  // occupant of the grave so that every column holds a valid value.
  struct Added {
    cem::TCustomCemocc* row;
    std::int32_t expected;
  };
  std::vector<Added> added;
  std::set<std::pair<std::string, std::int32_t>> seen;
  for (int i = 0; i < cached && static_cast<int>(added.size()) < new_occupants; ++i) {
    const cem::TCustomCemocc* stored = cache.GetItem(i);
    if (!seen.insert({stored->GetOcccemcode(), stored->GetOccidnbr()}).second) continue;
    std::int32_t highest = 0;
    for (int j = 0; j < cached; ++j) {
      const cem::TCustomCemocc* other = cache.GetItem(j);
      if (other->GetOcccemcode() == stored->GetOcccemcode() &&
          other->GetOccidnbr() == stored->GetOccidnbr()) {
        highest = std::max(highest, other->GetOcclevel());
      }
    }
    cem::TCustomCemocc* row = cache.Add();
    for (int c = 0; c < row->Table().ColumnCount(); ++c) row->SetColumn(c, stored->GetColumn(c));
    row->SetOcclevel(-1);
    row->SetOccupantId(store.GenID("cemocc_occupantids", 1));
    row->SetOcclname("Newcomer");
    added.push_back({row, highest + 1});
  }

  start = Clock::now();
  module.OnBeforeApplyUpdates();
  const double before_seconds = Since(start);
  int wrong = 0;
  for (const Added& a : added) {
    if (a.row->GetOcclevel() != a.expected) ++wrong;
  }
  module.OnApplyUpdatesFailed();  // puts the temporary levels back for the save
  if (store.Transaction().InTransaction()) store.Transaction().Rollback();

  start = Clock::now();
  store.ApplyUpdates();
  const double save_seconds = Since(start);
  std::printf(
      "%d occupants (%d cached), %zu new: read %.2f s, before-apply step %.3f s, "
      "save %.3f s%s\n",
      occupants, cached, added.size(), read_seconds, before_seconds, save_seconds,
      wrong == 0 ? "" : fmt::format(", {} WRONG LEVELS", wrong).c_str());
  zin::UnloadDomainCatalogue();
  module.CloseData();
  store.Close();
}

}  // namespace

int main(int argc, char** argv) {
  int new_occupants = 20;
  std::vector<int> sizes;
  std::string filled;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--new") == 0 && i + 1 < argc) {
      new_occupants = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--filled") == 0 && i + 1 < argc) {
      filled = argv[++i];
    } else {
      sizes.push_back(std::atoi(argv[i]));
    }
  }
  if (sizes.empty()) sizes.push_back(100000);
  try {
    if (!filled.empty()) {
      // For profiling the save alone: a database filled before (bench_store_read
      // --fill makes the same organisation), written to by the save.
      Measure(filled, sizes.front(), new_occupants);
      return 0;
    }
    for (const int occupants : sizes) {
      const bench::TempFolder folder("bench-save");
      const std::string database = (folder.Path() / "cemetery.fdb").string();
      bench::Run({BENCH_MAKE_DATABASE, database, BENCH_BUILD_DIR});
      bench::Fill(database, (2 * occupants + 2) / 3, occupants);
      Measure(database, occupants, new_occupants);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_save_levels: %s\n", e.what());
    return 1;
  }
  return 0;
}
