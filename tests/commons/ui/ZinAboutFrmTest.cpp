/*
 * Tests the about box and the window that shows the program log. The about box takes its company
 * labels from a lookup function that must be set before the form is built, and hides the labels
 * that have no value. The log window works on the file named by SetLogFileName, and hands printing
 * and mail drafts to replaceable functions that the tests use to capture the output. The lookup
 * and these functions are static and outlive a form, so they are reset after use.
 */
#include "commons/ui/ZinAboutFrm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinDebug.h"

namespace zin {
namespace {

using uitest::Child;

TEST(ZinAboutFrmTest, ResourceFiguresAndSystemInformation) {
  // Collects the message, so that no modal box waits for a user during the test.
  ScopedRecordingDialogs dialogs;
  TZinAboutForm about;
  EXPECT_EQ(Child<QLabel>(about, "UserResourceLabel").text(), "Free User Resources: 90%");
  EXPECT_EQ(Child<QLabel>(about, "GDIResourceLabel").text(), "Free GDI Resources: 90%");
  about.SysteminfobuttonClick();
  EXPECT_EQ(dialogs->LastText(), "System Information Is Unavailable At This Time");
}

TEST(ZinAboutFrmTest, CompanyLabelsShowTheVersionInformationAndLeaveMissingValuesOut) {
  const std::map<std::string, std::string> values = {
      {"CompanyName", "Oak Hill Records Ltd"},
      {"CompanyAddress", "12 Chapel Lane"},
      {"CompanyCityStateZip", "Millbrook, VT 05401"},
      {"CompanyPhone", "802-555-0142"},
      {"CompanyMailto", "mailto:help@oakhill.example"},
      {"CompanyWebsite", "https://oakhill.example"}};
  // A name without an entry gets an empty string, which is how a missing value looks to the form.
  // The map leaves out the fax to cover that case.
  TZinAboutForm::SetVersionValues([&values](const std::string& name) {
    auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  });
  TZinAboutForm about;
  // The lookup refers to the local map, so it is removed as soon as the form is built. The labels
  // must already hold their texts, because nothing can be looked up after this.
  TZinAboutForm::SetVersionValues({});
  const std::pair<const char*, const char*> shown[] = {
      {"CompanyNameLabel", "Oak Hill Records Ltd"},
      {"CompanyAddressLabel", "12 Chapel Lane"},
      {"CompanyCityStateZipLabel", "Millbrook, VT 05401"},
      {"CompanyPhoneLabel", "802-555-0142"},
      {"CompanyMailtoLabel", "mailto:help@oakhill.example"},
      {"CompanyWebSiteLabel", "https://oakhill.example"}};
  for (const auto& [name, text] : shown) {
    SCOPED_TRACE(name);
    const QLabel& label = Child<QLabel>(about, name);
    EXPECT_EQ(label.text().toStdString(), text);
    // The form is never shown, so isVisible would be false for every label. isHidden tells only
    // whether the label itself was hidden.
    EXPECT_FALSE(label.isHidden());
  }
  EXPECT_TRUE(Child<QLabel>(about, "CompanyFaxLabel").isHidden());
  // Each shown number follows its marker; the missing fax takes its marker along.
  QStringList markers;
  for (const QLabel* l : about.findChildren<QLabel*>())
    if (!l->isHidden() && (l->text() == "(P)" || l->text() == "(F)")) markers << l->text();
  EXPECT_EQ(markers, QStringList{"(P)"});
}

// Gives each test its own two-line log in a scratch folder. The lines are 28 and 29 bytes long
// with their line ends, and the draft's subject depends on that total of 57.
class ZinLogFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = scratch_ / "program.log";
    SetLogFileName(log_);
    // The unnamed stream closes at the end of this statement, so the text is on disk before a form
    // reads it.
    std::ofstream(log_) << "12/15/2026,9:14:02 AM,first\n12/15/2026,9:15:00 AM,second\n";
  }
  // Runs after a failed assertion too, so functions that refer to a finished test's locals cannot
  // be called by a later one.
  void TearDown() override {
    SetLogFileName("");
    TZinLogForm::SetPrinter({});
    TZinLogForm::SetDraftOpener({});
  }
  testing::ScratchFolder scratch_;
  std::string log_;
};

TEST_F(ZinLogFormTest, PrintsTheSelectionOrElseTheWholeLog) {
  TZinLogForm form;
  // The blanks around the title must be gone from the name of the print job.
  form.setWindowTitle(" Log ");
  std::string printed, title;
  TZinLogForm::SetPrinter([&](const std::string& text, const std::string& job) {
    printed = text;
    title = job;
  });
  form.PrintButtonClick();
  EXPECT_EQ(printed, "12/15/2026,9:14:02 AM,first\n12/15/2026,9:15:00 AM,second\n");
  EXPECT_EQ(title, "Log");

  auto& memo = Child<QPlainTextEdit>(form, "LogMemo");
  QTextCursor cursor = memo.textCursor();
  // The date, the time and their commas take 22 characters, so positions 22 to 27 select the word
  // "first" in the first line.
  cursor.setPosition(22);
  cursor.setPosition(27, QTextCursor::KeepAnchor);
  memo.setTextCursor(cursor);
  form.PrintButtonClick();
  EXPECT_EQ(printed, "first");
}

TEST_F(ZinLogFormTest, EmptyRemovesTheLogFile) {
  {
    TZinLogForm form;
    form.EmptyButtonClick();
    EXPECT_TRUE(Child<QPlainTextEdit>(form, "LogMemo").toPlainText().isEmpty());
  }
  // Checked after the form is destroyed, so a form that wrote its text back on closing would fail
  // here as well.
  EXPECT_FALSE(std::filesystem::exists(log_));
  TZinLogForm again;
  EXPECT_TRUE(Child<QPlainTextEdit>(again, "LogMemo").toPlainText().isEmpty());
}

TEST_F(ZinLogFormTest, AttachWritesADraftWithTheLogAndHandsItToTheDesktop) {
  testing::PlatformSandbox sandbox;
  TZinLogForm form;
  std::vector<std::string> opened;
  TZinLogForm::SetDraftOpener([&](const std::string& draft) {
    // Only the path of the draft is passed on, so the file must still be there when the test reads
    // it below. Returning true reports that the draft was opened.
    opened.push_back(draft);
    return true;
  });
  form.AttachFiletoEmail1Click();
  ASSERT_EQ(opened.size(), 1u);
  const std::string draft = testing::ReadFile(opened[0]);
  EXPECT_NE(draft.find("Subject: SUPPORT: Client Data Packet (57 Bytes)\r\n"), std::string::npos)
      << draft;
  EXPECT_NE(draft.find("filename=\"program.log\""), std::string::npos) << draft;
  // The replaced opener accepted the draft, so no program may have been started for it.
  EXPECT_TRUE(sandbox.Started().empty());

  // An opener that returns false must lead to an exception, so that the user learns the draft was
  // not opened.
  TZinLogForm::SetDraftOpener([](const std::string&) { return false; });
  try {
    form.AttachFiletoEmail1Click();
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("No mail program could open"), std::string::npos);
  }
}

}  // namespace
}  // namespace zin
