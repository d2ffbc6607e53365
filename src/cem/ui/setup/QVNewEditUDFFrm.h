// The dialog in which an authorised user edits one user-defined field:
// "Edit UDF" with the definitions frame, OK and Cancel. The frame is bound to
// the dialog's rules (`UserFieldDefsRules`); on OK the rules check the
// entries (one exception lists every problem, nothing is saved), store the
// caption and rule, rename changed values in the records, rewrite the
// field's values and write the catalogue tables.
//
// Its .ui file, private FUi and the accessor in place of public controls are
// the pattern every form copies (README.md in this folder).
#pragma once

#include <memory>

#include "cem/ui/setup/QVUserFieldDefsFrme.h"
#include "commons/ui/ZinSecondaryForm.h"

namespace Ui {
class QVNewEditUDFForm;
}  // namespace Ui

namespace cem {

class TUDFOptions;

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

// Opens the dialog over the options' field; true when the person confirmed
// with OK and the changes were saved, with the options' results filled.
bool EditUserDefinedField(TUDFOptions& options);

}  // namespace cem
