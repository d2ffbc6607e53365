// The preferences dialog: a category tree on the left and the panel of the
// selected category on the right, with OK, Apply, Cancel and Print.
//
// The categories are the lines of one application INI section (`Section`,
// given at construction, since the tree is built then): key = the
// category's path with levels separated by "."; value = the panel's class
// name (ZinFormClasses.h), optionally followed by "," and an order number.
// Lines with a number are sorted by it (lines without one count as 0; equal
// numbers by the line's text); without any number the INI order stands. A
// path level without a line of its own, or a line without a class name,
// gets the panel that lists its sub-categories as links. A line whose class
// is unknown, of the wrong kind, or not permitted to the user is left out;
// the first two are shown through the application's exception handler.
//
// A panel is made the first time its category is selected and belongs to
// the dialog. OK and Apply validate and store every panel made so far (in
// tree order); Cancel drops their changes. Apply then makes the panels anew
// from the stored values. Tab in the tree moves into the shown panel when
// the panel takes the focus. UI thread only.
#pragma once

#include <QPointer>
#include <QTreeWidgetItem>
#include <map>
#include <memory>
#include <string>

#include "commons/ui/ZinSecondaryForm.h"
#include "rtl/StringList.h"

namespace Ui {
class ZinCategoryDetailForm;
}  // namespace Ui

class QPushButton;

namespace zin {

class TZinCategoryDetailForm : public TZinSecondaryForm {
  Q_OBJECT

 public:
  explicit TZinCategoryDetailForm(QWidget* parent = nullptr, std::string section = {});
  ~TZinCategoryDetailForm() override;

  // The secondary form's creation, then the categories are loaded, the tree
  // collapsed and Apply and Print hidden.
  void FormCreate() override;

  const std::string& Section() const { return FSection; }
  // The category lines as loaded: path=class[,order], in tree order.
  const rtl::TStringList& Categories() const { return FormsStrHolder; }

  bool ShowApplyButton() const { return FShowApplyButton; }
  void SetShowApplyButton(bool value);
  bool EnableApplyButton() const;
  void SetEnableApplyButton(bool value);
  // Shows or hides OK and Cancel, and Apply too while ShowApplyButton is set.
  void ShowOKApplyCancelButtons(bool value);
  bool ShowPrintButton() const;
  void SetShowPrintButton(bool value);
  // The OK button, where a panel's last control hands the focus on.
  QPushButton* OkButton() const;

  // Ask every panel made so far, in tree order. ValidateUpdates stops at the
  // first false; ValidateOnCancel asks all and answers true.
  void ApplyUpdates();
  void CancelUpdates();
  bool ValidateUpdates();
  bool ValidateOnCancel();

  // Shows the node's panel, making it on first use. Errors propagate after
  // the screen lock, the cursor and the focus were restored.
  void CategoryTreeViewChange(QTreeWidgetItem* node);
  void OkButtonClick();
  void btnApplyClick();
  void CancelButtonClick();
  void btnPrintClick();

  // Selects the first category (in tree order) whose text is `text` exactly;
  // false when there is none.
  bool SelectCategoryByText(const std::string& text);
  // The selected category, or null.
  QTreeWidgetItem* SelectedNode() const;
  // The panel made for the node, or null when none was made (yet).
  QWidget* Panel(QTreeWidgetItem* node) const;
  // The panel shown now, or null.
  QWidget* ShownPanel() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadCategories();
  void LoadCategory(int index, bool& sort);
  void ShowPanel(QTreeWidgetItem* node);
  void ReleasePanels();
  template <class Visit>
  void ForEachPreferencePanel(Visit visit);

  std::unique_ptr<Ui::ZinCategoryDetailForm> FUi;
  std::string FSection;
  bool FShowApplyButton = false;
  rtl::TStringList FormsStrHolder;
  rtl::TStringList TempStrHolder;
  std::map<QTreeWidgetItem*, QPointer<QWidget>> FPanels;
};

}  // namespace zin
