/*
 * Supplies business rules for rows of the grave list and finds rows by location. One service wraps
 * the list row itself; the other uses the row's five levels to fetch the grave, marks it read-only
 * and wraps that instead. SameLocation is the shared test of identity, used by both Find methods
 * and by SamePK, which lets a grave be compared with a list row although their classes differ.
 */
#include "cem/search/CEMListCemPlotViewService.h"

#include <utility>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/QvListCemplotModels.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/search/CEMListSearch.h"
#include "cem/search/SearchRules.h"
#include "commons/ddl/ZinCustomModels.h"
#include "rtl/Exceptions.h"

namespace cem {

namespace {

// Checks the published properties by name, since graves and list rows are different classes; one
// absent level is enough for false.
bool HasLevels(const zin::TCustomModel& model) {
  for (const char* level : {"Level1", "Level2", "Level3", "Level4", "Level5"}) {
    if (model.ClassType().FindProp(level) == nullptr) return false;
  }
  return true;
}

}  // namespace

bool SameLocation(const zin::TCustomModel& a, const zin::TCustomModel& b) {
  const GraveLevels x = LevelsOf(a);
  const GraveLevels y = LevelsOf(b);
  return x.l1 == y.l1 && x.l2 == y.l2 && x.l3 == y.l3 && x.l4 == y.l4 && x.l5 == y.l5;
}

TCEMListCemPlotViewService::TCEMListCemPlotViewService(TCEMListCemPlotSearch* search)
    : TCEMViewService(search), list_search_(search) {}

// The null case must come first: without a row there is nothing for RuleRow to convert, so the
// rules make an empty row of their own.
std::unique_ptr<zin::TZINBusinessRules> TCEMListCemPlotViewService::CreateBusinessRules(
    zin::TCustomModel* row) {
  if (row == nullptr) return TQVListQvPlotBusinessRules::CreateEmpty();
  return std::make_unique<TQVListQvPlotBusinessRules>(RuleRow<TQVListQvPlot>(row));
}

TQVListQvPlotBusinessRules* TCEMListCemPlotViewService::CRListQvPlotBusinessRules() const {
  return dynamic_cast<TQVListQvPlotBusinessRules*>(BusinessRules());
}

// Searches the current page only and moves the position to the first match; when nothing matches,
// the position stays as it was.
bool TCEMListCemPlotViewService::Find(const zin::TCustomModel& data) {
  for (int i = 0; i < PageCount(); ++i) {
    if (SameLocation(*PageItem(i), data)) {
      SetPosition(i);
      return true;
    }
  }
  return false;
}

void TCEMListCemPlotViewService::RepositionToSavedPage(
    std::string_view cemetery_code, std::string_view l1, std::string_view l2, std::string_view l3,
    std::string_view l4, std::string_view l5, std::string_view order_by_property_name,
    std::string_view order_by_field_name, const rtl::Variant& key_for_sort_val) {
  list_search_->RepositionToSavedPage(cemetery_code, l1, l2, l3, l4, l5, order_by_property_name,
                                      order_by_field_name, key_for_sort_val);
}

TCEMListCemPlotFromListViewService::TCEMListCemPlotFromListViewService(TZINSearch* search,
                                                                       TStorage* store)
    : TZinViewListViewService(search), store_(store) {}

// The inserting flag wins over the row: while it is set, even a real row gives rules over a new
// grave. Otherwise the grave is fetched again by location, because the list row may be older than
// the data; zero graves and several graves are both reported as exceptions naming the location.
std::unique_ptr<zin::TZINBusinessRules> TCEMListCemPlotFromListViewService::CreateBusinessRules(
    zin::TCustomModel* row) {
  if (Inserting() || row == nullptr) return GraveRules(nullptr);
  TStorage* store = store_ != nullptr ? store_ : CemStorage();
  if (store == nullptr) throw rtl::EAssertionFailed("CEMListCemPlotViewService: no data store");
  const GraveLevels levels = LevelsOf(*row);
  TCemplot* graves = TCemplot_ByPK(*store, levels.l1, levels.l2, levels.l3, levels.l4, levels.l5);
  const std::string location =
      search_rules::GetUnPackedLocation(levels.l1, levels.l2, levels.l3, levels.l4, levels.l5);
  if (graves == nullptr || graves->Count() == 0) {
    throw EZinViewServiceException("CEMPlot with Location of " + location + " has been deleted");
  }
  if (graves->Count() > 1) {
    throw EZinViewServiceException("More than one CEMPlot with Location " + location + " found.");
  }
  zin::TCustomModel* grave = graves->Items(0);
  // Set before GraveRules is called, so an override of that method also receives a grave that is
  // already read-only.
  grave->SetModelReadonly(true);
  return GraveRules(grave);
}

std::unique_ptr<zin::TZINBusinessRules> TCEMListCemPlotFromListViewService::GraveRules(
    zin::TCustomModel* grave) {
  if (grave == nullptr) return TCEMGraveBusinessRules::CreateEmpty();
  return std::make_unique<TCEMGraveBusinessRules>(RuleRow<TCEMGrave>(grave));
}

// The order matters: the old rules go first, the inserting flag is set before CreateBusinessRules
// tests it, and SetRules must run before BusinessRules() can return the new rules. Binding comes
// last, after AfterInsert has done its work on the new grave.
void TCEMListCemPlotFromListViewService::Insert() {
  ClearBR();
  SetInserting(true);
  SetRules(CreateBusinessRules(nullptr));
  BusinessRules()->AfterInsert();
  AddToBinder();
}

bool TCEMListCemPlotFromListViewService::Find(const zin::TCustomModel& data) {
  for (int i = 0; i < PageCount(); ++i) {
    if (SameLocation(*PageItem(i), data)) {
      SetPosition(i);
      return true;
    }
  }
  return false;
}

// Having no rules or no item is an ordinary "not the same" and gives false. Rules without data, or
// a model without the five levels, is a programming error and raises instead.
bool TCEMListCemPlotFromListViewService::SamePK(const zin::TCustomModel* item) const {
  if (BusinessRules() == nullptr || item == nullptr) return false;
  const zin::TCustomModel* grave = BusinessRules()->Data();
  // Graves and list rows are keyed by their five levels, which both publish.
  if (grave == nullptr || !HasLevels(*grave) || !HasLevels(*item)) {
    throw rtl::EAssertionFailed("Assertion failure");
  }
  return SameLocation(*grave, *item);
}

}  // namespace cem
