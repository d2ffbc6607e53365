/*
 * Follows an exception from the handler to the dialog. The handler looks for a constraint name in
 * the message, asks for a friendly text for it, and Prepare fills an ExceptionDialogInput with a
 * text for the user and the technical details; the dialog form then shows that input.
 * RecordingHandler replaces the lookup and the display so that the path can be checked without a
 * window, while the later tests fill and show the real form. The log file name, the options and
 * the form scaler outlive a single call, so tests that change them put them in a known state.
 */
#include "commons/ui/ZinExceptionHandler.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <fstream>
#include <iterator>
#include <string>

#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZINTypes.h"
#include "commons/ui/ZinExceptionDlg.h"
#include "commons/ui/ZinFormScaler.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinSysUtils.h"

namespace zin {
namespace {

using uitest::Child;

TEST(ZinExceptionHandlerTest, FindConstraintNameTakesTheFirstConstraintLikeWord) {
  struct Case {
    const char* message;
    const char* name;
  };
  // A name counts by its shape, such as a leading FK_ or an ending like _FK, _U or _CHK. Words
  // such as FOREIGN and KEY are passed over, of two candidates the first wins, and INTEG_12 fits
  // no shape and gives an empty name.
  const Case cases[] = {
      {"violation of FOREIGN KEY constraint \"CEMOCC_FK\" on table \"CEMOCC\"", "CEMOCC_FK"},
      {"attempt to store duplicate value in unique index \"QV_CONTACTS_U\"", "QV_CONTACTS_U"},
      {"FK_GRAVE_OWNER and CEMOCC_FK", "FK_GRAVE_OWNER"},
      {"Operation violates CHECK constraint CEMPLOT_CHK", "CEMPLOT_CHK"},
      {"violation of PRIMARY or UNIQUE KEY constraint \"INTEG_12\"", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(FindConstraintName(c.message), c.name);
  }
}

// Records what the handler looked up and what the dialog would show.
class RecordingHandler : public TZINExceptionHandler {
 public:
  // The start value differs from an empty name, so a lookup that was not made can be told from one
  // made without a constraint.
  std::string looked_up_name = "<none>";
  std::string looked_up_action;
  std::string stored_text;
  bool lookup_raises = false;
  int dialogs = 0;
  ExceptionDialogInput shown;

  void LookupConstraintMessage(const std::string& name, const std::string& action,
                               std::string& friendly) override {
    looked_up_name = name;
    looked_up_action = action;
    // Thrown after the arguments are recorded, so they can be inspected even when the lookup
    // fails.
    if (lookup_raises) throw rtl::Exception("lookup failed");
    // Without a constraint name the friendly text is left as the caller passed it.
    if (!name.empty()) friendly = stored_text;
  }

 protected:
  // Keeps a copy of the input instead of opening a modal window, which would block the test.
  void ShowDialog(const ExceptionDialogInput& input) override {
    ++dialogs;
    shown = input;
  }
};

TEST(ZinExceptionHandlerTest, DeleteErrorsLookUpTheConstraintWithTheDeleteActionCode) {
  RecordingHandler handler;
  handler.stored_text = "This grave still has occupants.";
  // Runs the full path: name search, lookup, then ShowDialog. The exception type decides the
  // action code, here "D" for a delete.
  handler.ApplicationEventsException(
      EDeleteException("violation of FOREIGN KEY constraint \"CEMOCC_FK\""));
  EXPECT_EQ(handler.looked_up_name, "CEMOCC_FK");
  EXPECT_EQ(handler.looked_up_action, "D");
  ASSERT_EQ(handler.dialogs, 1);
  EXPECT_EQ(handler.shown.friendly_text, "This grave still has occupants.");
  EXPECT_EQ(handler.shown.system_error, "violation of FOREIGN KEY constraint \"CEMOCC_FK\"");

  handler.ApplicationEventsException(
      rtl::Exception("violation of FOREIGN KEY constraint \"CEMOCC_FK\""));
  // The same message in a plain exception has no action code; the empty value replaces the "D" of
  // the first call.
  EXPECT_EQ(handler.looked_up_action, "");
}

TEST(ZinExceptionHandlerTest, AFailingLookupShowsNothing) {
  RecordingHandler handler;
  handler.lookup_raises = true;
  // The lookup's own exception must not escape from the handler, or it would end this test.
  handler.ApplicationEventsException(rtl::Exception("CEMOCC_FK"));
  EXPECT_EQ(handler.dialogs, 0);
}

TEST(ZinExceptionHandlerTest, TextsOfTheKindsOfError) {
  RecordingHandler handler;
  ExceptionDialogInput input;

  // The file name decides here: an I/O error on an fb_sort_ file is reported as a full disk, while
  // the same kind of error on a database file in the next test keeps its own text.
  ASSERT_TRUE(handler.Prepare(rtl::Exception("I/O error for file \"/tmp/fb_sort_x\""), input));
  EXPECT_EQ(input.friendly_text, "Your hard disk may be out of space.");

  // The input is reused from the call above, so Prepare must overwrite both texts.
  ASSERT_TRUE(
      handler.Prepare(EZinDetailedException("Could not update.", "statement 12 failed"), input));
  EXPECT_EQ(input.friendly_text, "Could not update.");
  EXPECT_EQ(input.system_error, "statement 12 failed");

  rtl::TStringList errors;
  errors.Add("Name=The name is required.");
  errors.Add("Date=The date is wrong.");
  ASSERT_TRUE(handler.Prepare(EZinSimpleOrDetailException("", errors), input));
  EXPECT_TRUE(input.show_multiple);
  EXPECT_TRUE(input.show_detail);
  EXPECT_EQ(input.friendly_text, "One or more fields are not filled out correctly.");
  // The first entry is kept whole, with its field name before the equals sign.
  EXPECT_EQ(input.first_error_message_only, "Name=The name is required.");
}

TEST(ZinExceptionHandlerTest, PersonSeesNoClassNamesAndNoRepeatsWhileDetailsKeepThem) {
  const std::string io_error =
      "I/O error during \"open\" operation for file \"/var/lib/kestal/kestal_metadata.fdb\"\n"
      "-Error while trying to open file\n"
      "-No such file or directory";
  struct Case {
    const char* name;
    std::string raised;
    std::string shown;  // empty: the dialog shows the details' text as it is
  };
  // Qualified names and exception class names drop out together with their colons: "Backup failed:
  // meta::TZinDbArchiveService::BackupAlias: EIBInterBaseError: lost" becomes "Backup failed:
  // lost". A text that repeats as a whole is shown once. The last three cases need no cleaning, so
  // their friendly text stays empty; the two "value missing" lines differ at the start and
  // therefore are no repeat.
  const Case cases[] = {
      {"service name", "TZinDbArchiveService: the suite \"\" has no folders on <local>",
       "the suite \"\" has no folders on <local>"},
      {"class names after a part and with namespaces",
       "Backup failed: meta::TZinDbArchiveService::BackupAlias: EIBInterBaseError: lost",
       "Backup failed: lost"},
      {"a message repeated on the next lines", io_error + "\n" + io_error, io_error},
      {"a message wrapping itself", "connection lost: connection lost", "connection lost"},
      {"a detailed error made of one text twice", "lost\r\n\r\nlost", "lost"},
      {"class name and repeat together", "TZinMetadataService: " + io_error + "\r\n\r\n" + io_error,
       io_error},
      {"plain text", "connection lost", ""},
      {"capitals and ordinary words are no class names",
       "EMERCONTACT_EXISTS: TCP: Error: Total: 3 rows", ""},
      {"lines that only share their tail", "Line 1: value missing\nLine 2: value missing", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHandler handler;
    // A new input for each case keeps a friendly text from the previous one out of the cases that
    // expect none.
    ExceptionDialogInput input;
    ASSERT_TRUE(handler.Prepare(rtl::Exception(c.raised), input));
    EXPECT_EQ(input.friendly_text, c.shown);
    // Cleaning must not touch the details, which are needed to trace the error.
    EXPECT_EQ(input.system_error, c.raised);
  }

  // A user text from elsewhere is cleaned the same way.
  RecordingHandler handler;
  ExceptionDialogInput input;
  ASSERT_TRUE(handler.Prepare(
      EZinDetailedException("TZinDbAliasService: not connected", "statement 12 failed"), input));
  EXPECT_EQ(input.friendly_text, "not connected");
  EXPECT_EQ(input.system_error, "statement 12 failed");
}

TEST(ZinExceptionHandlerTest, ShownTextIsCleanedWhileTheDetailsAndTheLogKeepTheFullText) {
  uitest::ScopedOptions options;
  testing::ScratchFolder folder;
  const std::string log = folder / "program.log";
  SetLogFileName(log);
  // Resets the log name even when an ASSERT leaves the test early. Declared after the folder, it
  // is destroyed first, so logging has left the folder before the folder object goes.
  struct RestoreLog {
    ~RestoreLog() { SetLogFileName(""); }
  } restore_log;
  const std::string raised = "TZinDbArchiveService: the suite \"\" has no folders on <local>";
  RecordingHandler handler;
  ExceptionDialogInput input;
  ASSERT_TRUE(handler.Prepare(rtl::Exception(raised), input));
  {
    // The inner scope closes the form before the message box path is tried.
    TZINExceptionDialogForm form;
    form.Fill(input);
    form.show();
    EXPECT_EQ(Child<QPlainTextEdit>(form, "memUserError").toPlainText().toStdString(),
              "the suite \"\" has no folders on <local>");
    Child<QPushButton>(form, "btnShowDetails").click();
    EXPECT_EQ(Child<QPlainTextEdit>(form, "memSystemError").toPlainText().toStdString(), raised);
  }

  // Without a handler the message box shows the cleaned text; the log has the full one.
  ScopedRecordingDialogs dialogs;
  HandleApplicationException(rtl::Exception(raised));
  ASSERT_EQ(dialogs->Count(), 1);
  EXPECT_EQ(dialogs->LastText(), "the suite \"\" has no folders on <local>");
  std::ifstream in(log);
  const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Searches for the text instead of comparing the whole file, since a log entry may hold more
  // than the message.
  EXPECT_NE(logged.find(raised), std::string::npos) << logged;
}

TEST(ZinExceptionHandlerTest, DialogWithoutUserTextShowsTheTechnicalTextAndNoDetails) {
  uitest::ScopedOptions options;
  TZINExceptionDialogForm form;
  ExceptionDialogInput input;
  input.system_error = "connection lost";
  // With no friendly text the technical text moves into the user's field, so a details button
  // would have nothing more to offer.
  form.Fill(input);
  // Children of a hidden window report isVisible() as false, so without show() the three
  // visibility checks below would prove nothing.
  form.show();
  EXPECT_EQ(Child<QPlainTextEdit>(form, "memUserError").toPlainText(), "connection lost");
  EXPECT_FALSE(Child<QPushButton>(form, "btnShowDetails").isVisible());
  EXPECT_FALSE(Child<QPlainTextEdit>(form, "memSystemError").isVisible());
  EXPECT_FALSE(Child<QPushButton>(form, "btnRestart").isVisible());
}

TEST(ZinExceptionHandlerTest, ShowAllErrorsSwitchesBetweenTheFirstAndAllErrors) {
  uitest::ScopedOptions options;
  TZINExceptionDialogForm form;
  ExceptionDialogInput input;
  input.friendly_text = "One or more fields are not filled out correctly.";
  input.system_error = "Name=The name is required.\r\nDate=The date is wrong.";
  input.first_error_message_only = "Name=The name is required.";
  input.show_multiple = true;
  form.Fill(input);
  form.show();
  ASSERT_TRUE(Child<QCheckBox>(form, "ckbAllowMult").isVisible());
  EXPECT_FALSE(Child<QCheckBox>(form, "ckbAllowMult").isChecked());
  // While the box is unticked the first error takes the place of the general sentence, and the
  // details stay closed.
  EXPECT_EQ(Child<QPlainTextEdit>(form, "memUserError").toPlainText(),
            "Name=The name is required.");
  EXPECT_FALSE(Child<QPlainTextEdit>(form, "memSystemError").isVisible());

  // Ticking moves the general sentence into the user's field and opens the details with the full
  // list.
  Child<QCheckBox>(form, "ckbAllowMult").click();
  EXPECT_EQ(Child<QPlainTextEdit>(form, "memUserError").toPlainText().toStdString(),
            input.friendly_text);
  EXPECT_TRUE(Child<QPlainTextEdit>(form, "memSystemError").isVisible());
  // The choice is read back from the exception class, not from this form, so it holds beyond the
  // dialog.
  EXPECT_TRUE(EZinSimpleOrDetailException::AllowMultipleErrors());
}

TEST(ZinExceptionHandlerTest, DialogHeightsFollowTheZoom) {
  uitest::ScopedOptions options;
  struct Case {
    int zoom, no_detail, detail;
  };
  // 182 and 290 pixels at design size, rounded after scaling.
  const Case cases[] = {{100, 182, 290}, {120, 218, 348}, {70, 127, 203}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    // Without a main form the scaler changes the zoom alone.
    if (c.zoom > 100) FormScaler().IncreaseZoom(c.zoom - 100);
    if (c.zoom < 100) FormScaler().DecreaseZoom(100 - c.zoom);
    {
      // Created after the zoom is set, so the form has to pick up the current factor by itself.
      TZINExceptionDialogForm form;
      form.ShowDetails(true);
      EXPECT_EQ(form.minimumHeight(), c.detail);
      EXPECT_EQ(form.height(), c.detail);
      // Going from details to no details also checks that the minimum height is lowered; a minimum
      // left at the larger value would keep the form from shrinking.
      form.ShowDetails(false);
      EXPECT_EQ(form.minimumHeight(), c.no_detail);
      EXPECT_EQ(form.height(), c.no_detail);
    }
    // FormScaler() is shared, so each pass takes back its own change; otherwise the next zoom
    // would start from the wrong percentage.
    if (c.zoom > 100) FormScaler().DecreaseZoom(c.zoom - 100);
    if (c.zoom < 100) FormScaler().IncreaseZoom(100 - c.zoom);
    ASSERT_TRUE(FormScaler().AreFormsScaled());
  }
}

}  // namespace
}  // namespace zin
