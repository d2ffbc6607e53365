// The owners grid of the grave's General page and the store.
//
// `TQVMGWLoadSaveOwnersExec` moves the owners of the displayed grave's deed
// (QV_CONTACTS_DEEDS rows marked as owner) between the grave rules and the
// owners grid. `LoadData` fills the grid and remembers an owner key for each
// row it showed; `SaveData` writes the grid back into the store's working
// caches through the rules and deletes the owners that were shown but are
// gone from the grid, or whose row now names another contact. Nothing is
// applied here: the workspace applies the store, so the owners are written
// in the grave's own unit of work. `UpdateCertNumbers`, run after that
// apply, refreshes the certificate-number columns of each owner contact in
// a short transaction of its own (the cached contact rows are not
// refreshed).
//
// An owner key is the cemetery code, the deed number and the contact id,
// each URL-encoded and joined by "&" (`OwnerKey`): the grave rules'
// DeleteOwners splits and decodes it, so a "&", "+" or "%" in a code or a
// deed number cannot make it remove another owner.
//
// The grid's columns are those of MakeOwnersModel (QVMGWGeneralGrids.h);
// the owners lookup in the name column fills the address, phone and id
// cells when a person is chosen, and this object only reads them. The rules
// and the grid view are borrowed. Store and database errors propagate.
// UI thread only.
#pragma once

#include <string>

#include "rtl/StringList.h"

class QTableView;

namespace cem {

class TCEMGraveBusinessRules;
class TStorage;

// The owner key of a contact on a deed of a cemetery (see above).
std::string OwnerKey(const std::string& cem_code, const std::string& deed_nbr, int contact_id);

class TQVMGWLoadSaveOwnersExec {
 public:
  TQVMGWLoadSaveOwnersExec() = default;
  TQVMGWLoadSaveOwnersExec(const TQVMGWLoadSaveOwnersExec&) = delete;
  TQVMGWLoadSaveOwnersExec& operator=(const TQVMGWLoadSaveOwnersExec&) = delete;

  TCEMGraveBusinessRules* BO() const { return FBo; }
  void SetBO(TCEMGraveBusinessRules* value) { FBo = value; }
  QTableView* OwnerGridView() const { return FOwnerGridView; }
  void SetOwnerGridView(QTableView* value) { FOwnerGridView = value; }

  // Fills the grid with the owners of the grave's deed (none without a deed
  // number); nothing unless the rules and the grid are set.
  void LoadData();
  // Writes the grid into the working caches (see above).
  void SaveData();
  // The grid rows that name an owner, the rows `SaveData` stores: a name
  // and a contact id. A blank row, or details without a name, is no owner.
  int OwnerRowCount() const;
  // Refreshes the certificate-number columns of every contact the grid
  // lists by name.
  void UpdateCertNumbers();

  // The owner keys of the rows the last load showed, and its deed number;
  // a save leaves them as they are, so that a refused save can be made again.
  const rtl::TStringList& OldOwners() const { return FOldOwners; }
  const std::string& OrigDeedNbr() const { return FOrigDeedNbr; }

 private:
  void UpdateContactCertNumbers(int contact_id);

  std::string FOrigDeedNbr;
  TCEMGraveBusinessRules* FBo = nullptr;
  // The store of the last load or save: after an apply the rules (and the
  // grave under them) may be gone, the store is not.
  TStorage* FStore = nullptr;
  rtl::TStringList FOldOwners;
  QTableView* FOwnerGridView = nullptr;
};

}  // namespace cem
