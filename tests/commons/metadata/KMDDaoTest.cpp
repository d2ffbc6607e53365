// The metadata store (unit KMDDao) and the metadata tables' models over the
// shared table engine, with the metadata statement style.
#include "commons/metadata/KMDDao.h"

#include <gtest/gtest.h>

#include "commons/ibx/IBErrors.h"
#include "commons/metadata/AppOptionsStore.h"
#include "commons/metadata/DbAliasesStore.h"
#include "commons/metadata/DbArchivesStore.h"
#include "commons/metadata/MetadataTestSupport.h"
#include "commons/metadata/OsOptionsStore.h"
#include "commons/utils/ZinDebug.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace meta {
namespace {

// Each test starts with an open store and one known row in APP_OPTIONS, with key s, a, x, y and
// value v, beside the default options already in the table.
class KMDDaoTest : public metatest::MetadataTest {
 protected:
  void SetUp() override {
    MetadataTest::SetUp();
    Exec("insert into APP_OPTIONS values ('s', 'a', 'x', 'y', 'v')");
    store_ = &OpenStore();
  }
  TStorage& Store() { return *store_; }
  // Counts the rows that hold v2 instead of reading one row's value, and asks the database, not
  // the store: "1" means that the change was written to exactly one row.
  std::string AppValue() const {
    return std::to_string(Scalar("select count(*) from APP_OPTIONS where OPT_VALUE = 'v2'"));
  }

 private:
  TStorage* store_ = nullptr;
};

TEST_F(KMDDaoTest, ChangedValueWritesTheExactUpdateAndNewRowTheExactInsert) {
  TCustomAppOption* row = TCustomAppOption_ByPK(Store(), "s", "a", "x", "y");
  ASSERT_NE(row, nullptr);
  row->SetOptValue("v2");
  // A loaded row has a twin in the old cache that keeps the values as they were read, linked by
  // DoppelGangerID. The update sets only the columns that differ between the two.
  const TCustomAppOption* twin = AppOptionsOldCache(Store())->FindItemID(row->DoppelGangerID());
  TableMutator& writer = *Store().Mutator(kAppOptionsTable);
  EXPECT_EQ(
      writer.BuildUpdateSQL(*twin, *row),
      "update APP_OPTIONS    set OPT_VALUE = 'v2'  where  OPT_SUITE = 's' and OPT_APP = 'a' and "
      "OPT_SECTION = 'x' and OPT_IDENT = 'y'");
  // Differs from the loaded row's key only in the last part, z instead of y, so both changes can
  // be applied together.
  TCustomAppOption* added = AppOptionsCache(Store())->Add();
  for (auto [set, value] : {std::pair{&TCustomAppOption::SetOptSuite, "s"},
                            {&TCustomAppOption::SetOptApp, "a"},
                            {&TCustomAppOption::SetOptSection, "x"},
                            {&TCustomAppOption::SetOptIdent, "z"},
                            {&TCustomAppOption::SetOptValue, "it's"}})
    (added->*set)(value);
  EXPECT_EQ(writer.BuildInsertSQL(*added),
            "insert into APP_OPTIONS     (OPT_SUITE,OPT_APP,OPT_SECTION,OPT_IDENT,OPT_VALUE)values "
            "('s','a','x','z','it''s')");
  // Building the statements writes nothing, so the row still counts as changed until the apply.
  EXPECT_TRUE(HasChanged(Store(), row));
  Store().ApplyUpdates();
  EXPECT_EQ(AppValue(), "1");
  EXPECT_EQ(Scalar("select count(*) from APP_OPTIONS where OPT_VALUE = 'it''s'"), 1);
  EXPECT_EQ(AppOptionsCache(Store())->Count(), 0);  // the caches are emptied by the apply
}

TEST_F(KMDDaoTest, CachedRowWinsOverTheDatabaseUntilTheCachesAreCleared) {
  // The seeded default options and the fixture's row.
  const int rows = Scalar("select count(*) from APP_OPTIONS");
  TAppOptions* all = TAppOptions_All(Store());
  ASSERT_EQ(all->Count(), rows);
  // Loading all rows again matches them to the ones already cached instead of adding duplicates.
  EXPECT_EQ(TAppOptions_All(Store()), all);  // the working cache itself, each row once
  EXPECT_EQ(all->Count(), rows);
  TCustomAppOption_ByPK(Store(), "s", "a", "x", "y")->SetOptValue("local");
  // Changes the table behind the store's back. The lookups below still give the local edit, both
  // for a single row and for a result list.
  Exec("update APP_OPTIONS set OPT_VALUE = 'remote'");
  EXPECT_EQ(TCustomAppOption_ByPK(Store(), "s", "a", "x", "y")->GetOptValue(), "local");
  EXPECT_EQ(TAppOptions_ByPK(Store(), "s", "a", "x", "y")->Items(0)->GetOptValue(), "local");
  // Clearing also drops the unsaved "local" value, so the next lookup reads the row afresh.
  Store().ClearModels();
  EXPECT_EQ(TCustomAppOption_ByPK(Store(), "s", "a", "x", "y")->GetOptValue(), "remote");
}

TEST_F(KMDDaoTest, AddedRowIsListedByAllButNotFoundByKeyBeforeApply) {
  const int rows = Scalar("select count(*) from APP_OPTIONS");
  TCustomAppOption* added = AppOptionsCache(Store())->Add();
  added->SetOptSuite("s");
  added->SetOptApp("a");
  added->SetOptSection("x");
  added->SetOptIdent("new");
  // The row is pending in the working cache, yet the key lookup does not return it. Loading all
  // rows returns that cache itself, so there it is counted: the table's rows plus one.
  EXPECT_EQ(TCustomAppOption_ByPK(Store(), "s", "a", "x", "new"), nullptr);
  EXPECT_EQ(TAppOptions_All(Store())->Count(), rows + 1);
}

TEST_F(KMDDaoTest, KeyChangeIsOneUpdateAndDeleteThenAddOfAKeyIsDeleteThenInsert) {
  TCustomAppOption* row = TCustomAppOption_ByPK(Store(), "s", "a", "x", "y");
  row->SetOptIdent("renamed");
  // The twin still holds the old key, y, which the where clause needs to find the row; the new key
  // appears only in the set clause.
  const TCustomAppOption* twin = AppOptionsOldCache(Store())->FindItemID(row->DoppelGangerID());
  EXPECT_EQ(Store().Mutator(kAppOptionsTable)->BuildUpdateSQL(*twin, *row),
            "update APP_OPTIONS    set OPT_IDENT = 'renamed'  where  OPT_SUITE = 's' and OPT_APP = "
            "'a' and "
            "OPT_SECTION = 'x' and OPT_IDENT = 'y'");
  Store().ApplyUpdates();
  EXPECT_EQ(
      Scalar("select count(*) from APP_OPTIONS where OPT_IDENT = 'renamed' and OPT_VALUE = 'v'"),
      1);

  TAppOptions* cache = AppOptionsCache(Store());
  // The apply above emptied the caches, so the row is loaded again to give DeletePK something to
  // delete.
  ASSERT_NE(TCustomAppOption_ByPK(Store(), "s", "a", "x", "renamed"), nullptr);
  cache->DeletePK("s", "a", "x", "renamed");
  TCustomAppOption* again = cache->Add();
  again->SetOptSuite("s");
  again->SetOptApp("a");
  again->SetOptSection("x");
  again->SetOptIdent("renamed");
  again->SetOptValue("fresh");
  Store().ApplyUpdates();  // a delete, then an insert of the same key: no duplicate
  EXPECT_EQ(
      Scalar(
          "select count(*) from APP_OPTIONS where OPT_IDENT = 'renamed' and OPT_VALUE = 'fresh'"),
      1);
}

TEST_F(KMDDaoTest, FailingApplyRollsEveryTableBackAndKeepsThePendingChanges) {
  TCustomDbAliase* alias = DbAliasesCache(Store())->Add();
  alias->SetAliasName("kept");
  alias->SetAliasPath("/data/kept.fdb");
  TCustomAppOption* duplicate = AppOptionsCache(Store())->Add();
  duplicate->SetOptSuite("s");
  duplicate->SetOptApp("a");
  duplicate->SetOptSection("x");
  duplicate->SetOptIdent("y");  // the key of the existing row: the insert fails
  // The alias alone is a valid insert. Finding DB_ALIASES empty afterwards shows that both tables
  // are written in one transaction, which the failing option row undoes.
  EXPECT_THROW(Store().ApplyUpdates(), ibx::EIBInterBaseError);
  EXPECT_EQ(Scalar("select count(*) from DB_ALIASES"), 0);
  EXPECT_EQ(DbAliasesCache(Store())->Count(), 1);
  EXPECT_EQ(AppOptionsCache(Store())->Count(), 1);
  // The flag is back to false even though the apply ended in an exception.
  EXPECT_FALSE(Store().ApplyUpdatesUseTransaction());
  // The failed apply kept the cached rows, so this pointer is still valid; once the key is
  // corrected, the same pending changes go through.
  duplicate->SetOptIdent("y2");
  Store().ApplyUpdates();
  EXPECT_EQ(Scalar("select count(*) from DB_ALIASES"), 1);
}

TEST_F(KMDDaoTest, OptionApplyLeavesOtherTablesPendingAndResultListsAlive) {
  // A result list is separate from the working cache, but its rows share their values with the
  // cached ones, so an edit made here is picked up by the apply.
  TAppOptions* result = TAppOptions_ByCreateFilter(Store(), "OPT_SUITE = 's'");
  ASSERT_EQ(result->Count(), 1);
  result->Items(0)->SetOptValue("v2");  // shares the working row's state
  TCustomDbAliase* alias = DbAliasesCache(Store())->Add();
  alias->SetAliasName("pending");
  // Writes and empties the options cache only: the alias stays pending, and the result list is
  // still counted afterwards.
  Store().ApplyUserAndAppOptions();
  EXPECT_EQ(AppValue(), "1");
  EXPECT_EQ(Scalar("select count(*) from DB_ALIASES"), 0);
  EXPECT_EQ(DbAliasesCache(Store())->Count(), 1);
  EXPECT_EQ(Store().ResultCount(), 1);
  EXPECT_EQ(AppOptionsCache(Store())->Count(), 0);
}

TEST_F(KMDDaoTest, NullValueReadsEmptyAndAnUnchangedRowIsNotWrittenBack) {
  Exec("insert into APP_OPTIONS values ('s', 'a', 'x', 'null', null)");
  TCustomAppOption* row = TCustomAppOption_ByPK(Store(), "s", "a", "x", "null");
  EXPECT_EQ(row->GetOptValue(), "");
  // Null reads as an empty string, but that must not count as a change, or the apply would replace
  // the null in the table with ''.
  EXPECT_FALSE(HasChanged(Store(), row));
  Store().ApplyUpdates();
  EXPECT_EQ(Scalar("select count(*) from APP_OPTIONS where OPT_VALUE is null"), 1);
}

TEST_F(KMDDaoTest, ArchiveStampIsStoredToTheSecondAndFoundExactly) {
  // The half second is there to be lost: the row read back carries the stamp without it.
  const rtl::TDateTime stamp = rtl::EncodeDateTime(2024, 5, 6, 7, 8, 9, 500);
  TCustomDbArchive* archive = DbArchivesCache(Store())->Add();
  archive->SetAliasName("cem");
  archive->SetArchiveStamp(stamp);
  archive->SetArchivePath("/a.fbk");
  Store().ApplyUpdates();
  const rtl::TDateTime whole = rtl::EncodeDateTime(2024, 5, 6, 7, 8, 9);
  // The suite was never set on the archive, so its part of the key is the empty string.
  TCustomDbArchive* read = TCustomDbArchive_ByPK(Store(), "", "cem", whole);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetArchiveStamp(), whole);
  // 1.0 / 86400000 is one millisecond as a fraction of a day. The key comparison has no tolerance,
  // so even that much finds nothing.
  EXPECT_EQ(DbArchivesCache(Store())->FindItemPK("", "cem", whole + 1.0 / 86400000), nullptr);
}

TEST_F(KMDDaoTest, OsOptionsHaveOneRowAndNoKey) {
  // The table has no key, so the lookup takes no key values and gives the one cached row.
  TCustomOsOption* row = TCustomOsOption_ByPK(Store());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetFolderSeparator(), "/");
  Exec("insert into OS_OPTIONS (PATH_SEPARATOR) values (';')");
  TOsOptions_All(Store());
  EXPECT_EQ(OsOptionsCache(Store())->Count(), 1);  // later rows map to the cached one
  row->SetTagProperty("changed");
  const TCustomOsOption* twin = OsOptionsOldCache(Store())->FindItemID(row->DoppelGangerID());
  // With no key there is no where clause either, so this update and the delete below would apply
  // to every row in the table.
  EXPECT_EQ(Store().Mutator(kOsOptionsTable)->BuildUpdateSQL(*twin, *row),
            "update OS_OPTIONS    set TAG_PROPERTY = 'changed' ");
  EXPECT_EQ(Store().Mutator(kOsOptionsTable)->BuildDeleteSQL(*twin), "delete   from OS_OPTIONS ");
  // Drops the pending edit. With the table then emptied, the lookup gives null and not a default
  // row.
  Store().CancelUpdates();
  Exec("delete from OS_OPTIONS");
  EXPECT_EQ(TCustomOsOption_ByPK(Store()), nullptr);
}

TEST_F(KMDDaoTest, BadFilterFailsAndEmptyFilterIsRefusedByTheDatabase) {
  // The store does not check the filter itself; the error comes from the database.
  EXPECT_THROW(TAppOptions_ByCreateFilter(Store(), ""), ibx::EIBInterBaseError);
  EXPECT_THROW(TAppOptionsEnumerator_CreateSQL(Store(), "from NO_SUCH_TABLE"),
               ibx::EIBInterBaseError);
  // An empty filter leaves a where with nothing after it, which is why the first call above fails.
  EXPECT_EQ(TableSql::Filter(kAppOptionsTable, "")[2], "        where ");
}

TEST_F(KMDDaoTest, PopModelsFreesOnlyTheResultsOfItsScope) {
  TAppOptions_ByPK(Store(), "s", "a", "x", "y");
  // Opens a new scope for result lists. The list made before it belongs to the outer scope and
  // must outlive the pop.
  Store().PushModels();
  TAppOptions_ByCreateSQL(Store(), "from APP_OPTIONS");
  // Two lists exist at this point, but only those of the current scope are counted.
  EXPECT_EQ(Store().ResultCount(), 1);
  Store().PopModels();
  EXPECT_EQ(Store().ResultCount(), 1);
  // There was one push, so a second pop has no scope to close and raises.
  EXPECT_THROW(Store().PopModels(), rtl::Exception);
}

TEST_F(KMDDaoTest, ListWithSyncCacheMirrorsItsRowsIntoTheWorkingCache) {
  TAppOptions own(nullptr);
  // Set before the first Add, so that the new row is mirrored from the start.
  own.SetSyncCache(true);
  TCustomAppOption* row = own.Add();
  ASSERT_EQ(AppOptionsCache(Store())->Count(), 1);
  row->SetOptValue("shared");
  // The mirrored row shares its values with the list's row, so a value set after the Add shows up
  // here too; deleting the row removes the mirror as well.
  EXPECT_EQ(AppOptionsCache(Store())->Items(0)->GetOptValue(), "shared");
  own.Delete(0);
  EXPECT_EQ(AppOptionsCache(Store())->Count(), 0);
}

TEST_F(KMDDaoTest, TraceCacheListsEachCachedRowAndEachResult) {
  std::vector<std::string> traced;
  // The sink writes into the local vector, so the previous one is put back before the assertions,
  // which may leave the test early.
  zin::TraceSink previous =
      zin::SetTraceSink([&](int, std::string_view text) { traced.emplace_back(text); });
  TAppOptions_ByPK(Store(), "s", "a", "x", "y");
  Store().TraceCache();
  zin::SetTraceSink(previous);
  // One text covers a cached row, with its old and new entries together, and one covers the result
  // list.
  ASSERT_EQ(traced.size(), 2u);
  EXPECT_EQ(traced[0],
            "\r\nFOldAppOptions[  0]: ID=        0 TDefaultAppOption\r\nFNewAppOptions[  0]: ID=   "
            "     0 "
            "TDefaultAppOption");
  EXPECT_EQ(traced[1], "\r\nFTrxCollection[  0]: TAppOptions (1)");
}

TEST(MetadataModelsTest, ValidateOfNewOsOptionsGivesEightLinesInColumnOrder) {
  // The list is built without a store; validation looks only at the row's own values.
  TOsOptions list(nullptr);
  TCustomOsOption* row = list.Add();
  rtl::TStringList results;
  EXPECT_FALSE(row->Validate(&results));
  ASSERT_EQ(results.Count(), 8);
  EXPECT_EQ(results[0], "PathSeparator may not be blank. Please enter a PathSeparator.");
  EXPECT_EQ(results[2], "'' is not in the list of allowed EolUsesCr values.");
  EXPECT_EQ(results[7],
            "FirebirdSysdbaPassword may not be blank. Please enter a FirebirdSysdbaPassword.");
  struct Case {
    const char* value;
    bool passes;
  };
  // The check is case-sensitive and does not trim: y and n pass, while Y and a single blank are
  // refused.
  for (const Case c : {Case{"y", true}, Case{"n", true}, Case{"Y", false}, Case{" ", false}}) {
    SCOPED_TRACE(c.value);
    row->SetEolUsesCr(c.value);
    row->Validate(&results);
    // IndexOf is negative when the message is absent, so the comparison is true exactly when the
    // value was accepted.
    EXPECT_EQ(results.IndexOf("'" + std::string(c.value) +
                              "' is not in the list of allowed EolUsesCr values.") < 0,
              c.passes);
  }
  // A value made only of blanks counts as blank, so it gives the same message as an empty one.
  row->SetPathSeparator("   ");
  row->Validate(&results);
  EXPECT_EQ(results[0], "PathSeparator may not be blank. Please enter a PathSeparator.");
  TDbArchives archives(nullptr);
  // The list still holds the lines of the last call, yet the count below is 4: Validate replaces
  // the contents instead of adding to them.
  archives.Add()->Validate(&results);
  EXPECT_EQ(results.Count(), 4);  // no line for the stamp
}

TEST(MetadataModelsTest, EqualsWantsTheSameClassAndExactValues) {
  TAppOptions list(nullptr);
  TCustomAppOption* a = list.Add();
  TCustomAppOption* b = list.Add();
  a->SetOptValue("Value");
  b->SetOptValue("Value");
  EXPECT_TRUE(a->Equals(b));
  b->SetOptValue("value");
  EXPECT_FALSE(a->Equals(b));
  EXPECT_FALSE(a->Equals(nullptr));
  // This list creates rows of another class, so d differs from a although the values are the same.
  TAppOptions defaults(nullptr, TDefaultAppOption::StaticClassInfo());
  TCustomAppOption* d = defaults.Add();
  d->SetOptValue("Value");
  EXPECT_FALSE(a->Equals(d));
  // Both rows have an empty key, and the lookup returns the first one.
  EXPECT_EQ(list.FindItemPK("", "", "", ""), a);
  EXPECT_EQ(list.FindItemPK("", "", "", "X"), nullptr);
  // Deleting a key that no row has is not an error and leaves the list as it was.
  list.DeletePK("", "", "", "X");
  EXPECT_EQ(list.Count(), 2);
}

TEST(MetadataModelsTest, AssignSharesTheValuesAndCloneCopiesThem) {
  TAppOptions list(nullptr);
  int changes = 0;
  list.SetOnChangeItem([&](zin::TCustomModels*, zin::TCustomModel*) { ++changes; });
  TCustomAppOption* a = list.Add();
  TCustomAppOption* shared = list.Add();
  TCustomAppOption* copy = list.Add();
  a->SetOptValue("one");
  EXPECT_EQ(changes, 1);
  a->SetOptValue("one");
  EXPECT_EQ(changes, 1);  // an equal value notifies nothing
  // Assign ties the two rows to the same values, so a later write to a shows in both, and they
  // report the same SyncKeyId. Clone takes the values as they are now, so copy keeps "one".
  shared->Assign(a);
  copy->Clone(a);
  a->SetOptValue("two");
  EXPECT_EQ(shared->GetOptValue(), "two");
  EXPECT_EQ(copy->GetOptValue(), "one");
  EXPECT_EQ(shared->SyncKeyId(), a->SyncKeyId());
}

}  // namespace
}  // namespace meta
