// Changing a report's template from the Reports menu: the standard report is
// cloned into the custom reports, the clone opened in the template editor
// with Edit, changed and saved there; the shipped template stays as it was.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "commons/ddl/ZinBusinessRules.h"
#include "desktop/QVMainFrm.h"
#include "workflow/WorkflowSession.h"

namespace workflow {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The custom reports folder is relative to the working folder when the
// metadata database holds no folder record for the suite, as here: the test
// works in its own folder, and goes back where it was.
class ScopedWorkingFolder {
 public:
  explicit ScopedWorkingFolder(const fs::path& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~ScopedWorkingFolder() {
    std::error_code error;
    fs::current_path(previous_, error);
  }
  ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
  ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

 private:
  fs::path previous_;
};

class ReportTemplateWorkflowTest : public WorkflowTest {
 protected:
  // Opens the menu of the menu bar named `menu` with a click on its title,
  // and clicks its item `item`.
  void ClickMenuItem(const char* menu, const QString& item) {
    auto* bar = Window().menuBar();
    auto* popup = Window().findChild<QMenu*>(menu);
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(popup->menuAction()).center());
    WaitFor([&] { return popup->isVisible(); }, std::string(menu) + " open");
    for (QAction* action : popup->actions()) {
      if (action->text() != item) continue;
      QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(action).center());
      return;
    }
    FAIL() << "no item " << item.toStdString();
  }

  // The templates in the test's folder but for the shipped ones (the
  // program folder's link to them is not followed).
  std::vector<fs::path> CustomTemplates() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(Folder())))
      if (entry.path().extension() == ".rtm") found.push_back(entry.path());
    return found;
  }
};

TEST_F(ReportTemplateWorkflowTest, ACloneOfAStandardReportIsChangedAndSavedInTheEditor) {
  const fs::path standard =
      fs::path(Folder()) / "bin/REPORTS/standard/Setup/Faith Establishments.rtm";
  const std::string shipped = ReadFile(standard);
  ASSERT_FALSE(shipped.empty());
  const ScopedWorkingFolder here(Folder());
  LogIn();

  bool edited = false;
  WhenModal("TQVReportSelectionForm", [&](QWidget& selection) {
    Type(Find<QComboBox>("cbFindReport", &selection), "Faith");
    Click(Find<QWidget>("btnFind", &selection));
    WaitFor(
        [&] {
          return Find<QLabel>("lblCurrentSelection", &selection).text() == "Faith Establishments";
        },
        "the report found");
    Click(Find<QWidget>("btnClone", &selection));
    WaitFor(
        [&] {
          return Find<QLabel>("lblCurrentSelection", &selection).text() ==
                 "Copy of Faith Establishments";
        },
        "the clone selected");
    WhenModal("TZinReportEditorForm", [&](QWidget& editor) {
      auto& text = Find<QPlainTextEdit>("edtTemplate", &editor);
      auto& error = Find<QLabel>("lblTemplateError", &editor);
      EXPECT_EQ(Find<QLabel>("lblPageCount", &editor).text(), "of 1");
      // A word that is no property, then mended into one.
      Click(text);
      Key(Qt::Key_Home, Qt::ControlModifier);
      Key(Qt::Key_End);
      Key(Qt::Key_Return);
      QTest::keyClicks(&text, "  Tag 7");
      WaitFor([&] { return error.text().contains("line 2"); }, "the error shown at its line");
      Key(Qt::Key_Left);
      QTest::keyClicks(&text, "= ");
      WaitFor([&] { return error.text().isEmpty(); }, "the error gone after the mend");
      Click(Find<QWidget>("btnSave", &editor));
      Click(Find<QWidget>("btnClose", &editor));
      edited = true;
    });
    Click(Find<QWidget>("btnEdit", &selection));
    WaitFor([&] { return edited; }, "the editor worked and closed");
    Click(Find<QWidget>("btnCancel", &selection));
  });
  ClickMenuItem("ReportsMenu", "Cemetery Setup");
  WaitFor([&] { return edited; }, "the template edited");

  EXPECT_EQ(ReadFile(standard), shipped) << "the shipped template stays as shipped";
  const std::vector<fs::path> custom = CustomTemplates();
  ASSERT_EQ(custom.size(), 1u);
  const std::string saved = ReadFile(custom.front());
  EXPECT_NE(saved.find("object Report: TRptReport\n  Tag = 7\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Copy of Faith Establishments"), std::string::npos);
  const std::string backup = ReadFile(custom.front().string() + ".bak");
  EXPECT_EQ(backup.find("Tag = 7"), std::string::npos);
  EXPECT_NE(backup.find("Copy of Faith Establishments"), std::string::npos);
}

}  // namespace
}  // namespace workflow
