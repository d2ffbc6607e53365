// The letter text editor of letter templates: the user writes the letter's
// text, with the usual rich-text formatting from the editor's pop-up menu,
// and it is kept beside the template as "<report name>.rtf". A missing file
// starts the editor empty; the text is written when the dialog closes, also
// without OK. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "commons/ui/ZinSecondaryForm.h"

namespace Ui {
class ZinReportLetterForm;
}  // namespace Ui

namespace zin::reports {

class TZinReportLetterForm : public TZinSecondaryForm {
  Q_OBJECT

 public:
  explicit TZinReportLetterForm(QWidget* parent = nullptr);
  ~TZinReportLetterForm() override;

  // "<report name>.rtf".
  static std::string LetterFileName(const std::string& report_name);
  // Clears the editor and loads the letter when it exists, the caret after
  // the last character.
  void LoadLetter(const std::string& report_name);
  // Writes the editor's text; rtl::EFCreateError when it cannot, and an
  // existing letter is then left as it was.
  void SaveLetter(const std::string& report_name) const;

  // The editor's plain text (tests, callers that only read).
  std::string PlainText() const;

 private:
  void ShowEditMenu(const QPoint& at);
  void UpdateActions();

  std::unique_ptr<Ui::ZinReportLetterForm> FUi;
};

// Loads the letter of the report, shows the editor modally, then saves the
// letter, also when the dialog was closed without OK.
void ShowLetterDialog(const std::string& report_name);

}  // namespace zin::reports
