// Workflow tests: the real desktop program, driven offscreen the way a person
// drives it, on a copy of the demo database.
//
// How to write one (a file "<Road>WorkflowTest.cpp" in this folder; the
// program globs them):
//
//   class SellGraveWorkflowTest : public workflow::WorkflowTest {};
//
//   TEST_F(SellGraveWorkflowTest, AGraveSoldToANewOwnerKeepsDeedPriceAndOwner) {
//     LogIn();                                   // through the log-in dialog
//     Key(Qt::Key_F2);                           // the Graves task, by its key
//     Type("edtContactName", "O'Brien");         // the quick search
//     Click("btnSearch");
//     ...
//     Answer("Do you want to save", zin::mrYes); // before the question comes
//     Click("btnSave");
//     EXPECT_EQ(Sql("select STATUSCODE from CEMPLOT where ..."), "2");
//   }
//
// - Everything goes through what a person sees: widgets found by objectName
//   among the visible ones (`Find`), mouse clicks and keys with QTest
//   (`Click`, `Type`, `Key`, `ClickCell`). Never call a form's methods; if a
//   road cannot be walked that way, the program lacks something a person
//   needs, which is a finding.
// - Message boxes, questions and file dialogs come through the dialog
//   service: give each its answer by a piece of its text with `Answer`
//   before the step that raises it. A message no answer matched is answered
//   with its default button and fails the test at its end, with its text, so
//   an unexpected error is never missed.
// - A modal window (a form's own dialog) is handled by `WhenModal` before the
//   step that opens it: the handler gets the window once it shows and works
//   it through its widgets. A modal window nobody handles is closed after a
//   few seconds, the exception handler's error window at once, and either
//   fails the test with what it showed, so a test never hangs and no error
//   goes unseen. A test that expects an error handles
//   "TZINExceptionDialogForm" itself.
// - Wait for what the program does with `WaitFor` (a condition, a deadline),
//   never a fixed sleep.
// - Check the result with `Sql`, on a connection of the test's own.
//
// Each test gets its own sandbox: platform folders, option files, log file
// (QVDesktop.log in the program folder), the program's files (the schema
// script, the option migrations, the report templates, linked from the build),
// the metadata database a first run makes (a copy of the build's template)
// and a copy of the demo database of the test run (support/DemoDatabase.h),
// which the CTest fixture zin_demo_database makes once per run. The window
// starts as QVDesktop starts it (desktop/QVDesktopStartup.h) with the copy as
// its command-line database; the map views QVDesktop installs are not
// installed here. The test program gives its process an engine root of its
// own (a private copy of the security database), so that the administrator's
// log-in, which lists the server's users, never waits for other test
// processes.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QString>
#include <QTableView>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zin {
class DesktopStartup;
class TQVMainForm;
}  // namespace zin

namespace workflow {

using namespace std::chrono_literals;

class WorkflowDialogs;
class ModalWatcher;
class Sandbox;

class WorkflowTest : public ::testing::Test {
 protected:
  WorkflowTest();
  ~WorkflowTest() override;
  void SetUp() override;
  // Leaves the program as a person does (closing the main window), then
  // fails the test for every message no answer matched.
  void TearDown() override;

  // Logs in through the log-in dialog's widgets (user, password, OK) and
  // waits until the main window is ready: the database open, the task list
  // filled and enabled, no modal window left. An embedded database takes
  // any password.
  void LogIn(const std::string& user = "sysdba", const std::string& password = "masterkey");
  // Opens the graves workspace by its key (F2), finds the graves of
  // `cemetery` whose owner's last name starts with `owner` with the quick
  // search (a name shorter than three letters answers its question with
  // Yes) and opens the grave at `location` with a double click.
  void OpenGraveOfOwner(const std::string& cemetery, const std::string& owner,
                        const std::string& location);
  // The same up to the graves found: the workspace shows them in its list.
  void FindGravesOfOwner(const std::string& cemetery, const std::string& owner);
  // The main window, for finding widgets (never for calling its methods).
  zin::TQVMainForm& Window();
  // The copy of the demo database this test works on.
  const std::string& DatabasePath() const;
  // The test's own folder; the demo's copy and its folders are in "office".
  std::string Folder() const;

  // The one visible widget named `name` and of type T, in any shown window
  // (the main window, a modal dialog) or only under `within`; throws when
  // there is none or more than one (naming where each is). Where two forms
  // use one name, the name of a widget around it tells them apart:
  // "QuickSearchFormPanel/edtContactName".
  template <class T = QWidget>
  T& Find(const std::string& name, QWidget* within = nullptr) {
    return static_cast<T&>(FindVisible(name, T::staticMetaObject, within));
  }
  // Whether a widget of that name (or path of names) is shown.
  bool Shown(const std::string& name);

  // A left click on the middle of a visible, enabled widget.
  void Click(const std::string& name);
  void Click(QWidget& widget);
  // Focuses the edit, selects what it holds and types `text` over it.
  void Type(const std::string& name, const std::string& text);
  void Type(QWidget& widget, const std::string& text);
  // A key press on the widget with the keyboard focus (the main window when
  // none has it).
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // A click (or double click) on a cell of a grid or list view.
  void ClickCell(QAbstractItemView& view, int row, int column, bool double_click = false);
  // Key presses that carry any text, as an input method sends them (the
  // test library's key clicks know only the letters of ASCII).
  static void TypeText(QWidget& widget, const QString& text);
  // Enters `grid` in its window, made active as a person's click makes it
  // (in edit mode that gives the grid a blank row to type into), and types
  // `text` into the last row's first cell: its first letter opens the cell's
  // editor, the rest goes into it. The editor stays open for the caller to
  // confirm with Tab or Return.
  void TypeIntoBlankRow(QTableView& grid, const std::string& text);
  // A click on the first row of the visible list or grid `name` whose cell
  // in `column` shows `text`; throws when none does.
  void ClickItem(const std::string& name, const std::string& text, int column = 0,
                 bool double_click = false);
  // Opens the drop-down of the visible combo box `name` (a click on its
  // arrow) and chooses `text` in it with the arrow keys and Enter.
  void Choose(const std::string& name, const std::string& text);
  // Clicks the toolbar button of the action `name` of the shown windows.
  void ClickAction(const std::string& name);
  // The shown text of a cell.
  static std::string CellText(const QAbstractItemView& view, int row, int column);

  // Answers the next message whose text contains `text_part` with `result`
  // (zin::mrYes, zin::mrOk ...), once; `input` is the text of an input
  // dialog or the file of a file dialog (empty: cancelled).
  void Answer(const std::string& text_part, int result, const std::string& input = {});
  // The texts of every message the program showed so far.
  std::vector<std::string> Messages() const;

  // Runs `handle` on the next modal window whose class name or object name
  // is `name`, once it shows.
  void WhenModal(const std::string& name, std::function<void(QWidget& window)> handle);

  // Processes events until `condition` holds; throws with `what` when it does
  // not within `deadline`.
  void WaitFor(const std::function<bool()>& condition, const std::string& what,
               std::chrono::milliseconds deadline = 30s);

  // The first column of the first row of `sql` as text ("<no row>" when
  // none, "<null>" for NULL), read on a connection of the test's own.
  std::string Sql(const std::string& sql) const;
  // The same on the sandbox's metadata database (the options).
  std::string MetadataSql(const std::string& sql) const;
  // Runs statements and commits them, on a connection of the test's own
  // (for arranging what the demo lacks before the log-in).
  void Exec(const std::vector<std::string>& statements) const;
  // The same on the sandbox's metadata database (the application's and the
  // users' options), as an administrator sets them up before the log-in;
  // the program then reads its option files again.
  void ExecMetadata(const std::vector<std::string>& statements) const;

 private:
  QWidget& FindVisible(const std::string& name, const QMetaObject& type, QWidget* within);
  static std::vector<QWidget*> FindAllVisible(const std::string& name, const QMetaObject& type,
                                              QWidget* within);
  bool Ready();
  static void ExecOn(const std::string& database_name, const std::vector<std::string>& statements);
  static std::string SqlOn(const std::string& database_name, const std::string& sql);

  std::unique_ptr<Sandbox> sandbox_;
  std::shared_ptr<WorkflowDialogs> dialogs_;
  std::unique_ptr<zin::DesktopStartup> startup_;
  std::unique_ptr<ModalWatcher> modals_;
  std::unique_ptr<zin::TQVMainForm> window_;
};

}  // namespace workflow
