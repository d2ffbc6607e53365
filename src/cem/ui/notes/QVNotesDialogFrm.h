// The note dialog ("Notes"): one note in full — category, date, alert and
// secured flags, the text, who created and last edited it. A system note,
// or a note opened outside edit mode, is shown read-only with a Close
// button only.
//
// `TNoteOptions` carries the values to and from the dialog; `Execute` shows
// it modally (through the framework's modal runner) and copies the entries
// back on OK. UI thread only.
#pragma once

#include <memory>
#include <string>

#include "commons/ui/ZinSecondaryForm.h"
#include "rtl/DateTime.h"

namespace Ui {
class QVNotesDialogForm;
}  // namespace Ui

namespace cem {

class TNoteOptions {
 public:
  TNoteOptions();

  // Shows the dialog; true when it was closed with OK (then the entries are
  // copied into this object).
  bool Execute();

  std::string CategoryDesc;
  rtl::TDateTime NoteDate;  // the blank date when none
  bool Secured = false;
  bool Alert = false;
  std::string Note;
  bool EditMode = true;
  std::string NoteCreateBy;
  std::string NoteCreateDate;
  std::string LastEditedBy;
  std::string LastEditedDate;
  bool IsSystem = false;
};

class TQVNotesDialogForm : public zin::TQVSecondaryForm {
  Q_OBJECT

 public:
  static constexpr const char* kSystemNoteText =
      "This note is a system note and may not be changed.";
  static constexpr const char* kNoDateAndCode =
      "You must enter a date and a code before you may save this record.";
  static constexpr const char* kNoCategory =
      "You must enter a category before you may save this record.";
  static constexpr const char* kNoDate = "You must enter a date before you may save this record.";

  explicit TQVNotesDialogForm(QWidget* parent = nullptr);
  ~TQVNotesDialogForm() override;

  void LoadFrom(const TNoteOptions& options);
  void SaveTo(TNoteOptions& options) const;
  // The checks of OK: false (with the message shown) keeps the dialog open.
  bool FormCloseQuery();

 private:
  std::unique_ptr<Ui::QVNotesDialogForm> FUi;
};

}  // namespace cem
