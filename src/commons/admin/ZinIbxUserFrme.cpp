#include "commons/admin/ZinIbxUserFrme.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "commons/ui/ZINDualListBoxFrame.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "commons/utils/ZinOptions.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

ModalRunner& Runner() {
  static ModalRunner runner;
  return runner;
}

bool Run(QDialog& dialog) {
  if (Runner()) return Runner()(dialog);
  return dialog.exec() == QDialog::Accepted;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void SetUserDialogRunner(ModalRunner runner) { Runner() = std::move(runner); }

TAuthUser* UserTables::Find(const std::string& user_code) {
  auto found = std::find_if(users.begin(), users.end(), [&](const TAuthUser& u) { return u.UserCode == user_code; });
  return found == users.end() ? nullptr : &*found;
}

std::string CheckUserEntry(bool new_user, const std::string& user_code, const std::string& password,
                           const std::string& confirm, const UserTables& tables) {
  if (rtl::Trim(user_code).empty()) return "User Name cannot be blank. Please try again";
  if (user_code.find(' ') != std::string::npos) return "User Name may not have a space in it.  Please try again.";
  if (password != confirm) return "Password and Confirm passwords do not match. Please try again";
  if (password.empty()) return "Password cannot be blank. Please try again";
  if (new_user && std::any_of(tables.users.begin(), tables.users.end(),
                              [&](const TAuthUser& u) { return u.UserCode == user_code; }))
    return "User " + user_code + " already exists.  Please try again.";
  return {};
}

TZinIbxAuthUserForm::TZinIbxAuthUserForm(bool new_user, const UserTables& tables, QWidget* parent)
    : QDialog(parent), FNewUser(new_user), FTables(tables) {
  setObjectName("TZinIbxAuthUserForm");
  setWindowTitle(QString("User Configuration") + (new_user ? " (Add User)" : " (Modify User)"));
  auto edit = [this](const char* name, int max_length) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setMaxLength(max_length);
    return e;
  };
  UserNameEditBox = edit("UserNameEditBox", 31);
  PasswordEditBox = edit("PasswordEditBox", 32);
  PasswordEditBox->setEchoMode(QLineEdit::Password);
  ConfirmPasswordEditBox = edit("ConfirmPasswordEditBox", 32);
  ConfirmPasswordEditBox->setEchoMode(QLineEdit::Password);
  FirstNameEditBox = edit("FirstNameEditBox", 30);
  LastNameEditBox = edit("LastNameEditBox", 30);
  // User names are upper case, as the server stores them.
  connect(UserNameEditBox, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int at = UserNameEditBox->cursorPosition();
    UserNameEditBox->setText(text.toUpper());
    UserNameEditBox->setCursorPosition(at);
  });
  auto* required = new QGroupBox("Required Information", this);
  auto* required_form = new QFormLayout(required);
  required_form->addRow("User Name:", UserNameEditBox);
  required_form->addRow("Password:", PasswordEditBox);
  required_form->addRow("Confirm Password:", ConfirmPasswordEditBox);
  auto* optional = new QGroupBox("Optional Information", this);
  auto* optional_form = new QFormLayout(optional);
  optional_form->addRow("First Name:", FirstNameEditBox);
  optional_form->addRow("Last Name:", LastNameEditBox);
  OkButton = new QPushButton("OK", this);
  OkButton->setObjectName("OkButton");
  OkButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Change User Information", this));
  layout->addWidget(required);
  layout->addWidget(optional);
  layout->addLayout(buttons);
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  if (!new_user) {
    UserNameEditBox->setReadOnly(true);
    UserNameEditBox->setFocusPolicy(Qt::NoFocus);
    UserNameEditBox->setBackgroundRole(QPalette::Button);
    PasswordEditBox->setText(kUnchangedPassword);
    ConfirmPasswordEditBox->setText(kUnchangedPassword);
  }
}

void TZinIbxAuthUserForm::OkButtonClick() {
  const std::string user = UserNameEditBox->text().toStdString();
  const std::string message = CheckUserEntry(FNewUser, user, PasswordEditBox->text().toStdString(),
                                             ConfirmPasswordEditBox->text().toStdString(), FTables);
  if (message.empty()) {
    accept();
    return;
  }
  ShowWarningDialog(message);
  if (message.rfind("Password and Confirm", 0) == 0) {
    PasswordEditBox->clear();
    ConfirmPasswordEditBox->clear();
  }
  (message.rfind("Password", 0) == 0 ? PasswordEditBox : UserNameEditBox)->setFocus();
}

bool ExecuteUserDialog(bool new_user, std::string& user_code, std::string& first_name, std::string& password,
                       std::string& last_name, const UserTables& tables) {
  TZinIbxAuthUserForm form(new_user, tables, QApplication::activeWindow());
  if (!new_user) {
    form.UserNameEditBox->setText(Q(user_code));
    form.FirstNameEditBox->setText(Q(first_name));
    form.LastNameEditBox->setText(Q(last_name));
    form.PasswordEditBox->setFocus();
  }
  if (!Run(form)) return false;
  user_code = form.UserNameEditBox->text().toStdString();
  first_name = form.FirstNameEditBox->text().toStdString();
  last_name = form.LastNameEditBox->text().toStdString();
  if (rtl::Trim(first_name).empty()) first_name = user_code;
  if (rtl::Trim(last_name).empty()) last_name = user_code;
  password = form.PasswordEditBox->text().toStdString();
  if (password == kUnchangedPassword) password.clear();
  return true;
}

bool ExecuteAssignDialog(const std::string& key, const std::string& items_name, const std::string& owner_name,
                         rtl::TStringList& this_items, const rtl::TStringList& all_items) {
  QDialog form(QApplication::activeWindow());
  form.setObjectName("TZinIbxDualListBoxForm");
  form.setWindowTitle(Q("Assign " + items_name));
  auto* frame = new TZINDualListBoxFrame(&form);
  frame->setObjectName("frameListBox");
  frame->SetAllCodesCaption("All " + items_name);
  frame->SetThisRecordCaption("This " + owner_name + " " + items_name);
  frame->DeleteVieworEditAlso = !AppIniOpen() || AppIni().ReadBool("Security", "DeleteVieworEditAlso", true);
  frame->SetAllItems(all_items);
  rtl::TStringList chosen;
  for (int i = 0; i < this_items.Count(); ++i) chosen.Add(this_items.ValueFromIndex(i));
  frame->SetThisRecordItems(chosen);
  auto* ok = new QPushButton("OK", &form);
  ok->setObjectName("OkButton");
  auto* cancel = new QPushButton("Cancel", &form);
  cancel->setObjectName("CancelButton");
  QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(&form);
  layout->addWidget(new QLabel(Q("Assign " + items_name), &form));
  layout->addWidget(frame, 1);
  layout->addLayout(buttons);
  form.resize(460, 320);
  if (!Run(form)) return false;
  this_items.Clear();
  const rtl::TStringList picked = frame->ThisRecordItems();
  for (int i = 0; i < picked.Count(); ++i) this_items.Add(key + "=" + picked[i]);
  return true;
}

TZinIbxUserFrame::TZinIbxUserFrame(QWidget* parent) : QWidget(parent) {
  setObjectName("frameUsers");
  auto button = [this](const char* name, const char* caption, const char* hint) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
  };
  FirstUserSpeedButton = button("FirstUserSpeedButton", "|<", "First User");
  PriorUserSpeedButton = button("PriorUserSpeedButton", "<", "Prior User");
  NextUserSpeedButton = button("NextUserSpeedButton", ">", "Next User");
  LastUserSpeedButton = button("LastUserSpeedButton", ">|", "Last User");
  AddUserSpeedButton = button("AddUserSpeedButton", "&Add", "Add a User");
  DeleteUserSpeedButton = button("DeleteUserSpeedButton", "&Delete", "Delete the User");
  EditUserSpeedButton = button("EditUserSpeedButton", "&Edit", "Change the User");
  UserListView = new QTreeWidget(this);
  UserListView->setObjectName("UserListView");
  UserListView->setRootIsDecorated(false);
  UserListView->setAlternatingRowColors(true);
  UserListView->setHeaderLabels({"User Name", "First Name", "Last Name"});
  UserListView->setColumnWidth(0, 110);
  UserListView->setColumnWidth(1, 110);
  UserListView->header()->setStretchLastSection(true);
  GroupsButton = button("GroupsButton", "&Groups", "Assign the User's Groups");
  GroupsMemo = new QPlainTextEdit(this);
  GroupsMemo->setObjectName("GroupsMemo");
  GroupsMemo->setReadOnly(true);
  GroupsMemo->setMaximumHeight(48);
  auto* navigation = new QHBoxLayout;
  for (QPushButton* b : {FirstUserSpeedButton, PriorUserSpeedButton, NextUserSpeedButton, LastUserSpeedButton}) {
    b->setMaximumWidth(36);
    navigation->addWidget(b);
  }
  navigation->addStretch(1);
  for (QPushButton* b : {AddUserSpeedButton, EditUserSpeedButton, DeleteUserSpeedButton}) navigation->addWidget(b);
  auto* groups = new QHBoxLayout;
  groups->addWidget(GroupsButton, 0, Qt::AlignTop);
  groups->addWidget(GroupsMemo, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(navigation);
  layout->addWidget(UserListView, 1);
  layout->addLayout(groups);

  connect(FirstUserSpeedButton, &QPushButton::clicked, this, [this] { SelectRow(0); });
  connect(PriorUserSpeedButton, &QPushButton::clicked, this,
          [this] { SelectRow(std::max(0, UserListView->indexOfTopLevelItem(UserListView->currentItem()) - 1)); });
  connect(NextUserSpeedButton, &QPushButton::clicked, this, [this] {
    SelectRow(std::min(UserListView->topLevelItemCount() - 1,
                       UserListView->indexOfTopLevelItem(UserListView->currentItem()) + 1));
  });
  connect(LastUserSpeedButton, &QPushButton::clicked, this, [this] { SelectRow(UserListView->topLevelItemCount() - 1); });
  connect(AddUserSpeedButton, &QPushButton::clicked, this, GuardedSlot([this] { actInsertUserExecute(); }));
  connect(EditUserSpeedButton, &QPushButton::clicked, this, GuardedSlot([this] { actEditUserExecute(); }));
  connect(DeleteUserSpeedButton, &QPushButton::clicked, this, GuardedSlot([this] { actDeleteUserExecute(); }));
  connect(GroupsButton, &QPushButton::clicked, this, GuardedSlot([this] { actGroupsExecute(); }));
  connect(UserListView, &QTreeWidget::currentItemChanged, this, [this] {
    ShowUserGroups(SelectedUser());
    actUpdateUIExecute();
  });
  actUpdateUIExecute();
}

void TZinIbxUserFrame::SetTables(UserTables* tables) {
  FTables = tables;
  ReloadUserListView();
}

std::string TZinIbxUserFrame::SelectedUser() const {
  QTreeWidgetItem* item = UserListView->currentItem();
  return item ? item->text(0).toStdString() : std::string();
}

void TZinIbxUserFrame::SelectRow(int row) {
  if (row < 0 || row >= UserListView->topLevelItemCount()) return;
  UserListView->setCurrentItem(UserListView->topLevelItem(row));
  UserListView->scrollToItem(UserListView->currentItem());
  actUpdateUIExecute();
}

void TZinIbxUserFrame::ClearUserListView() { UserListView->clear(); }

void TZinIbxUserFrame::ReloadUserListView(const std::string& select_user) {
  HourglassCursor hourglass;
  UserListView->clear();
  if (!FTables) return;
  for (const TAuthUser& user : FTables->users)
    new QTreeWidgetItem(UserListView, {Q(user.UserCode), Q(user.FirstName), Q(user.LastName)});
  const std::string wanted = !select_user.empty() ? select_user
                             : FTables->users.empty() ? std::string()
                                                      : FTables->users.front().UserCode;
  const auto found = UserListView->findItems(Q(wanted), Qt::MatchExactly, 0);
  if (!found.isEmpty()) {
    UserListView->setCurrentItem(found.first());
    UserListView->scrollToItem(found.first());
  }
  ShowUserGroups(SelectedUser());
  actUpdateUIExecute();
}

void TZinIbxUserFrame::ShowUserGroups(const std::string& user) {
  ThisUsersGroupsSH.Clear();
  GroupsMemo->clear();
  if (!FTables) return;
  std::string text;
  for (const auto& [member, group] : FTables->memberships) {
    if (member != user) continue;
    const std::string code = rtl::UpperCase(group);
    ThisUsersGroupsSH.Add(code);
    text += (text.empty() ? "" : ",") + code;
  }
  GroupsMemo->setPlainText(Q(text));
}

void TZinIbxUserFrame::actUpdateUIExecute() {
  const int row = UserListView->indexOfTopLevelItem(UserListView->currentItem());
  const int last = UserListView->topLevelItemCount() - 1;
  FirstUserSpeedButton->setEnabled(row != 0 || row < 0);
  PriorUserSpeedButton->setEnabled(row != 0 || row < 0);
  NextUserSpeedButton->setEnabled(row != last || row < 0);
  LastUserSpeedButton->setEnabled(row != last || row < 0);
  const bool selected = row >= 0 && FTables;
  EditUserSpeedButton->setEnabled(selected);
  DeleteUserSpeedButton->setEnabled(selected);
  GroupsButton->setEnabled(selected);
  AddUserSpeedButton->setEnabled(FTables != nullptr);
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
  auto at = std::lower_bound(FTables->users.begin(), FTables->users.end(), user,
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
  if (ShowMessageDialog("Are you sure you want to delete the user " + user + "?", TMsgDlgType::mtConfirmation,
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
  for (int i = 0; i < ThisUsersGroupsSH.Count(); ++i) chosen.Add(user + "=" + ThisUsersGroupsSH[i]);
  if (!ExecuteAssignDialog(user, "Groups", "Users", chosen, AllGroupsSH)) return;
  auto& rows = FTables->memberships;
  rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const auto& m) { return m.first == user; }), rows.end());
  for (int i = 0; i < chosen.Count(); ++i) rows.emplace_back(user, chosen.ValueFromIndex(i));
  ReloadUserListView(user);
  emit TablesChanged();
}

}  // namespace zin
