#include "commons/ui/ZinAboutFrm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <filesystem>
#include <fstream>

#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinDebug.h"

namespace zin {
namespace {

TEST(ZinAboutFrmTest, ResourceFiguresAndSystemInformation) {
  ScopedRecordingDialogs dialogs;
  TZinAboutForm about;
  EXPECT_EQ(about.UserResourceLabel->text(), "Free User Resources: 90%");
  EXPECT_EQ(about.GDIResourceLabel->text(), "Free GDI Resources: 90%");
  about.SysteminfobuttonClick();
  EXPECT_EQ(dialogs->LastText(), "System Information Is Unavailable At This Time");
}

class ZinLogFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = scratch_ / "program.log";
    SetLogFileName(log_);
    std::ofstream(log_) << "12/15/2026,9:14:02 AM,first\n12/15/2026,9:15:00 AM,second\n";
  }
  void TearDown() override {
    SetLogFileName("");
    TZinLogForm::SetPrinter({});
  }
  testing::ScratchFolder scratch_;
  std::string log_;
};

TEST_F(ZinLogFormTest, PrintsTheSelectionOrElseTheWholeLog) {
  TZinLogForm form;
  form.setWindowTitle(" Log ");
  std::string printed, title;
  TZinLogForm::SetPrinter([&](const std::string& text, const std::string& job) {
    printed = text;
    title = job;
  });
  form.PrintButtonClick();
  EXPECT_EQ(printed, "12/15/2026,9:14:02 AM,first\n12/15/2026,9:15:00 AM,second\n");
  EXPECT_EQ(title, "Log");

  QTextCursor cursor = form.LogMemo->textCursor();
  cursor.setPosition(22);
  cursor.setPosition(27, QTextCursor::KeepAnchor);
  form.LogMemo->setTextCursor(cursor);
  form.PrintButtonClick();
  EXPECT_EQ(printed, "first");
}

TEST_F(ZinLogFormTest, EmptyRemovesTheLogFile) {
  {
    TZinLogForm form;
    form.EmptyButtonClick();
    EXPECT_TRUE(form.LogMemo->toPlainText().isEmpty());
  }
  EXPECT_FALSE(std::filesystem::exists(log_));
  TZinLogForm again;
  EXPECT_TRUE(again.LogMemo->toPlainText().isEmpty());
}

}  // namespace
}  // namespace zin
