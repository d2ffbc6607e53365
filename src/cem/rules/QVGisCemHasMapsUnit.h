// Which cemeteries have map data, so that map actions are offered only for
// them. A cemetery has maps when it has a geo id for a real grave location
// (not all four lower levels blank) or a configured map layer.
//
// `TQVGisCemHasMaps` reads the answer for every cemetery when it is made and
// again on `Refresh`; a refresh adds cemeteries that are new and marks those
// that have maps, but never unmarks one: a cemetery once seen with maps keeps
// reporting maps until the object is made anew. It reads on a transaction of
// its own, which rolls itself back when idle. Database errors propagate. One
// thread, the store's.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ibx {
class TIBQuery;
class TIBTransaction;
}  // namespace ibx

namespace cem {

class TStorage;

class TQVGisCemHasMapResult {
 public:
  TQVGisCemHasMapResult(std::string level1_name, bool has_gis_maps)
      : FHasGisMaps(has_gis_maps), FLevel1Name(std::move(level1_name)) {}

  bool HasGisMaps() const { return FHasGisMaps; }
  void SetHasGisMaps(bool value) { FHasGisMaps = value; }
  const std::string& Level1Name() const { return FLevel1Name; }

 private:
  bool FHasGisMaps;
  std::string FLevel1Name;
};

// The answers by level-1 name, compared exactly (case-sensitive).
class TQVGisHasMapResultExec {
 public:
  TQVGisHasMapResultExec() = default;
  TQVGisHasMapResultExec(const TQVGisHasMapResultExec&) = delete;
  TQVGisHasMapResultExec& operator=(const TQVGisHasMapResultExec&) = delete;

  int ItemCount() const { return static_cast<int>(FQVGisHasMapExec.size()); }
  // The entry of that name, unchanged when listed; else a new entry.
  TQVGisCemHasMapResult& Add(const std::string& level1, bool has_maps);
  // The index of the entry of exactly that name; -1 when none.
  int IndexOf(const std::string& level1) const;
  // The entry at `index` (borrowed); nullptr when out of range.
  TQVGisCemHasMapResult* Items(int index) const;

 private:
  std::vector<std::unique_ptr<TQVGisCemHasMapResult>> FQVGisHasMapExec;
};

class TQVGisCemHasMaps {
 public:
  // Takes a transaction and a query of `store` (borrowed; it must outlive
  // this object) and loads the answers.
  explicit TQVGisCemHasMaps(TStorage& store);
  ~TQVGisCemHasMaps();
  TQVGisCemHasMaps(const TQVGisCemHasMaps&) = delete;
  TQVGisCemHasMaps& operator=(const TQVGisCemHasMaps&) = delete;

  // The cached answer; false for a name not in the cache.
  bool CemeteryHasMaps(const std::string& level1_name) const;
  // Reads again: new cemeteries are added, cemeteries with maps marked.
  void Refresh();

  const TQVGisHasMapResultExec& Results() const { return *FQVGisHasMaps; }

 private:
  // Runs `sql` and hands each row's LEVEL1NAME to `take`.
  template <class Take>
  void ReadLevel1Names(const char* sql, Take take);

  std::unique_ptr<ibx::TIBTransaction> FIBTransaction;
  std::unique_ptr<ibx::TIBQuery> FIBQuery;
  std::unique_ptr<TQVGisHasMapResultExec> FQVGisHasMaps;
};

}  // namespace cem
