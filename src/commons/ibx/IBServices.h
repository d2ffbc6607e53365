// The server's service manager: backup, restore, users of the security
// database, and database properties.
//
// Every service attaches to the service manager named by `ServerName` and
// `Protocol`: `Local` reaches the manager inside this process (no server; user
// SYSDBA unless the parameters name another), `TCP` the server's manager at
// "server:service_mgr" (a "server/port" name picks the port) with a connect
// timeout. SPX and named pipes are refused. The parameter list holds
// user_name and password (and connect_timeout); the password goes to the
// server only.
//
// Backup and restore run on the manager and report their progress as lines
// read with `GetNextLine` until `Eof`; a failure of the run raises
// EIBInterBaseError from `ServiceStart` or from that reading, whichever comes
// first, and leaves the service detached so that the next action starts afresh. The security and
// configuration calls run to completion before they return. A service object belongs to one thread
// at a time (the administration layer's worker threads each own one); the destructor detaches and
// never throws.
#pragma once

#include <string>
#include <vector>

#include "commons/ibx/IBClient.h"
#include "rtl/StringList.h"

namespace ibx {

enum class TProtocol { TCP, SPX, NamedPipe, Local };

class TIBCustomService {
 public:
  virtual ~TIBCustomService();
  TIBCustomService(const TIBCustomService&) = delete;
  TIBCustomService& operator=(const TIBCustomService&) = delete;

  const std::string& ServerName() const { return FServerName; }
  void SetServerName(std::string name) { FServerName = std::move(name); }
  TProtocol Protocol() const { return FProtocol; }
  void SetProtocol(TProtocol protocol) { FProtocol = protocol; }
  rtl::TStringList& Params() { return FParams; }
  bool LoginPrompt() const { return false; }
  // Only false is accepted.
  void SetLoginPrompt(bool prompt);
  int ConnectTimeout() const { return FConnectTimeout; }
  void SetConnectTimeout(int seconds) { FConnectTimeout = seconds; }

  // Attaches to the service manager; nothing happens when attached.
  void Attach();
  void Detach();
  bool Active() const { return static_cast<bool>(FHandle); }
  void SetActive(bool active);

 protected:
  TIBCustomService() = default;
  // Attaches when needed and starts an action.
  void Start(const client::ParameterBlock& action);
  // The next piece of the running action's output; sets `finished` when the
  // action has ended. Raises EIBInterBaseError when the action failed.
  std::string QueryOutput(unsigned char item, bool& finished);
  // Reads and drops the output until the action ends (raising its error).
  void WaitForCompletion();
  Firebird::IService* Handle() const { return FHandle.get(); }

 private:
  std::string FServerName;
  TProtocol FProtocol = TProtocol::Local;
  rtl::TStringList FParams;
  int FConnectTimeout = 15;
  client::Handle<Firebird::IService> FHandle;
};

// A service whose action reports lines of progress.
class TIBControlAndQueryService : public TIBCustomService {
 public:
  // Starts the action; read its output with GetNextLine until Eof.
  virtual void ServiceStart() = 0;
  bool Eof() const { return FEof; }
  // The next line of output; an empty text once the action has ended.
  std::string GetNextLine();
  bool Verbose() const { return FVerbose; }
  void SetVerbose(bool verbose) { FVerbose = verbose; }

 protected:
  void StartOutput() { FEof = false; }

 private:
  bool FEof = true;
  bool FVerbose = false;
};

class TIBBackupService : public TIBControlAndQueryService {
 public:
  // The database as the service manager sees it (a path for Local).
  const std::string& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(std::string name) { FDatabaseName = std::move(name); }
  // The backup file(s), one a line.
  rtl::TStringList& BackupFile() { return FBackupFile; }
  void ServiceStart() override;

 private:
  std::string FDatabaseName;
  rtl::TStringList FBackupFile;
};

class TIBRestoreService : public TIBControlAndQueryService {
 public:
  // The database file(s) to create, one a line.
  rtl::TStringList& DatabaseName() { return FDatabaseName; }
  rtl::TStringList& BackupFile() { return FBackupFile; }
  // Replace an existing database (true) or refuse to (false, the default).
  bool Replace() const { return FReplace; }
  void SetReplace(bool replace) { FReplace = replace; }
  // 0 keeps the page size of the backup.
  int PageSize() const { return FPageSize; }
  void SetPageSize(int page_size) { FPageSize = page_size; }
  void ServiceStart() override;

 private:
  rtl::TStringList FDatabaseName;
  rtl::TStringList FBackupFile;
  bool FReplace = false;
  int FPageSize = 0;
};

struct TUserInfo {
  std::string UserName;
  std::string FirstName;
  std::string MiddleName;
  std::string LastName;
  int UserID = 0;
  int GroupID = 0;
  bool Admin = false;
};

// Users of the server's security database.
class TIBSecurityService : public TIBCustomService {
 public:
  // Reads every user (DisplayUsers) or the one named (DisplayUser) into UserInfo.
  void DisplayUsers();
  void DisplayUser(const std::string& user_name);
  int UserInfoCount() const { return static_cast<int>(FUserInfo.size()); }
  const TUserInfo& UserInfo(int index) const {
    return FUserInfo.at(static_cast<std::size_t>(index));
  }

  // The user that AddUser, ModifyUser and DeleteUser act on. Only the fields
  // set since the last call are sent; the password is never kept afterwards.
  const std::string& UserName() const { return FUserName; }
  void SetUserName(std::string name) { FUserName = std::move(name); }
  void SetPassword(std::string password);
  void SetFirstName(std::string name);
  void SetMiddleName(std::string name);
  void SetLastName(std::string name);
  void SetUserID(int id);
  void SetGroupID(int id);

  void AddUser();
  void ModifyUser();
  void DeleteUser();

 private:
  void Display(const std::string& user_name);
  void RunUserAction(unsigned char action);

  std::vector<TUserInfo> FUserInfo;
  std::string FUserName;
  std::string FPassword;
  std::string FFirstName, FMiddleName, FLastName;
  int FUserID = 0, FGroupID = 0;
  bool FPasswordSet = false, FFirstNameSet = false, FMiddleNameSet = false, FLastNameSet = false;
  bool FUserIDSet = false, FGroupIDSet = false;
};

enum class TShutdownMode { Forced, DenyTransaction, DenyAttachment };

// Database properties; each call runs to completion.
class TIBConfigService : public TIBCustomService {
 public:
  const std::string& DatabaseName() const { return FDatabaseName; }
  void SetDatabaseName(std::string name) { FDatabaseName = std::move(name); }

  void SetSweepInterval(int transactions);
  void SetPageBuffers(int buffers);
  // Asynchronous writes (forced writes off) when true.
  void SetAsyncMode(bool async);
  void SetReadOnly(bool read_only);
  // Shuts the database down after `wait_seconds`: Forced disconnects whoever
  // is still attached, the others fail when work remains at that time.
  void ShutdownDatabase(TShutdownMode mode, int wait_seconds);
  void BringDatabaseOnline();

 private:
  void RunProperty(unsigned char tag, int value, bool byte_value);
  std::string FDatabaseName;
};

}  // namespace ibx
