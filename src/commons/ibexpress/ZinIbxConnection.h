// Connection strings, reserved database users and the data folder.
//
// A connection string names a database and the road to it: "server:path"
// over TCP, "server@path" over SPX, "\\server\path" over named pipes, or a
// bare path on this machine. These functions only build and split such texts;
// which roads the access layer can actually take is its own business (it
// refuses SPX and named pipes). The data folder is where the desktop looks
// for database files: its path as the server sees it and as this machine
// sees it are two settings of the installation's INI file. All functions are
// stateless apart from reading that file, and may be called from any thread
// that owns the INI file.
#pragma once

#include <exception>
#include <string>

#include "commons/ibx/IBServices.h"
#include "rtl/StringList.h"

namespace zin {

class TCustomIniFile;

// The access layer's protocols, so that a parsed connection string can be
// handed to its services.
using TProtocol = ibx::TProtocol;

// "tcp", "spx", "net" or "loc".
std::string ProtocolWord(TProtocol protocol);

// The word of the protocol, then BuildConnectionStringByWord.
std::string BuildConnectionString(TProtocol protocol, const std::string& server,
                                  const std::string& path);
// The word counts by its first three letters, in any case; server and path
// are trimmed. "tcp": server:path; "spx": server@path; "net":
// \\server\path; "loc": path; any other word gives "".
std::string BuildConnectionStringByWord(const std::string& protocol_word, const std::string& server,
                                        const std::string& path);

// Splits a (trimmed) connection string into its protocol word, server and
// path: "\\s\p" is "net", "s@p" is "spx", a first ":" at position 3 or later
// is "tcp", anything else (no colon, or a drive letter) is "loc" with the
// whole text as its path.
void ParseConnectionString(const std::string& connection_string, std::string& protocol_word,
                           std::string& server, std::string& path);
void ParseConnectionProtocol(const std::string& connection_string, TProtocol& protocol,
                             std::string& server, std::string& path);
// Points the service at the server of the connection string.
void AssignServiceConnection(const std::string& connection_string, ibx::TIBCustomService& service);

// The database users the system reserves for itself (compared trimmed and
// lower-cased), and the same names as one SQL list.
bool IsSystemUser(const std::string& user_name);
std::string SystemUsersSqlList();

// The shared documents folder with "KESTAL/DATA" below it.
std::string DefaultDataFolder();
// The data folder as the database server sees it ([ZinIbxDM] IBDataPath of
// the given INI file, default DefaultDataFolder), ending in "/".
std::string GetIBDataPath(TCustomIniFile& app_ini);
// The same folder as this machine sees it ([ZinIbxDM] UNCDataPath), ending in "/".
std::string GetUNCDataPath(TCustomIniFile& app_ini);
// The *.fdb and *.gdb files of the data folder (not recursive), sorted; empty
// when the folder does not exist.
void ListUNCDataFolderFiles(TCustomIniFile& app_ini, rtl::TStringList& list);
// The same files, each named as the server sees it.
void ListDataFolderDatabases(TCustomIniFile& app_ini, rtl::TStringList& list);

// The embedded engine keeps its lock table in a folder of the machine
// (FIREBIRD_LOCK, else /tmp/firebird) that the server's installation makes
// for the firebird group; a user outside it gets "operating system directive
// ... failed" (status code isc_sys_request) at the first connection. For
// that error on a database opened in this process (a file path), the text
// that tells the user what to do; empty for any other error or a server name.
std::string EngineLockFolderAdvice(const std::exception& error, const std::string& database_name);
// Whether the error is one the database server (or the client library)
// raised: an EIBInterBaseError of the access layer.
bool IsServerError(const std::exception& error);
// Whether the error is the server's "unable to complete network request to
// host" (any case): the server went away under the connection.
bool IsLostServerError(const std::exception& error);

// Call inside a catch handler: raises the error being handled again, as an
// EIBInterBaseError with the same codes and the advice added to its message
// when EngineLockFolderAdvice has one, unchanged otherwise.
[[noreturn]] void RaiseWithEngineAdvice(const std::string& database_name);

}  // namespace zin
