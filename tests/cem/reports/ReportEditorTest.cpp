// The report template editor: the text with the reader's errors at their
// line, the live preview over a run's rows, safe saves that keep a .bak, the
// question about unsaved changes, and where a standard report's changes go.
#include "commons/reports/ZinReportEditorFrm.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../commons/reports/SmallReport.h"
#include "../../commons/ui/UITestSupport.h"
#include "../../commons/utils/AsOrdinaryUser.h"
#include "../../commons/utils/PlatformSandbox.h"
#include "cem/reports/QVReportTemplateEditor.h"
#include "commons/reports/ReportModel.h"
#include "commons/reports/TemplateFiles.h"
#include "commons/reports/ZinTemplateTextEdit.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace zin::reports {
namespace {

// Ten records of one line each; a detail band 15 mm high on pages with room
// for four gives three pages, one 30 mm high five.
std::string GoodTemplate(const std::string& detail_height = "15") {
  // Room for four bands of 15 mm is room for two of 30 mm, so ten records split 4 + 4 + 2 or into
  // five pairs. Tests compare saved files with this text byte for byte, so typing a new height
  // over the old one has to give just what a call with that height returns.
  return smallreport::SmallReportTemplate({.paper_height = 90,
                                           .detail_height = detail_height,
                                           .before_detail = "",
                                           .after_detail = "  object Footer: TRptFooterBand\n"
                                                           "    Height = 10\n"
                                                           "  end\n"});
}

// Binary mode keeps line ends and bytes above 127 as they are on disk. A file that cannot be
// opened reads as an empty string, so a missing backup or copy shows up as a mismatch.
std::string ReadFile(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReportEditorTest : public ::testing::Test {
 protected:
  ReportEditorTest() : small_(GoodTemplate(), {"Name"}, smallreport::NumberedRecords(10)) {}

  // An editor over the run's rows, shown as the person would see it.
  std::unique_ptr<TZinReportEditorForm> Open(const std::string& file) {
    // The form calls this for a layout and it reads the rows through the fixture, so a form must
    // not outlive the fixture; the tests keep it in a local pointer, which goes first.
    auto form = std::make_unique<TZinReportEditorForm>(
        file, [this](const Report& report) { return LayoutReport(report, small_.pipelines); });
    form->resize(1000, 700);
    form->show();
    return form;
  }

  static TZinTemplateTextEdit& Text(QWidget& form) {
    return uitest::Child<TZinTemplateTextEdit>(form, "edtTemplate");
  }
  static QString PageCount(QWidget& form) {
    return uitest::Child<QLabel>(form, "lblPageCount").text();
  }
  // Types `typed` in place of the first `old` of the text, by keys.
  static void Retype(TZinTemplateTextEdit& text, const QString& old, const QString& typed) {
    // The cursor found has the match selected, so the first key typed replaces all of it and the
    // others follow on. The search ignores case and takes the first hit, so the old text must be
    // specific enough. A failed assertion leaves only this helper, and the calling test runs on.
    QTextCursor cursor = text.document()->find(old);
    ASSERT_FALSE(cursor.isNull()) << old.toStdString();
    text.setTextCursor(cursor);
    text.setFocus();
    QTest::keyClicks(&text, typed);
  }

  zin::testing::ScratchFolder folder_;
  smallreport::SmallReport small_;
  ScopedRecordingDialogs dialogs_;
};

TEST_F(ReportEditorTest, TemplateErrorsAreShownAtTheirLineAndMendingClearsThem) {
  std::string text = GoodTemplate();
  text.replace(text.find("    Height = 15"), 15, "    Height 15");
  const std::string file = folder_.Write("broken.rtm", text);
  auto form = Open(file);
  // Lines count from 1, and 0 stands for no error line, as the checks further down use it. The
  // broken text is already judged once the form is open, so nothing has to wait here.
  EXPECT_EQ(Text(*form).ErrorLine(), 6);
  EXPECT_NE(uitest::Child<QLabel>(*form, "lblTemplateError").text().indexOf("line 6"), -1);
  EXPECT_EQ(Text(*form).toPlainText().toStdString(), text) << "the text opens as it is on disk";

  Retype(Text(*form), "Height 15", "Height = 15");
  QTRY_COMPARE_WITH_TIMEOUT(Text(*form).ErrorLine(), 0, 5000);
  EXPECT_TRUE(uitest::Child<QLabel>(*form, "lblTemplateError").text().isEmpty());
  EXPECT_EQ(PageCount(*form), "of 3");

  // A field the run does not have names no line, but is shown.
  Retype(Text(*form), "'Name'", "'Nome'");
  // The wait is on the label, since ErrorLine() is 0 before this edit as well as after it and
  // would not show that the new text has been read.
  QTRY_VERIFY_WITH_TIMEOUT(!uitest::Child<QLabel>(*form, "lblTemplateError").text().isEmpty(),
                           5000);
  EXPECT_EQ(Text(*form).ErrorLine(), 0);
  EXPECT_EQ(PageCount(*form), "of 3") << "the last good pages stay on show";
}

TEST_F(ReportEditorTest, ThePreviewFollowsTheTextAfterAPause) {
  const std::string file = folder_.Write("list.rtm", GoodTemplate());
  auto form = Open(file);
  ASSERT_EQ(PageCount(*form), "of 3");
  Retype(Text(*form), "Height = 15", "Height = 30");
  // Nothing waits between the last key and this check; a wait here would let the delayed layout in
  // and the old count would be gone.
  EXPECT_EQ(PageCount(*form), "of 3") << "no layout on every key";
  QTRY_COMPARE_WITH_TIMEOUT(PageCount(*form), QString("of 5"), 5000);
  EXPECT_TRUE(form->isWindowModified());
  EXPECT_EQ(ReadFile(file), GoodTemplate()) << "nothing is written before Save";
}

TEST_F(ReportEditorTest, SaveKeepsThePreviousTextAsBak) {
  const std::string file = folder_.Write("list.rtm", GoodTemplate());
  auto form = Open(file);
  Retype(Text(*form), "Height = 15", "Height = 30");
  // Clicked straight after the typing, with no wait for the preview, so what is saved has to be
  // the text in the editor and not the last text laid out.
  uitest::Child<QPushButton>(*form, "btnSave").click();
  EXPECT_EQ(ReadFile(file), GoodTemplate("30"));
  EXPECT_EQ(ReadFile(TemplateBackupName(file)), GoodTemplate());
  EXPECT_FALSE(form->isWindowModified());
  EXPECT_EQ(dialogs_->Count(), 0);
  // Closing after the save asks nothing.
  uitest::Child<QPushButton>(*form, "btnClose").click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(dialogs_->Count(), 0);
}

TEST_F(ReportEditorTest, AFailedSaveSaysSoAndKeepsTheChanges) {
  const std::string file = folder_.Write("list.rtm", GoodTemplate());
  auto form = Open(file);
  // The text was read from list.rtm but is now to go to a folder that does not exist, which makes
  // the save fail.
  form->SetSaveFileName(folder_ / "no-such-folder/list.rtm", "elsewhere");
  Retype(Text(*form), "Height = 15", "Height = 30");
  uitest::Child<QPushButton>(*form, "btnSave").click();
  ASSERT_EQ(dialogs_->Count(), 1);
  EXPECT_EQ(dialogs_->Records()[0].message.dlg_type, TMsgDlgType::mtError);
  EXPECT_NE(dialogs_->LastText().find("could not be saved"), std::string::npos);
  EXPECT_TRUE(form->isWindowModified());
  EXPECT_EQ(ReadFile(file), GoodTemplate());
}

TEST_F(ReportEditorTest, BytesThatAreNotUtf8AreWrittenBackAsTheyWere) {
  std::string text = GoodTemplate();
  // One byte for one byte: E9 followed by a quote is not valid UTF-8, so a plain decode and encode
  // would put a replacement character in its place. It also names a field the run lacks, and the
  // save must still go through.
  text.replace(text.find("'Name'"), 6, "'Nam\xe9'");
  const std::string file = folder_.Write("latin.rtm", text);
  auto form = Open(file);
  Retype(Text(*form), "Height = 15", "Height = 30");
  uitest::Child<QPushButton>(*form, "btnSave").click();
  std::string expected = text;
  expected.replace(expected.find("Height = 15"), 11, "Height = 30");
  EXPECT_EQ(ReadFile(file), expected);
  EXPECT_EQ(ReadFile(TemplateBackupName(file)), text);
}

TEST_F(ReportEditorTest, ClosingWithUnsavedChangesAsks) {
  const std::string file = folder_.Write("list.rtm", GoodTemplate());
  auto form = Open(file);
  Retype(Text(*form), "Height = 15", "Height = 30");
  auto& close = uitest::Child<QPushButton>(*form, "btnClose");

  dialogs_->Answer(mrCancel);
  close.click();
  ASSERT_EQ(dialogs_->Count(), 1);
  EXPECT_EQ(dialogs_->Records()[0].message.buttons,
            (TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel}));
  EXPECT_TRUE(form->isVisible()) << "Cancel keeps the editor open";

  dialogs_->Answer(mrYes);
  // Sent to the text and not to the form, so the key has to find its way from there. The count is
  // a running total: 1 from Cancel, 2 now.
  QTest::keyClick(&Text(*form), Qt::Key_Escape);
  EXPECT_EQ(dialogs_->Count(), 2) << "Esc asks the same";
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(ReadFile(file), GoodTemplate("30")) << "Yes saves";

  auto again = Open(file);
  Retype(Text(*again), "Height = 30", "Height = 45");
  dialogs_->Answer(mrNo);
  uitest::Child<QPushButton>(*again, "btnClose").click();
  EXPECT_FALSE(again->isVisible());
  EXPECT_EQ(ReadFile(file), GoodTemplate("30")) << "No drops the changes";
}

TEST_F(ReportEditorTest, AStandardReportIsSavedAsACopy) {
  const std::string standard = folder_.Write("REPORTS/standard/Graves/list.rtm", GoodTemplate());
  const std::string custom = folder_ / "custom/QVWebExp/";
  const std::string copy =
      cem::reports::CustomReportCopyName(standard, folder_ / "REPORTS/standard/", custom);
  EXPECT_EQ(copy, custom + "Graves/list.rtm");
  // A file under the first name pushes the copy to another, with the number before the extension.
  // Writing it also makes the folder, which stays when the file is removed below and gives the
  // save a place to go.
  folder_.Write("custom/QVWebExp/Graves/list.rtm", "taken");
  EXPECT_EQ(cem::reports::CustomReportCopyName(standard, folder_ / "REPORTS/standard/", custom),
            custom + "Graves/list (2).rtm");

  std::filesystem::remove(copy);
  auto form = Open(standard);
  form->SetSaveFileName(copy, "This is a standard report.");
  EXPECT_TRUE(uitest::Child<QLabel>(*form, "lblStandard").isVisible());
  Retype(Text(*form), "Height = 15", "Height = 30");
  uitest::Child<QPushButton>(*form, "btnSave").click();
  EXPECT_EQ(ReadFile(standard), GoodTemplate()) << "the shipped template stays";
  EXPECT_FALSE(std::filesystem::exists(TemplateBackupName(standard)));
  EXPECT_EQ(ReadFile(copy), GoodTemplate("30"));
  EXPECT_EQ(form->SaveFileName(), copy);
}

// A plain-file test: the form is not needed to show what a failed write leaves.
TEST(TemplateFilesTest, AFailedWriteLeavesTheTemplateAndNoLeftovers) {
  const zin::testing::ScratchFolder folder;
  const std::string file = folder.Write("shut/list.rtm", GoodTemplate());
  // Without write permission on the folder no file can be made, renamed or removed in it, whatever
  // the mode of list.rtm itself.
  const std::string shut = folder / "shut";
  ::chmod(shut.c_str(), 0555);
  // Root is not held back by permission bits, so the save runs as an ordinary user. The outcome
  // comes back as text: empty when all held, otherwise what went wrong first.
  const std::string failed = zin::testing::AsOrdinaryUser({folder.Path()}, [&]() -> std::string {
    try {
      SaveTemplateText(file, GoodTemplate("30"));
      return "the save went through a read-only folder";
    } catch (const EReportError& e) {
      if (std::string(e.what()) !=
          "The template " + file + " could not be saved: Permission denied.")
        return std::string("the error does not name the template: ") + e.what();
    }
    if (ReadFile(file) != GoodTemplate()) return "the template changed";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(shut))
      names.push_back(entry.path().filename().string());
    if (names != std::vector<std::string>{"list.rtm"}) return "files were left in the folder";
    return {};
  });
  EXPECT_EQ(failed, "");
}

}  // namespace
}  // namespace zin::reports
