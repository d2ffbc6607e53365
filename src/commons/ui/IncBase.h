// The type-ahead combo: keeps apart what the person typed and what the edit
// shows, completes the typed text with the best matching entry while
// selecting the completed tail, and refuses (csIncSearch) or keeps
// (csIncSearchEdit) keystrokes that match nothing. Where the entries come
// from and which one matches best is the descendant's business (IncCombo.h).
#pragma once

#include <QString>
#include <functional>

#include "commons/ui/sdiBase.h"

namespace zin {

enum class TComboStyle { csIncSearch, csIncSearchEdit };
enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// Lets a form change the outcome of a comparison (found, start position).
using TCompareSearchText =
    std::function<void(QObject* sender, const QString& search_text, const QString& search_result,
                       bool case_sensitive, bool exact, int& start_pos, bool& found)>;

// Replaces à, â, ä by a; è, é, ê, ë by e; ï by i; ô, ö by o; ü by u (lower-case only).
QString FoldAccents(const QString& s);

class TCustomIncCombo : public TsdiCustomEdit {
  Q_OBJECT

 public:
  explicit TCustomIncCombo(QWidget* parent = nullptr);

  TComboStyle Style() const { return FStyle; }
  void SetStyle(TComboStyle value) { FStyle = value; }
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase value) { FCharCase = value; }
  bool Found() const { return FFound; }
  void SetFound(bool value) { FFound = value; }
  bool AcceptNewItem() const { return FAcceptNewItem; }
  void SetAcceptNewItem(bool value) { FAcceptNewItem = value; }
  bool ResetText() const { return FResetText; }
  void SetResetText(bool value) { FResetText = value; }
  int VisibleRows() const { return FVisibleRows; }
  QString SearchText() const { return FSearchText; }
  QString SearchResult() const { return FSearchResult; }
  QString TypedText() const { return FTypedText; }
  bool ComboButtonVisible() const { return DropDownButtonVisible(); }
  void SetOnCompareSearchText(TCompareSearchText handler) { FOnCompare = std::move(handler); }

  // Found when at least one character and the whole search text matched (and,
  // with `exact`, the whole result); accents folded, case ignored unless asked.
  bool CompareSearchText(const QString& search_text, const QString& search_result,
                         bool case_sensitive, bool exact, int& start_pos);
  // Sets the text by program; with the focus, the text is matched at once.
  void SetComboText(const QString& text);
  void InitEdit() override;
  void UndoChanges() override;
  // Matches the text now (see MatchText) unless a text change is in progress.
  virtual void SyncText(bool force);

 protected:
  virtual void FindBestMatch(bool force) { (void)force; }
  virtual bool CompleteText(int& caret_pos, bool exact);
  void SelectFromTo(int start, int finish);
  virtual void ReinitEdit() { InitEdit(); }
  void SearchAndComplete(int caret_pos, int old_sel_start, int old_sel_end, const QString& old_text,
                         const QString& old_typed_text, bool restore_on_reject, bool exact,
                         bool allow_blank);
  virtual void AfterMatch() {}
  void MatchText(bool force);
  virtual void NewItem() {}
  virtual void SearchTextChanged() {}
  void SetSearchResult(const QString& value) { FSearchResult = value; }
  void SetSearchText(const QString& value) { FSearchText = value; }
  void SetVisibleRows(int value) { FVisibleRows = value; }
  void HideDropDown() override;

  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  // A character typed or backspace (ch null).
  void HandleCharacter(QChar ch, bool backspace);
  void HandleDelete();
  void HandleClipboard(bool paste, bool cut_or_clear);

  bool FAcceptNewItem = false;
  bool FResetText = false;
  TComboStyle FStyle = TComboStyle::csIncSearch;
  TEditCharCase FCharCase = TEditCharCase::ecNormal;
  TCompareSearchText FOnCompare;
  bool FFound = false;
  int FVisibleRows = 0;
  QString FSearchText;
  QString FSearchResult;
  QString FTypedText;
};

}  // namespace zin
