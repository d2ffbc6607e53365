/*
 * Edits the cells of one table column through a combo box that is made anew for each edit. The
 * view calls createEditor, then setEditorData to show the cell's text, and setModelData when the
 * edit is committed; there the text passes the validate handler before it reaches the model. Items
 * and options are read while an editor is made, so a change to them shows in the next editor and
 * not in an open one.
 */
#include "commons/ui/ZinGridComboColumn.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QTableView>
#include <QTimer>

#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinKeyedComboBox.h"

namespace zin {

GridComboColumn::GridComboColumn(QTableView* view, int column)
    : QStyledItemDelegate(view), FView(view), FColumn(column) {
  // Setting the delegate does not hand over ownership; the parent given to the base class does
  // that.
  view->setItemDelegateForColumn(column, this);
}

bool GridComboColumn::ValidateValue(const std::string& display_value,
                                    std::string& error_text) const {
  // The non-const copy selects the overload below, where a const argument would call this one
  // again without end. It also keeps the handler's changes away from the caller's text.
  std::string value = display_value;
  return ValidateValue(value, error_text);
}

bool GridComboColumn::ValidateValue(std::string& display_value, std::string& error_text) const {
  bool error = false;
  if (FOnValidate) FOnValidate(display_value, error_text, error);
  return !error;
}

QWidget* GridComboColumn::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex&) const {
  auto* box = new TZinKeyedComboBox(parent);
  box->setEditable(FDropDownListStyle == TDropDownListStyle::lsEditList);
  box->setInsertPolicy(QComboBox::NoInsert);
  for (int i = 0; i < FItems.Count(); ++i) box->addItem(QString::fromStdString(FItems[i]));
  if (box->completer()) {
    box->completer()->setCompletionMode(QCompleter::InlineCompletion);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  }
  if (!FDropDownAutoWidth && FDropDownWidth > 0) {
    box->view()->setMinimumWidth(FDropDownWidth);
    if (!FDropDownSizeable) box->view()->setMaximumWidth(FDropDownWidth);
  }
  if (FOnInitEditor) FOnInitEditor(box);
  // Waits for the event loop, so the view can place and fill the editor first. With the box as
  // context the call is dropped if the editor has gone by then.
  if (FImmediatePopup) QTimer::singleShot(0, box, [box] { box->showPopup(); });
  return box;
}

void GridComboColumn::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* box = qobject_cast<QComboBox*>(editor);
  if (!box) return;
  const QString text = index.data(Qt::EditRole).toString();
  // A text that is no item gives -1, which selects nothing; an editable box still gets the text on
  // the next line.
  const int at = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  box->setCurrentIndex(at);
  if (box->isEditable()) box->setEditText(text);
}

void GridComboColumn::setModelData(QWidget* editor, QAbstractItemModel* model,
                                   const QModelIndex& index) const {
  auto* box = qobject_cast<QComboBox*>(editor);
  if (!box) return;
  std::string text = box->currentText().toStdString();
  std::string error_text;
  if (!ValidateValue(text, error_text)) {
    if (!error_text.empty())
      ShowMessageDialog(error_text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    return;
  }
  model->setData(index, QString::fromStdString(text), Qt::EditRole);
}

}  // namespace zin
