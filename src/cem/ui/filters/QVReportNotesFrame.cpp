/*
 * Moves note conditions between the controls of a frame and a note criteria object, and writes
 * some of them as named text lines. The constructor fills the category list and the user combos
 * and settles which panels show; SetInitialStates brings the controls back to neutral choices. The
 * saving and testing methods read the controls directly, so there is no second copy of the entries
 * to keep in step. The right to see secured notes and the visibility of the print panel decide
 * whether those two choices reach the criteria.
 */
#include "cem/ui/filters/QVReportNotesFrame.h"

#include <QEvent>

#include "cem/search/QVNoteSearchCriteria.h"
#include "cem/ui/filters/QVFilterFormParts.h"
#include "cem/ui/lookup/CEMComboUserNames.h"
#include "cem/ui/lookup/QVComboNoteCategories.h"
#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/ui/ZINCalendarEdit.h"
#include "commons/ui/ZinListBoxFilterFrame.h"
#include "rtl/SysUtils.h"
#include "ui_QVReportNotesFrame.h"

namespace cem {

namespace {

std::string EditText(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

TQVReportNotesFrame::TQVReportNotesFrame(QWidget* parent)
    : zin::TZINFrame(parent), FUi(std::make_unique<Ui::QVReportNotesFrame>()) {
  FUi->setupUi(this);
  FUi->frameNoteCat->SetSelectedCaption("Selected Note Categories");
  FUi->frameNoteCat->SetAllCaption("All Note Categories");
  // A further date range belongs in this table, so that it gets the same four-digit years and the
  // same link from begin to end as the others.
  const std::pair<zin::TZINCalendarEdit*, zin::TZINCalendarEdit*> ranges[] = {
      {FUi->edtBeginNoteCreateDate, FUi->edtEndNoteCreateDate},
      {FUi->edtBeginNoteEditDate, FUi->edtEndNoteEditDate},
      {FUi->edtBeginNoteDate, FUi->edtEndNoteDate}};
  for (const auto& [begin, end] : ranges) {
    begin->SetForce4CharacterYear(true);
    end->SetForce4CharacterYear(true);
    CopyBeginIntoEmptyEnd(this, begin, end, {.clear_selection_on_leave = false});
  }
  ComboUserNames().Configure(FUi->cbUserName);
  ComboUserNames().Configure(FUi->cbCreatedBy);
  ComboNoteCategories().Configure(FUi->frameNoteCat);
  // The panel is hidden, not removed, so its buttons still exist and can be read.
  // SaveFilterInformation therefore asks for the right again before it uses them.
  FUi->pnlSecured->setVisible(zin::CanViewSecuredNotes());
  SetShowPrintNoteOptions(false);
}

TQVReportNotesFrame::~TQVReportNotesFrame() = default;

zin::TZinListBoxFilterFrame* TQVReportNotesFrame::NoteCategories() const {
  return FUi->frameNoteCat;
}

// Tests isHidden and not isVisible: in Qt a widget on a page that is not showing is not visible,
// although nobody hid it. The option thus still counts while another tab is in front.
bool TQVReportNotesFrame::ShowPrintNoteOptions() const {
  return !FUi->pnlPrintNoteSummaries->isHidden();
}

void TQVReportNotesFrame::SetShowPrintNoteOptions(bool value) {
  FUi->pnlPrintNoteSummaries->setVisible(value);
}

// The general clearing runs first and the default buttons are checked after it, so that each group
// ends with its neutral choice whatever the clearing did to it.
void TQVReportNotesFrame::SetInitialStates() {
  FSetEditMode.ClearControls(this);
  FUi->frameNoteCat->SetInitialStates();
  FUi->rbMatchAny->setChecked(true);
  FUi->rbAlertBoth->setChecked(true);
  FUi->rbSecuredBoth->setChecked(true);
  FUi->rbPrintEntireNote->setChecked(true);
}

void TQVReportNotesFrame::SaveFilterInformation(TQVNoteSearchCriteria& criteria) const {
  criteria.NoteCatList = FUi->frameNoteCat->SelectedKeyValues();
  criteria.UserName = FUi->cbUserName->currentText().toStdString();
  criteria.CreatedByUser = FUi->cbCreatedBy->currentText().toStdString();
  criteria.NoteText1 = EditText(FUi->edtNoteText1);
  criteria.NoteText2 = EditText(FUi->edtNoteText2);
  criteria.NoteText3 = EditText(FUi->edtNoteText3);
  criteria.NoteText4 = EditText(FUi->edtNoteText4);
  criteria.MatchAny = FUi->rbMatchAny->isChecked();
  criteria.MatchAll = FUi->rbMatchAll->isChecked();
  criteria.BeginNoteCreateDate = FUi->edtBeginNoteCreateDate->Date();
  criteria.EndNoteCreateDate = FUi->edtEndNoteCreateDate->Date();
  criteria.BeginNoteEditDate = FUi->edtBeginNoteEditDate->Date();
  criteria.EndNoteEditDate = FUi->edtEndNoteEditDate->Date();
  criteria.BeginNoteDate = FUi->edtBeginNoteDate->Date();
  criteria.EndNoteDate = FUi->edtEndNoteDate->Date();
  using zin::TQVYesNoAll;
  // With neither Yes nor No checked the result is qvAll, so the flag does not narrow the search.
  criteria.Alert = FUi->rbAlertYes->isChecked()  ? TQVYesNoAll::qvYes
                   : FUi->rbAlertNo->isChecked() ? TQVYesNoAll::qvNo
                                                 : TQVYesNoAll::qvAll;
  // Starts from qvAll and is narrowed only for a user who holds the right; for others the state of
  // the hidden buttons has no effect.
  criteria.Secured = TQVYesNoAll::qvAll;
  if (zin::CanViewSecuredNotes()) {
    if (FUi->rbSecuredYes->isChecked()) criteria.Secured = TQVYesNoAll::qvYes;
    if (FUi->rbSecuredNo->isChecked()) criteria.Secured = TQVYesNoAll::qvNo;
  }
  // While the panel is hidden the print option in the criteria keeps the value it came with.
  if (ShowPrintNoteOptions()) {
    criteria.QVPrintNoteOptions =
        FUi->rbPrintNoteSmry->isChecked()     ? TQVPrintNoteOptions::pnoSummary
        : FUi->rbDoNotPrintNotes->isChecked() ? TQVPrintNoteOptions::pnoDoNotPrint
                                              : TQVPrintNoteOptions::pnoEntire;
  }
}

// The four texts are joined before trimming, so one text that is not blank is enough and spaces
// alone count as nothing.
bool TQVReportNotesFrame::AnyNoteTextEntered() const {
  return !rtl::Trim(EditText(FUi->edtNoteText1) + EditText(FUi->edtNoteText2) +
                    EditText(FUi->edtNoteText3) + EditText(FUi->edtNoteText4))
              .empty();
}

bool TQVReportNotesFrame::AnyNoteFilterEntered() const {
  // Looks at the typed text of both ends together, so a range with only one end filled in counts
  // as entered.
  const auto range_entered = [](const QLineEdit* begin, const QLineEdit* end) {
    return !rtl::Trim(EditText(begin) + EditText(end)).empty();
  };
  return AnyNoteTextEntered() || !rtl::Trim(FUi->frameNoteCat->SelectedKeyValues()).empty() ||
         !rtl::Trim(FUi->cbUserName->currentText().toStdString()).empty() ||
         range_entered(FUi->edtBeginNoteCreateDate, FUi->edtEndNoteCreateDate) ||
         range_entered(FUi->edtBeginNoteEditDate, FUi->edtEndNoteEditDate) ||
         range_entered(FUi->edtBeginNoteDate, FUi->edtEndNoteDate) ||
         !FUi->rbAlertBoth->isChecked() ||
         (!FUi->pnlSecured->isHidden() && !FUi->rbSecuredBoth->isChecked());
}

void TQVReportNotesFrame::GetSpecificControlsValues(rtl::TStringList& values) const {
  values.Add("NOTECATCODES=" + FUi->frameNoteCat->SelectedItemsNoQuote());
  values.Add("NOTECATIDS=" + FUi->frameNoteCat->SelectedKeyValues());
  // Blank texts are skipped and leave no empty place: " oak ", "", "elm" and "" give
  // NOTETEXTVALS=oak,elm.
  std::string texts;
  for (const QLineEdit* edit :
       {FUi->edtNoteText1, FUi->edtNoteText2, FUi->edtNoteText3, FUi->edtNoteText4}) {
    const std::string text = rtl::Trim(EditText(edit));
    if (text.empty()) continue;
    if (!texts.empty()) texts += ",";
    texts += text;
  }
  values.Add("NOTETEXTVALS=" + texts);
}

// Reads the key line alone; the codes and the joined texts that GetSpecificControlsValues writes
// are not read back here.
void TQVReportNotesFrame::SetSpecificControlsValues(const rtl::TStringList& values) {
  FUi->frameNoteCat->SetSelectedKeyValues(values.Values("NOTECATIDS"));
}

}  // namespace cem
