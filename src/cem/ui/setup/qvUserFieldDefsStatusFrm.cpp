#include "cem/ui/setup/qvUserFieldDefsStatusFrm.h"

#include <QApplication>

#include "ui_qvUserFieldDefsStatusFrm.h"

namespace cem {

// The progress bar's range of 0 to 0 in the .ui file makes it a busy bar that
// moves while the window is shown.
TqvUserFieldDefsStatusForm::TqvUserFieldDefsStatusForm(QWidget* parent)
    : zin::TQVSecondaryForm(parent, Qt::Dialog),
      FUi(std::make_unique<Ui::qvUserFieldDefsStatusForm>()) {
  FUi->setupUi(this);
  FormCreate();
}

TqvUserFieldDefsStatusForm::~TqvUserFieldDefsStatusForm() = default;

void TqvUserFieldDefsStatusForm::setStatusMessage(const std::string& old_value,
                                                  const std::string& new_value) {
  FUi->edtReplacing->setText(QString::fromStdString(old_value));
  FUi->edtWith->setText(QString::fromStdString(new_value));
  raise();
  repaint();
  QApplication::processEvents();
}

std::string TqvUserFieldDefsStatusForm::OldValue() const {
  return FUi->edtReplacing->text().toStdString();
}
std::string TqvUserFieldDefsStatusForm::NewValue() const {
  return FUi->edtWith->text().toStdString();
}

}  // namespace cem
