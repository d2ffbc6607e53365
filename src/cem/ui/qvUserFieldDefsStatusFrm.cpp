/*
 * Shows a busy window naming the value being replaced and its successor. The replacing itself is
 * the caller's work: it calls `setStatusMessage` for a pair of values, which redraws the window
 * and lets Qt handle pending events while the caller keeps the UI thread.
 */
#include "cem/ui/qvUserFieldDefsStatusFrm.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace cem {

TqvUserFieldDefsStatusForm::TqvUserFieldDefsStatusForm(QWidget* parent)
    : zin::TQVSecondaryForm(parent, Qt::Dialog),
      edtReplacing(new QLineEdit(this)),
      edtWith(new QLineEdit(this)),
      pbAnimation(new QProgressBar(this)) {
  setWindowTitle("Updating User Defined Fields");
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel("Replacing values in database, please wait...", this);
  text->setObjectName("lblWait");
  layout->addWidget(text);
  auto* values = new QFormLayout;
  edtReplacing->setObjectName("edtReplacing");
  edtWith->setObjectName("edtWith");
  edtReplacing->setReadOnly(true);
  edtWith->setReadOnly(true);
  values->addRow("Replacing", edtReplacing);
  values->addRow("With", edtWith);
  layout->addLayout(values);
  pbAnimation->setObjectName("pbAnimation");
  pbAnimation->setRange(0, 0);  // a busy bar moves while the window is shown
  pbAnimation->setTextVisible(false);
  layout->addWidget(pbAnimation);
  resize(320, 140);
  // Runs after the controls are built and named; called from a constructor, it cannot reach an
  // override in a further derived class.
  FormCreate();
}

void TqvUserFieldDefsStatusForm::setStatusMessage(const std::string& old_value,
                                                  const std::string& new_value) {
  edtReplacing->setText(QString::fromStdString(old_value));
  edtWith->setText(QString::fromStdString(new_value));
  raise();
  repaint();
  // Pending events of the whole application are handled here, input included, so other handlers
  // may run before this returns.
  QApplication::processEvents();
}

// The read-only edit is the sole store of the value.
std::string TqvUserFieldDefsStatusForm::OldValue() const {
  return edtReplacing->text().toStdString();
}
std::string TqvUserFieldDefsStatusForm::NewValue() const { return edtWith->text().toStdString(); }

}  // namespace cem
