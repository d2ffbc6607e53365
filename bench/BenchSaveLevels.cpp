// A save with a large occupant cache: the before-apply step that gives new
// occupants their levels must grow with the new and the cached rows, not
// with their product.
//
// Usage: bench_save_levels [--rounds R] [occupants ...]
//        bench_save_levels --fill <database> <occupants>
//        bench_save_levels [--new K] --filled <database> <occupants>
//   (makes and fills a database; the save alone on a database filled
//   before, for profiling: the save writes to it)
//
// For each occupant count (default 2000 and 100000) makes a cemetery database
// in a temporary folder (scripts/make-database, started with an argument
// vector) and fills it with the benchmarks' organisation (BenchFill.h)
// holding that many occupants. Then, in R interleaved rounds (default 5), each
// count is saved with 5, 20 and 80 new occupants, each save in a fresh
// process pinned to one processor (BENCH_CPU) on a fresh copy of the filled
// database. The process opens the global store through the cemetery data
// module, reads every occupant into the store's cache (TCemocc_All) and adds
// K new occupants, each to another stored grave, with a temporary level. It
// then times the before-apply step on its own, checks that each new
// occupant went one above its grave's highest stored level, undoes the step,
// and times the whole save (ApplyUpdates: numbers, levels, inserts, commit).
//
// Prints the median times of each count and K, then the ratios of the
// medians with the range of the rounds' own ratios, each with its target:
// the save of 20 new at the largest count within 0.3 s; the time that 80
// new add over 5 new at most twice as long at the largest count as at the
// smallest (each new grave costs a reading of its own occupants, not a pass
// over the cache); the largest count at most its share of rows slower than
// the smallest, with 20 new. Exits 1 when a target is missed. The folder is
// removed at the end.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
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

struct Measured {
  int cached = 0;
  std::size_t added = 0;
  double read_seconds = 0, before_seconds = 0, save_seconds = 0;
  int wrong = 0;
};

// Reads the occupants of `database`, adds `new_occupants` and saves them.
Measured Measure(const std::string& database, int new_occupants) {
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
  zin::UnloadDomainCatalogue();
  module.CloseData();
  store.Close();
  return {cached, added.size(), read_seconds, before_seconds, save_seconds, wrong};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The saves of one occupant count and one number of new occupants, a round each.
struct Series {
  std::vector<double> before, save;
  int wrong = 0;
};

// A ratio of medians, the range of the rounds' own ratios and the target;
// false when the ratio of the medians misses it.
bool PrintRatio(const std::string& what, const std::vector<double>& large,
                const std::vector<double>& small, double target) {
  std::vector<double> ratios;
  for (std::size_t r = 0; r < large.size() && r < small.size(); ++r) {
    ratios.push_back(large[r] / small[r]);
  }
  const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  const double ratio = Median(large) / Median(small);
  std::printf("%-52s ratio %5.2f (%.2f-%.2f), target <= %.2f%s\n", what.c_str(), ratio, *low, *high,
              target, ratio <= target ? "" : "  MISSED");
  return ratio <= target;
}

// What the saves of `more` took beyond those of `fewer`, round by round.
std::vector<double> Extra(const Series& more, const Series& fewer) {
  std::vector<double> extra;
  for (std::size_t r = 0; r < more.save.size() && r < fewer.save.size(); ++r) {
    extra.push_back(more.save[r] - fewer.save[r]);
  }
  return extra;
}

// A new cemetery database at `path` holding the organisation with that many
// occupants (two graves for every three).
void MakeFilled(const std::string& path, int occupants) {
  bench::Run({BENCH_MAKE_DATABASE, path, BENCH_BUILD_DIR});
  bench::Fill(path, (2 * occupants + 2) / 3, occupants);
}

constexpr int kNewCounts[] = {5, 20, 80};
constexpr double kSaveTargetSeconds = 0.3;

int Bench(const std::vector<int>& sizes, int rounds, const std::string& self) {
  const bench::TempFolder folder("bench-save");
  std::vector<std::string> filled;
  for (const int occupants : sizes) {
    filled.push_back((folder.Path() / fmt::format("filled-{}.fdb", occupants)).string());
    MakeFilled(filled.back(), occupants);
  }
  const std::string copy = (folder.Path() / "save.fdb").string();
  std::printf("%d interleaved rounds of fresh processes, pinned to processor %d\n", rounds,
              bench::BenchCpu());
  std::map<std::pair<int, int>, Series> series;  // per occupant count and new occupants
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t s = 0; s < sizes.size(); ++s) {
      for (const int added : kNewCounts) {
        // The save writes: every process starts from the filled database.
        fs::copy_file(filled[s], copy, fs::copy_options::overwrite_existing);
        std::istringstream out(bench::Run(
            {self, "--child", "--new", std::to_string(added), copy, std::to_string(sizes[s])}));
        Measured m;
        if (!(out >> m.cached >> m.added >> m.read_seconds >> m.before_seconds >> m.save_seconds >>
              m.wrong)) {
          throw std::runtime_error("unreadable child output");
        }
        Series& of = series[{sizes[s], added}];
        of.before.push_back(m.before_seconds);
        of.save.push_back(m.save_seconds);
        of.wrong += m.wrong;
      }
    }
  }
  bool met = true;
  for (const auto& [key, of] : series) {
    std::printf("%7d occupants, %2d new: before-apply step %.3f s, save %.3f s%s\n", key.first,
                key.second, Median(of.before), Median(of.save),
                of.wrong == 0 ? "" : fmt::format(", {} WRONG LEVELS", of.wrong).c_str());
    met = met && of.wrong == 0;
  }
  const int largest = *std::max_element(sizes.begin(), sizes.end());
  const int smallest = *std::min_element(sizes.begin(), sizes.end());
  const Series& target_series = series[{largest, 20}];
  const double save = Median(target_series.save);
  std::printf("%-44s %.3f s, target <= %.1f s%s\n",
              fmt::format("save of 20 new at {} occupants", largest).c_str(), save,
              kSaveTargetSeconds, save <= kSaveTargetSeconds ? "" : "  MISSED");
  met = met && save <= kSaveTargetSeconds;
  if (largest != smallest) {
    // Linear in new and cached rows: what 75 more new occupants add does not
    // grow with the cache (a pass over the cache for each new grave would
    // make it grow with the occupant count), and the cache adds at most its
    // share of the rows.
    met = PrintRatio(fmt::format("80 less 5 new, {} against {} occupants", largest, smallest),
                     Extra(series[{largest, 80}], series[{largest, 5}]),
                     Extra(series[{smallest, 80}], series[{smallest, 5}]), 2.0) &&
          met;
    met = PrintRatio(fmt::format("{} against {} occupants, 20 new", largest, smallest),
                     target_series.save, series[{smallest, 20}].save,
                     static_cast<double>(largest + 20) / (smallest + 20)) &&
          met;
  }
  return met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int new_occupants = 20;
  int rounds = 5;
  bool child = false;
  std::vector<int> sizes;
  std::string filled;
  std::string fill;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--new") == 0 && i + 1 < argc) {
      new_occupants = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--fill") == 0 && i + 1 < argc) {
      fill = argv[++i];
    } else if (std::strcmp(argv[i], "--child") == 0) {
      child = true;
    } else if (std::strcmp(argv[i], "--filled") == 0 && i + 1 < argc) {
      filled = argv[++i];
    } else if (child && filled.empty()) {
      filled = argv[i];
    } else {
      sizes.push_back(std::atoi(argv[i]));
    }
  }
  if (sizes.empty()) sizes = {2000, 100000};
  if (rounds <= 0 || new_occupants <= 0 ||
      std::any_of(sizes.begin(), sizes.end(), [](int size) { return size <= 0; })) {
    std::fprintf(stderr, "usage: bench_save_levels [--rounds R] [occupants ...]\n");
    return 2;
  }
  try {
    if (!fill.empty()) {
      MakeFilled(fill, sizes.front());
      return 0;
    }
    if (child) {
      // One save in a process of its own: "cached new read before save wrong".
      bench::PinTo(bench::BenchCpu());
      const Measured m = Measure(filled, new_occupants);
      std::printf("%d %zu %.6f %.6f %.6f %d\n", m.cached, m.added, m.read_seconds, m.before_seconds,
                  m.save_seconds, m.wrong);
      return 0;
    }
    if (!filled.empty()) {
      // For profiling the save alone: a database filled before (bench_store_read
      // --fill makes the same organisation), written to by the save.
      const Measured m = Measure(filled, new_occupants);
      std::printf(
          "%d occupants (%d cached), %zu new: read %.2f s, before-apply step %.3f s, "
          "save %.3f s%s\n",
          sizes.front(), m.cached, m.added, m.read_seconds, m.before_seconds, m.save_seconds,
          m.wrong == 0 ? "" : fmt::format(", {} WRONG LEVELS", m.wrong).c_str());
      return 0;
    }
    return Bench(sizes, rounds, fs::read_symlink("/proc/self/exe").string());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_save_levels: %s\n", e.what());
    return 1;
  }
}
