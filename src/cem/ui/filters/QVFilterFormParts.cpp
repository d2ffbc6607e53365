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
  EndFieldFilter(QObject* parent, QLineEdit* begin, QLineEdit* end)
      : QObject(parent), begin_(begin), end_(end) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn && rtl::Trim(end_->text().toStdString()).empty()) {
      end_->setText(begin_->text());
      end_->selectAll();
    } else if (event->type() == QEvent::FocusOut) {
      zin::ClearEditSelection(end_);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QLineEdit* begin_;
  QLineEdit* end_;
};

}  // namespace

std::string FilterEditText(const QLineEdit* edit) { return edit->text().toStdString(); }

void CopyBeginIntoEmptyEnd(QObject* owner,
                           std::initializer_list<std::pair<QLineEdit*, QLineEdit*>> pairs) {
  for (const auto& [begin, end] : pairs)
    end->installEventFilter(new EndFieldFilter(owner, begin, end));
}

void LimitToDomain(std::initializer_list<QLineEdit*> edits, const char* domain) {
  const int size = zin::GlobalZinDaoDomains().GetDomainSize(domain);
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
  for (TQVCemeteryRangeFilterFrame* frame : frames)
    saved_.emplace_back(frame, frame->DefaultToPrimaryOnSelect());
  for (TQVCemeteryRangeFilterFrame* frame : frames) frame->SetDefaultToPrimaryOnSelect(false);
}

void PrimaryCemeteryOffGuard::Restore() {
  for (const auto& [frame, on_select] : saved_) frame->SetDefaultToPrimaryOnSelect(on_select);
  saved_.clear();
}

}  // namespace cem
