// The reserved-for grid of the grave's General page and the store.
//
// `TQVMGWLoadSaveReservedExec` moves the contacts the displayed grave is
// reserved for (QV_PLOT_RESERVED_CONTACTS rows with the grave's five levels)
// between the store and the reserved grid. `LoadData` fills the grid and
// remembers the key of each row it showed; `SaveData` writes the grid into
// the store's working cache (a new row gets its generator key at once,
// written back into its grid row, so that saving again after a refused save
// does not reserve twice) and deletes the rows that were shown but are gone
// from the grid. Nothing is applied here: the workspace applies the store
// with the grave.
//
// A row that names another reservation than the one it showed at load (its
// OrigID cell) has that reservation deleted, but only when the load showed
// it: the owners lookup writes a new person's contact id into OrigID of a
// new row, and that number must never remove some other grave's
// reservation.
//
// The grid's columns are those of MakeReservedModel (QVMGWGeneralGrids.h).
// The rules and the grid view are borrowed. Store errors propagate. UI
// thread only.
#pragma once

#include "rtl/StringList.h"

class QTableView;

namespace cem {

class TCEMGraveBusinessRules;

class TQVMGWLoadSaveReservedExec {
 public:
  TQVMGWLoadSaveReservedExec() = default;
  TQVMGWLoadSaveReservedExec(const TQVMGWLoadSaveReservedExec&) = delete;
  TQVMGWLoadSaveReservedExec& operator=(const TQVMGWLoadSaveReservedExec&) = delete;

  TCEMGraveBusinessRules* BO() const { return FBo; }
  void SetBO(TCEMGraveBusinessRules* value) { FBo = value; }
  QTableView* GridView() const { return FGridView; }
  void SetGridView(QTableView* value) { FGridView = value; }

  // Fills the grid with the grave's reservations in key order; nothing
  // unless the rules and the grid are set.
  void LoadData();
  // Writes the grid into the working cache (see above).
  void SaveData();

  // The keys of the rows the last load showed; a save leaves them as they
  // are, so that a refused save can be made again.
  const rtl::TStringList& OldReserved() const { return FOldReserved; }

 private:
  TCEMGraveBusinessRules* FBo = nullptr;
  rtl::TStringList FOldReserved;
  QTableView* FGridView = nullptr;
};

}  // namespace cem
