#include "commons/ibx/IBDatabase.h"

#include <firebird/Interface.h>

#include <algorithm>
#include <optional>

#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/SysUtils.h"

namespace ibx {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && rtl::SameText(text.substr(0, prefix.size()), prefix);
}

}  // namespace

TDatabaseRoute DatabaseRoute(std::string_view database_name) {
  const std::string name = rtl::Trim(database_name);
  if (name.empty()) throw EIBClientError("No database name given");
  if (name.rfind("\\\\", 0) == 0) {
    throw EIBClientError("Named-pipe database names (\\\\server\\path) are not supported: \"" +
                         name + "\"; use host:path or a local file path");
  }
  if (StartsWithNoCase(name, "inet://") || StartsWithNoCase(name, "inet4://") ||
      StartsWithNoCase(name, "inet6://")) {
    return TDatabaseRoute::Tcp;
  }
  if (StartsWithNoCase(name, "wnet://") || StartsWithNoCase(name, "xnet://")) {
    throw EIBClientError("Windows-only connection protocols are not supported: \"" + name + "\"");
  }
  const std::size_t at = name.find('@');
  if (at != std::string::npos && at > 0 &&
      name.substr(0, at).find_first_of("/:\\") == std::string::npos) {
    throw EIBClientError("SPX database names (server@path) are not supported: \"" + name +
                         "\"; use host:path or a local file path");
  }
  // A colon at the second character is a drive letter, as in "C:\data\x.fdb".
  const std::size_t colon = name.find(':');
  if (colon != std::string::npos && colon >= 2) return TDatabaseRoute::Tcp;
  return TDatabaseRoute::Embedded;
}

TIBDatabase::TIBDatabase() = default;

TIBDatabase::~TIBDatabase() {
  Disconnect(false);
  const std::vector<IBDatabaseClient*> clients = FClients;
  for (IBDatabaseClient* client : clients) client->DatabaseFreed();
}

void TIBDatabase::SetDatabaseName(std::string name) {
  if (Connected()) throw EIBClientError("Cannot change the database name while connected");
  FDatabaseName = std::move(name);
}

void TIBDatabase::SetLoginPrompt(bool prompt) {
  if (prompt) throw EIBClientError("Log-in prompts are not supported; set user_name and password");
}

void TIBDatabase::SetSQLDialect(int dialect) {
  if (dialect != 3) throw EIBClientError("Only SQL dialect 3 is supported");
}

void TIBDatabase::SetDefaultTransaction(TIBTransaction* transaction) {
  if (transaction != nullptr && transaction->DefaultDatabase() != nullptr &&
      transaction->DefaultDatabase() != this) {
    throw EIBClientError("The default transaction must belong to this database");
  }
  FDefaultTransaction = transaction;
  if (transaction != nullptr && transaction->DefaultDatabase() == nullptr) {
    transaction->SetDefaultDatabase(this);
  }
}

void TIBDatabase::SetConnected(bool connected) {
  if (connected) {
    Open();
  } else {
    Close();
  }
}

void TIBDatabase::Open() {
  if (Connected()) return;
  Attach(false, 0, {});
}

void TIBDatabase::CreateDatabase(int page_size, std::string_view default_character_set) {
  if (Connected()) throw EIBClientError("Cannot create a database while connected");
  Attach(true, page_size, default_character_set);
}

void TIBDatabase::Attach(bool create, int page_size, std::string_view default_character_set) {
  const TDatabaseRoute route = DatabaseRoute(FDatabaseName);
  const client::ConnectionParams params = client::ReadConnectionParams(FParams, FConnectTimeout);
  const std::string name = rtl::Trim(FDatabaseName);

  client::ParameterBlock dpb(client::ParameterBlock::Kind::kDatabase);
  std::string user = params.user_name;
  if (user.empty() && route == TDatabaseRoute::Embedded) user = client::kEmbeddedUser;
  if (!user.empty()) dpb.AddString(isc_dpb_user_name, user);
  if (!params.password.empty()) dpb.AddString(isc_dpb_password, params.password);
  if (!params.role.empty()) dpb.AddString(isc_dpb_sql_role_name, params.role);
  dpb.AddString(isc_dpb_lc_ctype, params.character_set);
  dpb.AddInt(isc_dpb_sql_dialect, SQLDialect());
  // Embedded names never fall back to a server, and server names never to a
  // file of this machine: each route uses exactly one provider.
  dpb.AddString(isc_dpb_config,
                route == TDatabaseRoute::Embedded ? "Providers=Engine12" : "Providers=Remote");
  if (route == TDatabaseRoute::Tcp && params.connect_timeout > 0) {
    dpb.AddInt(isc_dpb_connect_timeout, params.connect_timeout);
  }
  if (create) {
    dpb.AddInt(isc_dpb_page_size, page_size);
    if (!default_character_set.empty())
      dpb.AddString(isc_dpb_set_db_charset, default_character_set);
  }

  client::Status status;
  Firebird::IAttachment* attachment =
      create
          ? client::Provider()->createDatabase(status.get(), name.c_str(), dpb.Length(), dpb.Data())
          : client::Provider()->attachDatabase(status.get(), name.c_str(), dpb.Length(),
                                               dpb.Data());
  if (status.Failed()) {
    Trace(tfError, "[Error] " + status.Message());
    status.Raise(name);
  }
  FAttachment.Reset(attachment);
  Trace(tfConnect, std::string(create ? "[Create] " : "[Connect] ") + name);
  if (FAfterConnect) FAfterConnect();
}

void TIBDatabase::Close() { Disconnect(true); }

void TIBDatabase::DropDatabase() {
  CheckActive();
  const std::vector<IBDatabaseClient*> clients = FClients;
  for (IBDatabaseClient* client : clients) client->DatabaseDisconnecting();
  client::Status status;
  FAttachment->dropDatabase(status.get());
  if (status.Failed()) throw status.Error(rtl::Trim(FDatabaseName));
  FAttachment.Release();
  Trace(tfConnect, "[Drop] " + rtl::Trim(FDatabaseName));
  if (FAfterDisconnect) FAfterDisconnect();
}

void TIBDatabase::Disconnect(bool raise) {
  if (!Connected()) return;
  const std::vector<IBDatabaseClient*> clients = FClients;
  for (IBDatabaseClient* client : clients) client->DatabaseDisconnecting();
  client::Status status;
  FAttachment->detach(status.get());
  std::optional<EIBInterBaseError> failure;
  if (status.Failed()) {
    failure = status.Error(rtl::Trim(FDatabaseName));
    FAttachment.Reset();
  } else {
    FAttachment.Release();
  }
  Trace(tfConnect, "[Disconnect] " + rtl::Trim(FDatabaseName));
  if (FAfterDisconnect) {
    if (raise) {
      FAfterDisconnect();
    } else {
      try {
        FAfterDisconnect();
      } catch (...) {
        // Destruction goes on whatever the hook does.
      }
    }
  }
  if (raise && failure) throw *failure;
}

void TIBDatabase::Trace(TTraceFlag flag, std::string_view text) const {
  if (!FOnTrace || (FTraceFlags & flag) == 0 || !MonitoringEnabled()) return;
  FOnTrace(flag, std::string(text));
}

void TIBDatabase::CheckActive() const {
  if (!Connected()) throw EIBClientError("Database not connected");
}

void TIBDatabase::AddClient(IBDatabaseClient* client) {
  if (std::find(FClients.begin(), FClients.end(), client) == FClients.end()) {
    FClients.push_back(client);
  }
}

void TIBDatabase::RemoveClient(IBDatabaseClient* client) {
  FClients.erase(std::remove(FClients.begin(), FClients.end(), client), FClients.end());
}

}  // namespace ibx
