// Setting up the application users of a database and their groups before
// they are written (the new database wizard writes them): the users frame
// lists the users and the selected user's groups, the user dialog adds or
// changes one user, the assign dialog picks a user's groups. Everything works
// on the in-memory tables the caller owns; nothing here touches a database.
// UI thread only.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commons/ibexpress/ZinIbxAuthDataModule.h"
#include "rtl/StringList.h"

namespace Ui {
class ZinIbxAuthUserForm;
class ZinIbxUserFrame;
}  // namespace Ui

namespace zin {

// The in-memory users (in code order), memberships (user, GROUP) and the
// passwords typed since the wizard opened (USER=password).
struct UserTables {
  std::vector<TAuthUser> users;
  std::vector<std::pair<std::string, std::string>> memberships;
  rtl::TStringList passwords;
  TAuthUser* Find(const std::string& user_code);
};

// The placeholder the password boxes show while a password is unchanged.
inline constexpr const char* kUnchangedPassword = "XugdPnek";

// The first reason to refuse the user dialog's entries; empty when they pass.
std::string CheckUserEntry(bool new_user, const std::string& user_code, const std::string& password,
                           const std::string& confirm, const UserTables& tables);

class TZinIbxAuthUserForm : public QDialog {
  Q_OBJECT

 public:
  TZinIbxAuthUserForm(bool new_user, const UserTables& tables, QWidget* parent = nullptr);
  ~TZinIbxAuthUserForm() override;
  // Checks the entries (a warning and the focus when refused) and closes with OK.
  void OkButtonClick();
  // Fills the boxes with a user being changed; the password box takes the focus.
  void ShowUser(const std::string& user_code, const std::string& first_name,
                const std::string& last_name);
  // The entries as typed (the password box may still hold kUnchangedPassword).
  std::string UserCode() const;
  std::string FirstName() const;
  std::string LastName() const;
  std::string Password() const;

 private:
  std::unique_ptr<Ui::ZinIbxAuthUserForm> FUi;
  bool FNewUser;
  const UserTables& FTables;
};

// Shows the user dialog (add or change mode); true on OK with the entries
// given back (blank names become the user code; an unchanged password is empty).
bool ExecuteUserDialog(bool new_user, std::string& user_code, std::string& first_name,
                       std::string& password, std::string& last_name, const UserTables& tables);
// Picks the items of `key` from `all_items` (name=value lines); true on OK,
// with `this_items` refilled as key=item lines.
bool ExecuteAssignDialog(const std::string& key, const std::string& items_name,
                         const std::string& owner_name, rtl::TStringList& this_items,
                         const rtl::TStringList& all_items);

// How the two dialogs are run (modally by default); tests fill them instead.
using ModalRunner = std::function<bool(QDialog& dialog)>;
// Installed only by tests, around the test that opens a dialog.
void SetUserDialogRunner(ModalRunner runner);

class TZinIbxUserFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TZinIbxUserFrame(QWidget* parent = nullptr);
  ~TZinIbxUserFrame() override;

  // Borrows the tables (null detaches them).
  void SetTables(UserTables* tables);
  // The groups that may be assigned: GROUP=N lines.
  rtl::TStringList AllGroupsSH;
  rtl::TStringList ThisUsersGroupsSH;

  void ReloadUserListView(const std::string& select_user = {});
  void ClearUserListView();
  std::string SelectedUser() const;
  void SelectRow(int row);

  void actInsertUserExecute();
  void actEditUserExecute();
  void actDeleteUserExecute();
  void actGroupsExecute();
  void actUpdateUIExecute();

 signals:
  void TablesChanged();

 private:
  void ShowUserGroups(const std::string& user);

  std::unique_ptr<Ui::ZinIbxUserFrame> FUi;
  UserTables* FTables = nullptr;
};

}  // namespace zin
