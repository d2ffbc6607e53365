/*
 * Holds the position as six strings and one copied row, so that nothing here points into the list
 * while it reloads. The strings serve to find the grave again; the copied row serves the pager and
 * is replaced independently of them.
 */
#include "cem/ui/graves/QVMGWListPosition.h"

#include "cem/ddl/QvListCemplotModels.h"
#include "commons/ddl/ZinCustomModels.h"
#include "commons/ui/ZinBrowsePager.h"
#include "commons/ui/ZinBusinessRollupListViewExecUnit.h"

namespace cem {

GraveListPosition::GraveListPosition() = default;

// Defined here because destroying page_start_ needs the full type of zin::TCustomModels, which the
// header only declares.
GraveListPosition::~GraveListPosition() = default;

void GraveListPosition::Remember(const TCemPlotPKInfo& pk_info) {
  code_ = pk_info.CemeteryCode();
  level1_ = pk_info.Level1();
  level2_ = pk_info.Level2();
  level3_ = pk_info.Level3();
  level4_ = pk_info.Level4();
  level5_ = pk_info.Level5();
}

void GraveListPosition::Forget() {
  code_.clear();
  level1_.clear();
  level2_.clear();
  level3_.clear();
  level4_.clear();
  level5_.clear();
}

TCemPlotPKInfo GraveListPosition::PKInfo() const {
  return TCemPlotPKInfo(code_, level1_, level2_, level3_, level4_, level5_);
}

int GraveListPosition::FindRow(zin::TZinBusinessRollupListView& list,
                               const TCemPlotPKInfo& pk_info) {
  for (int i = 0; i < list.ItemCount(); ++i) {
    const auto* row = dynamic_cast<const TCustomQvListCemplot*>(list.SelectedData(i));
    // Rows of another type, or without data, are passed over, and the first match wins.
    if (row != nullptr && row->GetLevel1() == pk_info.Level1() &&
        row->GetLevel2() == pk_info.Level2() && row->GetLevel3() == pk_info.Level3() &&
        row->GetLevel4() == pk_info.Level4() && row->GetLevel5() == pk_info.Level5()) {
      return i;
    }
  }
  return -1;
}

void GraveListPosition::SavePageStart(const zin::TCustomModel& row, zin::BrowsePager& pager) {
  // Replacing the holder frees the copy the pager was given last time, so the pager must receive
  // the new one before it is used again.
  page_start_ = std::make_unique<zin::TCustomModels>(nullptr, row.ClassType());
  page_start_->Add()->Assign(&row);
  pager.SavePageStart(page_start_->Items(0));
}

}  // namespace cem
