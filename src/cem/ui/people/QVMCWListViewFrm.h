// The list form of the contacts workspace: the grid of contacts the
// workspace's list roll-out shows (QVMCWListViewFrm.ui). The workspace
// creates it by its registered list-form class name and fills the grid.
// UI thread only.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class QVMCWListViewForm;
}  // namespace Ui

namespace cem {

inline constexpr const char* kContactListViewFormClass = "TQVMCWListViewForm";

class TQVMCWListViewForm : public QWidget {
  Q_OBJECT
 public:
  explicit TQVMCWListViewForm(QWidget* owner = nullptr);
  ~TQVMCWListViewForm() override;

 private:
  std::unique_ptr<Ui::QVMCWListViewForm> FUi;
};

// Registers the list form under kContactListViewFormClass (again is harmless).
void RegisterContactListViewForm();

}  // namespace cem
