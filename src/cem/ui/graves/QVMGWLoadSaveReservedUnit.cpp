/*
 * Fills the reserved grid from the grave's stored reservations and turns the edited grid back into
 * changes of the store's working cache. A load leaves the keys it showed in `FOldReserved`; a save
 * strikes each key it still finds in the grid off a copy of that list, so what remains is what the
 * user removed. Both sides meet in the grid's hidden numbers: the row's key, the contact id and
 * the key the row was loaded with. A save therefore makes sense only after a load of the same
 * grave.
 */
#include "cem/ui/graves/QVMGWLoadSaveReservedUnit.h"

#include <QTableView>
#include <climits>
#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/QvPlotReservedContactsModels.h"
#include "cem/ddl/QvPlotReservedContactsStore.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVPlotReservedContactBusinessRules.h"
#include "cem/ui/graves/QVMGWGeneralGrids.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// The reservation with that key: a row added to the working cache and not
// yet written, else the stored one.
TCustomQvPlotReservedContact* FindReservation(TStorage& store, int id) {
  // The cache is searched first because a row added by a refused save exists only there: if that
  // save wrote key 57 into the grid, the next one must find 57 here or it would add the
  // reservation again.
  if (TQvPlotReservedContacts* working = QvPlotReservedContactsCache(store)) {
    for (int i = 0; i < working->Count(); ++i) {
      if (working->GetItem(i)->GetQvPlotReservedId() == id) return working->GetItem(i);
    }
  }
  return TCustomQvPlotReservedContact_ByPK(store, id);
}

}  // namespace

void TQVMGWLoadSaveReservedExec::LoadData() {
  if (FBo == nullptr || FGridView == nullptr) return;
  QTableView& view = *FGridView;
  const TCEMGrave& grave = *FBo->CEMGrave();
  FOldReserved.Clear();
  const std::string where = "Level1 = " + zin::SqlQuote(grave.GetLevel1()) +
                            " and Level2 = " + zin::SqlQuote(grave.GetLevel2()) +
                            " and Level3 = " + zin::SqlQuote(grave.GetLevel3()) +
                            " and Level4 = " + zin::SqlQuote(grave.GetLevel4()) +
                            " and Level5 = " + zin::SqlQuote(grave.GetLevel5());
  // INT_MAX as the page size keeps paging from cutting the list short; a row left out would be
  // missing from both the grid and the remembered keys.
  TQvPlotReservedContacts* rows = TQvPlotReservedContacts_ByCreateFirstPage(
      StoreOf(grave), INT_MAX, where, "QV_PLOT_RESERVED_ID");
  const int count = rows != nullptr ? rows->Count() : 0;
  // Going through zero rows drops the previous grave's rows before the new ones are made.
  SetGridRecordCount(view, 0);
  SetGridRecordCount(view, count);
  for (int i = 0; i < count; ++i) {
    const TCustomQvPlotReservedContact& row = *rows->GetItem(i);
    const std::string id = rtl::IntToStr(row.GetQvPlotReservedId());
    const std::string contact_id = rtl::IntToStr(row.GetContactId());
    const auto* contact = dynamic_cast<const TQVPlotReservedContact*>(&row);
    // The order must match the grid's columns. The key fills the last two cells, so the row's key
    // and its original key start out equal, and a later difference shows that the row was changed.
    const std::string cells[] = {contact != nullptr ? contact->GetName() : "",
                                 contact != nullptr ? contact->GetAddress() : "",
                                 contact != nullptr ? contact->GetCityST() : "",
                                 contact != nullptr ? contact->GetZipCode() : "",
                                 contact != nullptr ? contact->GetEmail() : "",
                                 contact != nullptr ? contact->GetPhone() : "",
                                 contact != nullptr ? contact->GetMobile() : "",
                                 contact != nullptr && contact->GetAlert() ? "1" : "2",
                                 "",
                                 contact_id,
                                 id,
                                 id};
    for (int column = 0; column < static_cast<int>(std::size(cells)); ++column) {
      SetGridCell(view, i, column, cells[column]);
    }
    FOldReserved.Add(id);
  }
}

void TQVMGWLoadSaveReservedExec::SaveData() {
  // Unlike `LoadData`, a save without its grave or grid throws, since returning quietly would lose
  // the user's edits.
  if (FBo == nullptr || FGridView == nullptr) {
    throw rtl::EAssertionFailed(
        "The reservations need the grave and their grid (QVMGWLoadSaveReservedUnit)");
  }
  QTableView& view = *FGridView;
  const TCEMGrave& grave = *FBo->CEMGrave();
  TStorage& store = StoreOf(grave);
  rtl::TStringList seen_ids;
  rtl::TStringList replaced_ids;
  // The loaded keys stay as they are: a save the workspace refuses is made
  // again from the same load.
  rtl::TStringList old_reserved;
  old_reserved.Assign(FOldReserved);
  for (int i = 0; i < GridRecordCount(view); ++i) {
    // A blank name is skipped before its key is struck off, so clearing a name deletes: with 12
    // and 15 loaded and the name of 15 emptied, 15 stays in `old_reserved`.
    if (rtl::Trim(GridCellText(view, i, kReservedName)).empty()) continue;
    const int id = GridCellInt(view, i, kReservedRowId);
    const int contact = GridCellInt(view, i, kReservedContactId);
    const int orig = GridCellInt(view, i, kReservedOrigId);
    if (id == 0) continue;
    const std::string id_text = rtl::IntToStr(id);
    // When two rows carry the same positive key, the first one's contact is kept and the second is
    // not stored.
    if (seen_ids.IndexOf(id_text) < 0) {
      // Every new row (id -1) is a reservation of its own.
      if (id > 0) seen_ids.Add(id_text);
      const int old_index = old_reserved.IndexOf(id_text);
      if (old_index >= 0) old_reserved.Delete(old_index);
      // A key found in neither the cache nor the store, such as the -1 of a new row, leads to a
      // new reservation.
      if (TCustomQvPlotReservedContact* row = FindReservation(store, id)) {
        row->SetContactId(contact);
      } else {
        TCustomQvPlotReservedContact* added = NeedCache(QvPlotReservedContactsCache(store)).Add();
        added->SetQvPlotReservedId(NextValueFor_qv_plot_reserved_contact_ids(store));
        added->SetContactId(contact);
        added->SetLevel1(grave.GetLevel1());
        added->SetLevel2(grave.GetLevel2());
        added->SetLevel3(grave.GetLevel3());
        added->SetLevel4(grave.GetLevel4());
        added->SetLevel5(grave.GetLevel5());
        // A second save (after a refused one) finds the row it added
        // instead of adding the reservation again.
        SetGridCell(view, i, kReservedRowId, rtl::IntToStr(added->GetQvPlotReservedId()));
      }
    }
    const std::string orig_text = rtl::IntToStr(orig);
    // The test reads the untouched `FOldReserved`, not the shortened copy. With 12 and 15 loaded,
    // an original key of 12 on a row that now has another key is collected, while a contact id of
    // 340 is ignored.
    if (orig != -1 && orig != id && FOldReserved.IndexOf(orig_text) >= 0) {
      replaced_ids.Add(orig_text);
    }
  }
  // Deleting waits until the loop is over, because only then is it known which loaded keys no row
  // claimed.
  FBo->DeleteReserved(old_reserved);
  FBo->DeleteReserved(replaced_ids);
}

}  // namespace cem
