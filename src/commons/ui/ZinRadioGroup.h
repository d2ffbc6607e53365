// A radio group on the framework's panel: read-only-capable radio buttons in
// columns, a caption label, and key values parallel to the captions, so that
// the group can be bound to a code field through `SelectedValue`. The buttons
// are recreated on every full rebuild; callers never keep them.
#pragma once

#include <QLabel>
#include <QVector>
#include <string>

#include "commons/ui/ZinOwnControls.h"
#include "rtl/StringList.h"

namespace zin {

class TZinRadioGroup : public TZinPanel {
  Q_OBJECT
  Q_PROPERTY(QString selectedValue READ SelectedValueQ WRITE SetSelectedValueQ)

 public:
  explicit TZinRadioGroup(QWidget* parent = nullptr);

  QString Caption() const { return FCaptionLabel->text(); }
  void SetCaption(const QString& caption);
  QLabel* CaptionLabel() const { return FCaptionLabel; }
  // Stored clamped to 1..16; a change rebuilds the buttons.
  int Columns() const { return FColumns == 0 ? 1 : FColumns; }
  void SetColumns(int value);
  int CaptionLinesToSkip() const { return FCaptionLinesToSkip; }
  void SetCaptionLinesToSkip(int value);

  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value);
  const rtl::TStringList& Items() const { return FItems; }
  void SetItems(const rtl::TStringList& items);
  const rtl::TStringList& Values() const { return FValues; }
  void SetValues(const rtl::TStringList& values) { FValues = values; }
  void Clear();
  int AddItemvaluePair(const std::string& item, const std::string& key_value);

  // The key value at ItemIndex, '' when none. Writing '' does nothing; a value
  // not in Values unchecks every button.
  std::string SelectedValue() const;
  void SetSelectedValue(const std::string& value);

  // Enabling or disabling turns the buttons editable or read-only (flat
  // look) instead of greying them.
  void SetGroupEnabled(bool enabled);
  bool GroupEnabled() const { return FEnabled; }

  const QVector<TTestZinRadioButtonv3*>& Buttons() const { return FButtons; }
  // Recreates the buttons from Items, then arranges them.
  void Rebuild();

 signals:
  void Changed();
  void Clicked();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  QString SelectedValueQ() const { return QString::fromStdString(SelectedValue()); }
  void SetSelectedValueQ(const QString& v) { SetSelectedValue(v.toStdString()); }
  void Arrange();
  void ButtonClicked(int index);
  void CheckOnly(int index);

  QLabel* FCaptionLabel;
  QVector<TTestZinRadioButtonv3*> FButtons;
  rtl::TStringList FItems;
  rtl::TStringList FValues;
  int FColumns = 1;
  int FItemIndex = -1;
  int FCaptionLinesToSkip = 0;
  bool FEnabled = true;
  bool FUpdating = false;
};

}  // namespace zin
