// What the filter dialogs and their frames set up and ask alike: begin/end
// field pairs, text lengths by domain, the captions of the
// list-box frames, the Active and Paid groups, the question before a slow
// notes search, and restoring a filter without a cemetery range frame
// choosing the primary cemetery meanwhile.
//
// Free functions over the dialog's own controls, which the caller owns; the
// guard borrows its frames. UI thread only.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "commons/ddl/QVTypes.h"

class QLineEdit;
class QObject;

namespace zin {
class TZinListBoxFilterFrame;
class TZinRadioGroup;
}  // namespace zin

namespace cem {

class TQVCemeteryRangeFilterFrame;

std::string FilterEditText(const QLineEdit* edit);

// How an end field of a begin/end pair takes the begin text when entered.
struct EndFieldCopy {
  // Only an enabled end field without any text takes it; otherwise one that
  // holds nothing but blanks does too.
  bool enabled_and_empty_only = false;
  // Leaving the end field clears its selection.
  bool clear_selection_on_leave = true;
};

// Entering an empty end field copies the begin text into it and selects it;
// the event filter belongs to `owner`.
void CopyBeginIntoEmptyEnd(QObject* owner, QLineEdit* begin, QLineEdit* end, EndFieldCopy how = {});
void CopyBeginIntoEmptyEnd(QObject* owner,
                           std::initializer_list<std::pair<QLineEdit*, QLineEdit*>> pairs);

// The edits take no more characters than the domain's size; nothing when the
// domain is unknown.
void LimitToDomain(std::initializer_list<QLineEdit*> edits, const char* domain);

// Each frame's captions read "Selected <what>" and "All <what>".
void CaptionListFrames(
    std::initializer_list<std::pair<zin::TZinListBoxFilterFrame*, const char*>> frames);

// The Active and Paid groups offer Yes, No and All, with All chosen.
void SetUpActiveAndPaid(zin::TZinRadioGroup* active, zin::TZinRadioGroup* paid);
zin::TQVYesNoAll YesNoAllOf(const zin::TZinRadioGroup* group);

// Whether a notes search that finds `count` records goes on: at once up to
// 200, else when the person says so.
bool NoteSearchMayGoOn(int count);

// While a saved filter is restored, the cemetery range frames do not choose
// the primary cemetery on their own; they do again on Restore() or when the
// guard goes (also when the restoring threw).
class PrimaryCemeteryOffGuard {
 public:
  explicit PrimaryCemeteryOffGuard(std::initializer_list<TQVCemeteryRangeFilterFrame*> frames);
  PrimaryCemeteryOffGuard(const PrimaryCemeteryOffGuard&) = delete;
  PrimaryCemeteryOffGuard& operator=(const PrimaryCemeteryOffGuard&) = delete;
  ~PrimaryCemeteryOffGuard() { Restore(); }

  void Restore();

 private:
  std::vector<std::pair<TQVCemeteryRangeFilterFrame*, bool>> saved_;
};

}  // namespace cem
