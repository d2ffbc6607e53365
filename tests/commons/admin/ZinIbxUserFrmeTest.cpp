/*
 * Checks the user administration frame, which edits a UserTables held by the test. The entry rules
 * are tested on their own first. The frame tests then replace the running of a dialog by a
 * function that fills in the fields and reports whether the dialog was accepted, and look at the
 * tables afterwards.
 */
#include "commons/admin/ZinIbxUserFrme.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "commons/ui/UITestSupport.h"
#include "commons/ui/ZINDualListBoxFrame.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace zin {
namespace {

using uitest::Child;

// The first failing rule gives the message, so the rows show the order. A single blank is reported
// as blank and not as a space in the name, and two empty passwords match and only then fail as
// blank. BOB is refused as a new user but accepted when an existing one is changed.
TEST(ZinIbxUserFrmeTest, UserEntriesAreCheckedInOrder) {
  UserTables tables;
  tables.users.push_back({"BOB", "Bob", "Smith"});
  struct Case {
    bool new_user;
    const char *user, *password, *confirm, *message;
  };
  const Case cases[] = {
      {true, " ", "a", "a", "User Name cannot be blank. Please try again"},
      {true, "A B", "a", "a", "User Name may not have a space in it.  Please try again."},
      {true, "ANN", "a", "b", "Password and Confirm passwords do not match. Please try again"},
      {true, "ANN", "", "", "Password cannot be blank. Please try again"},
      {true, "BOB", "a", "a", "User BOB already exists.  Please try again."},
      {false, "BOB", "a", "a", ""},
      {true, "ANN", "a", "a", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    EXPECT_EQ(CheckUserEntry(c.new_user, c.user, c.password, c.confirm, tables), c.message);
  }
}

class ZinIbxUserFrameTest : public ::testing::Test {
 protected:
  // The membership is written in lower case and the group list in upper case, yet the memo shows
  // QVDESKTOP_STAFF, so the case of a group name does not matter. The frame keeps working on the
  // tables passed by address, and its changes are read from there.
  void SetUp() override {
    tables_.users.push_back({"BOB", "Bob", "Smith"});
    tables_.memberships.emplace_back("BOB", "qvdesktop_staff");
    frame_.AllGroupsSH.Add("QVDESKTOP_ADMINS=N");
    frame_.AllGroupsSH.Add("QVDESKTOP_STAFF=N");
    frame_.SetTables(&tables_);
  }
  // The runner is global, so it is cleared before another test can meet this one's function.
  void TearDown() override { SetUserDialogRunner({}); }
  // Declared before the frame and so destroyed after it, as the frame is given its address.
  UserTables tables_;
  TZinIbxUserFrame frame_;
  ScopedRecordingDialogs dialogs_;
};

TEST_F(ZinIbxUserFrameTest, AddingAUserKeepsItsPasswordAndBlankNamesBecomeTheCode) {
  EXPECT_EQ(Child<QPlainTextEdit>(frame_, "GroupsMemo").toPlainText(), "QVDESKTOP_STAFF");
  // Takes the place of showing the dialog. The cast relies on the insert action opening a
  // TZinIbxAuthUserForm.
  SetUserDialogRunner([](QDialog& dialog) {
    auto& form = static_cast<TZinIbxAuthUserForm&>(dialog);
    Child<QLineEdit>(form, "UserNameEditBox").setText("ANN");
    Child<QLineEdit>(form, "PasswordEditBox").setText("s3cret");
    Child<QLineEdit>(form, "ConfirmPasswordEditBox").setText("s3cret");
    form.OkButtonClick();
    return form.result() == QDialog::Accepted;
  });
  frame_.actInsertUserExecute();
  ASSERT_EQ(tables_.users.size(), 2u);
  // ANN stands ahead of BOB in the list. No first name was typed, so the user code fills it.
  EXPECT_EQ(tables_.users[0].UserCode, "ANN");
  EXPECT_EQ(tables_.users[0].FirstName, "ANN");
  EXPECT_TRUE(tables_.users[0].IsNew);
  EXPECT_EQ(tables_.passwords.Values("ANN"), "s3cret");
  EXPECT_EQ(frame_.SelectedUser(), "ANN");
}

// The password boxes stay empty, which on a change is allowed. The line waiting from an earlier
// change is then removed, so no outdated password is left for BOB.
TEST_F(ZinIbxUserFrameTest, ChangingAUserWithoutANewPasswordLeavesNoPasswordLine) {
  tables_.passwords.Add("BOB=old");
  SetUserDialogRunner([](QDialog& dialog) {
    auto& form = static_cast<TZinIbxAuthUserForm&>(dialog);
    // The user code cannot be edited for an existing user, whose memberships and password line are
    // found by it.
    EXPECT_TRUE(Child<QLineEdit>(form, "UserNameEditBox").isReadOnly());
    Child<QLineEdit>(form, "FirstNameEditBox").setText("Robert");
    form.OkButtonClick();
    return form.result() == QDialog::Accepted;
  });
  frame_.actEditUserExecute();
  EXPECT_EQ(tables_.users[0].FirstName, "Robert");
  EXPECT_TRUE(tables_.users[0].IsChanged);
  EXPECT_EQ(tables_.passwords.IndexOfName("BOB"), -1);
}

// OK shows the message and does not accept the dialog. The runner therefore returns false and the
// frame adds nothing, leaving BOB as the only user.
TEST_F(ZinIbxUserFrameTest, RefusedEntriesKeepTheDialogOpen) {
  SetUserDialogRunner([](QDialog& dialog) {
    auto& form = static_cast<TZinIbxAuthUserForm&>(dialog);
    Child<QLineEdit>(form, "UserNameEditBox").setText("A B");
    Child<QLineEdit>(form, "PasswordEditBox").setText("x");
    Child<QLineEdit>(form, "ConfirmPasswordEditBox").setText("x");
    form.OkButtonClick();
    return form.result() == QDialog::Accepted;
  });
  frame_.actInsertUserExecute();
  EXPECT_EQ(dialogs_->LastText(), "User Name may not have a space in it.  Please try again.");
  EXPECT_EQ(tables_.users.size(), 1u);
}

// Answering no keeps BOB. The groups dialog then adds a second group to the one already held, and
// the memo lists both, parted by a comma. Answering yes at last removes the user.
TEST_F(ZinIbxUserFrameTest, DeletingAsksFirstAndGroupsAreReassigned) {
  dialogs_->Answer(mrNo);
  frame_.actDeleteUserExecute();
  EXPECT_EQ(tables_.users.size(), 1u);
  EXPECT_EQ(dialogs_->LastText(), "Are you sure you want to delete the user BOB?");

  SetUserDialogRunner([](QDialog& dialog) {
    auto* frame = dialog.findChild<TZINDualListBoxFrame*>("frameListBox");
    auto& all = uitest::Child<QListWidget>(*frame, "lbAll");
    // Selects the group in the list of all groups, since the add action moves what is selected
    // there.
    all.setCurrentItem(all.findItems("QVDESKTOP_ADMINS", Qt::MatchExactly).first());
    frame->actAddButtonExecute();
    return true;
  });
  frame_.actGroupsExecute();
  ASSERT_EQ(tables_.memberships.size(), 2u);
  EXPECT_EQ(Child<QPlainTextEdit>(frame_, "GroupsMemo").toPlainText(),
            "QVDESKTOP_STAFF,QVDESKTOP_ADMINS");

  dialogs_->Answer(mrYes);
  frame_.actDeleteUserExecute();
  EXPECT_TRUE(tables_.users.empty());
}

}  // namespace
}  // namespace zin
