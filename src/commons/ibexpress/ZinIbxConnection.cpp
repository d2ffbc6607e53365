/*
 * Builds and splits the texts that name a database, recognises reserved users, finds database
 * files and turns one kind of engine error into advice. Building goes from a protocol to its
 * three-letter word and then to the text; parsing goes the other way, with ParseConnectionString
 * doing the split and ParseConnectionProtocol mapping the word back. The folder functions take
 * their paths from the INI file, and the list of server paths starts from the files this machine
 * can see. The error functions check the exception's type first, then its code or message. Nothing
 * is kept between calls.
 */
#include "commons/ibexpress/ZinIbxConnection.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBErrors.h"
#include "commons/utils/IniFiles.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinWindows.h"
#include "rtl/SysUtils.h"

namespace zin {
namespace {

// Written in lower case because IsSystemUser lower-cases its argument before the search.
// SystemUsersSqlList spells out the same names by hand, so a change here needs the same change
// there.
constexpr std::array<std::string_view, 5> kSystemUsers = {"sysdba", "kestal_metadata", "upgrade",
                                                          "kestal_operator", "public"};
constexpr std::string_view kDataSection = "ZinIbxDM";

std::string WithTrailingSlash(std::string path) {
  AddTrailingSlash(path);
  return path;
}

}  // namespace

std::string ProtocolWord(TProtocol protocol) {
  switch (protocol) {
    case TProtocol::TCP:
      return "tcp";
    case TProtocol::SPX:
      return "spx";
    case TProtocol::NamedPipe:
      return "net";
    case TProtocol::Local:
      return "loc";
  }
  // Reached only by a value outside the enumeration, which is then treated as local.
  return "loc";
}

std::string BuildConnectionString(TProtocol protocol, const std::string& server,
                                  const std::string& path) {
  return BuildConnectionStringByWord(ProtocolWord(protocol), server, path);
}

std::string BuildConnectionStringByWord(const std::string& protocol_word, const std::string& server,
                                        const std::string& path) {
  // "TCP/IP" becomes "tcp" here, so longer protocol names work too.
  const std::string word = rtl::LowerCase(protocol_word).substr(0, 3);
  const std::string s = rtl::Trim(server);
  const std::string p = rtl::Trim(path);
  if (word == "tcp") return s + ":" + p;
  if (word == "spx") return s + "@" + p;
  if (word == "net") return "\\\\" + s + "\\" + p;
  if (word == "loc") return p;
  return "";
}

void ParseConnectionString(const std::string& connection_string, std::string& protocol_word,
                           std::string& server, std::string& path) {
  const std::string text = rtl::Trim(connection_string);
  protocol_word.clear();
  server.clear();
  path.clear();
  if (text.starts_with("\\\\")) {
    const std::string rest = text.substr(2);
    const auto slash = rest.find('\\');
    protocol_word = "net";
    // Without a second backslash, slash is npos and substr takes the whole rest as the server; the
    // path then stays empty.
    server = rest.substr(0, slash);
    if (slash != std::string::npos) path = rest.substr(slash + 1);
    return;
  }
  // Tested before the colon, so that "srv@c:/data/a.fdb" splits into "srv" and "c:/data/a.fdb";
  // the colon test would take "srv@c" as the server.
  if (const auto at = text.find('@'); at != std::string::npos) {
    protocol_word = "spx";
    server = text.substr(0, at);
    path = text.substr(at + 1);
    return;
  }
  // A colon at the second character is a drive letter, not a server name.
  if (const auto colon = text.find(':'); colon != std::string::npos && colon >= 2) {
    protocol_word = "tcp";
    server = text.substr(0, colon);
    path = text.substr(colon + 1);
    return;
  }
  protocol_word = "loc";
  path = text;
}

void ParseConnectionProtocol(const std::string& connection_string, TProtocol& protocol,
                             std::string& server, std::string& path) {
  std::string word;
  ParseConnectionString(connection_string, word, server, path);
  if (word == "net") {
    protocol = TProtocol::NamedPipe;
  } else if (word == "spx") {
    protocol = TProtocol::SPX;
  } else if (word == "tcp") {
    protocol = TProtocol::TCP;
  } else {
    protocol = TProtocol::Local;
  }
}

void AssignServiceConnection(const std::string& connection_string, ibx::TIBCustomService& service) {
  TProtocol protocol = TProtocol::Local;
  std::string server, path;
  // The path is split off and dropped, since the service is given only a server and a protocol. A
  // local path leaves the server name empty.
  ParseConnectionProtocol(connection_string, protocol, server, path);
  service.SetServerName(server);
  service.SetProtocol(protocol);
}

bool IsSystemUser(const std::string& user_name) {
  const std::string name = rtl::LowerCase(rtl::Trim(user_name));
  return std::find(kSystemUsers.begin(), kSystemUsers.end(), name) != kSystemUsers.end();
}

std::string SystemUsersSqlList() {
  return "'sysdba','upgrade','kestal_metadata','public','kestal_operator'";
}

std::string DefaultDataFolder() {
  return WithTrailingSlash(CommonDocumentsFolder()) + "KESTAL/DATA";
}

std::string GetIBDataPath(TCustomIniFile& app_ini) {
  return WithTrailingSlash(
      app_ini.ReadString(std::string(kDataSection), "IBDataPath", DefaultDataFolder()));
}

std::string GetUNCDataPath(TCustomIniFile& app_ini) {
  return WithTrailingSlash(
      app_ini.ReadString(std::string(kDataSection), "UNCDataPath", DefaultDataFolder()));
}

void ListUNCDataFolderFiles(TCustomIniFile& app_ini, rtl::TStringList& list) {
  list.Clear();
  const std::string folder = GetUNCDataPath(app_ini);
  if (!IsDirectory(folder)) return;
  std::vector<std::string> names;
  std::error_code error;
  // With the error_code argument, a folder that cannot be opened gives an empty loop instead of an
  // exception, and an entry whose type cannot be read is skipped.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string extension = rtl::LowerCase(entry.path().extension().string());
    if (extension == ".fdb" || extension == ".gdb") names.push_back(entry.path().string());
  }
  std::sort(names.begin(), names.end());
  for (const auto& name : names) list.Add(name);
}

void ListDataFolderDatabases(TCustomIniFile& app_ini, rtl::TStringList& list) {
  ListUNCDataFolderFiles(app_ini, list);
  const std::string server_folder = GetIBDataPath(app_ini);
  // Only the file name is kept and put behind the server's folder: with "/srv/db/" as that folder,
  // "/mnt/share/a.fdb" becomes "/srv/db/a.fdb".
  for (int i = 0; i < list.Count(); ++i)
    list.SetStrings(i, server_folder + rtl::ExtractFileName(list.Strings(i)));
}

namespace {

// "operating system directive @1 failed".
constexpr std::int64_t kSysRequestCode = 335544373;

}  // namespace

bool IsServerError(const std::exception& error) {
  return dynamic_cast<const ibx::EIBInterBaseError*>(&error) != nullptr;
}

bool IsLostServerError(const std::exception& error) {
  // The type is checked first, so another exception that happens to carry the same words does not
  // count as a lost server.
  return IsServerError(error) &&
         rtl::LowerCase(error.what()).find("unable to complete network request to host") !=
             std::string::npos;
}

std::string EngineLockFolderAdvice(const std::exception& error, const std::string& database_name) {
  const auto* engine_error = dynamic_cast<const ibx::EIBInterBaseError*>(&error);
  if (engine_error == nullptr || !engine_error->HasGDSCode(kSysRequestCode)) return {};
  try {
    // A server's own folders are the server's business, not this user's.
    if (ibx::DatabaseRoute(database_name) != ibx::TDatabaseRoute::Embedded) return {};
  } catch (const std::exception&) {
    // When the route of the name cannot be worked out there is no advice, so this second error
    // does not take the place of the one being explained.
    return {};
  }
  const char* configured = std::getenv("FIREBIRD_LOCK");
  const std::string folder =
      configured != nullptr && *configured != '\0' ? configured : "/tmp/firebird";
  return "The database engine cannot use its lock folder " + folder +
         ", which this user may not write. Either set FIREBIRD_LOCK to a folder of your own "
         "(for example FIREBIRD_LOCK=$HOME/.cache/firebird-lock) before starting the program, "
         "or ask the administrator to add you to the firebird group (sudo adduser $USER "
         "firebird) and log in again.";
}

void RaiseWithEngineAdvice(const std::string& database_name) {
  try {
    // Raises the exception in flight again so that it can be caught by type; one that is not an
    // EIBInterBaseError passes straight out to the caller. With no exception being handled, this
    // line would end the program.
    throw;
  } catch (const ibx::EIBInterBaseError& error) {
    const std::string advice = EngineLockFolderAdvice(error, database_name);
    if (advice.empty()) throw;
    throw ibx::EIBInterBaseError(std::string(error.what()) + "\n\n" + advice, error.SQLCode(),
                                 error.GDSCodes());
  }
}

}  // namespace zin
