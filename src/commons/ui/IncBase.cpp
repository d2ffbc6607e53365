/*
 * Turns keystrokes, clipboard edits and text set by program into a search for a matching entry,
 * and shows the outcome in the edit. keyPressEvent hands a key to a Handle method, which works out
 * the new FSearchText and calls SearchAndComplete. That asks the virtual FindBestMatch for an
 * FSearchResult, and CompleteText writes it with the untyped tail selected. FTypedText carries the
 * typed part from key to key, so it is refreshed when the caret moves by other means. MatchText
 * instead judges the text already shown.
 */
#include "commons/ui/IncBase.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace zin {

QString FoldAccents(const QString& s) {
  QString result = s;
  for (QChar& c : result) {
    switch (c.unicode()) {
      case 0xE0:
      case 0xE2:
      case 0xE4:
        c = 'a';
        break;
      case 0xE8:
      case 0xE9:
      case 0xEA:
      case 0xEB:
        c = 'e';
        break;
      case 0xEF:
        c = 'i';
        break;
      case 0xF4:
      case 0xF6:
        c = 'o';
        break;
      case 0xFC:
        c = 'u';
        break;
      default:
        break;
    }
  }
  return result;
}

TCustomIncCombo::TCustomIncCombo(QWidget* parent) : TsdiCustomEdit(parent) {
  SetButtonStyle(TDropDownButtonStyle::bsComboAuto);
}

bool TCustomIncCombo::CompareSearchText(const QString& search_text, const QString& search_result,
                                        bool case_sensitive, bool exact, int& start_pos) {
  const QString a = FoldAccents(search_text);
  const QString b = FoldAccents(search_result);
  int j = 0;
  while (j < a.size() && j < b.size() &&
         (case_sensitive ? a[j] == b[j] : a[j].toUpper() == b[j].toUpper())) {
    ++j;
  }
  // An empty search text does not match by itself, as j stays 0. "ber" against "Berlin" gives j =
  // 3: found, but not with exact, because b has 6 characters.
  bool found = j > 0 && j == a.size() && (!exact || j == b.size());
  // The handler runs last and gets the unfolded texts; it can overrule found and, through
  // start_pos, move the caret that CompleteText uses.
  if (FOnCompare)
    FOnCompare(this, search_text, search_result, case_sensitive, exact, start_pos, found);
  return found;
}

void TCustomIncCombo::SelectFromTo(int start, int finish) { setSelection(start, finish - start); }

bool TCustomIncCombo::CompleteText(int& caret_pos, bool exact) {
  if (!CompareSearchText(FSearchText, FSearchResult, false, exact, caret_pos)) return false;
  SetTextLow(FSearchResult);
  // The selection runs backwards from the end to the caret: with "Berlin" and caret_pos 3 it is
  // setSelection(6, -3), which marks "lin" and leaves the caret at 3, so the next key replaces the
  // tail.
  SelectFromTo(static_cast<int>(text().size()), caret_pos);
  return true;
}

void TCustomIncCombo::InitEdit() {
  TsdiCustomEdit::InitEdit();
  FFound = true;
  FSearchText = text();
  FSearchResult.clear();
  FTypedText.clear();
}

void TCustomIncCombo::UndoChanges() {
  TsdiCustomEdit::UndoChanges();
  selectAll();
}

void TCustomIncCombo::HideDropDown() {
  TsdiCustomEdit::HideDropDown();
  FVisibleRows = 0;
}

void TCustomIncCombo::SearchAndComplete(int caret_pos, int old_sel_start, int old_sel_end,
                                        const QString& old_text, const QString& old_typed_text,
                                        bool restore_on_reject, bool exact, bool allow_blank) {
  if (FCharCase == TEditCharCase::ecUpperCase) FSearchText = FSearchText.toUpper();
  if (FCharCase == TEditCharCase::ecLowerCase) FSearchText = FSearchText.toLower();
  SearchTextChanged();
  FindBestMatch(true);
  FFound = CompleteText(caret_pos, exact);
  const bool blank_accepted = allow_blank && FSearchText.isEmpty();
  if (!FFound && FStyle == TComboStyle::csIncSearch && !restore_on_reject && !blank_accepted) {
    Beep();
  }
  // Text without a match stays as typed if the style takes free text or a blank is accepted; the
  // caret is set again because SetTextLow replaced the whole text.
  if (!FFound && (FStyle == TComboStyle::csIncSearchEdit || blank_accepted)) {
    SetTextLow(FTypedText);
    AfterMatch();
    if (!restore_on_reject) setCursorPosition(caret_pos);
  } else if (FFound) {
    AfterMatch();
  } else {
    // The change is refused: the old texts return and the search is repeated, so that the
    // descendant's match state fits them again. After a refused key the edit still shows the old
    // text; a paste or cut has already altered it, hence restore_on_reject.
    FFound = true;
    FTypedText = old_typed_text;
    FSearchText = old_text;
    FindBestMatch(true);
    if (restore_on_reject) {
      SetTextLow(old_text);
      if (old_sel_start >= 0) SelectFromTo(old_sel_start, old_sel_end);
    }
  }
  if (AutoDropDown() == TAutoDropDown::adChanged && CanDropDown()) {
    DropDown(TDropDownState::dsChanged);
  }
}

void TCustomIncCombo::SyncText(bool force) {
  if (TextChangeInProgress()) return;
  MatchText(force);
}

void TCustomIncCombo::MatchText(bool force) {
  FSearchText = text();
  FindBestMatch(FStyle == TComboStyle::csIncSearch || force);
  // Unlike CompareSearchText this wants the whole text to equal the result, so "Ber" counts as not
  // found beside "Berlin".
  FFound = QString::compare(text(), FSearchResult, Qt::CaseInsensitive) == 0;
  // Only an unforced match in csIncSearch may overwrite the text with the best entry, and an empty
  // text is left alone where blank is allowed.
  if (!FFound && FStyle == TComboStyle::csIncSearch && !FSearchResult.isEmpty() &&
      (!text().isEmpty() || !CanBeBlank()) && !force) {
    SetTextLow(FSearchResult);
    selectAll();
    FFound = true;
  }
}

void TCustomIncCombo::SetComboText(const QString& value) {
  SetText(value);
  // Without the focus the text is just stored; focusInEvent matches it later through SyncText.
  if (TextChangeInProgress() || !hasFocus()) return;
  FFound = false;
  MatchText(true);
  AfterMatch();
  selectAll();
  FTypedText = text();
}

void TCustomIncCombo::HandleCharacter(QChar ch, bool backspace) {
  if (!CanModify()) return;
  // The edit keeps its letter case as the edit would show it.
  if (FCharCase == TEditCharCase::ecUpperCase) ch = ch.toUpper();
  if (FCharCase == TEditCharCase::ecLowerCase) ch = ch.toLower();
  int s = hasSelectedText() ? selectionStart() : cursorPosition();
  const int l = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
  const QString old_text = text();
  const QString old_typed = FTypedText;
  int n = 0;
  if (backspace) {
    if (s > 0) {
      // In csIncSearchEdit backspace removes the selection, or one character if there is none. In
      // csIncSearch the start moves back by one and all that follows goes: "Berl" typed with "in"
      // selected becomes "Ber", which completes to "Berlin" with "lin" selected.
      if (FStyle == TComboStyle::csIncSearchEdit) {
        n = l;
        if (l == 0) {
          s -= 1;
          n = 1;
        }
      } else {
        s -= 1;
      }
    } else {
      if (l > 0 && l == old_text.size()) {
        if (CanSetToBlank() || FStyle == TComboStyle::csIncSearchEdit) {
          SetEditing(true);
          FSearchText.clear();
          FTypedText.clear();
          SearchAndComplete(0, -1, -1, old_text, old_typed, false,
                            FStyle == TComboStyle::csIncSearchEdit, CanSetToBlank());
        }
        Change();
        return;
      }
      n = l;
      if (l == 0) return;
    }
  }
  if (FStyle == TComboStyle::csIncSearch) {
    n = static_cast<int>(old_text.size()) - s;
  } else if (!backspace) {
    n = l;
  }
  if (FTypedText.isEmpty()) FTypedText = old_text.left(s);
  // Built from the typed text, not the shown one, since the latter may end in a completed tail.
  QString typed = FTypedText;
  if (s <= typed.size()) typed.remove(s, n);
  if (!backspace) {
    typed.insert(std::min<int>(s, static_cast<int>(typed.size())), ch);
    s += 1;
  }
  // 32767 is the default limit of QLineEdit and is taken as no limit. FTypedText may have been
  // seeded just above, so the old one is put back.
  if (maxLength() != 0 && maxLength() < 32767 && typed.size() > maxLength()) {
    Beep();
    FTypedText = old_typed;
    return;
  }
  SetEditing(true);
  FSearchText = typed;
  FTypedText = typed;
  // A backspace in csIncSearchEdit asks for an exact match; otherwise the tail just deleted would
  // be completed again.
  SearchAndComplete(s, -1, -1, old_text, old_typed, false,
                    backspace && FStyle == TComboStyle::csIncSearchEdit, false);
  Change();
}

void TCustomIncCombo::HandleDelete() {
  if (!CanModify()) return;
  const QString old_text = text();
  const int s = hasSelectedText() ? selectionStart() : cursorPosition();
  const int l = hasSelectedText() ? static_cast<int>(selectedText().size()) : 1;
  if (l >= old_text.size() && !(CanSetToBlank() || FStyle == TComboStyle::csIncSearchEdit)) return;
  if (s >= old_text.size()) return;
  const QString old_typed = FTypedText;
  // Deletion starts from the shown text, so a completed tail counts as typed from here on.
  QString typed = old_text;
  typed.remove(s, std::max(1, l));
  FTypedText = typed;
  FSearchText = typed;
  SetEditing(true);
  SearchAndComplete(s, -1, -1, old_text, old_typed, false, FStyle == TComboStyle::csIncSearchEdit,
                    CanSetToBlank());
  Change();
}

void TCustomIncCombo::HandleClipboard(bool paste, bool cut_or_clear) {
  if (!CanModify()) return;
  const QString old_text = text();
  const QString old_typed = FTypedText;
  const int old_start = hasSelectedText() ? selectionStart() : cursorPosition();
  const int old_end = old_start + static_cast<int>(selectedText().size());
  if (paste) {
    QLineEdit::paste();
  } else {
    QLineEdit::cut();
  }
  FSearchText = text();
  if (paste) FTypedText = text();
  SetEditing(true);
  SearchAndComplete(cursorPosition(), old_start, old_end, old_text, old_typed, true,
                    cut_or_clear && FStyle == TComboStyle::csIncSearchEdit, CanSetToBlank());
  Change();
}

void TCustomIncCombo::keyPressEvent(QKeyEvent* e) {
  // The clipboard shortcuts are tested before the switch because on Windows Shift+Delete also
  // means cut and would otherwise reach the Key_Delete case.
  if (e->matches(QKeySequence::Paste)) {
    HandleClipboard(true, false);
    return;
  }
  if (e->matches(QKeySequence::Cut)) {
    HandleClipboard(false, true);
    return;
  }
  switch (e->key()) {
    case Qt::Key_Backspace:
      HandleCharacter(QChar(), true);
      return;
    case Qt::Key_Delete:
      HandleDelete();
      return;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
      // Moving the caret accepts the completed tail as typed, so the next character works on the
      // full text.
      FTypedText = text();
      TsdiCustomEdit::keyPressEvent(e);
      return;
    default:
      break;
  }
  const QString typed = e->text();
  const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (plain && typed.size() == 1 && typed[0].unicode() >= 32 && typed[0].unicode() <= 255 &&
      typed[0].unicode() != 127) {
    HandleCharacter(typed[0], false);
    return;
  }
  TsdiCustomEdit::keyPressEvent(e);
}

void TCustomIncCombo::focusInEvent(QFocusEvent* e) {
  TsdiCustomEdit::focusInEvent(e);
  SyncText(true);
}

void TCustomIncCombo::mousePressEvent(QMouseEvent* e) {
  FTypedText = text();
  TsdiCustomEdit::mousePressEvent(e);
}

}  // namespace zin
