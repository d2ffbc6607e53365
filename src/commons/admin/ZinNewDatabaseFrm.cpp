/*
 * Drives the wizard from the choice of server to a created database with its users. Choosing a
 * server, or leaving the first page with a password typed, reloads the user list, and each edit
 * re-evaluates the buttons and the password hint. Finish creates the database once and keeps the
 * connection parameters. The caller then takes those through OpenData, opens the database and
 * passes the connection to SaveUsers. The users frame edits the data module's tables in place
 * through a pointer, so both work on the same rows.
 */
#include "commons/admin/ZinNewDatabaseFrm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/SysUtils.h"
#include "ui_ZinNewDatabaseFrm.h"

namespace zin {

namespace {

std::function<bool(TZINNewDatabaseForm&)>& Runner() {
  static std::function<bool(TZINNewDatabaseForm&)> runner;
  return runner;
}

// Strips the extension and then the folder, so a program at /opt/app/abc.exe gives "abc".
std::string ProgramBaseName() {
  return rtl::ExtractFileName(rtl::ChangeFileExt(PlatformEnvironment::ProgramPath(), ""));
}

constexpr const char* kPasswordsDiffer =
    "Password and Confirm passwords do not match. Please try again";

}  // namespace

// Passing an empty function brings back the modal dialog.
void SetNewDatabaseWizardRunner(std::function<bool(TZINNewDatabaseForm&)> runner) {
  Runner() = std::move(runner);
}

bool RunNewDatabaseWizard(TZINNewDatabaseForm& form) {
  if (Runner()) return Runner()(form);
  return form.exec() == QDialog::Accepted;
}

TZINNewDatabaseForm::TZINNewDatabaseForm(QWidget* parent, const std::string& program_name)
    : TZinNoGraphicWizardForm(parent),
      FUi(std::make_unique<Ui::ZINNewDatabaseForm>()),
      FData(std::make_unique<TZinNewDatabaseDataModule>(program_name.empty() ? ProgramBaseName()
                                                                             : program_name)) {
  setObjectName("TZINNewDatabaseForm");
  SetDesignCaption("Create a New Database");
  SetFormCaption = TSetFormCap::fcNone;
  FUi->setupUi(pgcWizard);
  connect(FUi->edtDataBaseName, &QLineEdit::textChanged, this,
          [this] { FormUpdateUIActionExecute(); });
  connect(FUi->ServersComboBox, &QComboBox::activated, this,
          GuardedSlot([this] { LoadServerUsers(); }));
  connect(FUi->btnBrowseForServer, &QPushButton::clicked, this,
          GuardedSlot([this] { BrowseForServer(); }));
  connect(FUi->frameUsers, &TZinIbxUserFrame::TablesChanged, this,
          [this] { FormUpdateUIActionExecute(); });
  connect(FUi->edtOperatorPassword, &QLineEdit::textChanged, this,
          [this] { FormUpdateUIActionExecute(); });
  rtl::TStringList servers;
  auto& aliases = meta::DbAliasService();
  const int index = aliases.LoadServerList(servers);
  for (int i = 0; i < servers.Count(); ++i)
    FUi->ServersComboBox->addItem(QString::fromStdString(servers[i]));
  // The index comes from the saved list and may be out of range or negative; the combo box then
  // keeps its own selection.
  if (index >= 0 && index < servers.Count()) FUi->ServersComboBox->setCurrentIndex(index);
  // With no known server the box becomes editable, so that a name can still be typed.
  FUi->ServersComboBox->setEditable(FUi->ServersComboBox->count() == 0);
  FUi->frameUsers->AllGroupsSH = FData->AllGroups();
  FUi->frameUsers->AllGroupsSH.Add(std::string(TZinNewDatabaseDataModule::kSuiteAdminsGroup) +
                                   "=N");
  FUi->frameUsers->SetTables(&FData->Tables());
  // Filling the box from code does not emit activated, so the first listing is started by hand,
  // after the frame has its tables.
  LoadServerUsers();
  resize(560, 440);
  FormUpdateUIActionExecute();
}

// Saves the server list however the wizard was closed, including names added by browsing. A
// failure is logged here because an exception must not leave a destructor.
TZINNewDatabaseForm::~TZINNewDatabaseForm() {
  try {
    rtl::TStringList servers;
    for (int i = 0; i < FUi->ServersComboBox->count(); ++i)
      servers.Add(FUi->ServersComboBox->itemText(i).toStdString());
    meta::DbAliasService().SaveServerList(servers, FUi->ServersComboBox->currentIndex());
  } catch (const std::exception& e) {
    LogException(e);
  }
  // The data module is destroyed before the child widgets, which go with the base class, so the
  // frame has to let go of the tables first.
  FUi->frameUsers->SetTables(nullptr);
}

void TZINNewDatabaseForm::SetCreateNew(bool create_new) {
  (create_new ? FUi->rbCreateNew : FUi->rbImportfromDOS)->setChecked(true);
}

bool TZINNewDatabaseForm::ImportDOSData() const { return FUi->rbImportfromDOS->isChecked(); }

void TZINNewDatabaseForm::LoadServerUsers() {
  HourglassCursor hourglass;
  const std::string server = FUi->ServersComboBox->currentText().toStdString();
  try {
    FLoadedServer = server;
    FData->GetUsersFromIBSecurity(server);
  } catch (const std::exception& e) {
    // The listing fails before the tables are touched, so the view below is redrawn with the
    // earlier users.
    LogException(e, "While listing the users of " + server);
  }
  FUi->frameUsers->ReloadUserListView();
  FormUpdateUIActionExecute();
}

void TZINNewDatabaseForm::BrowseForServer() {
  std::string name;
  if (!InputQueryDialog("Browse", "Server name:", name) || rtl::Trim(name).empty()) return;
  const QString server = QString::fromStdString(rtl::Trim(name));
  // A name already in the list is selected rather than added twice. Selecting from code does not
  // emit activated, hence the explicit reload.
  if (FUi->ServersComboBox->findText(server) < 0) FUi->ServersComboBox->insertItem(0, server);
  FUi->ServersComboBox->setCurrentIndex(FUi->ServersComboBox->findText(server));
  LoadServerUsers();
}

std::string TZINNewDatabaseForm::UsersWithoutPassword() const {
  std::string names;
  for (const TAuthUser& user : FData->Tables().users) {
    // A user is skipped when the server already has the account or a password was typed for it. If
    // ANNA and BOB are both new and lack one, the result is "ANNA, BOB".
    if (!FData->NeedsPassword(user.UserCode) ||
        !FData->Tables().passwords.Values(user.UserCode).empty())
      continue;
    names += (names.empty() ? "" : ", ") + user.UserCode;
  }
  return names;
}

void TZINNewDatabaseForm::FormUpdateUIActionExecute() {
  // The base class sets the buttons first; the conditions below then override its choice for Next
  // or Finish on the page concerned.
  TZinNoGraphicWizardForm::FormUpdateUIActionExecute();
  const QWidget* page = ActivePage();
  if (page == FUi->tbsDatabase)
    btnNext->setEnabled(!rtl::Trim(FUi->edtDataBaseName->text().toStdString()).empty());
  const std::string missing = UsersWithoutPassword();
  // An existing operator account may keep its password, so the empty field matters only when the
  // server has no such account.
  const bool operator_missing =
      !FData->OperatorOnServer() && FUi->edtOperatorPassword->text().isEmpty();
  std::string hint;
  if (!missing.empty())
    hint = "Give these new users a password (select the user and click Edit): " + missing + ".";
  if (operator_missing)
    hint += std::string(hint.empty() ? "" : "\n") + "Enter a password for the operator account.";
  FUi->lblPasswordsNeeded->setText(QString::fromStdString(hint));
  if (page == FUi->UserTabSheet) {
    const UserTables& tables = FData->Tables();
    // Finish needs at least one user, at least one membership and no password outstanding. The
    // list of users changes this through TablesChanged, the operator field through its own signal.
    btnFinish->setEnabled(!tables.users.empty() && !tables.memberships.empty() && missing.empty() &&
                          !operator_missing);
  }
}

// Returns whether anything was typed, so the caller lists the users again only when the log-ins
// changed. If a write throws, the fields below are not cleared and the typed text remains.
bool TZINNewDatabaseForm::StoreServerPasswords() {
  const std::string admin = FUi->edtAdminPassword->text().toStdString();
  const std::string metadata = FUi->edtMetadataPassword->text().toStdString();
  if (!metadata.empty()) meta::WriteMetadataPassword(metadata);
  if (!admin.empty()) {
    meta::WriteAdminPassword(admin);
    // The administrator's log-in is read with the server's OS options.
    meta::OsOptionsService().FirebirdSysdbaPassword = admin;
  }
  // Kept now; the fields are emptied so that the secrets stay in memory no
  // longer than needed.
  FUi->edtAdminPassword->clear();
  FUi->edtMetadataPassword->clear();
  return !admin.empty() || !metadata.empty();
}

bool TZINNewDatabaseForm::CanLeavePage() {
  if (ActivePage() != FUi->tbsDatabase) return true;
  const std::string message = CheckDatabaseName(FUi->edtDataBaseName->text().toStdString());
  if (message.empty()) {
    // The users page lists the server's users, which needs the log-ins.
    try {
      // A server that cannot be listed does not hold the page: LoadServerUsers logs that itself.
      // What arrives in the handler below comes from keeping the passwords.
      if (StoreServerPasswords()) LoadServerUsers();
    } catch (const std::exception& e) {
      // A password that cannot be kept (a line break, an unwritable file):
      // the page stays so that it can be typed again.
      HandleApplicationException(e);
      return false;
    }
    return true;
  }
  ShowWarningDialog(message);
  FUi->edtDataBaseName->setFocus();
  return false;
}

void TZINNewDatabaseForm::PageChanging(QWidget* current_page, QWidget* new_page, bool& cancel) {
  TZinNoGraphicWizardForm::PageChanging(current_page, new_page, cancel);
  // Only a step to the next page is checked, so going back works even with an invalid name. If the
  // base class has already cancelled, nothing is stored and no warning appears.
  if (!cancel && new_page == Page(ActivePageIndex() + 1)) cancel = !CanLeavePage();
}

void TZINNewDatabaseForm::accept() {
  // Compared before anything is created, so a typing error costs nothing but entering both fields
  // again.
  if (FUi->edtOperatorPassword->text() != FUi->edtOperatorConfirm->text()) {
    ShowWarningDialog(kPasswordsDiffer);
    FUi->edtOperatorPassword->clear();
    FUi->edtOperatorConfirm->clear();
    FUi->edtOperatorPassword->setFocus();
    return;
  }
  FData->OperatorPassword = FUi->edtOperatorPassword->text().toStdString();
  try {
    CreateDatabase();
  } catch (const std::exception& e) {
    // The wizard stays on its page with everything typed, so the person can
    // mend what the error names and finish again.
    HandleApplicationException(e);
    return;
  }
  QDialog::accept();
}

void TZINNewDatabaseForm::CreateDatabase() {
  // Finish and OpenData both come through here; after the first success a later call returns at
  // once and the stored parameters are used.
  if (FCreated) return;
  HourglassCursor hourglass;
  const auto set_enabled = [this](bool enabled) {
    FUi->edtDataBaseName->setEnabled(enabled);
    btnFinish->setEnabled(enabled);
    btnCancel->setEnabled(enabled);
  };
  // Locks the name and both buttons during the work. They stay locked after success and are
  // released only on failure.
  set_enabled(false);
  const std::string name = rtl::Trim(FUi->edtDataBaseName->text().toStdString());
  try {
    auto& aliases = meta::DbAliasService();
    aliases.SetServerName(FUi->ServersComboBox->currentText().toStdString());
    aliases.CreateDatabase(name);
    auto& os = meta::OsOptionsService();
    os.SetServerName(aliases.ServerName());
    // Cleared first, so that a second attempt does not add its lines after those of a failed one.
    FCreatedParams.Clear();
    FCreatedParams.Add("DATABASENAME=" + meta::ServerDatabaseName(aliases.StoredServerName(),
                                                                  aliases.AliasPath(name)));
    FCreatedParams.Add("USERNAME=" + std::string(meta::TZinOsOptionsService::FirebirdSysdba));
    FCreatedParams.Add("PASSWORD=" + os.FirebirdSysdbaPassword);
    FCreatedParams.Add("ALIASNAME=" + name);
    FCreatedParams.Add("ALIASHOST=" + aliases.ServerName());
    // For a database Shop on server srv1 this gives "srv1:Shop".
    FCreatedParams.Add("ALIASHOSTNAME=" + aliases.ServerName() + ":" + name);
  } catch (...) {
    set_enabled(true);
    // Enabling everything could switch on Finish although a condition is unmet, so the usual rules
    // are applied again before the error goes on to the caller.
    FormUpdateUIActionExecute();
    throw;
  }
  // Set only once all parameters are in place, so a failed attempt can be repeated.
  FCreated = true;
}

// Replaces whatever the caller's list held with a copy of the stored parameters, which include the
// administrator's password.
int TZINNewDatabaseForm::OpenData(rtl::TStringList& params) {
  CreateDatabase();
  params.Assign(FCreatedParams);
  return 1;
}

void TZINNewDatabaseForm::SaveUsers(TZinIbxDataModule& connection) {
  HourglassCursor hourglass;
  // Errors passed to the handler are shown one by one while saving continues. An exception that
  // leaves SaveUsers itself skips the organisation name and the hook below, both of which do
  // nothing unless a derived wizard overrides them.
  FData->SaveUsers(connection, [](const std::exception& e) { HandleApplicationException(e); });
  SaveOrganizationName(FUi->edtOrganization->text().toStdString());
  AfterSaveUsers();
}

}  // namespace zin
