// The process-wide state of the metadata layer that tests change: its
// settings and the Firebird server check, the patch finder's settings, the
// global metadata store and the global metadata services.
//
// The global store and the option services are made when first asked for
// (the option services then install themselves as the framework's); the
// describers ask for them, which the listener does once before the first
// test, so that every test starts with them made.
#include <string>

#include "commons/ibx/IBDatabase.h"
#include "commons/metadata/KMDDao.h"
#include "commons/metadata/ZinKestalFolderServices.h"
#include "commons/metadata/ZinKestalMetadataServices.h"
#include "commons/metadata/ZinMetadataINIFiles.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/metadata/ZinPatchFinder.h"
#include "support/state/StateChecks.h"
#include "support/state/StateDescriptions.h"

namespace testsupport {
namespace {

// Passwords are told only as set or not, so that no secret reaches a log.
std::string DescribeMetadataSettings() {
  const meta::MetadataSettings& s = meta::GetMetadataSettings();
  const meta::MetadataSettings defaults;
  const auto secret = [](const std::string& value, const std::string& default_value) {
    if (value == default_value) return "the default";
    return value.empty() ? "empty" : "set";
  };
  return "user '" + s.metadata_user + "', password " +
         secret(s.metadata_password, defaults.metadata_password) + ", fallback admin '" +
         s.fallback_admin_user + "', fallback password " +
         secret(s.fallback_admin_password, defaults.fallback_admin_password) +
         ", local database '" + s.local_metadata_path + "', admin password file '" +
         s.admin_password_file + "', metadata password file '" + s.metadata_password_file + "'";
}

// Made here if need be. A closed store's database name is left out: every
// connect names its database first.
std::string DescribeMetadataStore() {
  const meta::TStorage& store = meta::KmdStorage();
  return store.GetActive() ? "open on '" + store.Database().DatabaseName() + "'" : "closed";
}

// The server by its shown name, in which no name and the local server's are one.
std::string DescribeService(const char* name, const meta::TZinMetadataService& service) {
  return std::string(name) + " server '" + service.ServerName() + "' suite '" + service.Suite() +
         "'\n";
}

std::string DescribeMetadataServices() {
  std::string text;
  text += DescribeService("application options", meta::AppINIOptionsService());
  text += DescribeService("suite options", meta::SuiteINIOptionsService());
  text += DescribeService("user options", meta::UserINIOptionsService());
  text += DescribeService("folders", meta::DbFolderService());
  text += DescribeService("archives", meta::DbArchiveService());
  text += DescribeService("system options", meta::OsOptionsService());
  text += DescribeService("aliases", meta::DbAliasService());
  for (meta::TZinINIOptionsService* options :
       {&meta::AppINIOptionsService(), &meta::SuiteINIOptionsService(),
        &meta::UserINIOptionsService()}) {
    text += "options application code '" + options->AppCode() + "'\n";
  }
  return text;
}

const StateCheckRegistration kChecks[] = {
    {"metadata settings", DescribeMetadataSettings},
    {"metadata Firebird server check",
     [] {
       return DescribeInstalledCallback<std::function<bool()>>(&meta::SetFirebirdServerExists);
     }},
    {"metadata patch finder settings",
     [] {
       const meta::PatchFinderSettings& s = meta::GetPatchFinderSettings();
       return s.update_host + " " + s.web_site_root;
     }},
    {"metadata global store", DescribeMetadataStore},
    {"metadata services", DescribeMetadataServices},
};

}  // namespace
}  // namespace testsupport
