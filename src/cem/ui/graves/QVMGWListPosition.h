// The list part of the graves workspace (`TQVMGWForm`) that survives a save:
// the grave to find again after the list reloads, known by its cemetery code
// and five levels (a grave's key changes when its levels do, so its row is
// found by them), and the copy of the first row of the page to come back to.
//
// Owned by the form; it keeps copies, never the rows of a page. UI thread
// only.
#pragma once

#include <memory>
#include <string>

#include "cem/rules/CEMPltBusinessRules.h"

namespace zin {
class BrowsePager;
class TCustomModel;
class TCustomModels;
class TZinBusinessRollupListView;
}  // namespace zin

namespace cem {

class GraveListPosition {
 public:
  GraveListPosition();
  ~GraveListPosition();
  GraveListPosition(const GraveListPosition&) = delete;
  GraveListPosition& operator=(const GraveListPosition&) = delete;

  // Remembers the grave of `record`, a grave or a list row (GetCode and
  // GetLevel1 to GetLevel5).
  template <class Record>
  void Remember(const Record& record) {
    Remember(TCemPlotPKInfo(record.GetCode(), record.GetLevel1(), record.GetLevel2(),
                            record.GetLevel3(), record.GetLevel4(), record.GetLevel5()));
  }
  void Remember(const TCemPlotPKInfo& pk_info);
  // No grave to find again.
  void Forget();
  // A grave is remembered (its first level is set).
  bool Known() const { return !level1_.empty(); }
  TCemPlotPKInfo PKInfo() const;
  // The row of `list` with the remembered levels, -1 when none shows it.
  int FindIn(zin::TZinBusinessRollupListView& list) const { return FindRow(list, PKInfo()); }
  // The row of `list` with the levels of `pk_info` (its cemetery code is not
  // compared), -1 when none shows it.
  static int FindRow(zin::TZinBusinessRollupListView& list, const TCemPlotPKInfo& pk_info);

  // The page after the next save restarts at a copy of `row`, which
  // `pager` borrows until the next call or Forget of the page.
  void SavePageStart(const zin::TCustomModel& row, zin::BrowsePager& pager);

 private:
  std::string code_, level1_, level2_, level3_, level4_, level5_;
  std::unique_ptr<zin::TCustomModels> page_start_;
};

}  // namespace cem
