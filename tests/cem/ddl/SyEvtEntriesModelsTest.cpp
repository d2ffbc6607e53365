// The event log table SY_EVT_ENTRIES on a fresh database: what a new row
// carries, the rows the logger leaves with key 0 (each gets a key of its own
// from the database), 64-bit keys, and a stamp that changed below the second.
#include "cem/ddl/SyEvtEntriesModels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/SyEvtEntriesStore.h"
#include "cem/ddl/TracingStoreTest.h"
#include "commons/ddl/TableSql.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace cem {
namespace {

using SyEvtEntriesModelsTest = TracingStoreTest;

// The value lies above 2^32 (4294967296). Cut to 32 bits it would become 705032704, so a narrowing
// anywhere on the way would miss the row or name another one.
constexpr std::int64_t kBigKey = 5000000000;

// One logged event with every text filled.
void FillEvent(TCustomSyEvtEntry& row, const std::string& description) {
  // These five texts are the ones Validate reports on a new row. With all of them filled, a test
  // can spoil one and expect a single message.
  row.SetEntryType("I");
  row.SetEntrySource("QVWebExp");
  row.SetEntryCategory("Export");
  row.SetEntrySubcategory("Start");
  row.SetEntryDescription(description);
}

TEST_F(SyEvtEntriesModelsTest, NewRowCarriesTimeUserAndZeroProcessAndFailsValidateOnItsTexts) {
  TStorage& store = OpenStore();
  // The stamp is checked against clock readings taken before and after the row was made, so the
  // test needs no fixed clock.
  const rtl::TDateTime before = rtl::Now();
  TCustomSyEvtEntry* row = SyEvtEntriesCache(store)->Add();
  EXPECT_EQ(row->GetEntryId(), 0) << "no temporary key";
  EXPECT_GE(row->GetEntryStamp(), before);
  EXPECT_LE(row->GetEntryStamp(), rtl::Now());
  EXPECT_EQ(row->GetEntryUser(), "SYSDBA");
  EXPECT_EQ(row->GetEntryProcess(), "{00000000-0000-0000-0000-000000000000}");

  rtl::TStringList results;
  EXPECT_FALSE(row->Validate(&results));
  // An empty type is reported by the check against the allowed values, while the other four texts
  // get the blank message. The messages follow the order of the columns.
  EXPECT_EQ(results.ToVector(),
            (Lines{"'' is not in the list of allowed EntryType values.",
                   "EntrySource may not be blank. Please enter a EntrySource.",
                   "EntryCategory may not be blank. Please enter a EntryCategory.",
                   "EntrySubcategory may not be blank. Please enter a EntrySubcategory.",
                   "EntryDescription may not be blank. Please enter a EntryDescription."}));
  // The allowed types compare exactly.
  FillEvent(*row, "ok");
  row->SetEntryType("i");
  // The list still holds the five earlier messages when it is passed again. The count of 1 below
  // therefore also requires that Validate drops what it finds there.
  row->Validate(&results);
  ASSERT_EQ(results.Count(), 1);
  EXPECT_EQ(results[0], "'i' is not in the list of allowed EntryType values.");
}

TEST_F(SyEvtEntriesModelsTest, RowsLeftWithKeyZeroEachGetAKeyOfTheirOwn) {
  TStorage& store = OpenStore();
  FillEvent(*SyEvtEntriesCache(store)->Add(), "first");
  FillEvent(*SyEvtEntriesCache(store)->Add(), "second");
  // Both rows sit in the cache with key 0, and the look-up returns the first. Until the save, key
  // 0 cannot tell such rows apart, so keep the pointer that Add returned.
  ASSERT_EQ(SyEvtEntriesCache(store)->FindItemPK(std::int64_t{0}),
            SyEvtEntriesCache(store)->GetItem(0));
  store.ApplyUpdates();

  const Lines statements = TakeStatements();
  ASSERT_EQ(statements.size(), 2u);
  for (const std::string& insert : statements) {
    // rfind with position 0 works as a "starts with" test. The comparison stops at the opening
    // quote of the stamp, because the text after it depends on the time of the run. The key is
    // sent as 0.
    EXPECT_EQ(insert.rfind("insert into SY_EVT_ENTRIES     (ENTRY_ID,ENTRY_STAMP,ENTRY_USER,"
                           "ENTRY_PROCESS,ENTRY_TYPE,ENTRY_SOURCE,ENTRY_CATEGORY,"
                           "ENTRY_SUBCATEGORY,ENTRY_DESCRIPTION)values (0,'",
                           0),
              0u)
        << insert;
  }
  // The keys follow the order in which the rows were added: the first insert got 1, the second 2.
  EXPECT_EQ(Committed("select ENTRY_ID || ' ' || ENTRY_DESCRIPTION from SY_EVT_ENTRIES "
                      "order by ENTRY_ID"),
            (Lines{"1 first", "2 second"}));
  EXPECT_EQ(SyEvtEntriesCache(store)->Count(), 0) << "written rows do not stay cached";
}

TEST_F(SyEvtEntriesModelsTest, KeyAbove32BitsIsReadFoundUpdatedAndDeleted) {
  // This key is given explicitly and is not 0. The look-up below finds the row under it, so the
  // database keeps such a key as sent.
  Database().RunSql(
      "insert into SY_EVT_ENTRIES values (5000000000, '2024-05-01 10:00:00', 'SYSDBA', "
      "'{1}', 'W', 'QVWebExp', 'Export', 'Run', 'old');");
  TStorage& store = OpenStore();
  TCustomSyEvtEntry* row = TCustomSyEvtEntry_ByPK(store, kBigKey);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetEntryId(), kBigKey);
  // The look-up by key returns the same object that the finder returned, so an edit through either
  // pointer reaches the save.
  EXPECT_EQ(SyEvtEntriesCache(store)->FindItemPK(kBigKey), row);
  row->SetEntryDescription("new");
  // The result is thrown away on purpose: it empties the record, so the next take holds just what
  // the save wrote.
  TakeStatements();
  store.ApplyUpdates();
  EXPECT_EQ(TakeStatements(), Lines{"update SY_EVT_ENTRIES    set ENTRY_DESCRIPTION = 'new'  "
                                    "where  ENTRY_ID = 5000000000 and ENTRY_DESCRIPTION = 'old'"});

  // The save emptied the cache, so the row is read again before DeletePK can find it there.
  ASSERT_EQ(TSyEvtEntries_ByPK(store, kBigKey)->Count(), 1);
  SyEvtEntriesCache(store)->DeletePK(kBigKey);
  store.ApplyUpdates();
  EXPECT_EQ(TakeStatements(), Lines{"delete   from SY_EVT_ENTRIES  where  ENTRY_ID = 5000000000"});
  EXPECT_EQ(Committed("select count(*) from SY_EVT_ENTRIES"), Lines{"0"});
}

TEST_F(SyEvtEntriesModelsTest, StampChangedBelowTheSecondIsAnUpdateOfTheStampAlone) {
  Database().RunSql(
      "insert into SY_EVT_ENTRIES values (7, '2024-05-01 10:00:00', 'SYSDBA', "
      "'{1}', 'E', 'QVWebExp', 'Export', 'Run', 'failed');");
  TStorage& store = OpenStore();
  TCustomSyEvtEntry* row = TCustomSyEvtEntry_ByPK(store, 7);
  ASSERT_NE(row, nullptr);
  // A date value counts days, so 0.3 / 86400.0 adds three tenths of a second.
  row->SetEntryStamp(row->GetEntryStamp() + 0.3 / 86400.0);
  EXPECT_TRUE(HasChanged(store, row));
  TakeStatements();
  store.ApplyUpdates();
  // The literals carry whole seconds, so the old and the new stamp have the same text. The update
  // is sent all the same, because the change is detected on the values and not on their texts.
  EXPECT_EQ(TakeStatements(), Lines{"update SY_EVT_ENTRIES    set ENTRY_STAMP = "
                                    "'2024-05-01 10:00:00'  where  ENTRY_ID = 7 and "
                                    "ENTRY_STAMP = '2024-05-01 10:00:00'"});
}

TEST(SyEvtEntriesSqlTest, PagesOrderAndCompareTheKeyAs64BitValue) {
  const ColumnValue edge[] = {ColumnValue(std::in_place_type<std::int64_t>, kBigKey)};
  // A prior page reads in descending order, so that "first 20" takes the 20 rows nearest below the
  // edge and not the 20 lowest keys.
  PageRequest prior{PageKind::kPrior, false, 20, "", "", edge};
  EXPECT_EQ(
      TableSql::Page(kSyEvtEntriesTable, prior),
      (std::vector<std::string>{"       select first 20 *", "         from SY_EVT_ENTRIES",
                                "      where (((ENTRY_ID < 5000000000)))", "        order by ",
                                "        SY_EVT_ENTRIES.ENTRY_ID desc  "}));
  // In this form the caller supplies the from text, and the predicate takes the place of %s. The
  // columns carry the table name, which keeps them unambiguous if that text joins other tables.
  PageRequest next_sql{PageKind::kNext, true, 5, "from SY_EVT_ENTRIES where %s", "", edge};
  EXPECT_EQ(TableSql::Page(kSyEvtEntriesTable, next_sql),
            (std::vector<std::string>{"       select first 5 SY_EVT_ENTRIES.*",
                                      "from SY_EVT_ENTRIES where ((SY_EVT_ENTRIES.ENTRY_ID > "
                                      "5000000000))",
                                      "        order by ", "        SY_EVT_ENTRIES.ENTRY_ID  "}));
}

}  // namespace
}  // namespace cem
