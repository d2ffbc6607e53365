// The definitions of one user-defined field, as an authorised user edits
// them: its caption, its entry rule ("Edit", "Lookup Only", "Lookup and
// Edit") and its drop-down values.
//
// The frame is a view bound through its binder to the dialog's rules
// (`UserFieldDefsRules`): the caption edit and the rule combo to the
// definition's FieldAlias and EntryRule, the values grid to its Values rows.
// It enables the rule and the values as the rules say, opens a new row when
// the person enters an empty grid or types into its last row, and shows the
// progress window while renamed values are replaced in the records.
#pragma once

#include <memory>
#include <string>

#include "cem/ui/base/CEMUIFrame.h"

class QTableView;

namespace Ui {
class QVUserFieldDefsFrame;
}  // namespace Ui

namespace cem {

class UserFieldDefsRules;
class TqvUserFieldDefsStatusForm;

class TQVUserFieldDefsFrame : public TCEMUIFrame {
  Q_OBJECT

 public:
  explicit TQVUserFieldDefsFrame(QWidget* parent = nullptr);
  ~TQVUserFieldDefsFrame() override;

  // Binds the frame to the rules (borrowed; nullptr unbinds) and shows them.
  void SetRules(UserFieldDefsRules* rules);
  UserFieldDefsRules* Rules() const { return FRules; }
  void FocusFirstControl();
  // Rule combo and values as the rules allow.
  void UpdateControls();
  QTableView* ValuesGrid() const;
  // Appends a row the person typed (original value empty, inserted "Y").
  void AddValueRow(const std::string& value = {});

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::QVUserFieldDefsFrame> FUi;
  UserFieldDefsRules* FRules = nullptr;
  TqvUserFieldDefsStatusForm* FStatusForm;
  int FValueMaxLength = 0;
};

}  // namespace cem
