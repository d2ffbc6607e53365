#include "commons/admin/ZinIbxConnectFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "commons/metadata/ZinINetHttp.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/metadata/ZinPatchFinder.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "commons/utils/ZinOptions.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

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

TZinIbxConnectForm::TZinIbxConnectForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TZinIbxConnectForm");
  UsernameEdit = new QLineEdit(this);
  UsernameEdit->setObjectName("UsernameEdit");
  PasswordEdit = new QLineEdit(this);
  PasswordEdit->setObjectName("PasswordEdit");
  PasswordEdit->setEchoMode(QLineEdit::Password);
  ServersComboBox = new QComboBox(this);
  ServersComboBox->setObjectName("ServersComboBox");
  ServersComboBox->setEditable(true);
  ServersComboBox->setInsertPolicy(QComboBox::NoInsert);
  ServerBrowseButton = new QPushButton("&Browse", this);
  ServerBrowseButton->setObjectName("ServerBrowseButton");
  IbGdbListBox = new QListWidget(this);
  IbGdbListBox->setObjectName("IbGdbListBox");
  FdbServerLocationEdit = new QLineEdit(this);
  FdbServerLocationEdit->setObjectName("FdbServerLocationEdit");
  FdbServerLocationEdit->setReadOnly(true);
  OkButton = new QPushButton("OK", this);
  OkButton->setObjectName("OkButton");
  OkButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  DropButton = new QPushButton("Drop", this);
  DropButton->setObjectName("DropButton");
  DropButton->hide();
  DropButton->setEnabled(false);

  auto* login = new QFormLayout;
  auto* name_label = new QLabel("&Name", this);
  name_label->setObjectName("UsernameLabel");
  name_label->setBuddy(UsernameEdit);
  auto* password_label = new QLabel("&Password", this);
  password_label->setObjectName("PasswordLabel");
  password_label->setBuddy(PasswordEdit);
  login->addRow(name_label, UsernameEdit);
  login->addRow(password_label, PasswordEdit);
  auto* server_row = new QHBoxLayout;
  server_row->addWidget(ServersComboBox, 1);
  server_row->addWidget(ServerBrowseButton);
  auto* server_label = new QLabel("Server", this);
  server_label->setObjectName("ServerLabel");
  login->addRow(server_label, server_row);
  auto* database_label = new QLabel("Database", this);
  database_label->setObjectName("Label1");
  login->addRow(database_label, IbGdbListBox);
  auto* location_label = new QLabel("Location of Selected Database on Specified Server", this);
  location_label->setObjectName("Label2");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(DropButton);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(login, 1);
  layout->addWidget(location_label);
  layout->addWidget(FdbServerLocationEdit);
  layout->addLayout(buttons);
  resize(460, 380);

  connect(OkButton, &QPushButton::clicked, this, GuardedSlot([this] { OkButtonClick(); }));
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(ServerBrowseButton, &QPushButton::clicked, this, GuardedSlot([this] { ServerBrowseButtonClick(); }));
  connect(ServersComboBox, QOverload<int>::of(&QComboBox::activated), this,
          GuardedSlot([this] { RefreshAliases(false); }));
  connect(ServersComboBox->lineEdit(), &QLineEdit::editingFinished, this,
          GuardedSlot([this] { ServersComboBoxExit(); }));
  connect(IbGdbListBox, &QListWidget::itemClicked, this, GuardedSlot([this] { IbGdbListBoxClick(); }));
}

rtl::TStringList TZinIbxConnectForm::ServerItems() const {
  rtl::TStringList items;
  for (int i = 0; i < ServersComboBox->count(); ++i) items.Add(ServersComboBox->itemText(i).toStdString());
  return items;
}

std::string TZinIbxConnectForm::SelectedAlias() const {
  QListWidgetItem* item = IbGdbListBox->currentItem();
  return item && item->isSelected() ? item->text().toStdString() : std::string();
}

void TZinIbxConnectForm::ShowForm(rtl::TStringList& params, bool& is_file_open_action, bool&) {
  PrepareForm(is_file_open_action);
  params.Clear();
  if (exec() == QDialog::Accepted) BuildParamList(params);
}

void TZinIbxConnectForm::PrepareForm(bool is_file_open_action) {
  LoadLoginDefaults();
  try {
    meta::DbAliasService().ReloadAliases();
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
  PasswordEdit->clear();
  if (!UsernameEdit->text().trimmed().isEmpty()) PasswordEdit->setFocus();
}

void TZinIbxConnectForm::LoadLoginDefaults() {
  if (LoginAsSchemaUpdates)
    UsernameEdit->setText(meta::TZinOsOptionsService::FirebirdUpdates);
  else if (LoginAsFirebirdSysdba)
    UsernameEdit->setText(meta::TZinOsOptionsService::FirebirdSysdba);
  else
    UsernameEdit->setText(UsrIniOpen() ? Q(UsrIni().ReadString("IbxLogin", "USERNAME", "")) : QString());
  rtl::TStringList servers;
  const int index = meta::DbAliasService().LoadServerList(servers);
  ServersComboBox->clear();
  for (int i = 0; i < servers.Count(); ++i) ServersComboBox->addItem(Q(servers[i]));
  if (index >= 0 && index < servers.Count()) ServersComboBox->setCurrentIndex(index);
}

void TZinIbxConnectForm::RefreshAliases(bool force) {
  auto& aliases = meta::DbAliasService();
  const std::string server = ServersComboBox->currentText().toStdString();
  if (!force && aliases.ServerName() == server) return;
  HourglassCursor hourglass;
  try {
    IbGdbListBox->clear();
    aliases.SetServerName(server);
    rtl::TStringList names;
    aliases.AssignAliasNamesTo(names);
    for (int i = 0; i < names.Count(); ++i) IbGdbListBox->addItem(Q(names[i]));
    SelectRememberedAlias();
  } catch (...) {
    // An unreachable server is dropped from the list; the person sees the error.
    const int at = ServersComboBox->findText(Q(server));
    if (at >= 0) ServersComboBox->removeItem(at);
    throw;
  }
}

void TZinIbxConnectForm::SelectRememberedAlias() {
  rtl::TStringList names;
  for (int i = 0; i < IbGdbListBox->count(); ++i) names.Add(IbGdbListBox->item(i)->text().toStdString());
  const int index =
      meta::DbAliasService().LoadServerSelectedAlias(ServersComboBox->currentText().toStdString(), names);
  IbGdbListBox->setCurrentRow(index >= 0 && index < names.Count() ? index : -1);
  ShowAliasLocation();
}

void TZinIbxConnectForm::RememberSelectedAlias() {
  rtl::TStringList names;
  for (int i = 0; i < IbGdbListBox->count(); ++i) names.Add(IbGdbListBox->item(i)->text().toStdString());
  auto& aliases = meta::DbAliasService();
  aliases.SaveServerSelectedAlias(aliases.ServerName(), names, IbGdbListBox->currentRow());
}

void TZinIbxConnectForm::ShowAliasLocation() {
  const std::string alias = SelectedAlias();
  FdbServerLocationEdit->setText(alias.empty() ? QString() : Q(meta::DbAliasService().AliasPath(alias)));
}

void TZinIbxConnectForm::IbGdbListBoxClick() {
  RememberSelectedAlias();
  ShowAliasLocation();
}

void TZinIbxConnectForm::ServersComboBoxExit() {
  const QString typed = ServersComboBox->currentText();
  if (!typed.trimmed().isEmpty() && ServersComboBox->findText(typed) < 0) {
    ServersComboBox->addItem(typed);
    ServersComboBox->setCurrentIndex(ServersComboBox->count() - 1);
  }
  RefreshAliases(false);
}

void TZinIbxConnectForm::ServerBrowseButtonClick() {
  std::string name;
  if (!InputQueryDialog("Browse", "Server name:", name) || rtl::Trim(name).empty()) return;
  name = rtl::Trim(name);
  if (ServersComboBox->findText(Q(name)) < 0) ServersComboBox->insertItem(0, Q(name));
  ServersComboBox->setCurrentText(Q(name));
  RefreshAliases(false);
}

void TZinIbxConnectForm::OkButtonClick() {
  if (rtl::LowerCase(rtl::Trim(UsernameEdit->text().toStdString())) == "sysdba" &&
      rtl::Trim(PasswordEdit->text().toStdString()).empty())
    throw rtl::Exception("You must enter the SYSDBA password before continuing.");
  SaveLoginDefaults();
  accept();
}

void TZinIbxConnectForm::SaveLoginDefaults() {
  const std::string typed = UsernameEdit->text().toStdString();
  const std::string upper = rtl::UpperCase(rtl::Trim(typed));
  if (UsrIniOpen()) {
    const bool stored = !UsrIni().ReadString("IbxLogin", "USERNAME", "").empty();
    const bool reserved = upper == rtl::UpperCase(meta::TZinOsOptionsService::FirebirdSysdba) ||
                          upper == rtl::UpperCase(meta::TZinOsOptionsService::FirebirdUpdates);
    if (!(stored && reserved)) UsrIni().WriteString("IbxLogin", "USERNAME", rtl::LowerCase(typed));
  }
  meta::DbAliasService().SaveServerList(ServerItems(), ServersComboBox->currentIndex());
}

void TZinIbxConnectForm::BuildParamList(rtl::TStringList& params) {
  LoginAsFirebirdSysdba = false;
  LoginAsSchemaUpdates = false;
  const std::string user = rtl::LowerCase(UsernameEdit->text().toStdString());
  const std::string password = PasswordEdit->text().toStdString();
  if (user == meta::TZinOsOptionsService::FirebirdUpdates) {
    bool valid = false;
    try {
      valid = CheckUpgradeLogin(user, password);
    } catch (const meta::EINetDownloadError& e) {
      if (e.Status() != 404) throw;
      params.Clear();
      throw meta::EZinUpdatePasswordException(
          "The UPGRADE user is only available for deployed versions, please retry using the SYSDBA login");
    }
    if (!valid) {
      params.Clear();
      throw meta::EZinUpdatePasswordException(
          "The password entered for the upgrade user was incorrect. Please try again, or contact Kestal "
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
  if (alias.empty()) return;
  auto& aliases = meta::DbAliasService();
  params.Add("ALIASHOSTNAME=" + aliases.ServerAliasName(alias));
  params.Add("ALIASHOST=" + aliases.ServerName());
  params.Add("ALIASNAME=" + alias);
  // The local server's databases open in this process, so their name is the
  // bare path; a remote server's is "server:path".
  params.Add("DATABASENAME=" + meta::ServerDatabaseName(aliases.StoredServerName(), aliases.AliasPath(alias)));
}

}  // namespace zin
