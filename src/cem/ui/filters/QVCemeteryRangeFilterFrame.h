// The cemetery and grave-location range of a filter: "All Cemeteries" or a
// choice of cemeteries from a list and, while exactly one is chosen, a begin
// and an end value for each location level 2 to 5. The frame turns the
// choice into where text for its host, writes and restores its own
// screen-contents lines, names the chosen cemetery and locations for report
// headings, and tells the host when the cemetery choice changes.
//
// Row i of the list shows a cemetery's name; the frame keeps its code and
// level-1 name beside it. The selection of rows is what counts everywhere;
// the radio buttons only enable the list and clear the selection. The store
// is borrowed, given by the host before LoadCems, and read when the
// cemeteries are loaded and when one is chosen. UI thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "commons/ui/ZINFrme.h"
#include "rtl/StringList.h"

class QLineEdit;
class QListWidget;
class QObject;

namespace Ui {
class QVCemeteryRangeFilterFrame;
}  // namespace Ui

namespace cem {

class TStorage;

class TQVCemeteryRangeFilterFrame : public zin::TZINFrame {
  Q_OBJECT

 public:
  explicit TQVCemeteryRangeFilterFrame(QWidget* parent = nullptr);
  ~TQVCemeteryRangeFilterFrame() override;
  TQVCemeteryRangeFilterFrame(const TQVCemeteryRangeFilterFrame&) = delete;
  TQVCemeteryRangeFilterFrame& operator=(const TQVCemeteryRangeFilterFrame&) = delete;

  // The store the cemeteries are read from (borrowed); set before LoadCems.
  void SetStore(TStorage* store) { FStore = store; }

  bool DefaultToPrimary() const { return FDefaultToPrimary; }
  void SetDefaultToPrimary(bool value) { FDefaultToPrimary = value; }
  bool DefaultToPrimaryOnSelect() const { return FDefaultToPrimaryOnSelect; }
  void SetDefaultToPrimaryOnSelect(bool value) { FDefaultToPrimaryOnSelect = value; }
  bool ActiveOnly() const { return FActiveOnly; }
  void SetActiveOnly(bool value) { FActiveOnly = value; }
  bool RestoringFilter() const { return FRestoringFilter; }
  void SetRestoringFilter(bool value) { FRestoringFilter = value; }
  const std::string& CemCodeFieldName() const { return FCemCodeFieldName; }
  void SetCemCodeFieldName(std::string value) { FCemCodeFieldName = std::move(value); }
  // The column of level 2..5.
  void SetLevelFieldName(int level, std::string value);
  void SetOnCemeteryChanged(std::function<void(QObject*)> handler) {
    FOnCemeteryChanged = std::move(handler);
  }
  bool AllowOneCemOnly() const { return FAllowOneCemOnly; }
  // Switches to single-cemetery mode (hosts assign true, after LoadCems).
  void SetAllowOneCemOnly(bool value);

  int NbrofCems() const;
  std::string CemCode() const;
  std::string CemName() const;
  std::string Level1Name() const;
  std::string BeginLocation() const;
  std::string EndLocation() const;
  bool GraveAddressEntered() const;

  void LoadCems();
  void SetInitialStates();
  void Refresh() { RefreshLevels(); }
  // The condition on the cemetery codes: `alias` is written directly before
  // every column (it carries its own "."); `do_join` is true when exactly
  // one cemetery is chosen.
  void GetSQL(const std::string& table_alias, std::string& result, bool& do_join) const;
  void GetSQL(std::string& result, bool& do_join) const { GetSQL("", result, do_join); }
  // The condition on the level-1 names (columns Level1 .. Level5).
  void GetSQL(const std::string& table_alias, std::string& result) const;
  void SaveUIToStringHolder(rtl::TStringList& screen_contents) const;
  void SaveStringHoldertoUI(const rtl::TStringList& screen_contents);

  void rbCemClick(QObject* sender);
  void lbCemClick();
  void actUpdateUIExecute();

  QListWidget* CemList() const;

 private:
  void RefreshLevels();
  void DefaultToPrimaryStep();
  int SingleSelectedIndex() const;
  std::vector<std::string> SelectedKeys(const rtl::TStringList& keys) const;
  std::array<QLineEdit*, 8> LevelBoxes() const;
  void SelectRow(int row);
  void CemeteryChanged();

  // Raises EAssertionFailed while no store is given.
  TStorage& Store() const;

  std::unique_ptr<Ui::QVCemeteryRangeFilterFrame> FUi;
  TStorage* FStore = nullptr;
  rtl::TStringList shCemCodes;
  rtl::TStringList shCemLevels;
  int FPrimaryCemIndex = -1;
  std::array<std::string, 8> FOrigLevelNames;
  bool FDefaultToPrimary = false;
  bool FDefaultToPrimaryOnSelect = true;
  bool FActiveOnly = false;
  bool FRestoringFilter = false;
  bool FAllowOneCemOnly = false;
  std::string FCemCodeFieldName = "Code";
  std::array<std::string, 4> FLevelFieldNames{"Level2", "Level3", "Level4", "Level5"};
  std::function<void(QObject*)> FOnCemeteryChanged;
};

}  // namespace cem
