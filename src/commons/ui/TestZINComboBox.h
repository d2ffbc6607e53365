// A plain combo box with a key value per item, a read-only mode that blocks
// the keyboard and the mouse (optionally showing as a simple, non-dropping
// box), a drop-down as wide as its widest item, a hint that shows a cut-off
// selection in full, and an exit notification that fires once per visit.
#pragma once

#include <QComboBox>
#include <string>

#include "commons/ui/ZinOwnControls.h"
#include "rtl/StringList.h"

namespace zin {

class TTestZINComboBox : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(QColor color READ Color WRITE SetColor)

 public:
  explicit TTestZINComboBox(QWidget* parent = nullptr);

  // Appends the item and its key; answers the key's index.
  int AddItemValuePair(const std::string& item, const std::string& key_value);
  // Clears the items and the keys.
  void ClearAll();
  rtl::TStringList& KeyValues() { return FKeyValues; }
  void SetKeyValues(const rtl::TStringList& keys) { FKeyValues = keys; }
  // The key of the selected item; raises rtl::EStringListError without a selection.
  std::string KeyValue() const;
  // Selects the item with that key; none: no selection.
  void SetKeyValue(const std::string& key);

  bool ReadOnly() const { return FReadOnly.On(); }
  void SetReadOnly(bool value);
  bool SimpleWhenReadOnly() const { return FSimpleWhenReadOnly; }
  void SetSimpleWhenReadOnly(bool value);
  QColor Color() const;
  void SetColor(const QColor& color);

  bool AutoDropDownWidth() const { return FAutoDropDownWidth; }
  void SetAutoDropDownWidth(bool value);
  bool AutoHorizontalScroll() const { return FAutoHorizontalScroll; }
  void SetAutoHorizontalScroll(bool value);
  // The larger of the dropped width and the control's width.
  int DropDownWidth() const;
  void SetDropDownWidth(int value);
  // Widest item text in pixels, measured at the first drop-down (0 before).
  int SaveMaxCharWidth() const { return FSaveMaxCharWidth; }
  void MeasureItemsWidthForDropDown();
  // Selects the item whose text equals the text (none: no selection).
  void SelectByText(const QString& text);

  void showPopup() override;

 signals:
  void SelectionChanged();
  // Fires once per visit, before the focus leaves.
  void BeforeExit();

 protected:
  bool event(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  // Read-only: a flat box with the text and no drop-down arrow.
  void paintEvent(QPaintEvent* e) override;

 private:
  rtl::TStringList FKeyValues;
  ReadOnlySwitch FReadOnly;
  bool FSimpleWhenReadOnly = false;
  bool FOldEditable = false;
  bool FAutoDropDownWidth = true;
  bool FAutoHorizontalScroll = false;
  int FDropDownWidth = 0;
  int FSaveMaxCharWidth = 0;
  bool FOnBeforeExitFired = false;
};

}  // namespace zin
