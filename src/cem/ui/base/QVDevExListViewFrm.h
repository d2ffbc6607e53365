// The base of the grid-based list forms a record task form shows in its list
// roll-out: a top panel, a grid page and a bottom panel, each laid out by
// a descendant (its own .ui laid onto `TopPanel()` and `BottomPanel()`).
// The grid (`cxgvDisplay`, the only page of the hidden-tab page control) is
// the list the task form attaches to; the task form owns the rows shown in
// it. Both panels are shown after creation. UI thread only.
#pragma once

#include <memory>

#include "commons/ui/ZinSecondaryForm.h"

class QTableView;

namespace Ui {
class QVDevExListViewForm;
}  // namespace Ui

namespace cem {

class TQVDevExListViewForm : public zin::TZINChildForm {
  Q_OBJECT
 public:
  explicit TQVDevExListViewForm(QWidget* owner = nullptr);
  ~TQVDevExListViewForm() override;
  TQVDevExListViewForm(const TQVDevExListViewForm&) = delete;
  TQVDevExListViewForm& operator=(const TQVDevExListViewForm&) = delete;

  bool ShowTopPanel() const;
  void SetShowTopPanel(bool value);
  bool ShowBottomPanel() const;
  void SetShowBottomPanel(bool value);

 protected:
  // The areas a descendant lays its controls onto; they have no layout.
  QWidget* TopPanel() const;
  QWidget* BottomPanel() const;
  QTableView* Grid() const;

 private:
  std::unique_ptr<Ui::QVDevExListViewForm> FUi;
};

}  // namespace cem
