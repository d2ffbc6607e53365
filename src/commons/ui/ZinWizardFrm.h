// The wizard base of the administration dialogs: a stack of pages with Back,
// Next, Finish and Cancel. Descendants add their pages and hook the page
// changes (BeforePageChange, PageChanging, which may refuse, and
// AfterPageChange, which always runs). Finish closes with OK, Cancel with
// Cancel. An exception from a page change reaches the application's exception
// handler and the wizard stays where it is. UI thread only.
#pragma once

#include <QDialog>
#include <string>

class QFrame;
class QHBoxLayout;
class QPushButton;
class QStackedWidget;

namespace zin {

enum class TSetFormCap { fcNone, fcToTab, fcToTabAndForm };

class TZinNoGraphicWizardForm : public QDialog {
  Q_OBJECT

 public:
  explicit TZinNoGraphicWizardForm(QWidget* parent = nullptr);

  // Adds a page (named `object_name`, captioned `caption`) at the end and
  // returns it for the descendant to fill.
  QWidget* AddPage(const std::string& object_name, const std::string& caption);
  QWidget* ActivePage() const;
  int ActivePageIndex() const;
  void SetActivePage(QWidget* page);
  QWidget* Page(int index) const;
  int PageCount() const;
  bool IsFirstPage() const { return ActivePageIndex() == 0; }
  bool IsLastPage() const { return ActivePageIndex() == PageCount() - 1; }

  TSetFormCap SetFormCaption = TSetFormCap::fcToTab;
  // The caption the wizard was designed with (before any page changed it).
  void SetDesignCaption(const std::string& caption);

  // Runs the page change and the update action; exceptions propagate.
  void actNextExecute();
  void actBackExecute();
  // Enables the buttons for the active page and sets the caption.
  virtual void FormUpdateUIActionExecute();

  // The row of buttons under the pages (descendants add their own buttons).
  QHBoxLayout* ButtonLayout() const { return FButtons; }

 protected:
  // Descendants put their pages in the stack and enable the buttons for
  // their own pages; callers reach the controls by their object names.
  QStackedWidget* pgcWizard;
  QFrame* bvlBottom;
  QPushButton* btnBack;
  QPushButton* btnNext;
  QPushButton* btnFinish;
  QPushButton* btnCancel;

  virtual void BeforePageChange(QWidget* current_page, QWidget* new_page);
  virtual void PageChanging(QWidget* current_page, QWidget* new_page, bool& cancel);
  virtual void AfterPageChange(QWidget* old_page, QWidget* new_page);

 private:
  void ChangePage(int step);
  void FocusFirstControl();

  std::string FOldFormCaption;
  QHBoxLayout* FButtons;
};

}  // namespace zin
