// The note conditions of a filter: note categories, up to four words or
// phrases, who last edited or created the note, three date ranges, the alert
// and secured flags and, for reports, how notes are printed. The frame hands
// them to a note criteria object, which writes the SQL; it writes none
// itself. The secured choice is shown only to people who may see secured
// notes. UI thread only.
#pragma once

#include <memory>

#include "commons/ui/ZINFrme.h"
#include "commons/ui/ZinSetControlEditMode.h"
#include "rtl/StringList.h"

namespace Ui {
class QVReportNotesFrame;
}  // namespace Ui

namespace zin {
class TZinListBoxFilterFrame;
}  // namespace zin

namespace cem {

class TQVNoteSearchCriteria;

class TQVReportNotesFrame : public zin::TZINFrame {
  Q_OBJECT

 public:
  // Fills the category list and the user combos from the default store.
  explicit TQVReportNotesFrame(QWidget* parent = nullptr);
  ~TQVReportNotesFrame() override;
  TQVReportNotesFrame(const TQVReportNotesFrame&) = delete;
  TQVReportNotesFrame& operator=(const TQVReportNotesFrame&) = delete;

  bool ShowPrintNoteOptions() const;
  void SetShowPrintNoteOptions(bool value);

  // Empty texts and dates, all categories, Match Any, Alert and Secured
  // Both, Print Entire Note.
  void SetInitialStates();
  // Copies the entries into the criteria (cleared by the host, its join flag
  // set); the print option only while it is shown.
  void SaveFilterInformation(TQVNoteSearchCriteria& criteria) const;
  // Whether any note condition is entered (the created-by user does not count).
  bool AnyNoteFilterEntered() const;
  bool AnyNoteTextEntered() const;
  // NOTECATCODES, NOTECATIDS and NOTETEXTVALS lines.
  void GetSpecificControlsValues(rtl::TStringList& values) const;
  // Restores the category choice from NOTECATIDS.
  void SetSpecificControlsValues(const rtl::TStringList& values);

  zin::TZinListBoxFilterFrame* NoteCategories() const;

 private:
  std::unique_ptr<Ui::QVReportNotesFrame> FUi;
  zin::TZinSetControlEditMode FSetEditMode;
};

}  // namespace cem
