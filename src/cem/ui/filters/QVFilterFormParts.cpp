/*
 * Sets up and reads controls that several filter dialogs share, as free functions without global
 * state. CopyBeginIntoEmptyEnd leaves an EndFieldFilter behind, which works on focus events for as
 * long as its owner lives. SetUpActiveAndPaid and YesNoAllOf belong together: the second reads the
 * index by the order in which the first adds its items. PrimaryCemeteryOffGuard keeps one old flag
 * per frame and puts it back once.
 */
#include "cem/ui/filters/QVFilterFormParts.h"

#include <QEvent>
#include <QLineEdit>

#include "cem/ui/filters/QVCemeteryRangeFilterFrame.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/ZinControlUtils.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinListBoxFilterFrame.h"
#include "commons/ui/ZinRadioGroup.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

constexpr int kNoteCountToAsk = 200;

class EndFieldFilter : public QObject {
 public:
  EndFieldFilter(QObject* parent, QLineEdit* begin, QLineEdit* end, EndFieldCopy how)
      : QObject(parent), begin_(begin), end_(end), how_(how) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn && TakesBeginText()) {
      // With "Adams" as begin and an empty end, the end becomes "Adams", selected so that typing
      // replaces it.
      end_->setText(begin_->text());
      end_->selectAll();
    } else if (event->type() == QEvent::FocusOut && how_.clear_selection_on_leave) {
      zin::ClearEditSelection(end_);
    }
    // The edit still gets the focus event; returning true would swallow it.
    return QObject::eventFilter(watched, event);
  }

 private:
  bool TakesBeginText() const {
    if (how_.enabled_and_empty_only) return end_->isEnabled() && end_->text().isEmpty();
    return rtl::Trim(end_->text().toStdString()).empty();
  }

  QLineEdit* begin_;
  QLineEdit* end_;
  EndFieldCopy how_;
};

}  // namespace

std::string FilterEditText(const QLineEdit* edit) { return edit->text().toStdString(); }

void CopyBeginIntoEmptyEnd(QObject* owner, QLineEdit* begin, QLineEdit* end, EndFieldCopy how) {
  end->installEventFilter(new EndFieldFilter(owner, begin, end, how));
}

void CopyBeginIntoEmptyEnd(QObject* owner,
                           std::initializer_list<std::pair<QLineEdit*, QLineEdit*>> pairs) {
  for (const auto& [begin, end] : pairs) CopyBeginIntoEmptyEnd(owner, begin, end);
}

void LimitToDomain(std::initializer_list<QLineEdit*> edits, const char* domain) {
  const int size = zin::GlobalZinDaoDomains().GetDomainSize(domain);
  // A length of 0 would let an edit take no text at all, so an unknown size leaves the edits as
  // they are.
  if (size <= 0) return;
  for (QLineEdit* edit : edits) edit->setMaxLength(size);
}

void CaptionListFrames(
    std::initializer_list<std::pair<zin::TZinListBoxFilterFrame*, const char*>> frames) {
  for (const auto& [frame, what] : frames) {
    frame->SetSelectedCaption(std::string("Selected ") + what);
    frame->SetAllCaption(std::string("All ") + what);
  }
}

void SetUpActiveAndPaid(zin::TZinRadioGroup* active, zin::TZinRadioGroup* paid) {
  for (zin::TZinRadioGroup* group : {active, paid}) {
    group->SetItems(rtl::TStringList{"Yes", "No", "All"});
    group->SetItemIndex(2);
  }
  active->SetCaption("Active");
  paid->SetCaption("Paid");
}

zin::TQVYesNoAll YesNoAllOf(const zin::TZinRadioGroup* group) {
  switch (group->ItemIndex()) {
    case 0:
      return zin::TQVYesNoAll::qvYes;
    case 1:
      return zin::TQVYesNoAll::qvNo;
    // Covers index 2 (All) and also -1, when no button is chosen.
    default:
      return zin::TQVYesNoAll::qvAll;
  }
}

bool NoteSearchMayGoOn(int count) {
  if (count <= kNoteCountToAsk) return true;
  return zin::ShowMessageDialog(
             zin::FormatMessageText("Doing this search on the notes has %1 records.  This may "
                                    "result in a slow search, do you wish to continue?",
                                    {std::to_string(count)}),
             zin::TMsgDlgType::mtConfirmation,
             {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}) == zin::mrYes;
}

PrimaryCemeteryOffGuard::PrimaryCemeteryOffGuard(
    std::initializer_list<TQVCemeteryRangeFilterFrame*> frames) {
  // Every flag is saved before the first one is switched off, so a frame listed twice still gets
  // its original value back, and a failure while saving leaves all frames unchanged.
  for (TQVCemeteryRangeFilterFrame* frame : frames)
    saved_.emplace_back(frame, frame->DefaultToPrimaryOnSelect());
  for (TQVCemeteryRangeFilterFrame* frame : frames) frame->SetDefaultToPrimaryOnSelect(false);
}

void PrimaryCemeteryOffGuard::Restore() {
  for (const auto& [frame, on_select] : saved_) frame->SetDefaultToPrimaryOnSelect(on_select);
  // Makes a second call do nothing, so the destructor can't overwrite a flag set after an explicit
  // Restore().
  saved_.clear();
}

}  // namespace cem
