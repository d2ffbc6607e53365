// The shared pop-up menus and actions of the record forms' grids: the edit
// commands, Remove Row (asked first), Restore Grids to Default and the image
// rows' commands, and the editor-start handlers that choose a grid's menus.
// Every grid owner makes its own module and sets `DataController` to its grid
// (borrowed). UI thread only.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QTableView>
#include <functional>

namespace cem {

using TCemGridBeforeDeleteEvent = std::function<void(QObject* sender, bool& delete_row_from_grid)>;

class TCEMGridsDataModule : public QObject {
  Q_OBJECT
 public:
  explicit TCEMGridsDataModule(QObject* parent = nullptr);

  QAction* EditUndo1;
  QAction* EditCut1;
  QAction* EditCopy1;
  QAction* EditPaste1;
  QAction* EditDelete1;
  QAction* EditSelectAll1;
  QAction* actRestoreGrids;
  QAction* actRemoveRow;
  QAction* actImageProperties;
  QAction* actImagesShowInExplorer;
  QAction* actImagesRemoveRow;
  QMenu* pmGrids;
  QMenu* pmGridsNoDelete;
  QMenu* pmGridsDel;
  QMenu* pmRemoveRow;
  QMenu* pmRemoveAndRestore;
  QMenu* pmImageRemoveRow;
  QMenu* pmImagesGridsDel;

  QTableView* DataController = nullptr;
  bool EditMode() const { return FEditMode; }
  // False also takes the grid's pop-up menu away.
  void SetEditMode(bool value);

  std::function<void(QObject*)> OnRestoreGrid;
  TCemGridBeforeDeleteEvent OnBeforeDelete;
  std::function<void(QObject*)> OnImageProperties;
  std::function<void(QObject*)> OnImageShowInExplorer;
  std::function<void(QObject*)> OnImageRemoveRow;

  // The grid's menu (none while it has no rows) and the editor's, when given.
  void DoOnInitEdit(QWidget* editor);
  void DoOnInitEditDel(QWidget* editor);
  void DoOnInitEditNoDelete(QWidget* editor);
  void DoOnInitEditRemoveRow(QWidget* editor);
  void DoOnInitImagesEditDel(QWidget* editor);
  // The grid's current pop-up menu (nullptr: none).
  QMenu* GridMenu() const;
  static QMenu* EditorMenu(const QWidget* editor);

  void actRemoveRowExecute(QObject* sender);

 private:
  void SetMenus(QWidget* editor, QMenu* editor_menu, QMenu* grid_menu, bool change_grid);

  bool FEditMode = false;
};

}  // namespace cem
