// The small search panel a task form can show beside itself. The base runs
// `ExecuteSearch` from its Search button; the application's variant fills
// in the search. `ClearRelatedFormListView` empties the related browse/edit
// form's list while a new search is being set up. Its caption, search area
// and buttons come from ZINQuickSearchFrm.ui and stay private; a descendant
// lays its own search controls onto `SearchPanel`. UI thread only.
#pragma once

#include <QPushButton>
#include <QWidget>
#include <memory>
#include <string>

namespace Ui {
class ZINQuickSearchForm;
}  // namespace Ui

namespace zin {

class TZINBusinessRollupForm;

class TZINQuickSearchForm : public QWidget {
  Q_OBJECT
 public:
  explicit TZINQuickSearchForm(QWidget* parent = nullptr);
  ~TZINQuickSearchForm() override;
  TZINQuickSearchForm(const TZINQuickSearchForm&) = delete;
  TZINQuickSearchForm& operator=(const TZINQuickSearchForm&) = delete;

  bool DisableButtons() const { return FDisableButtons; }
  // Disables the Search and Advanced buttons (a record is open), or enables them.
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

 protected:
  // The area between the caption and the buttons, without a layout: a
  // descendant lays its search controls onto it (its own .ui's setupUi).
  QWidget* SearchPanel() const;
  QPushButton* SearchButton() const;
  QPushButton* AdvancedButton() const;
  // Shows on the related list form which saved filter limits its list (an
  // empty name: none). A related form that is no browse/edit form shows nothing.
  void MarkActiveFilter(const std::string& name);

 private:
  std::unique_ptr<Ui::ZINQuickSearchForm> FUi;
  bool FDisableButtons = false;
  std::string FQuickSearchCaption = "Quick Search";
  QWidget* FRelatedForm = nullptr;
};

// The application's variant: the Search button is the default control.
class TQVQuickSearchForm : public TZINQuickSearchForm {
  Q_OBJECT
 public:
  explicit TQVQuickSearchForm(QWidget* parent = nullptr)
      : TZINQuickSearchForm(parent), FSearchDefaultCtrl(SearchButton()) {}
  QWidget* SearchDefaultCtrl() const { return FSearchDefaultCtrl; }
  virtual void ReloadControls() {}

 private:
  QWidget* FSearchDefaultCtrl;
};

}  // namespace zin
