/*
 * Edits the in-memory user tables through a list widget and two modal dialogs. The add, change and
 * group actions work on local copies and write to the tables only after OK; then they rebuild the
 * list and emit TablesChanged, in that order, so that listeners find the widget up to date. The
 * list, the group memo and ThisUsersGroupsSH are views of the tables, refilled by
 * ReloadUserListView and ShowUserGroups. The tables belong to the caller and must outlive the
 * frame or be detached first.
 */
#include "commons/admin/ZinIbxUserFrme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "commons/ui/ZINDualListBoxFrame.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "commons/utils/ZinOptions.h"
#include "rtl/SysUtils.h"
#include "ui_ZinIbxDualListBoxFrm.h"
#include "ui_ZinIbxUserFrm.h"
#include "ui_ZinIbxUserFrme.h"

namespace zin {

namespace {

// The holder starts empty, and Run takes an empty runner to mean the normal modal loop.
ModalRunner& Runner() {
  static ModalRunner runner;
  return runner;
}

// An installed runner decides the result alone, without exec(). Its true stands for OK, so callers
// read the fields back just as after a real dialog.
bool Run(QDialog& dialog) {
  if (Runner()) return Runner()(dialog);
  return dialog.exec() == QDialog::Accepted;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Passing an empty function restores the modal behaviour for both dialogs.
void SetUserDialogRunner(ModalRunner runner) { Runner() = std::move(runner); }

// The result points into the vector: an insert or erase on `users` can leave it dangling, so look
// the row up again after such a change. The match is exact, including case.
TAuthUser* UserTables::Find(const std::string& user_code) {
  auto found = std::find_if(users.begin(), users.end(),
                            [&](const TAuthUser& u) { return u.UserCode == user_code; });
  return found == users.end() ? nullptr : &*found;
}

// The first failure wins, so a mismatch is reported before a blank password: "abc" with an empty
// confirmation gives the mismatch text, two empty boxes give the blank one. OkButtonClick picks
// the focus from the first words of the message, so rewording a text here can send the focus to
// the wrong box.
std::string CheckUserEntry(bool new_user, const std::string& user_code, const std::string& password,
                           const std::string& confirm, const UserTables& tables) {
  // Trim serves the test only. A name such as " BOB" passes here and is refused by the next check,
  // because its space is still there.
  if (rtl::Trim(user_code).empty()) return "User Name cannot be blank. Please try again";
  if (user_code.find(' ') != std::string::npos)
    return "User Name may not have a space in it.  Please try again.";
  if (password != confirm) return "Password and Confirm passwords do not match. Please try again";
  if (password.empty()) return "Password cannot be blank. Please try again";
  // Only an added user can clash; in change mode the user's own row is in the table and would
  // match itself.
  if (new_user && std::any_of(tables.users.begin(), tables.users.end(),
                              [&](const TAuthUser& u) { return u.UserCode == user_code; }))
    return "User " + user_code + " already exists.  Please try again.";
  return {};
}

// The tables are kept by reference for the duplicate check at OK, so they must outlive the dialog.
TZinIbxAuthUserForm::TZinIbxAuthUserForm(bool new_user, const UserTables& tables, QWidget* parent)
    : QDialog(parent),
      FUi(std::make_unique<Ui::ZinIbxAuthUserForm>()),
      FNewUser(new_user),
      FTables(tables) {
  FUi->setupUi(this);
  setWindowTitle(windowTitle() + (new_user ? " (Add User)" : " (Modify User)"));
  // User names are upper case, as the server stores them.
  connect(FUi->UserNameEditBox, &QLineEdit::textEdited, this, [this](const QString& text) {
    // setText moves the cursor to the end, so the position is put back to allow typing in the
    // middle of a name. setText does not emit textEdited, so this slot does not call itself.
    const int at = FUi->UserNameEditBox->cursorPosition();
    FUi->UserNameEditBox->setText(text.toUpper());
    FUi->UserNameEditBox->setCursorPosition(at);
  });
  connect(FUi->OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(FUi->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  if (!new_user) {
    FUi->UserNameEditBox->setReadOnly(true);
    FUi->UserNameEditBox->setFocusPolicy(Qt::NoFocus);
    FUi->UserNameEditBox->setBackgroundRole(QPalette::Button);
    // Both boxes get the same non-empty placeholder, so an untouched dialog passes the mismatch
    // and blank checks. ExecuteUserDialog turns the placeholder back into an empty password.
    FUi->PasswordEditBox->setText(kUnchangedPassword);
    FUi->ConfirmPasswordEditBox->setText(kUnchangedPassword);
  }
}

TZinIbxAuthUserForm::~TZinIbxAuthUserForm() = default;

void TZinIbxAuthUserForm::ShowUser(const std::string& user_code, const std::string& first_name,
                                   const std::string& last_name) {
  // Filling the box from code does not emit textEdited, so the name keeps the case it has in the
  // tables.
  FUi->UserNameEditBox->setText(Q(user_code));
  FUi->FirstNameEditBox->setText(Q(first_name));
  FUi->LastNameEditBox->setText(Q(last_name));
  FUi->PasswordEditBox->setFocus();
}

std::string TZinIbxAuthUserForm::UserCode() const {
  return FUi->UserNameEditBox->text().toStdString();
}
std::string TZinIbxAuthUserForm::FirstName() const {
  return FUi->FirstNameEditBox->text().toStdString();
}
std::string TZinIbxAuthUserForm::LastName() const {
  return FUi->LastNameEditBox->text().toStdString();
}
std::string TZinIbxAuthUserForm::Password() const {
  return FUi->PasswordEditBox->text().toStdString();
}

void TZinIbxAuthUserForm::OkButtonClick() {
  const std::string user = FUi->UserNameEditBox->text().toStdString();
  const std::string message =
      CheckUserEntry(FNewUser, user, FUi->PasswordEditBox->text().toStdString(),
                     FUi->ConfirmPasswordEditBox->text().toStdString(), FTables);
  if (message.empty()) {
    accept();
    return;
  }
  ShowWarningDialog(message);
  // Only the mismatch text begins this way; both boxes are emptied because either one may hold the
  // typing error. The test after it relies on both password messages beginning with "Password".
  if (message.rfind("Password and Confirm", 0) == 0) {
    FUi->PasswordEditBox->clear();
    FUi->ConfirmPasswordEditBox->clear();
  }
  (message.rfind("Password", 0) == 0 ? FUi->PasswordEditBox : FUi->UserNameEditBox)->setFocus();
}

// On Cancel the reference arguments keep what the caller passed. `password` is output only, and in
// add mode the incoming names are not shown.
bool ExecuteUserDialog(bool new_user, std::string& user_code, std::string& first_name,
                       std::string& password, std::string& last_name, const UserTables& tables) {
  TZinIbxAuthUserForm form(new_user, tables, QApplication::activeWindow());
  if (!new_user) form.ShowUser(user_code, first_name, last_name);
  if (!Run(form)) return false;
  user_code = form.UserCode();
  first_name = form.FirstName();
  last_name = form.LastName();
  if (rtl::Trim(first_name).empty()) first_name = user_code;
  if (rtl::Trim(last_name).empty()) last_name = user_code;
  password = form.Password();
  if (password == kUnchangedPassword) password.clear();
  return true;
}

// Only the values of the incoming lines are offered, and each pick goes out with `key` before it.
// With key BOB, a line BOB=ADMIN shows as ADMIN, and picking ADMIN and SALES returns BOB=ADMIN and
// BOB=SALES. Cancel leaves the list as it came.
bool ExecuteAssignDialog(const std::string& key, const std::string& items_name,
                         const std::string& owner_name, rtl::TStringList& this_items,
                         const rtl::TStringList& all_items) {
  QDialog form(QApplication::activeWindow());
  Ui::ZinIbxDualListBoxForm ui;
  ui.setupUi(&form);
  form.setWindowTitle(Q("Assign " + items_name));
  ui.AssignLabel->setText(form.windowTitle());
  TZINDualListBoxFrame* frame = ui.frameListBox;
  frame->SetAllCodesCaption("All " + items_name);
  frame->SetThisRecordCaption("This " + owner_name + " " + items_name);
  // Without an open ini file, or without the entry in it, the option counts as true.
  frame->DeleteVieworEditAlso =
      !AppIniOpen() || AppIni().ReadBool("Security", "DeleteVieworEditAlso", true);
  frame->SetAllItems(all_items);
  rtl::TStringList chosen;
  for (int i = 0; i < this_items.Count(); ++i) chosen.Add(this_items.ValueFromIndex(i));
  frame->SetThisRecordItems(chosen);
  QObject::connect(ui.OkButton, &QPushButton::clicked, &form, &QDialog::accept);
  QObject::connect(ui.CancelButton, &QPushButton::clicked, &form, &QDialog::reject);
  if (!Run(form)) return false;
  this_items.Clear();
  const rtl::TStringList picked = frame->ThisRecordItems();
  for (int i = 0; i < picked.Count(); ++i) this_items.Add(key + "=" + picked[i]);
  return true;
}

TZinIbxUserFrame::TZinIbxUserFrame(QWidget* parent)
    : QWidget(parent), FUi(std::make_unique<Ui::ZinIbxUserFrame>()) {
  FUi->setupUi(this);
  FUi->UserListView->setColumnWidth(0, 110);
  FUi->UserListView->setColumnWidth(1, 110);

  connect(FUi->FirstUserSpeedButton, &QPushButton::clicked, this, [this] { SelectRow(0); });
  // With no current item the index is -1: Prior then goes to row 0, since max(0, -2) is 0, and
  // Next also goes to row 0, since -1 + 1 is 0. In an empty list SelectRow ignores the result.
  connect(FUi->PriorUserSpeedButton, &QPushButton::clicked, this, [this] {
    SelectRow(
        std::max(0, FUi->UserListView->indexOfTopLevelItem(FUi->UserListView->currentItem()) - 1));
  });
  connect(FUi->NextUserSpeedButton, &QPushButton::clicked, this, [this] {
    SelectRow(
        std::min(FUi->UserListView->topLevelItemCount() - 1,
                 FUi->UserListView->indexOfTopLevelItem(FUi->UserListView->currentItem()) + 1));
  });
  connect(FUi->LastUserSpeedButton, &QPushButton::clicked, this,
          [this] { SelectRow(FUi->UserListView->topLevelItemCount() - 1); });
  connect(FUi->AddUserSpeedButton, &QPushButton::clicked, this,
          GuardedSlot([this] { actInsertUserExecute(); }));
  connect(FUi->EditUserSpeedButton, &QPushButton::clicked, this,
          GuardedSlot([this] { actEditUserExecute(); }));
  connect(FUi->DeleteUserSpeedButton, &QPushButton::clicked, this,
          GuardedSlot([this] { actDeleteUserExecute(); }));
  connect(FUi->GroupsButton, &QPushButton::clicked, this,
          GuardedSlot([this] { actGroupsExecute(); }));
  // A change of the current row by mouse, key or code comes through here, so ThisUsersGroupsSH
  // follows the selection that actGroupsExecute works on.
  connect(FUi->UserListView, &QTreeWidget::currentItemChanged, this, [this] {
    ShowUserGroups(SelectedUser());
    actUpdateUIExecute();
  });
  // No tables are attached yet, so this disables the Add, Edit, Delete and Groups buttons.
  actUpdateUIExecute();
}

TZinIbxUserFrame::~TZinIbxUserFrame() = default;

void TZinIbxUserFrame::SetTables(UserTables* tables) {
  FTables = tables;
  ReloadUserListView();
}

std::string TZinIbxUserFrame::SelectedUser() const {
  QTreeWidgetItem* item = FUi->UserListView->currentItem();
  return item ? item->text(0).toStdString() : std::string();
}

void TZinIbxUserFrame::SelectRow(int row) {
  // Rows outside the list are ignored, so callers need not test for an empty list.
  if (row < 0 || row >= FUi->UserListView->topLevelItemCount()) return;
  FUi->UserListView->setCurrentItem(FUi->UserListView->topLevelItem(row));
  FUi->UserListView->scrollToItem(FUi->UserListView->currentItem());
  actUpdateUIExecute();
}

void TZinIbxUserFrame::ClearUserListView() { FUi->UserListView->clear(); }

// Rebuilding loses the selection, so callers pass the user code to select again. Without one the
// first user is taken; a code that is not in the list selects nothing here.
void TZinIbxUserFrame::ReloadUserListView(const std::string& select_user) {
  HourglassCursor hourglass;
  FUi->UserListView->clear();
  if (!FTables) return;
  for (const TAuthUser& user : FTables->users)
    new QTreeWidgetItem(FUi->UserListView, {Q(user.UserCode), Q(user.FirstName), Q(user.LastName)});
  const std::string wanted = !select_user.empty()     ? select_user
                             : FTables->users.empty() ? std::string()
                                                      : FTables->users.front().UserCode;
  const auto found = FUi->UserListView->findItems(Q(wanted), Qt::MatchExactly, 0);
  if (!found.isEmpty()) {
    FUi->UserListView->setCurrentItem(found.first());
    FUi->UserListView->scrollToItem(found.first());
  }
  // Called directly because the search above may have found no row. SelectedUser is then empty and
  // the groups shown before are cleared.
  ShowUserGroups(SelectedUser());
  actUpdateUIExecute();
}

// Keeps the memberships of `user` in table order and in upper case. With (BOB, admin), (ANN,
// sales) and (BOB, Stock) the memo reads ADMIN,STOCK for BOB. ThisUsersGroupsSH gets the same
// codes and is the starting choice in actGroupsExecute.
void TZinIbxUserFrame::ShowUserGroups(const std::string& user) {
  ThisUsersGroupsSH.Clear();
  FUi->GroupsMemo->clear();
  if (!FTables) return;
  std::string text;
  for (const auto& [member, group] : FTables->memberships) {
    if (member != user) continue;
    const std::string code = rtl::UpperCase(group);
    ThisUsersGroupsSH.Add(code);
    text += (text.empty() ? "" : ",") + code;
  }
  FUi->GroupsMemo->setPlainText(Q(text));
}

// A move button that could not move is off: with 3 users, row 0 disables First and Prior, row 2
// disables Next and Last. With no current row all four stay on; the row < 0 test matters for Next
// and Last in an empty list, where row and last are both -1.
void TZinIbxUserFrame::actUpdateUIExecute() {
  const int row = FUi->UserListView->indexOfTopLevelItem(FUi->UserListView->currentItem());
  const int last = FUi->UserListView->topLevelItemCount() - 1;
  FUi->FirstUserSpeedButton->setEnabled(row != 0 || row < 0);
  FUi->PriorUserSpeedButton->setEnabled(row != 0 || row < 0);
  FUi->NextUserSpeedButton->setEnabled(row != last || row < 0);
  FUi->LastUserSpeedButton->setEnabled(row != last || row < 0);
  const bool selected = row >= 0 && FTables;
  FUi->EditUserSpeedButton->setEnabled(selected);
  FUi->DeleteUserSpeedButton->setEnabled(selected);
  FUi->GroupsButton->setEnabled(selected);
  FUi->AddUserSpeedButton->setEnabled(FTables != nullptr);
}

void TZinIbxUserFrame::actInsertUserExecute() {
  if (!FTables) return;
  std::string user, first, password, last;
  if (!ExecuteUserDialog(true, user, first, password, last, *FTables)) return;
  TAuthUser row;
  row.UserCode = user;
  row.FirstName = first;
  row.LastName = last;
  row.IsChanged = true;
  row.IsNew = true;
  // Keeps `users` in code order: with ANN and CARL present, lower_bound finds CARL for BOB, and
  // the insert puts BOB before it. CheckUserEntry refuses an existing code, so no equal row is
  // expected.
  auto at = std::lower_bound(
      FTables->users.begin(), FTables->users.end(), user,
      [](const TAuthUser& u, const std::string& code) { return u.UserCode < code; });
  FTables->users.insert(at, row);
  FTables->passwords.SetValues(user, password);
  ReloadUserListView(user);
  emit TablesChanged();
}

void TZinIbxUserFrame::actEditUserExecute() {
  if (!FTables) return;
  TAuthUser* row = FTables->Find(SelectedUser());
  if (!row) return;
  std::string user = row->UserCode, first = row->FirstName, password, last = row->LastName;
  if (!ExecuteUserDialog(false, user, first, password, last, *FTables)) return;
  // The code box is read-only in change mode, so `user` comes back as it went in and names the
  // same row. It is looked up again because the earlier pointer was taken before the dialog ran.
  row = FTables->Find(user);
  row->FirstName = first;
  row->LastName = last;
  row->IsChanged = true;
  // An empty value removes the line: the server keeps the user's password.
  FTables->passwords.SetValues(user, password);
  ReloadUserListView(user);
  emit TablesChanged();
}

void TZinIbxUserFrame::actDeleteUserExecute() {
  if (!FTables) return;
  const std::string user = SelectedUser();
  if (user.empty()) return;
  // Any answer but Yes leaves the tables as they are and emits no signal.
  if (ShowMessageDialog("Are you sure you want to delete the user " + user + "?",
                        TMsgDlgType::mtConfirmation,
                        TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == mrYes) {
    FTables->users.erase(std::remove_if(FTables->users.begin(), FTables->users.end(),
                                        [&](const TAuthUser& u) { return u.UserCode == user; }),
                         FTables->users.end());
    ReloadUserListView();
    emit TablesChanged();
  }
  SelectRow(0);
}

void TZinIbxUserFrame::actGroupsExecute() {
  if (!FTables) return;
  const std::string user = SelectedUser();
  if (user.empty()) return;
  rtl::TStringList chosen;
  // Builds the name=value form that ExecuteAssignDialog expects from the codes ShowUserGroups
  // collected for the selected user.
  for (int i = 0; i < ThisUsersGroupsSH.Count(); ++i) chosen.Add(user + "=" + ThisUsersGroupsSH[i]);
  if (!ExecuteAssignDialog(user, "Groups", "Users", chosen, AllGroupsSH)) return;
  // The user's memberships are replaced as a whole: the old pairs go and the chosen ones are
  // appended. Pairs of other users keep their order, and choosing nothing leaves this user without
  // groups.
  auto& rows = FTables->memberships;
  rows.erase(
      std::remove_if(rows.begin(), rows.end(), [&](const auto& m) { return m.first == user; }),
      rows.end());
  for (int i = 0; i < chosen.Count(); ++i) rows.emplace_back(user, chosen.ValueFromIndex(i));
  ReloadUserListView(user);
  emit TablesChanged();
}

}  // namespace zin
