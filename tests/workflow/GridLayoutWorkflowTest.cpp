// A grid's column layout as a person makes it: a column of a grave's owners
// or of the graves list widened by dragging its header's edge is kept in the person's options when
// the database is closed, and the grid shows it so again after the next
// log-in.
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <string>

#include "desktop/QVMainFrm.h"
#include "workflow/WorkflowSession.h"

namespace workflow {
namespace {

class GridLayoutWorkflowTest : public WorkflowTest {
 protected:
  // Chooses File, Close from the menu bar: the workspace goes and the
  // database closes.
  void ChooseFileClose() {
    auto* menu = Window().findChild<QMenu*>("FileMenu");
    auto* action = Window().findChild<QAction*>("FileCloseAction");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(action, nullptr);
    QMenuBar& bar = *Window().menuBar();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(menu->menuAction()).center());
    WaitFor([&] { return menu->isVisible(); }, "the File menu open");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  }

  // The first shown column of `grid` after the first.
  static int ShownColumn(const QTableView& grid) {
    for (int column = 1; column < grid.model()->columnCount(); ++column)
      if (!grid.isColumnHidden(column) && grid.columnWidth(column) > 0) return column;
    return 0;
  }

  // Drags the right edge of the header of `column` by `by` pixels.
  static void DragColumnEdge(QTableView& grid, int column, int by) {
    QHeaderView& header = *grid.horizontalHeader();
    const QPoint edge(header.sectionViewportPosition(column) + header.sectionSize(column) - 1,
                      header.height() / 2);
    QWidget* viewport = header.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, edge);
    QTest::mouseMove(viewport, edge + QPoint(by / 2, 0));
    QTest::mouseMove(viewport, edge + QPoint(by, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, edge + QPoint(by, 0));
  }
};

TEST_F(GridLayoutWorkflowTest, AnOwnersColumnWidenedByHandKeepsItsWidthAfterALogOutAndLogIn) {
  LogIn();
  OpenGraveOfOwner("Oak Hill Cemetery", "O'Brien", "OAKHILL-1-1-1");
  QTableView* owners = &Find<QTableView>("cxgvOwners");
  const int column = ShownColumn(*owners);
  const int designed = owners->columnWidth(column);
  DragColumnEdge(*owners, column, 80);
  const int widened = owners->columnWidth(column);
  ASSERT_GE(widened, designed + 60) << "the drag did not widen the column";

  ChooseFileClose();
  WaitFor([this] { return !Shown("cxgvOwners"); }, "the database closed");
  EXPECT_EQ(MetadataSql("select count(*) from USER_OPTIONS where upper(OPT_USER) = 'SYSDBA' and "
                        "OPT_SECTION = 'QVMGWGeneralFrame_cxgvOwners' and OPT_VALUE = '" +
                        std::to_string(widened) + "&Y'"),
            "1");

  LogIn();
  OpenGraveOfOwner("Oak Hill Cemetery", "O'Brien", "OAKHILL-1-1-1");
  owners = &Find<QTableView>("cxgvOwners");
  EXPECT_EQ(owners->columnWidth(column), widened);
}

TEST_F(GridLayoutWorkflowTest, TheGravesListKeepsAColumnWidenedByHandAfterALogOutAndLogIn) {
  LogIn();
  FindGravesOfOwner("Oak Hill Cemetery", "O'Brien");
  QTableView* list = &Find<QTableView>("cxgvDisplay");
  const int column = ShownColumn(*list);
  DragColumnEdge(*list, column, 80);
  const int widened = list->columnWidth(column);

  ChooseFileClose();
  WaitFor([this] { return !Shown("cxgvDisplay"); }, "the database closed");
  EXPECT_EQ(MetadataSql("select count(*) from USER_OPTIONS where upper(OPT_USER) = 'SYSDBA' and "
                        "OPT_SECTION = 'TQVMGWListViewForm_cxgvDisplay' and OPT_VALUE = '" +
                        std::to_string(widened) + "&Y'"),
            "1");

  LogIn();
  FindGravesOfOwner("Oak Hill Cemetery", "O'Brien");
  EXPECT_EQ(Find<QTableView>("cxgvDisplay").columnWidth(column), widened);
}

}  // namespace
}  // namespace workflow
