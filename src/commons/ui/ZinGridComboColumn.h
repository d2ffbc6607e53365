// A grid column whose cells are edited through a drop-down list: the
// column's items, the list's width, whether the person may type a text that
// is no item (the edit-list style) and a validate event asked before a
// typed value is written to the cell. The lookup configurations fill it.
//
// The editor is a keyed combo box (ZinKeyedComboBox.h), so that a list can
// fill itself before it opens. Installed as the item delegate of one column
// of a table view, which owns it. A value the validate event refuses is not written; its error text
// is shown through the message dialogs. UI thread only.
#pragma once

#include <QStyledItemDelegate>
#include <functional>
#include <string>

#include "rtl/StringList.h"

class QComboBox;
class QTableView;

namespace zin {

enum class TDropDownListStyle { lsEditList, lsFixedList };

class GridComboColumn : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // (display value, error text, error): the handler sets `error` (cleared
  // before the call) and `error_text` to refuse the value; it may also
  // change the value that is written (a typed text to its list form). A
  // refusal without an error text is silent (the person declined something).
  using TValidateEvent =
      std::function<void(std::string& display_value, std::string& error_text, bool& error)>;
  // Runs when a cell's editor has been made and filled, before its list
  // opens: lists that read more while the person types hook in here.
  using TInitEditorEvent = std::function<void(QComboBox* editor)>;

  // Becomes the delegate of `column` of `view`, which takes ownership.
  GridComboColumn(QTableView* view, int column);

  QTableView* View() const { return FView; }
  int Column() const { return FColumn; }

  const rtl::TStringList& Items() const { return FItems; }
  rtl::TStringList& Items() { return FItems; }
  int DropDownWidth() const { return FDropDownWidth; }
  void SetDropDownWidth(int value) { FDropDownWidth = value; }
  bool DropDownAutoWidth() const { return FDropDownAutoWidth; }
  void SetDropDownAutoWidth(bool value) { FDropDownAutoWidth = value; }
  bool DropDownSizeable() const { return FDropDownSizeable; }
  void SetDropDownSizeable(bool value) { FDropDownSizeable = value; }
  TDropDownListStyle DropDownListStyle() const { return FDropDownListStyle; }
  void SetDropDownListStyle(TDropDownListStyle value) { FDropDownListStyle = value; }
  // Opens the list as soon as a cell's editor opens.
  bool ImmediatePopup() const { return FImmediatePopup; }
  void SetImmediatePopup(bool value) { FImmediatePopup = value; }
  void SetOnValidate(TValidateEvent handler) { FOnValidate = std::move(handler); }
  void SetOnInitEditor(TInitEditorEvent handler) { FOnInitEditor = std::move(handler); }

  // Asks the validate event about a value; true when it passes (always
  // without a handler).
  bool ValidateValue(const std::string& display_value, std::string& error_text) const;
  // The same, leaving in `display_value` what is to be written.
  bool ValidateValue(std::string& display_value, std::string& error_text) const;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 private:
  QTableView* FView;
  int FColumn;
  rtl::TStringList FItems;
  int FDropDownWidth = 0;
  bool FDropDownAutoWidth = true;
  bool FDropDownSizeable = false;
  TDropDownListStyle FDropDownListStyle = TDropDownListStyle::lsEditList;
  bool FImmediatePopup = false;
  TValidateEvent FOnValidate;
  TInitEditorEvent FOnInitEditor;
};

}  // namespace zin
