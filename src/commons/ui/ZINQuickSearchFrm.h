// The small search panel a task form can show beside itself. The base runs
// `ExecuteSearch` from its Search button; the application's variant fills
// in the search. `ClearRelatedFormListView` empties the related browse/edit
// form's list while a new search is being set up. UI thread only.
#pragma once

#include <QPushButton>
#include <QWidget>
#include <string>

namespace zin {

class TZINBusinessRollupForm;

class TZINQuickSearchForm : public QWidget {
  Q_OBJECT
 public:
  explicit TZINQuickSearchForm(QWidget* parent = nullptr);

  QPushButton* btnSearch;
  QPushButton* btnAdvanced;
  // The body descendants put their search controls into.
  QWidget* pnlSearch;

  bool DisableButtons() const { return FDisableButtons; }
  void SetDisableButtons(bool value);
  const std::string& QuickSearchCaption() const { return FQuickSearchCaption; }
  QWidget* RelatedForm() const { return FRelatedForm; }
  void SetRelatedForm(QWidget* form) { FRelatedForm = form; }

  // EAssertionFailed without a related form; nothing else here.
  virtual void ExecuteSearch();
  virtual void GetFilterCondition(std::string& filter) { filter = "1=1"; }
  // Enables or disables every control placed directly on the form.
  void SetActive(bool active);
  // Empties every line edit and clears every check box.
  void Clear();
  void ClearRelatedFormListView();

 private:
  bool FDisableButtons = false;
  std::string FQuickSearchCaption = "Quick Search";
  QWidget* FRelatedForm = nullptr;
};

// The application's variant: the Search button is the default control.
class TQVQuickSearchForm : public TZINQuickSearchForm {
  Q_OBJECT
 public:
  explicit TQVQuickSearchForm(QWidget* parent = nullptr)
      : TZINQuickSearchForm(parent), FSearchDefaultCtrl(btnSearch) {}
  QWidget* SearchDefaultCtrl() const { return FSearchDefaultCtrl; }
  virtual void ReloadControls() {}

 private:
  QWidget* FSearchDefaultCtrl;
};

}  // namespace zin
