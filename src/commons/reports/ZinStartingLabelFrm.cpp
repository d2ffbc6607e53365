#include "commons/reports/ZinStartingLabelFrm.h"

#include "commons/ui/ZinExceptionHandler.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "ui_ZinStartingLabelFrm.h"

namespace zin::reports {

namespace {

// Puts the edit within 1..total and raises the message when it was not.
void CheckLabelNumber(QLineEdit& edit, int total, const std::string& what) {
  const int value = rtl::StrToInt(rtl::Trim(edit.text().toStdString()));
  if (value < 1) {
    edit.setText("1");
    throw rtl::Exception(what + " may not be less than one");
  }
  if (value > total) {
    edit.setText(QString::number(total));
    throw rtl::Exception(what + " may not be greater than " + std::to_string(total));
  }
}

}  // namespace

TZinStartingLabelForm::TZinStartingLabelForm(QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::ZinStartingLabelForm>()) {
  FUi->setupUi(this);
  setObjectName("TZinStartingLabelForm");
  connect(FUi->edtRowNbr, &QLineEdit::editingFinished, this,
          [this] { CheckLeft(&TZinStartingLabelForm::CheckRow); });
  connect(FUi->edtColumnNbr, &QLineEdit::editingFinished, this,
          [this] { CheckLeft(&TZinStartingLabelForm::CheckColumn); });
  connect(FUi->btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

TZinStartingLabelForm::~TZinStartingLabelForm() {
  // The edits lose the focus as the dialog goes, which would check them on a
  // form that is no longer there.
  FUi->edtRowNbr->disconnect(this);
  FUi->edtColumnNbr->disconnect(this);
}

int TZinStartingLabelForm::RowNbr() const {
  return rtl::StrToInt(rtl::Trim(FUi->edtRowNbr->text().toStdString()));
}

int TZinStartingLabelForm::ColumnNbr() const {
  return rtl::StrToInt(rtl::Trim(FUi->edtColumnNbr->text().toStdString()));
}

void TZinStartingLabelForm::CheckRow() {
  CheckLabelNumber(*FUi->edtRowNbr, TotalRowNbr, "Row Number");
}

void TZinStartingLabelForm::CheckColumn() {
  CheckLabelNumber(*FUi->edtColumnNbr, TotalColumnNbr, "Column Number");
}

void TZinStartingLabelForm::CheckLeft(void (TZinStartingLabelForm::*check)()) {
  // Leaving an edit only shows the message; closing is what the checks hold up.
  if (!isVisible()) return;
  try {
    (this->*check)();
  } catch (const std::exception& e) {
    HandleApplicationException(e);
  }
}

void TZinStartingLabelForm::done(int result) {
  try {
    CheckRow();
    CheckColumn();
  } catch (const std::exception& e) {
    HandleApplicationException(e);
    return;
  }
  QDialog::done(result);
}

void ShowStartingLabelDialog(int total_rows, int total_columns, int& row, int& column) {
  TZinStartingLabelForm form;
  form.TotalRowNbr = total_rows;
  form.TotalColumnNbr = total_columns;
  form.exec();
  try {
    row = form.RowNbr();
    column = form.ColumnNbr();
  } catch (const rtl::EConvertError&) {
    // The dialog closes only on numbers; nothing else to take.
  }
}

}  // namespace zin::reports
