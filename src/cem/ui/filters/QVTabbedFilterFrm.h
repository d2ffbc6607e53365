// The base of the filter dialogs shown before a report runs or a list is
// filtered: a tab widget of criteria pages that each derived dialog adds, a
// fixed Order page with up to four sort fields, an optional "Print To"
// choice, and at the top a combo of saved filters. The person can store the
// entries of the whole dialog under a name (the dialog's class name is the
// context), put a stored filter back by picking its name, and delete one.
//
// `TQVReportFilterForm` is the bare dialog base (the sales journal uses it
// directly). The form borrows the store it reads and writes saved filters
// through; it must outlive the form. UI thread only; database errors go to
// the caller.
#pragma once

#include <memory>
#include <string>

#include "cem/ui/filters/ZinScreenControls.h"
#include "commons/ddl/QVTypes.h"
#include "commons/ui/ZinSecondaryForm.h"
#include "commons/ui/ZinSetControlEditMode.h"
#include "rtl/StringList.h"

class QTabWidget;
class QWidget;

namespace Ui {
class QVTabbedFilterForm;
}  // namespace Ui

namespace zin {
class TCustomIncListBoxCombo;
class TIncCombo;
}  // namespace zin

namespace cem {

class TStorage;

class TQVReportFilterForm : public zin::TQVSecondaryForm {
  Q_OBJECT

 public:
  explicit TQVReportFilterForm(QWidget* parent = nullptr)
      : zin::TQVSecondaryForm(parent, Qt::Dialog) {}
};

// The item every sort combo offers for "no sort field".
inline constexpr const char* kSortNone = "<None>";
// The filter combo's item that starts a new, empty filter.
inline constexpr const char* kNewFilterName = "< New >";

class TQVTabbedFilterForm : public TQVReportFilterForm {
  Q_OBJECT

 public:
  // `store` is borrowed; null (a dialog made by class name) takes the store
  // of the task-form host among `parent` and its parents, and raises
  // EAssertionFailed when there is none.
  explicit TQVTabbedFilterForm(QWidget* parent = nullptr, TStorage* store = nullptr);
  ~TQVTabbedFilterForm() override;
  TQVTabbedFilterForm(const TQVTabbedFilterForm&) = delete;
  TQVTabbedFilterForm& operator=(const TQVTabbedFilterForm&) = delete;

  // The context the dialog's filters are stored under (its class name).
  const std::string& ClassNameofForm() const { return FClassNameofForm; }
  void SetClassNameofForm(std::string value) { FClassNameofForm = std::move(value); }
  bool ShowToPrinter() const { return FShowToPrinter; }
  // False hides the print-to choice and goes back to Preview.
  void SetShowToPrinter(bool value);
  zin::TQVPrintReportTo PrintTo() const;
  void SetPrintTo(zin::TQVPrintReportTo value);
  bool RestoringFilter() const { return FRestoringFilter; }
  // The name of the saved filter whose entries the dialog holds (restored
  // or just saved); empty once the entries were cleared.
  const std::string& AppliedFilterName() const { return FAppliedFilterName; }
  void SetRestoringFilter(bool value) { FRestoringFilter = value; }

  // The key of the filter `name` of this dialog, -1 when none is stored.
  int GetFilterId(const std::string& name);
  // Whether `text` (not empty) occurs within one of the combo's items.
  static bool ComboHasItem(const zin::TCustomIncListBoxCombo* combo, const std::string& text);

  virtual void RestoreFilter(const std::string& name);
  virtual void ClearFilter();
  virtual void ClearScreenContents() { shScreenContents.Clear(); }
  // Deletes the stored filter; true when a row was deleted.
  virtual bool DeleteFilter(const std::string& name);
  // The dialog's lines, URL-encoded and joined by "&".
  virtual void GetScreenContentsText(std::string& text);
  // The stored text of the filter, "no filter" when there is none.
  void GetFilterText(const std::string& name, std::string& text);
  virtual void LoadSortByFields();
  // Fills the filter combo with the names stored for this dialog.
  void LoadFilterList();
  virtual void ApplyScreenContents();
  // Stores the dialog under `name`; true when it was stored.
  bool SaveFilter(const std::string& name);
  virtual void SetDefaults();

  // The button and combo handlers, callable as the person's actions.
  void btnSaveFilterClick();
  void btnDeleteFilterClick();
  void cbFilterCloseUp();
  void SortByIncComboChange();
  virtual void FormUpdateUIActionExecute();

  const rtl::TStringList& ScreenContents() const { return shScreenContents; }

 protected:
  virtual void AddDescriptionLines() {}
  // Asked when OK is pressed; false keeps the dialog open.
  virtual bool CanCloseWithOk() { return true; }
  virtual void RestoreExtraValues();
  // Places a derived dialog's criteria page before the Order page.
  void AddFilterPage(QWidget* page, const QString& title);
  // Moves every page of `pages` (the tab widget of a derived dialog's form,
  // set up in a holder that frees it), in order, before the Order page,
  // shows the first page and clears `pages`.
  void AdoptFilterPages(QTabWidget*& pages);
  // Grows the dialog to what its pages need, once they are all added.
  void FitPages();
  QTabWidget* FilterPages() const;
  QWidget* OrderPage() const;
  zin::TIncCombo* SortCombo(int level) const;
  bool Descending(int level) const;
  // The header title and window caption.
  void SetSectionTitle(const QString& title);
  TStorage& Store() { return *FStore; }
  void FormStartupActionExecute() override;

  rtl::TStringList shScreenContents;
  rtl::TStringList shFilter;
  std::string FAppliedFilterName;
  int FDefaultSortBy1Index = 0;
  int FDefaultSortBy2Index = -1;
  zin::TZinGetScreenContents FGetControls;
  zin::TZinSetScreenContents FSetControls;

 private:
  void SelectNone(int level);
  void SetSortDirection(int level, bool descending_line, const std::string& value);

  std::unique_ptr<Ui::QVTabbedFilterForm> FUi;
  TStorage* FStore;
  std::string FClassNameofForm = "TQVTabbedFilterForm";
  zin::TZinSetControlEditMode FClearControls;
  bool FShowToPrinter = false;
  bool FRestoringFilter = false;
};

}  // namespace cem
