// The occupants grid of the grave's General page and the store.
//
// `TQVMGWLoadSaveOccupantsExec` loads the persons interred in the displayed
// grave into the occupants grid, creates a new occupant when the person
// types a new name into a new row (through the new occupant form, whose
// answer becomes a row of the store's working CEMOCC cache at once, with its
// notes), appends a row for an occupant another tool created, and on save
// hands the grave its occupancy number. Loaded occupants are fixed: the
// frame lets only rows from `LastOccLoaded` on be typed into.
//
// The first occupant of a grave without an occupancy number draws one from
// the cemetery's occupancy counter (CEMOCC_NEW_ID) at once, and the grave
// takes it at save; each new occupant's level is one above the highest
// level of the occupancy, working-cache rows included. Everything stays in
// the working caches until the workspace applies the store, so the grave
// and its new occupants are written in one unit of work.
//
// Replacing an occupant typed earlier (a new name in a row added since the
// load) asks first and drops that occupant from the working cache with its
// pending notes, web links and contact links, so that nothing is written
// for a person who is no longer there.
//
// The form is reached through `SetShowNewOccupantForm`, which gets a
// `TQVNewOccupantEntry` filled as the form's options and answers whether
// the person confirmed, with the form's values (NAME=value lines) and notes
// written back into it. Questions go through the dialog service. The rules
// and the grid view are borrowed. Store and database errors propagate. UI
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cem/ui/lookup/QVNewPersonEntry.h"
#include "rtl/StringList.h"

class QTableView;

namespace cem {

class TCEMGraveBusinessRules;
class TCEMoc;
class TCemPlotPKInfo;
class TCustomCemocc;

// What the new occupant form is given and what it gives back.
struct TQVNewOccupantEntry {
  TQVNewOccupantEntry();
  ~TQVNewOccupantEntry();

  // Given.
  std::string NameToAdd;
  rtl::TStringList ExistingOccLevels;
  bool ShowOtherPanels_In = true;
  bool ShowDeedNbr_In = false;
  std::unique_ptr<TCemPlotPKInfo> CemPlotPkInfo;
  // Given and given back: the grave's status, 0 for none.
  std::int32_t GraveStatus = 0;
  // Given back: one line per control, its name upper-cased, "=", its value.
  rtl::TStringList NewOccData;
  // The notes entered, in grid order.
  std::vector<TNewPersonNote> Notes;
};

// Shows the form; true when the person confirmed it.
using TQVShowNewOccupantForm = std::function<bool(TQVNewOccupantEntry& entry)>;

class TQVMGWLoadSaveOccupantsExec {
 public:
  static constexpr const char* kReplaceOccupantMsg =
      "Changing this name will delete the prior occupant that you added from the database.  Do "
      "you want to continue?";

  // AutoAssignOccupantLevel follows the options row when it can be read.
  TQVMGWLoadSaveOccupantsExec();
  ~TQVMGWLoadSaveOccupantsExec();
  TQVMGWLoadSaveOccupantsExec(const TQVMGWLoadSaveOccupantsExec&) = delete;
  TQVMGWLoadSaveOccupantsExec& operator=(const TQVMGWLoadSaveOccupantsExec&) = delete;

  TCEMGraveBusinessRules* BO() const { return FBo; }
  void SetBO(TCEMGraveBusinessRules* value) { FBo = value; }
  QTableView* OccGridView() const { return FOccGridView; }
  void SetOccGridView(QTableView* value) { FOccGridView = value; }
  bool AutoAssignOccupantLevel() const { return FAutoAssignOccupantLevel; }
  void SetAutoAssignOccupantLevel(bool value) { FAutoAssignOccupantLevel = value; }
  // Rows below this index are fixed; 0 when none is.
  int LastOccLoaded() const { return FLastOccLoaded; }
  std::int32_t OccIDNbr() const { return FOccIDNbr; }
  void SetShowNewOccupantForm(TQVShowNewOccupantForm form) { FShowForm = std::move(form); }

  // Fills the grid with the grave's occupants; a grave whose occupants are
  // shown already is not read again. Nothing without rules, grave or grid.
  void LoadData();
  // Forces the next LoadData to read.
  void Reload();
  // The grave takes the occupancy number.
  void SaveData();
  // For a new grave: the next load reads, and the rules are forgotten.
  void ClearOldBO();
  // Removes the rows whose name is blank.
  void DeleteBlankRows();
  // The name typed into the focused row's name cell; may change it (a
  // blank name gives the row's name back) and raises rtl::EAbort when the
  // form was cancelled, with `display_value` emptied.
  void AddNewOccupant(std::string& display_value);
  // Appends a row for an occupant another tool created.
  void UpdateGrid(const TCustomCemocc& occupant);

 private:
  // The grid cells 0 to 10 of a new occupant.
  struct NewRow {
    std::string cells[11];
  };
  // The row of an occupant made in this grid, but for its alert column.
  static NewRow RowOf(const TCEMoc& occupant);
  NewRow AddOccupantThroughForm(std::string& display_value, int focused_row);
  void WriteRow(int row, const NewRow& values);
  // Read from the grave's store, else the occupant row's.
  bool OccupantHasAlert(const TCustomCemocc& occupant);

  TCEMGraveBusinessRules* FBo = nullptr;
  std::int32_t FOldPlotId = -1;
  int FLastOccLoaded = 0;
  QTableView* FOccGridView = nullptr;
  rtl::TStringList FOccNames;
  rtl::TStringList FOccIDs;
  bool FAutoAssignOccupantLevel = false;
  std::string FCemCode;
  std::int32_t FOccIDNbr = 0;
  TQVShowNewOccupantForm FShowForm;
};

// The key OCCCEMCODE, OCCIDNBR and OCCLEVEL of an occupant as the grid's
// executor remembers it, and its parts back.
std::string OccupantKey(const std::string& cem_code, std::int32_t occ_id_nbr,
                        std::int32_t occ_level);
void SplitOccupantKey(const std::string& key, std::string& cem_code, std::int32_t& occ_id_nbr,
                      std::int32_t& occ_level);

}  // namespace cem
