// The list form of the occupants workspace: the grid of occupants the
// workspace's list roll-out shows (QVMOWListViewFrm.ui). The workspace
// creates it by its registered list-form class name and fills the grid.
// UI thread only.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class QVMOWListViewForm;
}  // namespace Ui

namespace cem {

inline constexpr const char* kOccupantListViewFormClass = "TQVMOWListViewForm";

class TQVMOWListViewForm : public QWidget {
  Q_OBJECT
 public:
  explicit TQVMOWListViewForm(QWidget* owner = nullptr);
  ~TQVMOWListViewForm() override;

 private:
  std::unique_ptr<Ui::QVMOWListViewForm> FUi;
};

// Registers the list form under kOccupantListViewFormClass (again is harmless).
void RegisterOccupantListViewForm();

}  // namespace cem
