// The log-in dialog: the person picks a server, one of the databases that
// server's metadata database registers, and logs in. It hands back the
// connection parameters (USERNAME, PASSWORD and, with a database chosen,
// ALIASHOSTNAME, ALIASHOST, ALIASNAME, DATABASENAME) and remembers the last
// user name, the servers and each server's last database. The same dialog
// names the log-in of a new database (create mode). The password box is
// never filled in advance. UI thread only.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "rtl/StringList.h"

namespace Ui {
class ZinIbxConnectForm;
}  // namespace Ui

namespace zin {

class TZinIbxConnectForm : public QDialog {
  Q_OBJECT

 public:
  explicit TZinIbxConnectForm(QWidget* parent = nullptr);
  ~TZinIbxConnectForm() override;

  // Propose the upgrade user (set before ShowForm; read back afterwards).
  bool LoginAsSchemaUpdates = false;
  // The person logged in as the database administrator (read back).
  bool LoginAsFirebirdSysdba = false;

  // Prepares the dialog (log-in mode when `is_file_open_action`, else create
  // mode), clears `params`, shows it modally and on OK fills `params`.
  void ShowForm(rtl::TStringList& params, bool& is_file_open_action, bool& update_prefs);
  // The steps of ShowForm before the modal loop: remembered values, the
  // servers and their databases, the caption.
  void PrepareForm(bool is_file_open_action);
  // OK: refuses an administrator log-in without a password (the exception
  // keeps the dialog open), remembers the log-in and closes with OK.
  void OkButtonClick();
  // The connection parameters of what was typed and chosen (see above).
  void BuildParamList(rtl::TStringList& params);
  // Lists the databases of the server in the server box (always when
  // `force`, else only when the server changed). A server that fails is
  // removed from the list and the error propagates.
  void RefreshAliases(bool force);
  // The server box lost the focus: a typed name becomes an item; databases listed.
  void ServersComboBoxExit();
  void IbGdbListBoxClick();

  // Whether the upgrade password is right (asks the update server by default).
  using UpgradeLoginCheck =
      std::function<bool(const std::string& user, const std::string& password)>;
  // Installed only by tests, around the test that logs in for upgrades.
  static void SetUpgradeLoginCheck(UpgradeLoginCheck check);

 private:
  void LoadLoginDefaults();
  void SaveLoginDefaults();
  void SelectRememberedAlias();
  void RememberSelectedAlias();
  void ShowAliasLocation();
  void ServerBrowseButtonClick();
  rtl::TStringList ServerItems() const;
  std::string SelectedAlias() const;

  std::unique_ptr<Ui::ZinIbxConnectForm> FUi;
};

}  // namespace zin
