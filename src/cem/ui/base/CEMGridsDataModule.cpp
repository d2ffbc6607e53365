/*
 * Builds a set of edit and row actions, combines them into popup menus, and attaches the right
 * menu to a cell editor and its grid. The DoOnInit methods hand their choice to SetMenus, which
 * stores the menu pointer in a dynamic property on the widget; EditorMenu and GridMenu read it
 * back. DataController is the grid being worked on and must be set before the grid's menu or rows
 * can be changed; without it those steps do nothing. Removing a row is handled here, while the
 * other custom actions go to handlers assigned from outside.
 */
#include "cem/ui/base/CEMGridsDataModule.h"

#include "commons/ui/ZinDialogs.h"

namespace cem {

namespace {

constexpr const char* kMenuProperty = "zinPopupMenu";

// `object` must not be null. An object without the property yields an invalid QVariant and so a
// null menu. The pointer travels as void*, so only a QMenu* may be stored under this name.
QMenu* MenuOf(const QObject* object) {
  return static_cast<QMenu*>(object->property(kMenuProperty).value<void*>());
}

}  // namespace

TCEMGridsDataModule::TCEMGridsDataModule(QObject* parent) : QObject(parent) {
  auto action = [this](const char* name, const char* caption, const char* hint) {
    auto* made = new QAction(QString::fromUtf8(caption), this);
    made->setObjectName(name);
    if (hint != nullptr) made->setStatusTip(QString::fromUtf8(hint));
    return made;
  };
  EditUndo1 = action("EditUndo1", "&Undo", "Undo|Reverts the last action");
  EditCut1 = action("EditCut1", "Cu&t", "Cut|Cuts the selection and puts it on the Clipboard");
  EditCopy1 =
      action("EditCopy1", "&Copy", "Copy|Copies the selection and puts it on the Clipboard");
  EditPaste1 = action("EditPaste1", "&Paste", "Paste|Inserts Clipboard contents");
  EditDelete1 = action("EditDelete1", "&Delete", "Delete|Erases the selection");
  EditSelectAll1 =
      action("EditSelectAll1", "Select &All", "Select All|Selects the entire document");
  actRestoreGrids = action("actRestoreGrids", "Restore Grids to Default", nullptr);
  actRemoveRow = action("actRemoveRow", "Remove Row", nullptr);
  actImageProperties = action("actImageProperties", "Properties", nullptr);
  actImagesShowInExplorer = action("actImagesShowInExplorer", "Show in explorer", nullptr);
  actImagesRemoveRow = action("actImagesRemoveRow", "Remove Row", nullptr);
  connect(actRemoveRow, &QAction::triggered, this, [this] { actRemoveRowExecute(actRemoveRow); });
  // The handler is captured by reference to the member, not copied, so it can be assigned or
  // replaced after construction. An empty handler makes the action do nothing.
  auto fire = [this](QAction* source, std::function<void(QObject*)>& handler) {
    connect(source, &QAction::triggered, this, [source, &handler] {
      if (handler) handler(source);
    });
  };
  fire(actRestoreGrids, OnRestoreGrid);
  fire(actImageProperties, OnImageProperties);
  fire(actImagesShowInExplorer, OnImageShowInExplorer);
  fire(actImagesRemoveRow, OnImageRemoveRow);

  auto menu = [](const char* name, std::initializer_list<QAction*> items) {
    // Made without a parent, because a QMenu accepts only a widget as parent and this module is a
    // plain QObject; the loop at the end of the constructor arranges the deletion.
    auto* made = new QMenu;
    made->setObjectName(name);
    for (QAction* item : items) {
      if (item == nullptr) {
        made->addSeparator();
      } else {
        made->addAction(item);
      }
    }
    return made;
  };
  // A nullptr stands for a separator. The last one divides the edit commands from the tail, so
  // pmGridsDel ends with Select All, a separator and Remove Row.
  QAction* const edit_head[] = {EditUndo1,  nullptr, EditCut1,       EditCopy1,
                                EditPaste1, nullptr, EditSelectAll1, nullptr};
  auto add = [](QMenu* made, QAction* item) {
    if (item == nullptr) {
      made->addSeparator();
    } else {
      made->addAction(item);
    }
  };
  auto with_edits = [&](const char* name, std::initializer_list<QAction*> tail) {
    QMenu* made = menu(name, {});
    for (QAction* item : edit_head) add(made, item);
    for (QAction* item : tail) add(made, item);
    return made;
  };
  pmGrids = with_edits("pmGrids", {actRemoveRow, actRestoreGrids});
  pmGridsNoDelete = with_edits("pmGridsNoDelete", {actRestoreGrids});
  pmGridsDel = with_edits("pmGridsDel", {actRemoveRow});
  pmRemoveRow = menu("pmRemoveRow", {actRemoveRow});
  pmRemoveAndRestore = menu("pmRemoveAndRestore", {actRemoveRow, actRestoreGrids});
  pmImageRemoveRow = menu("pmImageRemoveRow", {actImagesRemoveRow, nullptr, actImageProperties,
                                               actImagesShowInExplorer});
  pmImagesGridsDel = with_edits("pmImagesGridsDel", {actImagesRemoveRow, nullptr,
                                                     actImageProperties, actImagesShowInExplorer});
  for (QMenu* made : {pmGrids, pmGridsNoDelete, pmGridsDel, pmRemoveRow, pmRemoveAndRestore,
                      pmImageRemoveRow, pmImagesGridsDel}) {
    // The menu is also the context of the connection, so a menu destroyed earlier drops it and is
    // not deleted twice.
    connect(this, &QObject::destroyed, made, [made] { delete made; });
  }
}

QMenu* TCEMGridsDataModule::GridMenu() const {
  return DataController == nullptr ? nullptr : MenuOf(DataController);
}

QMenu* TCEMGridsDataModule::EditorMenu(const QWidget* editor) { return MenuOf(editor); }

// A null menu clears the property. With `change_grid` false the grid keeps the menu it had.
void TCEMGridsDataModule::SetMenus(QWidget* editor, QMenu* editor_menu, QMenu* grid_menu,
                                   bool change_grid) {
  if (editor != nullptr)
    editor->setProperty(kMenuProperty, QVariant::fromValue<void*>(editor_menu));
  if (!change_grid || DataController == nullptr) return;
  // A grid without rows gets no menu, because the row commands would have nothing to act on. The
  // count is taken now, so rows added later show up only at the next call.
  const bool has_rows =
      DataController->model() != nullptr && DataController->model()->rowCount() > 0;
  DataController->setProperty(kMenuProperty,
                              QVariant::fromValue<void*>(has_rows ? grid_menu : nullptr));
}

void TCEMGridsDataModule::DoOnInitEdit(QWidget* editor) {
  SetMenus(editor, pmGrids, pmRemoveAndRestore, true);
}
void TCEMGridsDataModule::DoOnInitEditDel(QWidget* editor) {
  SetMenus(editor, pmGridsDel, pmRemoveRow, true);
}
void TCEMGridsDataModule::DoOnInitEditNoDelete(QWidget* editor) {
  // Touches only the editor, so a grid menu set by an earlier call stays in place.
  SetMenus(editor, pmGridsNoDelete, nullptr, false);
}
void TCEMGridsDataModule::DoOnInitEditRemoveRow(QWidget* editor) {
  SetMenus(editor, pmRemoveRow, pmRemoveRow, true);
}
void TCEMGridsDataModule::DoOnInitImagesEditDel(QWidget* editor) {
  SetMenus(editor, pmImagesGridsDel, pmImageRemoveRow, true);
}

void TCEMGridsDataModule::SetEditMode(bool value) {
  FEditMode = value;
  // Leaving edit mode takes the menu off the grid. Entering it attaches nothing; that waits for
  // the next DoOnInit call.
  if (!value && DataController != nullptr) {
    DataController->setProperty(kMenuProperty, QVariant::fromValue<void*>(nullptr));
  }
}

void TCEMGridsDataModule::actRemoveRowExecute(QObject* sender) {
  if (DataController == nullptr || DataController->model() == nullptr) return;
  if (zin::ShowMessageDialog("Remove row?", zin::TMsgDlgType::mtConfirmation,
                             {zin::TMsgDlgBtn::mbYes, zin::TMsgDlgBtn::mbNo}, 0) != zin::mrYes) {
    return;
  }
  bool delete_row = true;
  // The handler gets the flag by reference and can set it to false to keep the rows. The check for
  // an empty grid at the end still runs then.
  if (OnBeforeDelete) OnBeforeDelete(sender, delete_row);
  QAbstractItemModel* model = DataController->model();
  if (delete_row) {
    QList<int> rows;
    for (const QModelIndex& index : DataController->selectionModel()->selectedRows()) {
      rows.append(index.row());
    }
    // Without fully selected rows, the row of the current cell is removed instead.
    if (rows.isEmpty() && DataController->currentIndex().isValid()) {
      rows.append(DataController->currentIndex().row());
    }
    // Removes from the bottom up, so the remaining row numbers stay valid. For rows 1 and 3,
    // removing 1 first would move the old row 3 to 2, and the next removal would hit the wrong
    // row.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows) model->removeRows(row, 1);
  }
  // A grid is never left without a row to type into.
  if (model->rowCount() == 0) model->insertRows(0, 1);
}

}  // namespace cem
