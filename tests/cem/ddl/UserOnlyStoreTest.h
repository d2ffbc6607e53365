// A test of new table rows with no database: the installed store hooks only
// answer the connection user, so defaults like LASTEDITUSER can be checked.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "cem/ddl/ICemStoreHooks.h"

namespace cem {

// A store without caches whose connection user can be set.
class UserOnlyStore : public NoStoreHooks {
 public:
  std::string CurrentUser() override { return user; }
  std::string user = "SYSDBA";
};

// Installs a UserOnlyStore for the test and restores the hooks it found.
class UserOnlyStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = &StoreHooks();
    SetStoreHooks(&store_);
  }
  void TearDown() override { SetStoreHooks(previous_); }

  UserOnlyStore store_;

 private:
  ICemStoreHooks* previous_ = nullptr;
};

}  // namespace cem
