// The dialog in which an authorised user edits one user-defined field:
// "Edit UDF" with the definitions frame, OK and Cancel. On OK the entries are
// checked (one exception lists every problem, nothing is saved), the
// catalogue row takes the caption and rule, renamed values are cascaded, the
// field's value rows are rewritten and the catalogue tables are written
// through the store; a failed write drops their cached changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cem/ui/QVUserFieldDefsFrme.h"
#include "commons/ui/ZinSecondaryForm.h"

namespace Ui {
class QVNewEditUDFForm;
}  // namespace Ui

namespace cem {

// What the dialog is asked about and what it answers after OK.
struct TUDFDialogResult {
  std::string FldAlias;
  std::string FldType;  // the entry rule key
  std::vector<std::string> FldVals;  // the values of a lookup field
};

class TQVNewEditUDFForm : public zin::TQVSecondaryForm {
  Q_OBJECT

 public:
  explicit TQVNewEditUDFForm(QWidget* parent = nullptr);
  ~TQVNewEditUDFForm() override;

  TQVUserFieldDefsFrame& DefsFrame();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::QVNewEditUDFForm> FUi;
};

// Opens the dialog over the catalogue row (table, field); true when the
// person confirmed with OK and the changes were saved, with `result` filled.
// `cascade` renames values in the records (none: values are only relisted).
bool EditUserDefinedField(const std::string& table_name, const std::string& field_name,
                          TUDFDialogResult& result, TUDFValueCascade cascade = {});

}  // namespace cem
