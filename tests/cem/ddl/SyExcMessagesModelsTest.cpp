// The exception message table SY_EXC_MESSAGES on a fresh database: the
// exception handler's look-up by constraint name and action code through the
// filter finder, 64-bit keys, and that the store never writes the table.
#include "cem/ddl/SyExcMessagesModels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/SyExcMessagesStore.h"
#include "cem/ddl/TracingStoreTest.h"
#include "commons/utils/ZinStringsSql.h"

namespace cem {
namespace {

class SyExcMessagesModelsTest : public TracingStoreTest {
 protected:
  void SetUp() override {
    TracingStoreTest::SetUp();
    Database().RunSql(
        "insert into SY_EXC_MESSAGES values (1, 'Graves', 'Deed', '', 'FK_CEMPLOT_DEED', "
        "'The grave names a deed.');"
        "insert into SY_EXC_MESSAGES values (4000000000, 'Graves', 'Deed', 'I', "
        "'FK_CEMPLOT_DEED', 'The deed does not exist.');"
        "insert into SY_EXC_MESSAGES values (3, 'Contacts', 'Name', 'D', 'UQ_O''BRIEN', "
        "'That name is taken.');");
  }

  // The handler's look-up: by name and action code, then by name alone; the
  // user message of the first row, or empty text when neither query finds one.
  std::string UserMessageFor(TStorage& store, const std::string& constraint,
                             const std::string& action) {
    std::string where = "Exception_Message = " + zin::SqlQuote(constraint);
    TSyExcMessages* rows = TSyExcMessages_ByCreateFilter(
        store, action.empty() ? where : where + " and Action_Code = " + zin::SqlQuote(action));
    if (rows->Count() == 0) rows = TSyExcMessages_ByCreateFilter(store, where);
    return rows->Count() > 0 ? rows->GetItem(0)->GetUserMessage() : "";
  }
};

TEST_F(SyExcMessagesModelsTest, LookUpByActionCodeFallsBackToTheNameAlone) {
  TStorage& store = OpenStore();
  EXPECT_EQ(UserMessageFor(store, "FK_CEMPLOT_DEED", "I"), "The deed does not exist.");
  EXPECT_EQ(UserMessageFor(store, "UQ_O'BRIEN", "U"), "That name is taken.");
  EXPECT_EQ(UserMessageFor(store, "FK_UNKNOWN", "D"), "");
  // The name goes in as a quoted literal, after the word where unchanged.
  EXPECT_THAT(TakeSelects().at(1),
              ::testing::HasSubstr("\r\n        where Exception_Message = 'UQ_O''BRIEN' and "
                                   "Action_Code = 'U'\r\n"));
}

TEST_F(SyExcMessagesModelsTest, KeyAbove32BitsIsReadAndFound) {
  TStorage& store = OpenStore();
  const TCustomSyExcMessage* row = TCustomSyExcMessage_ByPK(store, 4000000000);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetActionCode(), "I");
  EXPECT_EQ(SyExcMessagesCache(store)->FindItemPK(std::int64_t{4000000000}), row);
  EXPECT_EQ(TSyExcMessages_ByCreateNextPage(store, 1, 10, "", "")->Count(), 2);
}

TEST_F(SyExcMessagesModelsTest, StoreNeverWritesTheTable) {
  TStorage& store = OpenStore();
  TCustomSyExcMessage* added = SyExcMessagesCache(store)->Add();
  added->SetSyExcMessageId(9);
  added->SetExceptionMessage("FK_NEW");
  TCustomSyExcMessage_ByPK(store, 1)->SetUserMessage("changed");
  SyExcMessagesCache(store)->DeletePK(std::int64_t{3});
  TakeStatements();
  store.ApplyUpdates();

  EXPECT_EQ(TakeStatements(), Lines{});
  EXPECT_EQ(SyExcMessagesCache(store)->Count(), 0) << "the unwritten rows are discarded";
  EXPECT_EQ(Committed("select USER_MESSAGE from SY_EXC_MESSAGES order by SY_EXC_MESSAGE_ID"),
            (Lines{"The grave names a deed.", "That name is taken.", "The deed does not exist."}));
}

}  // namespace
}  // namespace cem
