// Where the metadata database lives and the log-ins the metadata services use.
//
// The metadata database of a server is "<server>:kestal_metadata.fdb". The
// local server ("localhost", shown as "<local>") is this machine's embedded
// engine: its metadata database is the file kestal_metadata.fdb in the
// folder "kestal" of the common application data folder (an XDG data path),
// and every database path on it opens in this process. The metadata log-in
// ("kestal_metadata"), its password and the fall-back administrator password
// are settings with defaults. The two passwords a desk must be told (the
// metadata log-in's and the server administrator's) are kept out of the
// shared database and the option files, each in a file only its owner can
// read.
//
// The settings are process-wide; read and change them from one thread.
#pragma once

#include <functional>
#include <string>

namespace zin {
class TCustomIniFile;
}

namespace meta {

struct MetadataSettings {
  std::string metadata_user = "kestal_metadata";
  std::string metadata_password;  // empty: none is sent
  std::string fallback_admin_user = "sysdba";
  std::string fallback_admin_password = "masterkey";  // Firebird's shipped default
  // Empty: CommonAppData() + "/kestal/kestal_metadata.fdb".
  std::string local_metadata_path;
  // Empty: UserDataFolder() + "firebird-admin.password".
  std::string admin_password_file;
  // Empty: UserDataFolder() + "kestal-metadata.password".
  std::string metadata_password_file;
};

inline constexpr const char* kMetadataFileName = "kestal_metadata.fdb";
inline constexpr const char* kLocalServer = "localhost";
inline constexpr const char* kLocalServerDisplay = "<local>";

const MetadataSettings& GetMetadataSettings();
void SetMetadataSettings(MetadataSettings settings);
// Reads the section "Metadata" of an INI file over the current values (keys
// "MetadataUser", "FallbackAdminPassword", "LocalMetadataPath",
// "AdminPasswordFile", "MetadataPasswordFile"); a missing key keeps its
// value. The metadata password then comes from its owner-only file when one
// exists. An option file is no place for a secret: a "MetadataPassword" key
// there is not read.
void LoadMetadataSettings(zin::TCustomIniFile& ini);
// The start-up reading: the machine's option file, then the user's (each when
// it is open), so that a user's own values win.
void LoadMetadataSettingsFromOptionFiles();

// Whether the stored server name means this machine's embedded engine.
bool IsLocalServer(const std::string& stored_server);
// The metadata database's connection name for a stored server name.
std::string MetadataDatabaseName(const std::string& stored_server);
// A database path on a server: the path itself on the local server, else
// "<server>:<path>".
std::string ServerDatabaseName(const std::string& stored_server, const std::string& path);

// Whether a database engine serves this machine. The embedded engine is
// always linked in, so the default answers true; tests replace it.
bool FirebirdServerExists();
std::function<bool()> SetFirebirdServerExists(std::function<bool()> check);

// The administrator password kept in the owner-only file; empty when there
// is none. Writing replaces the file whole (mode 0600; the old file stays
// when writing fails). Raises rtl::Exception when the password holds a line
// break or the file cannot be written.
std::string ReadAdminPassword();
void WriteAdminPassword(const std::string& password);
// The metadata log-in's password, kept the same way in its own file; writing
// also makes it the current setting.
std::string ReadMetadataPassword();
void WriteMetadataPassword(const std::string& password);

// A user's report e-mail password, kept the same way in an owner-only file of
// its own, UserDataFolder() + "report-email-<user>.password" (a character of
// the user name other than a letter, digit, '.', '-' or '_' is written %XX).
// Empty when none is kept or no user is given; writing an empty password
// removes the file. Writing raises rtl::Exception as WriteAdminPassword does,
// and without a user.
std::string ReadReportEmailPassword(const std::string& user);
void WriteReportEmailPassword(const std::string& user, const std::string& password);

}  // namespace meta
