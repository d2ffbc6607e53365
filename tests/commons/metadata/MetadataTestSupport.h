// The fixture of the metadata tests: a sandbox of platform folders with a
// fresh metadata database (a copy of the template made from schema/metadata
// at build time) where the local server's metadata database lives
// (<common data>/kestal/kestal_metadata.fdb), its folder rows pointed into
// the sandbox, the option files open, and the administrator password file in
// the sandbox. Everything global it touches is put back in TearDown.
#pragma once

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <memory>
#include <string>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/metadata/KMDDao.h"
#include "commons/metadata/ZinMetadataSettings.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinOptions.h"
#include "support/TestDatabase.h"

namespace metatest {

// Runs statements (one per call) on a database, committed: a file in this
// process, or "server:path" with the user and password given.
inline void ExecOn(const std::string& path, const std::string& sql, const std::string& user = {},
                   const std::string& password = {}) {
  ibx::TIBDatabase database;
  database.SetDatabaseName(path);
  if (!user.empty()) database.Params().Add("user_name=" + user);
  if (!password.empty()) database.Params().Add("password=" + password);
  database.Open();
  ibx::TIBTransaction transaction(&database);
  database.SetDefaultTransaction(&transaction);
  ibx::TIBSQL statement(&database);
  statement.SQL().Add(sql);
  transaction.StartTransaction();
  statement.ExecQuery();
  statement.Close();
  transaction.Commit();
}

// The SHA-256 of a text as lower-case hexadecimal (the digest revisions files publish).
inline std::string Sha256Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += "0123456789abcdef"[digest[i] >> 4];
    hex += "0123456789abcdef"[digest[i] & 15];
  }
  return hex;
}

class MetadataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sandbox_ = std::make_unique<zin::testing::PlatformSandbox>();
    std::filesystem::create_directories(Root("common/kestal"));
    std::filesystem::copy_file(ZIN_TEST_METADATA_TEMPLATE, MetadataPath());
    meta::MetadataSettings settings;
    settings.admin_password_file = Root("config/admin.password");
    meta::SetMetadataSettings(settings);
    const std::string base = Root("common/kestal/");
    Exec("update DB_FOLDERS set DEFAULT_ALIAS_FOLDER = '" + base + "firebird/', DEFAULT_ARCHIVES_FOLDER = '" + base +
         "firebird/archives/', UPDATES_FOLDER = '" + base + "updates/', REPORTS_FOLDER = '" + base +
         "firebird/reports/'");
    Exec("update OS_OPTIONS set COMMON_APPDATA_FOLDER = '" + Root("common/") + "'");
    zin::InitializeOptionFiles();
  }

  void TearDown() override {
    meta::KmdStorage().Close();
    zin::FinalizeOptionFiles();
    meta::SetMetadataSettings({});
    meta::SetFirebirdServerExists({});
    sandbox_.reset();
  }

  std::string Root(const std::string& name) const { return sandbox_->Root() / name; }
  std::string MetadataPath() const { return Root("common/kestal/kestal_metadata.fdb"); }
  void Exec(const std::string& sql) const { ExecOn(MetadataPath(), sql); }
  std::int64_t Scalar(const std::string& sql) const { return testsupport::ScalarOn(MetadataPath(), sql); }
  // Opens the global store on the sandbox's metadata database.
  meta::TStorage& OpenStore() const {
    meta::TStorage& store = meta::KmdStorage();
    store.Close();
    store.Database().SetDatabaseName(MetadataPath());
    store.Open();
    return store;
  }

 private:
  std::unique_ptr<zin::testing::PlatformSandbox> sandbox_;
};

}  // namespace metatest
