// The "Create a New Database" wizard: the first page names the server, the
// database and the organisation, and takes the server administrator's and
// the metadata log-in's passwords when this desk has not stored them yet
// (each kept in its owner-only file as the page is left; blank keeps what is
// stored); the second sets up the application users
// and their groups (the users frame). Finish creates the database and its
// alias; when that fails the wizard stays open with everything typed. When
// it closes with OK the main window calls OpenData (the parameters to open
// the new database with), opens the database, then SaveUsers. Every user
// new to the server needs a password typed here, and so does the operator
// account when the server has none yet: the wizard finishes only then.
// UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "commons/admin/ZinNewDatabaseDM.h"
#include "commons/ui/ZinWizardFrm.h"

namespace Ui {
class ZINNewDatabaseForm;
}  // namespace Ui

namespace zin {

class TZINNewDatabaseForm : public TZinNoGraphicWizardForm {
  Q_OBJECT

 public:
  // `program_name` empty: the running program's base name.
  explicit TZINNewDatabaseForm(QWidget* parent = nullptr, const std::string& program_name = {});
  ~TZINNewDatabaseForm() override;

  TZinNewDatabaseDataModule& Data() { return *FData; }
  bool ImportDOSData() const;
  // Chooses between creating a database and importing one.
  void SetCreateNew(bool create_new);
  // The parameters of the database the wizard created (creating it first
  // when Finish has not): DATABASENAME, USERNAME, PASSWORD and the alias
  // lines. Returns 1. Errors propagate.
  int OpenData(rtl::TStringList& params);
  // Writes the users and groups into the database `connection` has open.
  void SaveUsers(TZinIbxDataModule& connection);
  // Reads the server's users again (errors are logged; the list stays).
  void LoadServerUsers();

  void FormUpdateUIActionExecute() override;
  // Whether the active page may be left forward (a warning when not).
  virtual bool CanLeavePage();
  // Users of the list that still need a password, comma-separated.
  std::string UsersWithoutPassword() const;

 protected:
  void PageChanging(QWidget* current_page, QWidget* new_page, bool& cancel) override;
  // Finish: checks the operator's passwords, then creates the database; a
  // failure is shown and the wizard stays open with everything typed.
  void accept() override;
  virtual void AfterSaveUsers() {}
  virtual void SaveOrganizationName(const std::string& /*organization*/) {}

 private:
  void BrowseForServer();
  // Keeps the passwords typed on the first page; true when one was typed.
  bool StoreServerPasswords();
  // Creates the database on the chosen server once and keeps its
  // parameters; the controls it locks come back when it fails. Errors propagate.
  void CreateDatabase();

  std::unique_ptr<Ui::ZINNewDatabaseForm> FUi;
  std::unique_ptr<TZinNewDatabaseDataModule> FData;
  std::string FLoadedServer;
  rtl::TStringList FCreatedParams;
  bool FCreated = false;
};

// How the wizard is shown (modally by default); tests fill it instead.
// Installed only by tests, around the test that shows the wizard.
void SetNewDatabaseWizardRunner(std::function<bool(TZINNewDatabaseForm&)> runner);
bool RunNewDatabaseWizard(TZINNewDatabaseForm& form);

}  // namespace zin
