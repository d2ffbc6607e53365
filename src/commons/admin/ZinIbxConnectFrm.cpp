/*
 * Asks for a server, a database alias and a login, and turns them into "NAME=value" connection
 * parameters. ShowForm drives it: PrepareForm fills the controls, the dialog runs, and
 * BuildParamList reads the controls after acceptance. The alias service holds the current server,
 * which RefreshAliases keeps in step with the combo box. The LoginAs flags are set by
 * BuildParamList and read by the next LoadLoginDefaults, so an administrative login is offered
 * again.
 */
#include "commons/admin/ZinIbxConnectFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "commons/metadata/ZinINetHttp.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/metadata/ZinPatchFinder.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "commons/utils/ZinOptions.h"
#include "rtl/SysUtils.h"
#include "ui_ZinIbxConnectFrm.h"

namespace zin {

namespace {

// Empty until SetUpgradeLoginCheck fills it. While empty, CheckUpgradeLogin asks a patch finder
// created for that one call.
TZinIbxConnectForm::UpgradeLoginCheck& UpgradeCheck() {
  static TZinIbxConnectForm::UpgradeLoginCheck check;
  return check;
}

bool CheckUpgradeLogin(const std::string& user, const std::string& password) {
  if (UpgradeCheck()) return UpgradeCheck()(user, password);
  meta::TZINPatchFinderDataModule finder;
  return finder.CheckUpgradeLogin(user, password, false);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void TZinIbxConnectForm::SetUpgradeLoginCheck(UpgradeLoginCheck check) {
  UpgradeCheck() = std::move(check);
}

TZinIbxConnectForm::TZinIbxConnectForm(QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::ZinIbxConnectForm>()) {
  FUi->setupUi(this);

  connect(FUi->OkButton, &QPushButton::clicked, this, GuardedSlot([this] { OkButtonClick(); }));
  connect(FUi->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(FUi->ServerBrowseButton, &QPushButton::clicked, this,
          GuardedSlot([this] { ServerBrowseButtonClick(); }));
  // The activated signal comes from a choice by the user, not from setCurrentIndex, so filling the
  // combo box in code does not load aliases. Typed names arrive through editingFinished below;
  // lineEdit() is null unless the combo box is editable.
  connect(FUi->ServersComboBox, QOverload<int>::of(&QComboBox::activated), this,
          GuardedSlot([this] { RefreshAliases(false); }));
  connect(FUi->ServersComboBox->lineEdit(), &QLineEdit::editingFinished, this,
          GuardedSlot([this] { ServersComboBoxExit(); }));
  // itemClicked is not emitted by setCurrentRow, so restoring the remembered alias does not save
  // it again.
  connect(FUi->IbGdbListBox, &QListWidget::itemClicked, this,
          GuardedSlot([this] { IbGdbListBoxClick(); }));
}

// Defined where the Ui class is complete, as the unique_ptr member needs for its deletion.
TZinIbxConnectForm::~TZinIbxConnectForm() = default;

rtl::TStringList TZinIbxConnectForm::ServerItems() const {
  rtl::TStringList items;
  for (int i = 0; i < FUi->ServersComboBox->count(); ++i)
    items.Add(FUi->ServersComboBox->itemText(i).toStdString());
  return items;
}

// An item can be current without being selected, so both are required. An empty string means no
// alias is chosen.
std::string TZinIbxConnectForm::SelectedAlias() const {
  QListWidgetItem* item = FUi->IbGdbListBox->currentItem();
  return item && item->isSelected() ? item->text().toStdString() : std::string();
}

// The list is cleared before the dialog runs, so it comes back empty after a cancel. Errors from
// BuildParamList reach the caller when the dialog has already closed.
void TZinIbxConnectForm::ShowForm(rtl::TStringList& params, bool& is_file_open_action, bool&) {
  PrepareForm(is_file_open_action);
  params.Clear();
  if (exec() == QDialog::Accepted) BuildParamList(params);
}

void TZinIbxConnectForm::PrepareForm(bool is_file_open_action) {
  // Must come first: it fills the server combo box, whose text RefreshAliases uses as the server
  // to ask.
  LoadLoginDefaults();
  try {
    meta::DbAliasService().ReloadAliases();
    // Forced, because the service may already hold this server's name while the list box is still
    // empty.
    RefreshAliases(true);
  } catch (const std::exception&) {
    // The dialog opens all the same; its database list may be empty.
  }
  if (is_file_open_action) {
    const QString title = QApplication::applicationDisplayName();
    setWindowTitle("Welcome to: " + title + " Log In");
  } else {
    setWindowTitle("Create");
  }
  // No password is offered in advance, in either mode.
  FUi->PasswordEdit->clear();
  // With a user name already filled in, the password is the next thing to type.
  if (!FUi->UsernameEdit->text().trimmed().isEmpty()) FUi->PasswordEdit->setFocus();
}

// The schema update flag wins over the administrator flag, and the stored name is used only when
// neither is set.
void TZinIbxConnectForm::LoadLoginDefaults() {
  if (LoginAsSchemaUpdates)
    FUi->UsernameEdit->setText(meta::TZinOsOptionsService::FirebirdUpdates);
  else if (LoginAsFirebirdSysdba)
    FUi->UsernameEdit->setText(meta::TZinOsOptionsService::FirebirdSysdba);
  else
    FUi->UsernameEdit->setText(UsrIniOpen() ? Q(UsrIni().ReadString("IbxLogin", "USERNAME", ""))
                                            : QString());
  rtl::TStringList servers;
  const int index = meta::DbAliasService().LoadServerList(servers);
  FUi->ServersComboBox->clear();
  for (int i = 0; i < servers.Count(); ++i) FUi->ServersComboBox->addItem(Q(servers[i]));
  // An index outside the list is ignored, which leaves the combo box on the first server, the one
  // Qt makes current when items are added to an empty box.
  if (index >= 0 && index < servers.Count()) FUi->ServersComboBox->setCurrentIndex(index);
}

void TZinIbxConnectForm::RefreshAliases(bool force) {
  auto& aliases = meta::DbAliasService();
  const std::string server = FUi->ServersComboBox->currentText().toStdString();
  // Choosing a server and then leaving the field can raise two signals for the same name. The
  // second finds the service already on that server and returns, which spares another query and
  // keeps the selection.
  if (!force && aliases.ServerName() == server) return;
  HourglassCursor hourglass;
  try {
    FUi->IbGdbListBox->clear();
    // The service lists the aliases of its current server, so the name is set before the list is
    // read.
    aliases.SetServerName(server);
    rtl::TStringList names;
    aliases.AssignAliasNamesTo(names);
    for (int i = 0; i < names.Count(); ++i) FUi->IbGdbListBox->addItem(Q(names[i]));
    SelectRememberedAlias();
  } catch (...) {
    // An unreachable server is dropped from the list; the person sees the error.
    const int at = FUi->ServersComboBox->findText(Q(server));
    // Uses the name read at the start, so the entry removed is the one that failed. The list box
    // was cleared earlier, so no aliases of the former server remain.
    if (at >= 0) FUi->ServersComboBox->removeItem(at);
    throw;
  }
}

// The names are read back from the list box, so the returned index is also a row number. An index
// out of range becomes row -1, which selects nothing, and the location field is then emptied.
void TZinIbxConnectForm::SelectRememberedAlias() {
  rtl::TStringList names;
  for (int i = 0; i < FUi->IbGdbListBox->count(); ++i)
    names.Add(FUi->IbGdbListBox->item(i)->text().toStdString());
  const int index = meta::DbAliasService().LoadServerSelectedAlias(
      FUi->ServersComboBox->currentText().toStdString(), names);
  FUi->IbGdbListBox->setCurrentRow(index >= 0 && index < names.Count() ? index : -1);
  ShowAliasLocation();
}

void TZinIbxConnectForm::RememberSelectedAlias() {
  rtl::TStringList names;
  for (int i = 0; i < FUi->IbGdbListBox->count(); ++i)
    names.Add(FUi->IbGdbListBox->item(i)->text().toStdString());
  auto& aliases = meta::DbAliasService();
  // The row is passed with the names it refers to, since a number alone would lose its meaning
  // once the list changes.
  aliases.SaveServerSelectedAlias(aliases.ServerName(), names, FUi->IbGdbListBox->currentRow());
}

void TZinIbxConnectForm::ShowAliasLocation() {
  const std::string alias = SelectedAlias();
  FUi->FdbServerLocationEdit->setText(alias.empty() ? QString()
                                                    : Q(meta::DbAliasService().AliasPath(alias)));
}

void TZinIbxConnectForm::IbGdbListBoxClick() {
  RememberSelectedAlias();
  ShowAliasLocation();
}

void TZinIbxConnectForm::ServersComboBoxExit() {
  const QString typed = FUi->ServersComboBox->currentText();
  // A new name is added to the list and made current; a blank or known one goes straight to the
  // refresh. The search is exact and case-sensitive, so "Main" and "MAIN" become separate entries.
  if (!typed.trimmed().isEmpty() && FUi->ServersComboBox->findText(typed) < 0) {
    FUi->ServersComboBox->addItem(typed);
    FUi->ServersComboBox->setCurrentIndex(FUi->ServersComboBox->count() - 1);
  }
  RefreshAliases(false);
}

void TZinIbxConnectForm::ServerBrowseButtonClick() {
  std::string name;
  // Cancelling and entering only blanks both leave the dialog as it was.
  if (!InputQueryDialog("Browse", "Server name:", name) || rtl::Trim(name).empty()) return;
  name = rtl::Trim(name);
  if (FUi->ServersComboBox->findText(Q(name)) < 0) FUi->ServersComboBox->insertItem(0, Q(name));
  FUi->ServersComboBox->setCurrentText(Q(name));
  RefreshAliases(false);
}

void TZinIbxConnectForm::OkButtonClick() {
  // Thrown before anything is saved or accepted, so the dialog stays open. Case and outer blanks
  // are ignored: " SYSDBA " is caught too, and a password of blanks counts as empty.
  if (rtl::LowerCase(rtl::Trim(FUi->UsernameEdit->text().toStdString())) == "sysdba" &&
      rtl::Trim(FUi->PasswordEdit->text().toStdString()).empty())
    throw rtl::Exception("You must enter the SYSDBA password before continuing.");
  SaveLoginDefaults();
  accept();
}

void TZinIbxConnectForm::SaveLoginDefaults() {
  const std::string typed = FUi->UsernameEdit->text().toStdString();
  const std::string upper = rtl::UpperCase(rtl::Trim(typed));
  if (UsrIniOpen()) {
    const bool stored = !UsrIni().ReadString("IbxLogin", "USERNAME", "").empty();
    const bool reserved = upper == rtl::UpperCase(meta::TZinOsOptionsService::FirebirdSysdba) ||
                          upper == rtl::UpperCase(meta::TZinOsOptionsService::FirebirdUpdates);
    // A reserved login does not displace a stored ordinary name. With "clerk" stored, logging in
    // as SYSDBA keeps "clerk"; with nothing stored, "sysdba" is written.
    if (!(stored && reserved)) UsrIni().WriteString("IbxLogin", "USERNAME", rtl::LowerCase(typed));
  }
  meta::DbAliasService().SaveServerList(ServerItems(), FUi->ServersComboBox->currentIndex());
}

void TZinIbxConnectForm::BuildParamList(rtl::TStringList& params) {
  // Both flags are reset first, so a rejected upgrade login leaves neither set from an earlier
  // one.
  LoginAsFirebirdSysdba = false;
  LoginAsSchemaUpdates = false;
  const std::string user = rtl::LowerCase(FUi->UsernameEdit->text().toStdString());
  const std::string password = FUi->PasswordEdit->text().toStdString();
  if (user == meta::TZinOsOptionsService::FirebirdUpdates) {
    bool valid = false;
    try {
      valid = CheckUpgradeLogin(user, password);
    } catch (const meta::EINetDownloadError& e) {
      // Only status 404 is reworded as a login error; other download errors pass on unchanged.
      if (e.Status() != 404) throw;
      params.Clear();
      throw meta::EZinUpdatePasswordException(
          "The UPGRADE user is only available for deployed versions, please retry using the SYSDBA "
          "login");
    }
    if (!valid) {
      params.Clear();
      throw meta::EZinUpdatePasswordException(
          "The password entered for the upgrade user was incorrect. Please try again, or contact "
          "Kestal "
          "Support to get the correct password for your application");
    }
    // The upgrade user works as the administrator, whose password the
    // settings keep (never shown in the dialog).
    LoginAsSchemaUpdates = true;
    params.Add("USERNAME=sysdba");
    params.Add("PASSWORD=" + meta::GetMetadataSettings().fallback_admin_password);
  } else if (user == meta::TZinOsOptionsService::FirebirdSysdba) {
    LoginAsFirebirdSysdba = true;
    params.Add("USERNAME=sysdba");
    params.Add("PASSWORD=" + password);
  } else {
    params.Add("USERNAME=" + user);
    params.Add("PASSWORD=" + password);
  }
  const std::string alias = SelectedAlias();
  // Without an alias the list holds just the user name and password, so callers must not count on
  // the database entries being there.
  if (alias.empty()) return;
  auto& aliases = meta::DbAliasService();
  params.Add("ALIASHOSTNAME=" + aliases.ServerAliasName(alias));
  params.Add("ALIASHOST=" + aliases.ServerName());
  params.Add("ALIASNAME=" + alias);
  // The local server's databases open in this process, so their name is the
  // bare path; a remote server's is "server:path".
  params.Add("DATABASENAME=" +
             meta::ServerDatabaseName(aliases.StoredServerName(), aliases.AliasPath(alias)));
}

}  // namespace zin
