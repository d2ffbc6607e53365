// The fixture of the administration tests: a connection module opened on a
// fresh cemetery database (no schema run), with its INI files in the test's
// folder.
#pragma once

#include <memory>
#include <string>

#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/utils/IniFiles.h"
#include "support/ScopedMonitoringSwitch.h"
#include "support/TestDatabase.h"

namespace admintest {

class ConnectedTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    const std::string folder = Database().Folder() + "/";
    app_ini_ = std::make_unique<zin::TIniFile>(folder + "app.ini");
    usr_ini_ = std::make_unique<zin::TIniFile>(folder + "usr.ini");
    module_ = std::make_unique<zin::TZinIbxDataModule>(app_ini_.get(), usr_ini_.get());
    module_->SetUseSchemaManager(false);
    rtl::TStringList params;
    params.Add("ALIASNAME=test");
    params.Add("USERNAME=SYSDBA");
    params.Add("DATABASENAME=" + DatabasePath());
    module_->Open(params);
  }
  void TearDown() override {
    module_.reset();
    DatabaseTest::TearDown();
  }

  // The first column of the first row, read through the module's connection.
  template <class Read>
  auto First(const std::string& sql, Read read) {
    ibx::TIBTransaction transaction(&module_->IBDatabase());
    ibx::TIBQuery query(&module_->IBDatabase());
    query.SetTransaction(&transaction);
    query.SQL().Add(sql);
    transaction.StartTransaction();
    query.Open();
    auto value = read(query.Fields(0));
    query.Close();
    transaction.Commit();
    return value;
  }
  std::int64_t Scalar(const std::string& sql) {
    return First(sql, [](ibx::TIBField& field) { return field.AsInt64(); });
  }
  std::string Text(const std::string& sql) {
    return First(sql, [](ibx::TIBField& field) { return field.AsString(); });
  }
  void Exec(const std::string& sql) {
    ibx::TIBTransaction transaction(&module_->IBDatabase());
    ibx::TIBQuery query(&module_->IBDatabase());
    query.SetTransaction(&transaction);
    query.SQL().Add(sql);
    transaction.StartTransaction();
    query.ExecSQL();
    transaction.Commit();
  }

  testsupport::ScopedMonitoringSwitch monitoring_;  // a module sets it process-wide
  std::unique_ptr<zin::TIniFile> app_ini_;
  std::unique_ptr<zin::TIniFile> usr_ini_;
  std::unique_ptr<zin::TZinIbxDataModule> module_;
};

}  // namespace admintest
