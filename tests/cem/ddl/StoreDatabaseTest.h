// A test on a fresh database with the real cemetery store opened on it.
//
// Rows loaded with RunSql go in on a connection of their own; the store sees
// them once it reads. The store is closed before the database folder is
// removed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/DdlTestSupport.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "support/TestDatabase.h"

namespace cem {

class StoreDatabaseTest : public testsupport::DatabaseTest {
 protected:
  void TearDown() override {
    store_.reset();
    DatabaseTest::TearDown();
  }

  // Opens a new store on the test's database; it installs itself, so its
  // finders read into its own caches.
  TStorage& OpenStore() {
    store_ = std::make_unique<TStorage>();
    store_->Database().SetDatabaseName(DatabasePath());
    store_->Database().Params().Add("user_name=SYSDBA");
    store_->Open();
    return *store_;
  }

  // The first column of every committed row of `sql`, as texts, read on a
  // transaction of its own.
  Lines Committed(const std::string& sql) {
    auto transaction = store_->GetNewTransaction();
    auto query = store_->GetNewQuery(transaction.get());
    query->SetSQLText(sql);
    query->Open();
    Lines values;
    for (; !query->Eof(); query->Next()) values.push_back(query->Fields(0).AsString());
    query->Close();
    return values;
  }

  std::unique_ptr<TStorage> store_;
};

}  // namespace cem
