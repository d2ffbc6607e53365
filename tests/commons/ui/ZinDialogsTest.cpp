/*
 * Drives the dialog functions and checks what they ask for and how they treat the answer. In the
 * service-based tests a ScopedRecordingDialogs is set up first and given its answer through
 * Answer(); the function under test then runs, and the test reads the recorded request, the result
 * and any text handed back through the reference argument. The last test builds a real input
 * dialog instead and works its buttons.
 */
#include "commons/ui/ZinDialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace zin {
namespace {

using Kind = RecordingDialogService::Kind;

TEST(ZinDialogsTest, WarningAsksToProceedAndNoLeavesTheLineStanding) {
  ScopedRecordingDialogs dialogs;
  // The answer has to be in place before the call, because the dialog function asks and acts on
  // the reply within that one call.
  dialogs->Answer(mrNo);
  std::string rest;
  // The leading question mark makes this a warning, and the part before the equals sign is a key:
  // the dialog shows just "Check it", followed by the added question.
  ProcessValidationMessages("?Level2=Check it", rest);
  ASSERT_EQ(dialogs->Count(), 1);
  const auto& shown = dialogs->Records()[0].message;
  EXPECT_EQ(shown.text, "Check it\r\n\r\nDo you wish to proceed?");
  EXPECT_EQ(shown.dlg_type, TMsgDlgType::mtWarning);
  EXPECT_EQ(shown.buttons, (TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}));
  // After No the line stands without its question mark and with a line break added.
  EXPECT_EQ(rest, "Level2=Check it\r\n");

  dialogs->Answer(mrYes);
  ProcessValidationMessages("?Level2=Check it", rest);
  // The earlier remainder is replaced, not appended to, so Yes leaves nothing.
  EXPECT_EQ(rest, "");
}

TEST(ZinDialogsTest, AWarningThatAsksAlreadyGetsNoSecondQuestion) {
  ScopedRecordingDialogs dialogs;
  std::string rest;
  ProcessValidationMessages("?Name=Keep the old name?", rest);
  // The text ends in a question mark itself, so "Do you wish to proceed?" is not appended.
  EXPECT_EQ(dialogs->LastText(), "Keep the old name?");
}

TEST(ZinDialogsTest, EmptyTextShowsNothingAndLeavesNothing) {
  ScopedRecordingDialogs dialogs;
  // A non-empty start value shows that the call clears the argument.
  std::string rest = "x";
  ProcessValidationMessages("", rest);
  EXPECT_EQ(dialogs->Count(), 0);
  EXPECT_EQ(rest, "");
}

TEST(ZinDialogsTest, HardErrorWithWarningShowsOnlyTheErrorAndKeepsTheInput) {
  ScopedRecordingDialogs dialogs;
  const std::string text = "Name=Name is required\r\n?Age=Age looks odd\r\n";
  std::string rest;
  ProcessValidationMessages(text, rest);
  ASSERT_EQ(dialogs->Count(), 1);
  EXPECT_EQ(dialogs->LastText(), "Name is required");
  EXPECT_EQ(dialogs->Records()[0].message.dlg_type, TMsgDlgType::mtError);
  // With an error present the whole input comes back as it was, including the question mark before
  // the Age warning, which has not been asked yet.
  EXPECT_EQ(rest, text);
}

TEST(ZinDialogsTest, OptionalWarningFollowsTheUsersChoice) {
  uitest::ScopedOptions options;
  ScopedRecordingDialogs dialogs;
  std::string rest;

  // Shown with its key; ticking the box and answering stores the key as off.
  dialogs->Answer(mrNo, /*do_not_show_again=*/true);
  // The part after @@ is the key under which this warning can be switched off.
  ProcessValidationMessages("?LastName@@DupName=A contact of that name exists", rest);
  ASSERT_EQ(dialogs->Count(), 1);
  EXPECT_EQ(dialogs->Records()[0].kind, Kind::OptionalMessage);
  EXPECT_EQ(dialogs->Records()[0].message.key, "DupName");
  EXPECT_EQ(rest, "LastName@@DupName=A contact of that name exists\r\n");
  EXPECT_FALSE(IsOptionalMessageShown("DupName"));
  // The choice is written out once, at the time of the answer.
  EXPECT_EQ(options.User().flushes, 1);

  // Switched off: nothing is shown and nothing stands.
  ProcessValidationMessages("?LastName@@DupName=A contact of that name exists", rest);
  EXPECT_EQ(dialogs->Count(), 1);
  EXPECT_EQ(rest, "");
}

TEST(ZinDialogsTest, OptionalMessageDismissedWithoutAnAnswerKeepsTheStoredChoice) {
  uitest::ScopedOptions options;
  ScopedRecordingDialogs dialogs;
  // The box is ticked, but Cancel is not taken as an answer, so the key stays on and nothing is
  // flushed.
  dialogs->Answer(mrCancel, /*do_not_show_again=*/true);
  EXPECT_EQ(ShowOptionalMessageDialog("Close?", TMsgDlgType::mtConfirmation,
                                      {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}, 0, mrOk, "Close"),
            mrCancel);
  EXPECT_TRUE(IsOptionalMessageShown("Close"));
  EXPECT_EQ(options.User().flushes, 0);
}

TEST(ZinDialogsTest, InputDialogTakesTheTextOnlyOnAnAcceptingAnswer) {
  ScopedRecordingDialogs dialogs;
  std::string value = "old";
  dialogs->Answer(mrCancel, false, "typed");
  InputDialog("Caption", "Prompt", {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}, "Y", value);
  // InputDialog empties the value on Cancel, whereas InputQueryDialog below leaves "old" in place
  // and reports false.
  EXPECT_EQ(value, "");
  dialogs->Answer(mrYesToAll, false, "typed");
  InputDialog("Caption", "Prompt", {TMsgDlgBtn::mbYesToAll}, "N", value);
  EXPECT_EQ(value, "typed");

  value = "old";
  dialogs->Answer(mrCancel, false, "typed");
  EXPECT_FALSE(InputQueryDialog("Caption", "Prompt", value));
  EXPECT_EQ(value, "old");
}

TEST(ZinDialogsTest, PositionedDialogPassesItsPlaceAndTextUnchanged) {
  ScopedRecordingDialogs dialogs;
  ShowPositionedMessageDialog("Smith & Sons", TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK}, 0, -1,
                              50, "");
  const auto& shown = dialogs->Records()[0].message;
  EXPECT_EQ(shown.text, "Smith & Sons");
  // A negative coordinate must arrive as it is, like the ampersand in the text.
  EXPECT_EQ(shown.x, -1);
  EXPECT_EQ(shown.y, 50);
}

TEST(ZinDialogsTest, InputDialogLaysOutItsButtonsInTableOrder) {
  InputDialogRequest request;
  request.prompt = "Name of the new section";
  request.buttons = {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbOK, TMsgDlgBtn::mbYes};
  auto dialog = BuildInputDialog(request, nullptr);
  QStringList names;
  for (auto* button : dialog->findChildren<QPushButton*>()) names << button->objectName();
  // The set was filled as Cancel, OK, Yes; the layout follows its own fixed order. OK is the
  // default button even though Yes comes first.
  EXPECT_EQ(names, (QStringList{"Yes", "OK", "Cancel"}));
  EXPECT_TRUE(dialog->findChild<QPushButton*>("OK")->isDefault());
  EXPECT_EQ(dialog->findChild<QLineEdit*>("Edit")->maxLength(), 255);
  dialog->findChild<QPushButton*>("Cancel")->click();
  EXPECT_EQ(dialog->result(), mrCancel);

  // Escape answers as the cancel button: No when there is no Cancel.
  request.buttons = {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};
  auto question = BuildInputDialog(request, nullptr);
  EXPECT_TRUE(question->findChild<QPushButton*>("Yes")->isDefault());
  question->reject();
  // The result is the button's own modal code, so callers can treat Escape like a click on No.
  EXPECT_EQ(question->result(), mrNo);
}

}  // namespace
}  // namespace zin
