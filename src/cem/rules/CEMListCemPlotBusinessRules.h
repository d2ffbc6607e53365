// The grave list's rows and the rules that delete a grave from one.
//
// `TQVListQvPlot` is the desktop's entry class of QV_LIST_CEMPLOT: a read-only
// row that publishes the columns the view's table file names and adds the
// display texts the grid shows (unpacked levels, locations, upper-case names,
// dates as text, image indexes for the alert and attachment columns) and the
// way from the row to its grave, plot and occupant. The grave, plot and occupant are looked up on
// first use and kept (they belong to the store); `CurrentCemGrave` looks again on every read.
//
// `TQVListQvPlotBusinessRules` lets the grave list delete a grave from its
// row: the deletion goes into the store's working cache and is written by
// `Save`. Questions go through OnAskQuestion. One thread, the store's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cem/ddl/QvListCemplotModels.h"
#include "cem/rules/CEMBusinessRules.h"
#include "cem/rules/QVListQvPlotColumns.h"

namespace cem {

class CemeteryLevelNames;
class TCEMGrave;
class TCEMPlt;
class TCEMoc;

class TQVListQvPlot : public QVListQvPlotColumns {
  RTL_DECLARE_CLASS(TQVListQvPlot)

  TQVListQvPlot() = default;

  // The row of QV_LIST_CEMPLOT with that PLOT_ID; nullptr when none.
  static TQVListQvPlot* FindByPlotID(TStorage& store, std::int32_t id);

  void DataInitialized() override {}

  std::string GetOwnerNamesUpper() const;
  std::string GetOccNamesUpper() const;
  TCEMGrave* GetCemGrave() const;
  TCEMGrave* GetCurrentCemGrave() const;
  TCEMPlt* GetCemPlt() const;
  TCEMoc* GetCEMoc() const;
  std::string GetLocationWithSpaces() const;
  std::int32_t GetAnyImagesNbr() const;
  bool GetAlert() const { return GetAlertCount() > 0; }
  std::int32_t GetAlertNbr() const { return GetAlert() ? 1 : 2; }
  // Level 1 as stored; levels 2 to 5 unpacked and upper-cased.
  std::string GetLevelStrUnP(int n) const;
  template <int N>
  std::string GetLevelStrUnPN() const {
    return GetLevelStrUnP(N);
  }
  std::string GetQvLocation() const;
  // GetQvLocation of any row of the list, with the cemeteries read beforehand.
  static std::string QvLocationOf(const TCustomQvListCemplot& row,
                                  const CemeteryLevelNames& cemeteries);
  std::string GetDateofBurial() const;
  std::string GetDateofDeed() const;
  std::string GetBurialType() const;
  // The cemetery's Level1name (Code when it has no setup); levels 2 to 5 as
  // their UnP texts.
  std::string GetLevelStr(int n) const;
  std::string GetLocation() const { return GetQvLocation(); }

 private:
  mutable TCEMGrave* FCemGrave = nullptr;
  mutable TCEMoc* FCEMoc = nullptr;
  mutable TCEMPlt* FCemPlt = nullptr;
};

class TQVListQvPlotBusinessRules : public zin::TCEMBusinessRules {
  RTL_DECLARE_CLASS(TQVListQvPlotBusinessRules)

  static constexpr const char* kCannotCloneMsg =
      "cannot clone a view record - TQVListQvPlot is read only";
  static constexpr const char* kReassignOccupantsMsg =
      "You must reassign existing occupants before deleting this record.";
  static constexpr const char* kDeleteMsg =
      "WARNING, Deleting Records CANNOT be undone.  Are you sure you want to continue?";
  static constexpr const char* kDeleteMappedMsg =
      "This grave is used in an ESRI map, do you want to delete the grave?";

  // Over an existing row (the row is the rules' data).
  explicit TQVListQvPlotBusinessRules(TQVListQvPlot* row);
  // Over a new row of a list of its own, which the rules keep.
  static std::unique_ptr<TQVListQvPlotBusinessRules> CreateEmpty();
  ~TQVListQvPlotBusinessRules() override;

  TQVListQvPlot* Row() const;
  // Always raises Exception: list rows are read only.
  [[noreturn]] void Clone() const;
  // The inherited checks; the error list is then cleared, nothing is raised.
  void Validate() override;
  // The inherited save, then the store's unit of work.
  void Save() override;
  // Asks, then deletes the grave (and its first map link) from the working
  // caches; raises Exception when the grave still has occupants.
  // The answer to the question is the rules' DeleteResult.
  void Delete() override;

 private:
  TQVListQvPlotBusinessRules(TQVListQvPlot* row, std::unique_ptr<TQvListCemplot> own);

  std::unique_ptr<TQvListCemplot> FInsertList;
};

}  // namespace cem
