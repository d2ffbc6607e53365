#include "commons/admin/ZinNewDatabaseFrm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

std::function<bool(TZINNewDatabaseForm&)>& Runner() {
  static std::function<bool(TZINNewDatabaseForm&)> runner;
  return runner;
}

QLabel* Text(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

std::string ProgramBaseName() {
  return rtl::ExtractFileName(rtl::ChangeFileExt(PlatformEnvironment::ProgramPath(), ""));
}

constexpr const char* kPasswordsDiffer =
    "Password and Confirm passwords do not match. Please try again";

}  // namespace

void SetNewDatabaseWizardRunner(std::function<bool(TZINNewDatabaseForm&)> runner) {
  Runner() = std::move(runner);
}

bool RunNewDatabaseWizard(TZINNewDatabaseForm& form) {
  if (Runner()) return Runner()(form);
  return form.exec() == QDialog::Accepted;
}

TZINNewDatabaseForm::TZINNewDatabaseForm(QWidget* parent, const std::string& program_name)
    : TZinNoGraphicWizardForm(parent),
      FData(std::make_unique<TZinNewDatabaseDataModule>(program_name.empty() ? ProgramBaseName()
                                                                             : program_name)) {
  setObjectName("TZINNewDatabaseForm");
  SetDesignCaption("Create a New Database");
  SetFormCaption = TSetFormCap::fcNone;
  BuildPages();
  rtl::TStringList servers;
  auto& aliases = meta::DbAliasService();
  const int index = aliases.LoadServerList(servers);
  for (int i = 0; i < servers.Count(); ++i)
    ServersComboBox->addItem(QString::fromStdString(servers[i]));
  if (index >= 0 && index < servers.Count()) ServersComboBox->setCurrentIndex(index);
  ServersComboBox->setEditable(ServersComboBox->count() == 0);
  frameUsers->AllGroupsSH = FData->AllGroups();
  frameUsers->AllGroupsSH.Add(std::string(TZinNewDatabaseDataModule::kSuiteAdminsGroup) + "=N");
  frameUsers->SetTables(&FData->Tables());
  LoadServerUsers();
  resize(560, 440);
  FormUpdateUIActionExecute();
}

TZINNewDatabaseForm::~TZINNewDatabaseForm() {
  try {
    rtl::TStringList servers;
    for (int i = 0; i < ServersComboBox->count(); ++i)
      servers.Add(ServersComboBox->itemText(i).toStdString());
    meta::DbAliasService().SaveServerList(servers, ServersComboBox->currentIndex());
  } catch (const std::exception& e) {
    LogException(e);
  }
  frameUsers->SetTables(nullptr);
}

void TZINNewDatabaseForm::BuildPages() {
  tbsDatabase = AddPage("tbsDatabase", "Create a New Database");
  {
    auto* layout = new QVBoxLayout(tbsDatabase);
    layout->addWidget(
        Text(tbsDatabase, "The new database wizard will create a folder on the computer"));
    layout->addWidget(Text(tbsDatabase, "where all of your data files will be stored."));
    ServersComboBox = new QComboBox(tbsDatabase);
    ServersComboBox->setObjectName("ServersComboBox");
    btnBrowseForServer = new QPushButton("&Browse", tbsDatabase);
    btnBrowseForServer->setObjectName("btnBrowseForServer");
    auto* server_row = new QHBoxLayout;
    server_row->addWidget(ServersComboBox, 1);
    server_row->addWidget(btnBrowseForServer);
    edtDataBaseName = new QLineEdit(tbsDatabase);
    edtDataBaseName->setObjectName("edtDataBaseName");
    edtDataBaseName->setMaxLength(30);
    edtOrganization = new QLineEdit(tbsDatabase);
    edtOrganization->setObjectName("edtOrganization");
    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->addRow("Enter a name for your database server:", server_row);
    form->addRow("Enter a name for your database:", edtDataBaseName);
    form->addRow("Organization Name:", edtOrganization);
    layout->addSpacing(8);
    layout->addLayout(form);
    // Choices the wizard does not act on; kept for descendants that offer an import.
    rbCreateNew = new QRadioButton("Create a New Database", tbsDatabase);
    rbCreateNew->setObjectName("rbCreateNew");
    rbCreateNew->setChecked(true);
    rbCreateNew->hide();
    rbImportfromDOS = new QRadioButton("Import from DOS", tbsDatabase);
    rbImportfromDOS->setObjectName("rbImportfromDOS");
    rbImportfromDOS->hide();
    layout->addStretch(1);
    connect(edtDataBaseName, &QLineEdit::textChanged, this,
            [this] { FormUpdateUIActionExecute(); });
    connect(ServersComboBox, &QComboBox::activated, this,
            GuardedSlot([this] { LoadServerUsers(); }));
    connect(btnBrowseForServer, &QPushButton::clicked, this,
            GuardedSlot([this] { BrowseForServer(); }));
  }
  UserTabSheet = AddPage("UserTabSheet", "User Setup");
  {
    auto* layout = new QVBoxLayout(UserTabSheet);
    frameUsers = new TZinIbxUserFrame(UserTabSheet);
    layout->addWidget(frameUsers, 1);
    lblPasswordsNeeded = Text(UserTabSheet, {});
    lblPasswordsNeeded->setObjectName("lblPasswordsNeeded");
    layout->addWidget(lblPasswordsNeeded);
    auto* operator_box = new QGroupBox("Operator account (kestal_operator)", UserTabSheet);
    edtOperatorPassword = new QLineEdit(operator_box);
    edtOperatorPassword->setObjectName("edtOperatorPassword");
    edtOperatorPassword->setEchoMode(QLineEdit::Password);
    edtOperatorPassword->setMaxLength(32);
    edtOperatorConfirm = new QLineEdit(operator_box);
    edtOperatorConfirm->setObjectName("edtOperatorConfirm");
    edtOperatorConfirm->setEchoMode(QLineEdit::Password);
    edtOperatorConfirm->setMaxLength(32);
    auto* operator_row = new QHBoxLayout(operator_box);
    operator_row->addWidget(new QLabel("Password:", operator_box));
    operator_row->addWidget(edtOperatorPassword, 1);
    operator_row->addWidget(new QLabel("Confirm:", operator_box));
    operator_row->addWidget(edtOperatorConfirm, 1);
    layout->addWidget(operator_box);
    connect(frameUsers, &TZinIbxUserFrame::TablesChanged, this,
            [this] { FormUpdateUIActionExecute(); });
    connect(edtOperatorPassword, &QLineEdit::textChanged, this,
            [this] { FormUpdateUIActionExecute(); });
  }
}

bool TZINNewDatabaseForm::ImportDOSData() const { return rbImportfromDOS->isChecked(); }

void TZINNewDatabaseForm::LoadServerUsers() {
  HourglassCursor hourglass;
  const std::string server = ServersComboBox->currentText().toStdString();
  try {
    FLoadedServer = server;
    FData->GetUsersFromIBSecurity(server);
  } catch (const std::exception& e) {
    LogException(e, "While listing the users of " + server);
  }
  frameUsers->ReloadUserListView();
  FormUpdateUIActionExecute();
}

void TZINNewDatabaseForm::BrowseForServer() {
  std::string name;
  if (!InputQueryDialog("Browse", "Server name:", name) || rtl::Trim(name).empty()) return;
  const QString server = QString::fromStdString(rtl::Trim(name));
  if (ServersComboBox->findText(server) < 0) ServersComboBox->insertItem(0, server);
  ServersComboBox->setCurrentIndex(ServersComboBox->findText(server));
  LoadServerUsers();
}

std::string TZINNewDatabaseForm::UsersWithoutPassword() const {
  std::string names;
  for (const TAuthUser& user : FData->Tables().users) {
    if (!FData->NeedsPassword(user.UserCode) ||
        !FData->Tables().passwords.Values(user.UserCode).empty())
      continue;
    names += (names.empty() ? "" : ", ") + user.UserCode;
  }
  return names;
}

void TZINNewDatabaseForm::FormUpdateUIActionExecute() {
  TZinNoGraphicWizardForm::FormUpdateUIActionExecute();
  if (!frameUsers) return;
  const QWidget* page = ActivePage();
  if (page == tbsDatabase)
    btnNext->setEnabled(!rtl::Trim(edtDataBaseName->text().toStdString()).empty());
  const std::string missing = UsersWithoutPassword();
  const bool operator_missing = !FData->OperatorOnServer() && edtOperatorPassword->text().isEmpty();
  std::string hint;
  if (!missing.empty())
    hint = "Give these new users a password (select the user and click Edit): " + missing + ".";
  if (operator_missing)
    hint += std::string(hint.empty() ? "" : "\n") + "Enter a password for the operator account.";
  lblPasswordsNeeded->setText(QString::fromStdString(hint));
  if (page == UserTabSheet) {
    const UserTables& tables = FData->Tables();
    btnFinish->setEnabled(!tables.users.empty() && !tables.memberships.empty() && missing.empty() &&
                          !operator_missing);
  }
}

bool TZINNewDatabaseForm::CanLeavePage() {
  if (ActivePage() != tbsDatabase) return true;
  const std::string message = CheckDatabaseName(edtDataBaseName->text().toStdString());
  if (message.empty()) return true;
  ShowWarningDialog(message);
  edtDataBaseName->setFocus();
  return false;
}

void TZINNewDatabaseForm::PageChanging(QWidget* current_page, QWidget* new_page, bool& cancel) {
  TZinNoGraphicWizardForm::PageChanging(current_page, new_page, cancel);
  if (!cancel && new_page == Page(ActivePageIndex() + 1)) cancel = !CanLeavePage();
}

void TZINNewDatabaseForm::accept() {
  if (edtOperatorPassword->text() != edtOperatorConfirm->text()) {
    ShowWarningDialog(kPasswordsDiffer);
    edtOperatorPassword->clear();
    edtOperatorConfirm->clear();
    edtOperatorPassword->setFocus();
    return;
  }
  FData->OperatorPassword = edtOperatorPassword->text().toStdString();
  QDialog::accept();
}

int TZINNewDatabaseForm::OpenData(rtl::TStringList& params) {
  HourglassCursor hourglass;
  edtDataBaseName->setEnabled(false);
  btnFinish->setEnabled(false);
  btnCancel->setEnabled(false);
  const std::string name = rtl::Trim(edtDataBaseName->text().toStdString());
  auto& aliases = meta::DbAliasService();
  aliases.SetServerName(ServersComboBox->currentText().toStdString());
  aliases.CreateDatabase(name);
  auto& os = meta::OsOptionsService();
  os.SetServerName(aliases.ServerName());
  params.Clear();
  params.Add("DATABASENAME=" +
             meta::ServerDatabaseName(aliases.StoredServerName(), aliases.AliasPath(name)));
  params.Add("USERNAME=" + std::string(meta::TZinOsOptionsService::FirebirdSysdba));
  params.Add("PASSWORD=" + os.FirebirdSysdbaPassword);
  params.Add("ALIASNAME=" + name);
  params.Add("ALIASHOST=" + aliases.ServerName());
  params.Add("ALIASHOSTNAME=" + aliases.ServerName() + ":" + name);
  return 1;
}

void TZINNewDatabaseForm::SaveUsers(TZinIbxDataModule& connection) {
  HourglassCursor hourglass;
  FData->SaveUsers(connection, [](const std::exception& e) { HandleApplicationException(e); });
  SaveOrganizationName(edtOrganization->text().toStdString());
  AfterSaveUsers();
}

}  // namespace zin
