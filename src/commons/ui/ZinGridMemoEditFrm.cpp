/*
 * Edits a longer text in a dialog of its own: ShowGridMemoDialog fills the form, runs it and
 * copies the text back only when it was accepted, so a cancel leaves the caller's string
 * untouched.
 */
#include "commons/ui/ZinGridMemoEditFrm.h"

#include "commons/ui/ZINGridDateFrm.h"
#include "commons/ui/ZinWindowGeometry.h"
#include "rtl/SysUtils.h"
#include "ui_ZinGridMemoEditFrm.h"

namespace zin {

TZinGridMemoEditForm::TZinGridMemoEditForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      FUi(std::make_unique<Ui::ZinGridMemoEditForm>()) {
  FUi->setupUi(this);
  new TZinWindowGeometryKeeper(this);
  connect(FUi->btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(FUi->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defaulted here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
TZinGridMemoEditForm::~TZinGridMemoEditForm() = default;

void TZinGridMemoEditForm::Setup(const std::string& caption, const std::string& text) {
  if (!rtl::Trim(caption).empty()) setWindowTitle(QString::fromStdString(caption));
  FUi->memLine->clear();
  // Text() gives line breaks back as "\n", so a text that came with "\r\n" has the shorter form
  // after OK.
  FUi->memLine->setPlainText(QString::fromStdString(text).replace("\r\n", "\n"));
  // textCursor() returns a copy; the caret moves only when the copy is set back.
  QTextCursor cursor = FUi->memLine->textCursor();
  cursor.movePosition(QTextCursor::End);
  FUi->memLine->setTextCursor(cursor);
}

std::string TZinGridMemoEditForm::Text() const { return FUi->memLine->toPlainText().toStdString(); }

bool ShowGridMemoDialog(const std::string& caption, std::string& text) {
  TZinGridMemoEditForm form;
  form.Setup(caption, text);
  if (RunGridDialog(form) != QDialog::Accepted) return false;
  text = form.Text();
  return true;
}

}  // namespace zin
