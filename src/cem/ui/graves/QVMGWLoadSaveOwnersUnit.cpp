/*
 * Shows the owners of the grave's deed in the grid and, on save, works out from the grid which
 * owners to add and which to delete. Loading remembers a key for each owner together with the deed
 * number; saving strikes the owners still present from a copy of those keys, and what remains is
 * deleted. The store used by the last load or save is kept for refreshing certificate numbers, so
 * one of the two has to run first.
 */
#include "cem/ui/graves/QVMGWLoadSaveOwnersUnit.h"

#include <QTableView>

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMGraveBusinessRules.h"
#include "cem/rules/CEMGraveGridsData.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVPlotContacts.h"
#include "cem/ui/graves/QVMGWGeneralGrids.h"
#include "commons/utils/ZinStringsSql.h"
#include "commons/utils/ZinStringsUrl.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

std::string AlertNbr(bool alert) { return alert ? "1" : "2"; }

// A name alone is not enough: the row also needs a contact id of 0 or more, so a negative id marks
// a row without a contact.
bool NamesAnOwner(const QTableView& view, int row) {
  return !rtl::Trim(GridCellText(view, row, kOwnerName)).empty() &&
         GridCellInt(view, row, kOwnerContactId) >= 0;
}

}  // namespace

// Keys are compared as whole text, so both sides of a comparison have to be built here, with the
// parts in this order.
std::string OwnerKey(const std::string& cem_code, const std::string& deed_nbr, int contact_id) {
  rtl::TStringList parts;
  parts.Add(cem_code);
  parts.Add(deed_nbr);
  parts.Add(rtl::IntToStr(contact_id));
  return zin::UrlEncodeList(parts);
}

void TQVMGWLoadSaveOwnersExec::LoadData() {
  if (FBo == nullptr || FOwnerGridView == nullptr) return;
  QTableView& view = *FOwnerGridView;
  FStore = &StoreOf(*FBo->CEMGrave());
  const std::string deed_nbr = FBo->CEMGrave()->GetDeedNbrStr();
  const bool show_owners = !deed_nbr.empty();
  FOldOwners.Clear();
  TPlotContacts& owners = FBo->PlotOwners();
  // Emptied before the deed is checked, so that a grave without a deed does not go on showing the
  // owners of the one before.
  SetGridRecordCount(view, 0);
  if (!show_owners) return;
  FOrigDeedNbr = deed_nbr;
  SetGridRecordCount(view, owners.Count());
  for (int i = 0; i < owners.Count(); ++i) {
    const TPlotContact& owner = owners.Items(i);
    // The id is written to two cells, so that SaveData can compare the row's present contact with
    // the one it was loaded with.
    const std::string id = rtl::IntToStr(owner.OldContactID());
    const std::string cells[] = {owner.SortName(), owner.Address(), owner.CityState(),
                                 owner.ZipCode(), owner.CertificateNbr(), owner.PhoneNbrWithExt(),
                                 owner.MobileNbr(), owner.FaxNbr(), AlertNbr(owner.Alert()), "", id,
                                 // The entry's place in the rules' owner list.
                                 rtl::IntToStr(i), id};
    for (int column = 0; column < static_cast<int>(std::size(cells)); ++column) {
      SetGridCell(view, i, column, cells[column]);
    }
    FOldOwners.Add(OwnerKey(owner.DeedCemCode(), owner.DeedNbr(), owner.OldContactID()));
  }
}

// With contacts 5, 7 and 9 loaded and only 5 and 9 left in the grid, the key of 7 is the one not
// struck, and that owner is deleted.
void TQVMGWLoadSaveOwnersExec::SaveData() {
  if (FBo == nullptr || FOwnerGridView == nullptr) {
    throw rtl::EAssertionFailed(
        "The owners need the grave and their grid (QVMGWLoadSaveOwnersUnit)");
  }
  const QTableView& view = *FOwnerGridView;
  const TCEMGrave& grave = *FBo->CEMGrave();
  FStore = &StoreOf(grave);
  const std::string code = grave.GetCode();
  const std::string deed_nbr = grave.GetDeedNbrStr();
  rtl::TStringList seen_ids;
  rtl::TStringList replaced_keys;
  // The loaded keys stay as they are: a save the workspace refuses is made
  // again from the same load.
  rtl::TStringList old_owners;
  old_owners.Assign(FOldOwners);
  TPlotContacts& owners = FBo->PlotOwners();
  for (int i = 0; i < GridRecordCount(view); ++i) {
    // Rows that name no owner are left out; the workspace refuses a status
    // that needs an owner when none is left (OwnerRowCount).
    if (!NamesAnOwner(view, i)) continue;
    const int id = GridCellInt(view, i, kOwnerContactId);
    const int orig = GridCellInt(view, i, kOwnerOrigId);
    // A contact listed in two rows is added once, but the second row is still checked below for a
    // replaced contact.
    if (seen_ids.IndexOf(rtl::IntToStr(id)) < 0) {
      seen_ids.Add(rtl::IntToStr(id));
      // The deed number may have changed since the load. An owner loaded under D1 is not found
      // under D2, so the loaded number is tried next; otherwise a kept owner would count as
      // removed.
      const int under_current = old_owners.IndexOf(OwnerKey(code, deed_nbr, id));
      if (under_current >= 0) {
        old_owners.Delete(under_current);
      } else {
        const int under_loaded = old_owners.IndexOf(OwnerKey(code, FOrigDeedNbr, id));
        if (under_loaded >= 0) old_owners.Delete(under_loaded);
      }
      owners.AddContact(id, code, deed_nbr, true, false);
    }
    // When a row loaded with contact 7 now holds 8, the key of 7 is noted for deletion. An
    // original id of -1 means that there is nothing to replace.
    if (orig != -1 && orig != id) replaced_keys.Add(OwnerKey(code, deed_nbr, orig));
  }
  // Saving comes before both deletions, so an exception from it leaves the existing owners
  // undeleted.
  FBo->Save();
  FBo->DeleteOwners(old_owners);
  FBo->DeleteOwners(replaced_keys);
}

// Uses the same test as SaveData, but counts rows and not contacts: the same contact in two rows
// counts as 2.
int TQVMGWLoadSaveOwnersExec::OwnerRowCount() const {
  if (FOwnerGridView == nullptr) return 0;
  int count = 0;
  for (int i = 0; i < GridRecordCount(*FOwnerGridView); ++i) {
    if (NamesAnOwner(*FOwnerGridView, i)) ++count;
  }
  return count;
}

void TQVMGWLoadSaveOwnersExec::UpdateCertNumbers() {
  if (FOwnerGridView == nullptr) return;
  const QTableView& view = *FOwnerGridView;
  for (int i = 0; i < GridRecordCount(view); ++i) {
    if (rtl::Trim(GridCellText(view, i, kOwnerName)).empty()) continue;
    UpdateContactCertNumbers(GridCellInt(view, i, kOwnerContactId));
  }
}

void TQVMGWLoadSaveOwnersExec::UpdateContactCertNumbers(int contact_id) {
  // Loads and saves remember their store; the numbers are refreshed after one.
  ZIN_ASSERT(FStore != nullptr, "The owners grid was neither loaded nor saved");
  // The namespace is spelled out because the method of the same name would otherwise hide the
  // function.
  cem::UpdateContactCertNumbers(*FStore, contact_id);
}

}  // namespace cem
