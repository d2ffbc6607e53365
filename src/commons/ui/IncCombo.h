// The list-box combo: the type-ahead combo with its entries (multi-column
// display texts, parallel key values and optional values), the best-match
// rule, a multi-column drop-down list, sorting, and the lookup services of
// ZinComboList.h (a filler that loads entries while the person types, an
// add-on-the-fly handler and a validator). `TIncCombo` is the control forms
// place wherever a lookup value is typed.
//
// An entry's columns are separated by TAB when its text holds one, else by
// ";"; column 0 is the name that is typed, searched and shown.
#pragma once

#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "commons/ui/IncBase.h"
#include "commons/ui/ZinComboList.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

namespace zin {

// Raised for a column width that is not a non-negative integer.
class EInvalidColumnWidth : public rtl::Exception {
 public:
  EInvalidColumnWidth() : rtl::Exception("Invalid integer value for a column width.") {}
  const char* ClassName() const noexcept override { return "EInvalidColumnWidth"; }
};

// The columns of an entry or a title text.
rtl::TStringList SplitColumns(const std::string& text);
// Column widths in characters; an empty entry repeats the previous width.
std::vector<int> ParseColumnWidths(const std::string& text);

// The drop-down list's layout settings.
struct TListBoxOptions {
  bool ColLines = false;
  bool RowLines = false;
  bool Titles = false;
  bool Sorted = false;
  int MaxRows = 7;
  int ColCount = 0;
  int Width = 0;
  std::string ColWidths;
  std::string TitleText;
  // Measured by the combo: column count and pixel widths.
  int AutoColCount = 1;
  std::vector<int> AutoColWidths;
};

class TCustomIncListBoxCombo;

// The list window: a borderless table below the edit that never takes the focus.
class TIncDropDownList : public QTableWidget {
  Q_OBJECT

 public:
  explicit TIncDropDownList(TCustomIncListBoxCombo* combo);
  // Rows, columns, sizes and texts from the combo's entries and options.
  void LayoutChanged();
  int FirstDataRow() const;
  // Moves the current row so that it sits in the middle of the visible rows.
  void CenterCurrentRow();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  TCustomIncListBoxCombo* FCombo;
};

class TCustomIncListBoxCombo : public TCustomIncCombo {
  Q_OBJECT

 public:
  explicit TCustomIncListBoxCombo(QWidget* parent = nullptr);
  ~TCustomIncListBoxCombo() override;

  // Appends an entry and its key; answers the key's index.
  int AddItemValuePair(const std::string& item, const std::string& key_value);
  // The same with an attached object (owned by the combo).
  int AddItemValueObjectPair(const std::string& item, const std::string& key_value,
                             std::unique_ptr<rtl::TObject> object);
  // Empties the edit, the entries, the key values and the values.
  void Clear();
  // Frees the attached objects and clears the entries; keys and values stay.
  virtual void ClearItems();
  void Sort();
  // Bracket many additions: the entries are measured, sorted and matched once,
  // at the last EndUpdate.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

  const rtl::TStringList& Items() const { return FItems; }
  void SetItems(const rtl::TStringList& items);
  rtl::TStringList& KeyValues() { return FKeyValues; }
  const rtl::TStringList& Values() const { return FValues; }
  void SetValues(const rtl::TStringList& values);
  rtl::TObject* ItemObject(int index) const;
  // Column 0 of an entry.
  std::string ItemName(int index) const;

  bool UseValues() const { return FUseValues; }
  void SetUseValues(bool value);
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value);
  // The selected entry's name (its value with UseValues); writing selects by it.
  std::string Value() const { return FValue; }
  void SetValue(const std::string& value);
  // The selected entry's key; raises rtl::EStringListError without a selection.
  std::string KeyValue() const;
  void SetKeyValue(const std::string& key);
  std::string KeyValueOrItem();
  void SetKeyValueOrItem(const std::string& value);
  bool DroppedDown() const { return VisibleRows() != 0; }
  TListBoxOptions& DropDownOptions() { return FOptions; }
  bool Sorted() const { return FOptions.Sorted; }
  void SetSorted(bool value);
  void SetDropDownColWidths(const std::string& widths);

  TZinComboList* ZinComboList() const { return FZinComboList; }
  void SetZinComboList(TZinComboList* filler, bool owns = false);
  TZinComboAdd* ZinComboAdd() const { return FZinComboAdd; }
  void SetZinComboAdd(TZinComboAdd* add);
  TZinComboValidate* ZinComboValidate() const { return FZinComboValidate; }
  void SetZinComboValidate(TZinComboValidate* validate);
  // The pending loading step of the filler (250 ms after the last keystroke).
  QTimer* ListTimer() const { return FListTimer; }
  // Runs the filler now (what the timer does).
  void LoadList();
  bool Loading() const { return FLoading; }

  QWidget* DropDownWindow() const override { return FListBox; }
  TIncDropDownList* ListBox() const { return FListBox; }
  bool CanDropDown() const override { return !ReadOnly(); }
  void UndoChanges() override;
  void SyncText(bool force) override;
  void MeasureColumns();

 signals:
  // The person left the combo with a text that is not an entry (AcceptNewItem decides).
  void NewItemRequested(TCustomIncListBoxCombo* sender);

 protected:
  void FindBestMatch(bool force) override;
  void AfterMatch() override;
  void NewItem() override;
  void SearchTextChanged() override;
  void ReinitEdit() override;
  void CreateDropDown() override;
  void DestroyDropDown() override;
  void ShowDropDown(TDropDownState state) override;
  void HideDropDown() override;
  void ExitEdit() override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  virtual void ItemsChanged();
  // The typed part of the text (all of it when everything is selected).
  std::string TypedPart() const;
  bool FCheckAddAndValidateOnExit = false;

 private:
  void QuickSort(int l, int r);
  void SwapEntries(int i, int j);

  std::string FValue;
  std::string FOrgValue;
  // Owned by the combo; while shown it is a tool window of the combo's own
  // window, which may delete it first.
  QPointer<TIncDropDownList> FListBox;
  int FItemIndex = -1;
  int FBestMatch = 0;
  rtl::TStringList FItems;
  rtl::TStringList FKeyValues;
  rtl::TStringList FValues;
  std::vector<std::unique_ptr<rtl::TObject>> FObjects;
  TListBoxOptions FOptions;
  bool FUseValues = false;
  bool FInItemsChanged = false;
  int FUpdateCount = 0;
  TZinComboList* FZinComboList = nullptr;
  std::unique_ptr<TZinComboList> FOwnedComboList;
  TZinComboAdd* FZinComboAdd = nullptr;
  TZinComboValidate* FZinComboValidate = nullptr;
  QTimer* FListTimer;
  std::string FSaveKeyValue = "-1";
  bool FLoading = false;
};

class TIncCombo : public TCustomIncListBoxCombo {
  Q_OBJECT

 public:
  explicit TIncCombo(QWidget* parent = nullptr) : TCustomIncListBoxCombo(parent) {}
  // The first entry whose column 0 equals `value` exactly, else -1.
  int IndexOf(const std::string& value) const;
  // The first entry carrying a TInteger with `id` whose column 0 equals `value`.
  int IndexOfNameAndId(const std::string& value, int id) const;
  bool IsValidSelection() const { return IndexOf(text().toStdString()) >= 0; }

 protected:
  void ExitEdit() override;
};

}  // namespace zin
