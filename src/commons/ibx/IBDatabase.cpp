/*
 * Attaches to, creates, drops and detaches one Firebird database through the client library's
 * object interface. Opening and creating share one path: the name is sorted into embedded or TCP,
 * a parameter block is built, and the attachment is stored only once its character set is settled.
 * Registered clients work on that attachment, so closing and dropping tell them first, while it is
 * still there, then free the objects kept for the library and run the disconnect hook. Name,
 * parameters and character-set choice are read while connecting, so they must be set before that.
 */
#include "commons/ibx/IBDatabase.h"

#include <firebird/Interface.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/SysUtils.h"

namespace ibx {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && rtl::SameText(text.substr(0, prefix.size()), prefix);
}

// Names are compared trimmed, in lower case and without the optional prefix: " ISC_DPB_LC_CTYPE"
// becomes "isc_dpb_lc_ctype" and, with 8 characters cut, "lc_ctype". The value is not looked at.
bool HasCharacterSetParam(const rtl::TStringList& params) {
  for (int i = 0; i < params.Count(); ++i) {
    std::string name = rtl::LowerCase(rtl::Trim(params.Names(i)));
    if (name.rfind("isc_dpb_", 0) == 0) name.erase(0, 8);
    if (name == "lc_ctype") return true;
  }
  return false;
}

// A successful detach frees the attachment interface itself, so the handle must only let go of it;
// disposing of it as well would release it twice. The error is dropped because the caller already
// holds a second, working attachment.
void DetachQuietly(client::Handle<Firebird::IAttachment>& attachment) noexcept {
  client::Status status;
  attachment->detach(status.get());
  if (status.Failed()) {
    attachment.Reset();  // Reset disposes of what the failed detach left
  } else {
    attachment.Release();
  }
}

// The database's default character set, read on a short read-only
// transaction of the attachment.
std::string ReadDefaultCharset(Firebird::IAttachment* attachment, const std::string& name) {
  static constexpr char kSql[] = "select rdb$character_set_name from rdb$database";
  client::Status status;
  const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                               isc_tpb_rec_version};
  client::Handle<Firebird::ITransaction> transaction(
      attachment->startTransaction(status.get(), sizeof tpb, tpb));
  status.Check(name);
  client::Handle<Firebird::IStatement> statement(
      attachment->prepare(status.get(), transaction.get(), 0, kSql, 3, 0));
  status.Check(name);
  client::Handle<Firebird::IMessageMetadata> meta(statement->getOutputMetadata(status.get()));
  status.Check(name);
  std::vector<unsigned char> buffer(meta->getMessageLength(status.get()));
  // The lowest bit of an SQL type only says that the column may be null. It is cleared so that
  // 449, a nullable VARCHAR, compares equal to SQL_VARYING, 448.
  const unsigned type = meta->getType(status.get(), 0) & ~1u;
  const unsigned length = meta->getLength(status.get(), 0);
  const unsigned offset = meta->getOffset(status.get(), 0);
  const unsigned null_offset = meta->getNullOffset(status.get(), 0);
  status.Check(name);
  statement->execute(status.get(), transaction.get(), nullptr, nullptr, meta.get(), buffer.data());
  status.Check(name);
  // A successful commit frees the transaction interface, hence the Release below. After a failure
  // Check throws first and the handle still owns the transaction. The row is already in the local
  // buffer, so it can be read afterwards.
  transaction->commit(status.get());
  status.Check(name);
  transaction.Release();
  std::int16_t null_flag = 0;
  std::memcpy(&null_flag, buffer.data() + null_offset, sizeof null_flag);
  if (null_flag != 0) return "NONE";  // a database made without a default
  const char* data = reinterpret_cast<const char*>(buffer.data() + offset);
  // A VARCHAR value starts with its two-byte length: a length of 4 and then "UTF8" gives those
  // four characters. A CHAR has no length and is padded with blanks to its full size, which Trim
  // removes.
  if (type == SQL_VARYING) {
    std::uint16_t size = 0;
    std::memcpy(&size, data, sizeof size);
    return rtl::Trim(std::string(data + 2, size));
  }
  return rtl::Trim(std::string(data, length));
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

// Disconnecting comes first, so that clients give up their server objects while the attachment
// exists; DatabaseFreed then makes them forget this database. The loop runs over a copy because a
// RemoveClient call made from a callback would invalidate iterators into FClients.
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

// Nothing is stored: SQLDialect() is fixed at 3, and AttachOn sends that value.
void TIBDatabase::SetSQLDialect(int dialect) {
  if (dialect != 3) throw EIBClientError("Only SQL dialect 3 is supported");
}

// Null clears the default. A transaction tied to another database is refused before anything
// changes. The pointer is borrowed.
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

// FAttachment is assigned only after each attach and the character-set query have succeeded, so an
// exception on the way leaves the database not connected.
void TIBDatabase::Attach(bool create, int page_size, std::string_view default_character_set) {
  const client::ConnectionParams params = client::ReadConnectionParams(FParams, FConnectTimeout);
  const bool named = HasCharacterSetParam(FParams);
  std::string character_set = params.character_set;
  if (!named && FUseDatabaseCharset) {
    // A new file's character set is known; an existing one is most likely
    // ISO8859_1 (every database this system makes), which is checked below.
    character_set = create ? std::string(default_character_set) : "ISO8859_1";
    // UTF8 replaces a character set this layer does not convert, and also the empty one that a
    // create without a default character set passes.
    if (character_set.empty() || !ConvertedCharset(character_set)) character_set = "UTF8";
  }
  client::Handle<Firebird::IAttachment> attachment(
      AttachOn(create, page_size, default_character_set, character_set));
  // The first attachment was a guess. A database that reports ISO8859_1 keeps it; one that reports
  // UTF8 is attached a second time.
  if (!named && FUseDatabaseCharset && !create) {
    std::string own = ReadDefaultCharset(attachment.get(), FDatabaseName);
    if (!ConvertedCharset(own)) own = "UTF8";
    if (!rtl::SameText(own, character_set)) {
      // The second attachment comes first, so the database stays open in
      // between and the switch costs no second start-up.
      client::Handle<Firebird::IAttachment> again(AttachOn(false, 0, {}, own));
      DetachQuietly(attachment);
      attachment = std::move(again);
      character_set = own;
    }
  }
  FAttachment = std::move(attachment);
  FCharacterSet = rtl::UpperCase(rtl::Trim(character_set));
  FClientCharset =
      ConvertedCharset(FCharacterSet) == TCharset::Latin1 ? TCharset::Latin1 : TCharset::Utf8;
  Trace(tfConnect, std::string(create ? "[Create] " : "[Connect] ") + rtl::Trim(FDatabaseName));
  // Runs last, so the hook finds the connection and its character set ready. An exception from it
  // reaches the caller with the database still connected.
  if (FAfterConnect) FAfterConnect();
}

// The caller must take ownership of the returned attachment. The page size and default character
// set are used only when creating, so other calls pass 0 and an empty view.
Firebird::IAttachment* TIBDatabase::AttachOn(bool create, int page_size,
                                             std::string_view default_character_set,
                                             const std::string& character_set) {
  const TDatabaseRoute route = DatabaseRoute(FDatabaseName);
  const client::ConnectionParams params = client::ReadConnectionParams(FParams, FConnectTimeout);
  const std::string name = rtl::Trim(FDatabaseName);

  client::ParameterBlock dpb(client::ParameterBlock::Kind::kDatabase);
  std::string user = params.user_name;
  // Only the embedded route gets a default user; over TCP a missing user name is left out of the
  // block.
  if (user.empty() && route == TDatabaseRoute::Embedded) user = client::kEmbeddedUser;
  if (!user.empty()) dpb.AddString(isc_dpb_user_name, user);
  if (!params.password.empty()) dpb.AddString(isc_dpb_password, params.password);
  if (!params.role.empty()) dpb.AddString(isc_dpb_sql_role_name, params.role);
  dpb.AddString(isc_dpb_lc_ctype, character_set);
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
  return attachment;
}

void TIBDatabase::Close() { Disconnect(true); }

// Connection state is not checked here: an object added while disconnected stays until the next
// detach or drop, or until this database is destroyed.
void TIBDatabase::KeepUntilDetached(std::shared_ptr<void> object) {
  FKeptUntilDetached.push_back(std::move(object));
}

void TIBDatabase::DropDatabase() {
  CheckActive();
  const std::vector<IBDatabaseClient*> clients = FClients;
  // Clients are told before the server is asked, so after a refused drop the connection remains
  // but, for example, event registrations are already gone.
  for (IBDatabaseClient* client : clients) client->DatabaseDisconnecting();
  client::Status status;
  FAttachment->dropDatabase(status.get());
  if (status.Failed()) throw status.Error(rtl::Trim(FDatabaseName));
  FAttachment.Release();
  FKeptUntilDetached.clear();
  Trace(tfConnect, "[Drop] " + rtl::Trim(FDatabaseName));
  if (FAfterDisconnect) FAfterDisconnect();
}

// A failed detach does not stop the clean-up: the error is kept, the state reset and the hook run,
// and only then is it thrown, if `raise` is set. The destructor passes false.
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
  // This must follow the detach, since until then the library may still call into these objects.
  // Clients may have added some just above, as TIBEvents does with its callback.
  FKeptUntilDetached.clear();
  FCharacterSet.clear();
  FClientCharset = TCharset::Utf8;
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

bool TIBDatabase::Traces(TTraceFlag flag) const {
  return FOnTrace && (FTraceFlags & flag) != 0 && MonitoringEnabled();
}

void TIBDatabase::Trace(TTraceFlag flag, std::string_view text) const {
  if (!Traces(flag)) return;
  FOnTrace(flag, std::string(text));
}

void TIBDatabase::CheckActive() const {
  if (!Connected()) throw EIBClientError("Database not connected");
}

void TIBDatabase::AssignConnection(const TIBDatabase& source) {
  SetDatabaseName(source.FDatabaseName);
  FParams.Assign(source.FParams);
  FUseDatabaseCharset = source.FUseDatabaseCharset;
  FConnectTimeout = source.FConnectTimeout;
}

// Uses a status of its own and changes no member, because it may run while the owning thread waits
// in a request. Exceptions become false, as one leaving a noexcept function would end the program.
bool TIBDatabase::CancelOperation() noexcept {
  if (!FAttachment) return false;
  // The value of fb_cancel_raise, which only the legacy header names.
  constexpr int kCancelRaise = 3;
  try {
    client::Status status;
    FAttachment->cancelOperation(status.get(), kCancelRaise);
    return !status.Failed();
  } catch (...) {
    return false;
  }
}

// Adding a client twice has no effect, so each is notified once per event; removing an unknown one
// is harmless too.
void TIBDatabase::AddClient(IBDatabaseClient* client) {
  if (std::find(FClients.begin(), FClients.end(), client) == FClients.end()) {
    FClients.push_back(client);
  }
}

void TIBDatabase::RemoveClient(IBDatabaseClient* client) {
  FClients.erase(std::remove(FClients.begin(), FClients.end(), client), FClients.end());
}

}  // namespace ibx
