// The memo cell editor: a multi-line text box with OK and Cancel, shown
// through the grid dialog runner (ZINGridDateFrm.h). UI thread only.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <string>

namespace Ui {
class ZinGridMemoEditForm;
}  // namespace Ui

namespace zin {

class TZinGridMemoEditForm : public QDialog {
  Q_OBJECT
 public:
  explicit TZinGridMemoEditForm(QWidget* parent = nullptr);
  ~TZinGridMemoEditForm() override;
  // A blank caption keeps "Memo"; the text's line breaks give lines; the
  // caret goes after the last character.
  void Setup(const std::string& caption, const std::string& text);
  // The memo's text as the person left it.
  std::string Text() const;

 private:
  std::unique_ptr<Ui::ZinGridMemoEditForm> FUi;
};

// Shows the memo dialog; on OK `text` becomes the memo's text and the answer is true.
bool ShowGridMemoDialog(const std::string& caption, std::string& text);

}  // namespace zin
