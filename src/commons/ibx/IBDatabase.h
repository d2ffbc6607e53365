// One connection to a Firebird database.
//
// `TIBDatabase` turns a database name and a name=value parameter list into an
// attachment. A name that is a file path opens the file in this process with
// no server (embedded; user SYSDBA unless the list names another; no password
// is checked); "host:path", "host/port:path" and "inet://..." go over TCP to a
// server, with a connect timeout so that a server that does not answer fails
// in bounded time. Named-pipe ("\\server\path") and SPX ("server@path") names
// are refused. The connection always uses SQL dialect 3 and, unless the list
// says otherwise, the UTF8 character set; with `UseDatabaseCharset` on it
// uses the database's own character set instead when this layer converts it
// (ISO8859_1; see IBCharset.h), so that no read pays the server's
// transliteration. Either way every text crosses this layer as UTF-8.
// `CreateDatabase` makes a new file (default character set ISO8859_1).
//
// Parameter names (any case, with or without the "isc_dpb_" prefix):
// user_name, password, sql_role_name, lc_ctype, connect_timeout (seconds).
// The password is sent to the server only; it is never traced or put in an error.
//
// The database does not own its transactions, statements or event alerters;
// it tells them when it disconnects or is destroyed (see IBBase.h). `Close`
// rolls back every active transaction (nothing is ever committed on a close)
// and frees every statement. The destructor closes and never throws. A
// database and everything on it belong to one thread at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commons/ibx/IBBase.h"
#include "commons/ibx/IBCharset.h"
#include "commons/ibx/IBClient.h"
#include "commons/ibx/IBMonitor.h"
#include "rtl/StringList.h"

namespace ibx {

class TIBTransaction;

// Where a database name leads.
enum class TDatabaseRoute { Embedded, Tcp };

// Classifies a database name; raises EIBClientError for an empty name, a
// named-pipe name ("\\server\path") or an SPX name ("server@path").
TDatabaseRoute DatabaseRoute(std::string_view database_name);

class TIBDatabase {
 public:
  TIBDatabase();
  ~TIBDatabase();
  TIBDatabase(const TIBDatabase&) = delete;
  TIBDatabase& operator=(const TIBDatabase&) = delete;

  const std::string& DatabaseName() const { return FDatabaseName; }
  // Raises EIBClientError while connected.
  void SetDatabaseName(std::string name);
  // The connection parameters as name=value lines.
  rtl::TStringList& Params() { return FParams; }
  const rtl::TStringList& Params() const { return FParams; }

  // No log-in dialog exists here; only false is accepted.
  bool LoginPrompt() const { return false; }
  void SetLoginPrompt(bool prompt);
  // Only dialect 3 is supported.
  int SQLDialect() const { return 3; }
  void SetSQLDialect(int dialect);
  // Seconds a TCP connect may take (15 by default); a "connect_timeout"
  // parameter overrides it.
  int ConnectTimeout() const { return FConnectTimeout; }
  void SetConnectTimeout(int seconds) { FConnectTimeout = seconds; }

  // When on and the parameters name no lc_ctype, `Open` connects on the
  // database's own character set if this layer converts it, on UTF8
  // otherwise. An lc_ctype parameter always wins. Off by default.
  bool UseDatabaseCharset() const { return FUseDatabaseCharset; }
  void SetUseDatabaseCharset(bool use) { FUseDatabaseCharset = use; }
  // The character set of the current connection, as the server names it
  // (empty when not connected).
  const std::string& CharacterSet() const { return FCharacterSet; }
  // The charset whose bytes this layer converts to and from UTF-8 on the
  // current connection (Latin1), or Utf8 when texts cross unconverted.
  TCharset ClientCharset() const { return FClientCharset; }

  // The transaction statements use when they are given none. Setting it also
  // makes this database the transaction's default database when it has none.
  TIBTransaction* DefaultTransaction() const { return FDefaultTransaction; }
  void SetDefaultTransaction(TIBTransaction* transaction);

  bool Connected() const { return static_cast<bool>(FAttachment); }
  void SetConnected(bool connected);
  // Connects; raises EIBInterBaseError with the server's message when the
  // server refuses, EIBClientError for a name this layer refuses. Nothing
  // happens when already connected.
  void Open();
  // Rolls back active transactions, frees statements, disconnects, then runs
  // the after-disconnect hook. Nothing happens when not connected.
  void Close();

  // Creates the database file named by DatabaseName (it must not exist) with
  // the given page size and default character set, and stays connected to it.
  void CreateDatabase(int page_size = 8192, std::string_view default_character_set = "ISO8859_1");
  // Drops the connected database: the file is removed and the connection
  // ends. Raises EIBInterBaseError when the server refuses (other users
  // attached, no right), the connection then stays.
  void DropDatabase();

  void SetAfterConnect(std::function<void()> hook) { FAfterConnect = std::move(hook); }
  void SetAfterDisconnect(std::function<void()> hook) { FAfterDisconnect = std::move(hook); }

  // What the trace hook receives; by default the text of each statement run
  // (tfQExecute for cursors, tfStmt for other statements).
  TTraceFlags TraceFlags() const { return FTraceFlags; }
  void SetTraceFlags(TTraceFlags flags) { FTraceFlags = flags; }
  void SetOnTrace(TTraceHook hook) { FOnTrace = std::move(hook); }
  // Calls the trace hook when monitoring is on and `flag` is traced.
  void Trace(TTraceFlag flag, std::string_view text) const;
  // Whether Trace(flag, ...) would reach the hook: callers on hot paths ask
  // first rather than build a text nobody reads.
  bool Traces(TTraceFlag flag) const;

  // Raises EIBClientError "Database not connected" unless connected.
  void CheckActive() const;

  // Takes the name, the parameters, the character-set choice and the connect
  // timeout of `source`, so that a second attachment reaches the same
  // database as the same user (a worker thread may not share `source`).
  // Raises EIBClientError while connected.
  void AssignConnection(const TIBDatabase& source);
  // Asks the server to stop the request running on this connection; it then
  // fails with the server's cancel error. The one call another thread may
  // make while the owning thread waits in a request, as long as the
  // connection is neither opened nor closed meanwhile. False when not
  // connected or the server refused.
  bool CancelOperation() noexcept;

  // For the classes of this layer.
  Firebird::IAttachment* Handle() const { return FAttachment.get(); }
  void AddClient(IBDatabaseClient* client);
  void RemoveClient(IBDatabaseClient* client);

  // Keeps `object` until the attachment is detached or dropped (or the
  // database is freed): for what the database library may still reach
  // through the attachment after its owner let go of it, such as the
  // callback of a cancelled event request.
  void KeepUntilDetached(std::shared_ptr<void> object);

 private:
  void Attach(bool create, int page_size, std::string_view default_character_set);
  Firebird::IAttachment* AttachOn(bool create, int page_size,
                                  std::string_view default_character_set,
                                  const std::string& character_set);
  void Disconnect(bool raise);

  std::string FDatabaseName;
  rtl::TStringList FParams;
  int FConnectTimeout = 15;
  bool FUseDatabaseCharset = false;
  std::string FCharacterSet;
  TCharset FClientCharset = TCharset::Utf8;
  TIBTransaction* FDefaultTransaction = nullptr;
  client::Handle<Firebird::IAttachment> FAttachment;
  std::function<void()> FAfterConnect;
  std::function<void()> FAfterDisconnect;
  TTraceFlags FTraceFlags = tfQExecute | tfStmt;
  TTraceHook FOnTrace;
  std::vector<IBDatabaseClient*> FClients;
  std::vector<std::shared_ptr<void>> FKeptUntilDetached;
};

}  // namespace ibx
