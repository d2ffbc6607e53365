/*
 * Holds the process-wide metadata settings, derives database names from them and keeps passwords
 * in small one-line files. Option files are read over the current settings, and the password file
 * they point to is read last. The password functions share one reader and one writer; the writer
 * either replaces the whole file or raises. Paths are worked out at each use, so changed settings
 * take effect at the next call.
 */
#include "commons/metadata/ZinMetadataSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commons/utils/IniFiles.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinOptions.h"
#include "rtl/Exceptions.h"

namespace meta {

namespace {

// A static inside a function is built at first use, so the settings are also ready for code that
// runs during static initialisation.
MetadataSettings& Settings() {
  static MetadataSettings settings;
  return settings;
}

std::function<bool()>& ServerExistsCheck() {
  static std::function<bool()> check;
  return check;
}

std::string AdminPasswordFile() {
  const std::string& configured = Settings().admin_password_file;
  // The file name is appended directly, so UserDataFolder() has to end with a separator.
  return configured.empty() ? zin::UserDataFolder() + "firebird-admin.password" : configured;
}

std::string MetadataPasswordFile() {
  const std::string& configured = Settings().metadata_password_file;
  return configured.empty() ? zin::UserDataFolder() + "kestal-metadata.password" : configured;
}

// Declared early because LoadMetadataSettings needs it before its definition further down.
std::string ReadSecretLine(const std::string& file_name);

}  // namespace

const MetadataSettings& GetMetadataSettings() { return Settings(); }

void SetMetadataSettings(MetadataSettings settings) { Settings() = std::move(settings); }

void LoadMetadataSettings(zin::TCustomIniFile& ini) {
  MetadataSettings& s = Settings();
  // The current value is passed as the default, here and below, which is how a missing key leaves
  // a setting unchanged.
  s.metadata_user = ini.ReadString("Metadata", "MetadataUser", s.metadata_user);
  s.fallback_admin_password =
      ini.ReadString("Metadata", "FallbackAdminPassword", s.fallback_admin_password);
  s.local_metadata_path = ini.ReadString("Metadata", "LocalMetadataPath", s.local_metadata_path);
  s.admin_password_file = ini.ReadString("Metadata", "AdminPasswordFile", s.admin_password_file);
  s.metadata_password_file =
      ini.ReadString("Metadata", "MetadataPasswordFile", s.metadata_password_file);
  std::error_code error;
  // Looked up after the path key above was read, so a newly configured file counts in the same
  // call. An existing file replaces the password even when it is empty; a lookup error counts as
  // no file.
  if (std::filesystem::exists(MetadataPasswordFile(), error))
    s.metadata_password = ReadSecretLine(MetadataPasswordFile());
}

void LoadMetadataSettingsFromOptionFiles() {
  if (zin::MacIniOpen()) LoadMetadataSettings(zin::MacIni());
  if (zin::UsrIniOpen()) LoadMetadataSettings(zin::UsrIni());
}

bool IsLocalServer(const std::string& stored_server) {
  return stored_server.empty() || stored_server == kLocalServer;
}

std::string MetadataDatabaseName(const std::string& stored_server) {
  // The configured path applies to the local server alone: "db1" gives "db1:kestal_metadata.fdb"
  // whatever the setting says.
  if (!IsLocalServer(stored_server)) return stored_server + ":" + kMetadataFileName;
  const std::string& configured = Settings().local_metadata_path;
  if (!configured.empty()) return configured;
  return zin::PlatformEnvironment::CommonAppData() + "/kestal/" + kMetadataFileName;
}

std::string ServerDatabaseName(const std::string& stored_server, const std::string& path) {
  // For "/data/a.fdb", the server "db1" gives "db1:/data/a.fdb", while "" and "localhost" give the
  // path unchanged.
  return IsLocalServer(stored_server) ? path : stored_server + ":" + path;
}

bool FirebirdServerExists() {
  const std::function<bool()>& check = ServerExistsCheck();
  return check ? check() : true;
}

std::function<bool()> SetFirebirdServerExists(std::function<bool()> check) {
  // The old check is returned so that the caller can put it back; an empty one restores the
  // default answer.
  std::function<bool()> previous = std::move(ServerExistsCheck());
  ServerExistsCheck() = std::move(check);
  return previous;
}

namespace {

// Reads up to the first line break and ignores the rest. A file that cannot be opened gives an
// empty text, the same as an empty file.
std::string ReadSecretLine(const std::string& file_name) {
  std::ifstream file(file_name, std::ios::binary);
  if (!file) return {};
  std::string secret;
  std::getline(file, secret);
  return secret;
}

// `writer` names the caller in the messages.
void WriteSecretLine(const std::string& file_name, const std::string& secret, const char* writer,
                     const char* what) {
  // The file holds one line; a line break would store a different secret
  // from the one the caller set.
  if (secret.find_first_of("\r\n") != std::string::npos)
    throw rtl::Exception(std::string(writer) + ": the " + what + " may not contain a line break");
  // The result is not tested here: without the folder, mkostemp below fails and raises.
  zin::ForceDirectoryPath(std::filesystem::path(file_name).parent_path().string());
  // Written beside the file and renamed over it, so that a failure halfway
  // keeps the old secret; mkstemp makes it owner-only before anything is
  // written into it.
  std::string temp_name = file_name + ".XXXXXX";
  // Fills in the X characters in place, so temp_name afterwards holds the real name that rename
  // and unlink need.
  const int fd = ::mkostemp(temp_name.data(), O_CLOEXEC);
  if (fd < 0)
    throw rtl::Exception(std::string(writer) + ": cannot write " + file_name + ": " +
                         std::strerror(errno));
  const std::string text = secret + "\n";
  // The chain stops at the first failure, and a short write counts as one. The data is flushed
  // before the rename, so that the final name does not come to stand for unwritten content.
  bool written = ::fchmod(fd, 0600) == 0 &&
                 ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                 ::fsync(fd) == 0;
  // close stands on the left so that it runs even after an earlier failure; the other way round
  // the descriptor would leak.
  written = ::close(fd) == 0 && written;
  written = written && ::rename(temp_name.c_str(), file_name.c_str()) == 0;
  if (!written) {
    // Saved first because unlink may change errno.
    const int error = errno;
    ::unlink(temp_name.c_str());
    throw rtl::Exception(std::string(writer) + ": cannot write " + file_name + ": " +
                         std::strerror(error));
  }
}

std::string ReportEmailPasswordFile(const std::string& user) {
  if (user.empty())
    throw rtl::Exception("The report e-mail password cannot be kept: no user is logged in");
  // The name becomes part of a file name: nothing in it may lead elsewhere.
  std::string name;
  // The unsigned type keeps both kHex indexes within 0 to 15 for bytes above 0x7f. '@' is 0x40, so
  // "ann@x" becomes "ann%40x". '%' is itself escaped, as "%25", so two different users cannot get
  // the same file name.
  for (const unsigned char c : user) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    if (plain) {
      name += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      name += '%';
      name += kHex[c >> 4];
      name += kHex[c & 0x0f];
    }
  }
  return zin::UserDataFolder() + "report-email-" + name + ".password";
}

}  // namespace

std::string ReadAdminPassword() { return ReadSecretLine(AdminPasswordFile()); }

void WriteAdminPassword(const std::string& password) {
  WriteSecretLine(AdminPasswordFile(), password, "WriteAdminPassword", "administrator password");
}

std::string ReadMetadataPassword() { return ReadSecretLine(MetadataPasswordFile()); }

void WriteMetadataPassword(const std::string& password) {
  WriteSecretLine(MetadataPasswordFile(), password, "WriteMetadataPassword", "metadata password");
  // Follows the write, so that a failed write leaves the current setting as it was.
  Settings().metadata_password = password;
}

std::string ReadReportEmailPassword(const std::string& user) {
  // Tested here because ReportEmailPasswordFile raises for an empty user, while reading should
  // just give nothing.
  return user.empty() ? std::string() : ReadSecretLine(ReportEmailPasswordFile(user));
}

void WriteReportEmailPassword(const std::string& user, const std::string& password) {
  // Built before the password is looked at, so a missing user raises even when the password is
  // only to be removed.
  const std::string file_name = ReportEmailPasswordFile(user);
  if (password.empty()) {
    std::error_code ignored;
    // A file that does not exist is no error: there was no password to remove.
    std::filesystem::remove(file_name, ignored);
    return;
  }
  WriteSecretLine(file_name, password, "WriteReportEmailPassword", "report e-mail password");
}

}  // namespace meta
