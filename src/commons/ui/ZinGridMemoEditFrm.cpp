#include "commons/ui/ZinGridMemoEditFrm.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "commons/ui/ZINGridDateFrm.h"
#include "rtl/SysUtils.h"

namespace zin {

TZinGridMemoEditForm::TZinGridMemoEditForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      memLine(new QPlainTextEdit(this)), btnOK(new QPushButton("OK", this)),
      btnCancel(new QPushButton("Cancel", this)) {
  setObjectName("ZinGridMemoEditForm");
  setWindowTitle("Memo");
  memLine->setObjectName("memLine");
  btnOK->setObjectName("btnOK");
  btnCancel->setObjectName("btnCancel");
  btnOK->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(memLine, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(346, 210);
}

void TZinGridMemoEditForm::Setup(const std::string& caption, const std::string& text) {
  if (!rtl::Trim(caption).empty()) setWindowTitle(QString::fromStdString(caption));
  memLine->clear();
  memLine->setPlainText(QString::fromStdString(text).replace("\r\n", "\n"));
  QTextCursor cursor = memLine->textCursor();
  cursor.movePosition(QTextCursor::End);
  memLine->setTextCursor(cursor);
}

bool ShowGridMemoDialog(const std::string& caption, std::string& text) {
  TZinGridMemoEditForm form;
  form.Setup(caption, text);
  if (RunGridDialog(form) != QDialog::Accepted) return false;
  text = form.memLine->toPlainText().toStdString();
  return true;
}

}  // namespace zin
