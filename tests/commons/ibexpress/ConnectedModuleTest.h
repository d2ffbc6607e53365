// The fixture of the connection layer's tests that work through a connected
// module: a connection module (schema manager off) opened as SYSDBA on a
// fresh database, its INI file in the test's folder, with one-value reads on
// a transaction of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commons/ibexpress/ZinIbxDataModule.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/IniFiles.h"
#include "support/ScopedMonitoringSwitch.h"
#include "support/TestDatabase.h"

namespace ibexpresstest {

class ConnectedModuleTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    ini_ = std::make_unique<zin::TIniFile>(Database().Folder() + "/app.ini");
    connection_ = std::make_unique<zin::TZinIbxDataModule>(ini_.get(), ini_.get());
    connection_->SetUseSchemaManager(false);
    rtl::TStringList params;
    params.Add("USERNAME=SYSDBA");
    params.Add("DATABASENAME=" + DatabasePath());
    connection_->Open(params);
  }
  void TearDown() override {
    connection_.reset();
    DatabaseTest::TearDown();
  }

  // The first column of the first row as text, on a transaction of its own.
  std::string Text(const std::string& sql) {
    ibx::TIBTransaction transaction(&connection_->IBDatabase());
    ibx::TIBQuery query(&connection_->IBDatabase());
    query.SetTransaction(&transaction);
    query.SQL().Add(sql);
    transaction.StartTransaction();
    query.Open();
    std::string value = query.Fields(0).AsString();
    query.Close();
    transaction.Commit();
    return value;
  }
  std::int64_t Count(const std::string& sql) { return std::stoll(Text(sql)); }

  testsupport::ScopedMonitoringSwitch monitoring_;  // a module sets it process-wide
  std::unique_ptr<zin::TIniFile> ini_;
  std::unique_ptr<zin::TZinIbxDataModule> connection_;
};

}  // namespace ibexpresstest
