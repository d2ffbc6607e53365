/*
 * Shows an OK or Cancel question whose label and caption are filled in from the texts the form was
 * designed with. The constructor keeps those texts as templates, SetFormMessage puts the names
 * into them, and the two buttons end the dialog through its modal result.
 */
#include "commons/ui/QVNewNamePromptFrm.h"

#include <QPushButton>

#include "commons/ddl/ZinBusinessRules.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"
#include "ui_QVNewNamePromptFrm.h"

namespace zin {

TQVNewNamePromptForm::TQVNewNamePromptForm(QWidget* parent)
    : TQVSecondaryForm(parent, Qt::Dialog), FUi(std::make_unique<Ui::QVNewNamePromptForm>()) {
  FUi->setupUi(this);
  FormCreate();
  // Kept before SetFormMessage overwrites label and caption, so that a later call with other names
  // starts again from the %1 and %2 markers.
  FOldInstr = FUi->lblInstr1->text().toStdString();
  FOldCap = windowTitle().toStdString();
  connect(FUi->btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  connect(FUi->btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
}

TQVNewNamePromptForm::~TQVNewNamePromptForm() = default;

void TQVNewNamePromptForm::SetFormMessage(const std::string& add_type,
                                          const std::string& task_name) {
  FUi->lblInstr1->setText(
      QString::fromStdString(FormatMessageText(FOldInstr, {rtl::LowerCase(add_type), task_name})));
  setWindowTitle(QString::fromStdString(FormatMessageText(FOldCap, {add_type})));
}

void TQVNewNamePromptForm::FormShow() {
  TQVSecondaryForm::FormShow();
  if (FUi->btnOK->isEnabled()) FUi->btnOK->setFocus();
}

}  // namespace zin
