// The drop-down edit: a one-line edit with a button at its right end that
// opens a drop-down window below (or above) the edit. It knows nothing of what
// the window shows; descendants create it. It also keeps the editing state:
// the start text (for undo and the blank rule), whether the text was edited,
// and change notifications that never repeat the same text.
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace zin {

enum class TAutoDropDown { adNever, adFocused, adChanged };
enum class TButtonDisplay { bdNever, bdAlways, bdFocused };
enum class TDropDownState { dsChanged, dsFocused, dsUserAction };
enum class TDropDownAlignHorizontally { daLeft, daRight };
enum class TDropDownAlignVertically { daTop, daBottom };
enum class TDropDownButtonStyle {
  bsCalendar,
  bsComboAuto,
  bsComboNew,
  bsComboOld,
  bsCustom,
  bsEllipsis,
  bsMemo
};

// Where a drop-down window of `window_size` goes for an edit whose bottom-left
// and top-left screen points are given, on a screen of `screen` size.
QPoint PlaceDropDown(const QRect& edit_on_screen, const QSize& window_size, const QRect& screen,
                     TDropDownAlignHorizontally horizontally, TDropDownAlignVertically vertically);

class TsdiCustomEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(QColor color READ Color WRITE SetColor)

 public:
  explicit TsdiCustomEdit(QWidget* parent = nullptr);
  ~TsdiCustomEdit() override;

  TAutoDropDown AutoDropDown() const { return FAutoDropDown; }
  void SetAutoDropDown(TAutoDropDown value) { FAutoDropDown = value; }
  bool CanBeBlank() const { return FCanBeBlank; }
  void SetCanBeBlank(bool value) { FCanBeBlank = value; }
  // CanBeBlank, or the start text was empty.
  bool CanSetToBlank() const { return FCanBeBlank || FOrgText.isEmpty(); }
  bool ReadOnly() const { return FReadOnly; }
  virtual void SetReadOnly(bool value);
  QColor Color() const;
  void SetColor(const QColor& color);
  bool Editing() const { return FEditing; }
  void SetEditing(bool value) { FEditing = value; }
  bool IsBlank() const { return FIsBlank; }
  void SetIsBlank(bool value);
  bool KeepFocus() const { return FKeepFocus; }
  void SetKeepFocus(bool value) { FKeepFocus = value; }
  TButtonDisplay ButtonDisplay() const { return FButtonDisplay; }
  void SetButtonDisplay(TButtonDisplay value);
  TDropDownButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TDropDownButtonStyle value);
  bool DropDownButtonVisible() const;
  QToolButton* DropDownButton() const { return FButton; }
  TDropDownAlignHorizontally AlignHorizontally = TDropDownAlignHorizontally::daLeft;
  TDropDownAlignVertically AlignVertically = TDropDownAlignVertically::daBottom;

  // Sets the text as a user edit (marks the control as editing).
  void SetText(const QString& text);
  // Sets the text without counting it as a user edit.
  void SetTextLow(const QString& text);
  QString OrgText() const { return FOrgText; }

  // Floats the edit over a grid cell: placed on `rect`, shown, in front,
  // and focused when asked.
  void FloatOverGrid(const QRect& rect, bool focus);

  // The drop-down window, or null.
  virtual QWidget* DropDownWindow() const { return nullptr; }
  bool DroppedDownWindowVisible() const;
  void DropDown(TDropDownState state);
  void CloseUp();
  virtual void UndoChanges();
  virtual bool CanDropDown() const { return true; }
  // The text may change: not read-only.
  virtual bool CanModify() const { return !FReadOnly; }
  // Starts an edit: the current text becomes the start text.
  virtual void InitEdit();

 signals:
  // The text changed (never twice in a row for the same text).
  void Changed();
  void DroppedDown(TDropDownState state);
  void ClosedUp();
  // A keystroke was refused (the edit beeps).
  void Refused();

 protected:
  virtual void CreateDropDown() {}
  virtual void DestroyDropDown() {}
  virtual void ShowDropDown(TDropDownState state);
  virtual void HideDropDown();
  // What leaving the edit does; descendants check their value here.
  virtual void ExitEdit() {}
  // Fires Changed when the text differs from the text at the last notification.
  void Change();
  void Beep();
  bool TextChangeInProgress() const { return !FAllowTextChange; }

  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void UpdateButton();

  TAutoDropDown FAutoDropDown = TAutoDropDown::adNever;
  TButtonDisplay FButtonDisplay = TButtonDisplay::bdAlways;
  TDropDownButtonStyle FButtonStyle = TDropDownButtonStyle::bsComboAuto;
  QToolButton* FButton;
  bool FCanBeBlank = false;
  bool FReadOnly = false;
  bool FKeepFocus = false;
  bool FEditing = false;
  bool FIsBlank = true;
  bool FCanInit = true;
  bool FAllowTextChange = true;
  bool FAllowOnChange = true;
  bool FCanSetToEdit = false;
  bool FInExit = false;
  QString FOrgText;
  QString FLastOnChangeText;
};

}  // namespace zin
