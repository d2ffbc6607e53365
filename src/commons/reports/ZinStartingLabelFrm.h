// The starting-label dialog of label templates: which row and column of the
// first sheet the labels start at. Labels run from top to bottom, so the
// position becomes the label number (column - 1) * rows + row.
//
// Each number is checked when its edit is left and both again when the
// dialog closes (by OK or otherwise): below 1 it is reset to 1, above the
// total to the total, and the message is shown; a text that is not a number
// keeps the dialog open. UI thread only.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class ZinStartingLabelForm;
}  // namespace Ui

namespace zin::reports {

class TZinStartingLabelForm : public QDialog {
  Q_OBJECT

 public:
  explicit TZinStartingLabelForm(QWidget* parent = nullptr);
  ~TZinStartingLabelForm() override;

  int TotalRowNbr = 1;
  int TotalColumnNbr = 1;

  // The edits as numbers; rtl::EConvertError when one is not a number.
  int RowNbr() const;
  int ColumnNbr() const;
  // Raise rtl::Exception with the message after putting the edit right.
  void CheckRow();
  void CheckColumn();

  void done(int result) override;

 private:
  void CheckLeft(void (TZinStartingLabelForm::*check)());

  std::unique_ptr<Ui::ZinStartingLabelForm> FUi;
};

// Shows the dialog modally with the totals; row and column then take the
// edits' numbers (left as they were when those are not numbers).
void ShowStartingLabelDialog(int total_rows, int total_columns, int& row, int& column);

}  // namespace zin::reports
