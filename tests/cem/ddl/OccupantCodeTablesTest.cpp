// The occupant code tables in a fresh database through the data store: the
// key pass that gives new codes their generated values and carries them into
// the occupants naming them, the text-keyed tables' writes, and the code-0
// rows the DDL seeds. A new row's defaults are in NewRowDefaultsTest.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CembrltpModels.h"
#include "cem/ddl/CemcvtpModels.h"
#include "cem/ddl/CemethbgModels.h"
#include "cem/ddl/CemfaithModels.h"
#include "cem/ddl/CemfnrlModels.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemsbrchModels.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvCauseOfDeathCodesModels.h"
#include "cem/ddl/QvServiceErasModels.h"
#include "cem/ddl/QvSextonsModels.h"
#include "cem/ddl/StoreDatabaseTest.h"
#include "commons/ddl/TableFinders.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "commons/ddl/ZinBlankDate.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

// The suites below share this lookup, which goes through the table descriptor instead of a typed
// accessor, so one test body can serve tables with different model classes. It dereferences
// store_, so a test must call OpenStore() first.
class OccupantCodeTablesTest : public StoreDatabaseTest {
 protected:
  // The store's cached row of `table` with that key, read when not cached.
  TableModel* CachedPK(const TableDescriptor& table, const ColumnValue& key) {
    // The finder takes a key as an array with one value per key column; these tables have a single
    // one.
    const ColumnValue keys[] = {key};
    return TableFinders(*store_, *store_, table, store_->EntryClass(table)).CachedPK(keys);
  }
};

// Two rules of the faith model are checked on a row in a list of its own, with no save: the date
// setter drops the time, and Validate compares flag values by exact case.
TEST_F(OccupantCodeTablesTest, FaithEstablishmentKeepsWholeDaysAndTheEstimateFlagIsCaseSensitive) {
  OpenStore();
  TCemfaith list(nullptr);
  TCustomCemfaith* faith = list.Add();
  // Half past three in the afternoon goes in. The comparison with EncodeDate, which gives
  // midnight, holds only if the setter cuts the time off.
  faith->SetDateestablished(rtl::EncodeDateTime(1921, 6, 5, 15, 30, 0));
  EXPECT_EQ(faith->GetDateestablished(), rtl::EncodeDate(1921, 6, 5));

  faith->SetDateestablishedest("y");
  rtl::TStringList results;
  faith->Validate(&results);
  // Validate reports every failing field, and a row left at its defaults may add lines of its own,
  // so the test searches for the field name instead of comparing the whole list.
  bool flag_named = false;
  for (int i = 0; i < results.Count(); ++i)
    if (results[i].find("Dateestablishedest") != std::string::npos) flag_named = true;
  EXPECT_TRUE(flag_named) << "a lower-case y is not an allowed value";
}

// ---------------------------------------------------------------------------
// Generated codes and their cascade into the occupants

struct GeneratedCodeCase {
  // Both tests use the descriptor by position: column 0 is the code, column 1 a text that can be
  // edited.
  const TableDescriptor* table;
  std::string_view occupant_column;  // the CEMOCC column naming the code
};

// gtest calls this for the parameter of a failing case; without it the struct would be shown as
// raw bytes.
void PrintTo(const GeneratedCodeCase& c, std::ostream* os) { *os << c.table->name; }

class OccupantGeneratedCodeTest : public OccupantCodeTablesTest,
                                  public ::testing::WithParamInterface<GeneratedCodeCase> {};

// Two new codes and two occupants naming them crosswise are saved by one ApplyUpdates. The
// committed rows then show whether each temporary code was replaced by the same drawn value in
// both tables.
TEST_P(OccupantGeneratedCodeTest, NewCodesAndTheOccupantsNamingThemCarryTheDrawnValues) {
  const GeneratedCodeCase& c = GetParam();
  const std::string table(c.table->name), key(c.table->columns[0].name);
  const std::string child(c.occupant_column), generator(c.table->generator);
  TStorage& store = OpenStore();

  TableModel* first = store.Working(*c.table)->Add();
  TableModel* second = store.Working(*c.table)->Add();
  // Temporary codes count down from -1, so they cannot meet a drawn code or the seeded 0.
  EXPECT_EQ(first->GetColumn(0), ColumnValue(std::int32_t{-1}));
  EXPECT_EQ(second->GetColumn(0), ColumnValue(std::int32_t{-2}));
  // A misspelt column name in the case table stops the test here, before a negative index reaches
  // SetColumn.
  const int child_index = kCemoccTable.IndexOf(c.occupant_column);
  ASSERT_GE(child_index, 0);
  // The value -3 + number gives -2 for occupant 1 and -1 for occupant 2. Because the order is
  // crossed, a cascade that paired rows by position instead of by code would fail.
  for (int number : {1, 2}) {
    TCustomCemocc* occupant = CemoccCache(store)->Add();
    occupant->SetOcccemcode("A");
    occupant->SetOccidnbr(number);
    occupant->SetOcclevel(0);
    // Occupant 1 names the second new code, occupant 2 the first.
    occupant->SetColumn(child_index, ColumnValue(std::int32_t{-3 + number}));
  }

  // The codes have to be resolved before the occupants are written, or CEMOCC would keep -1 and
  // -2.
  store.ApplyUpdates();

  // An increment of 0 reads the generator without advancing it.
  const Lines last = Committed("select gen_id(" + generator + ", 0) from rdb$database");
  ASSERT_EQ(last.size(), 1u);
  const int drawn = std::stoi(last[0]);
  EXPECT_EQ(drawn, 2) << "the generator starts at 0 and the seeded row 0 drew nothing";
  // The seeded 0 and the two drawn codes: 0, 1, 2.
  EXPECT_EQ(Committed("select " + key + " from " + table + " order by " + key),
            (Lines{"0", std::to_string(drawn - 1), std::to_string(drawn)}));
  // Occupant 1 named -2, which became 2, and occupant 2 named -1, which became 1, so the lines in
  // OCCIDNBR order are 2, 1.
  EXPECT_EQ(Committed("select " + child + " from CEMOCC order by OCCIDNBR"),
            (Lines{std::to_string(drawn), std::to_string(drawn - 1)}));
}

// Code 0 is a final key although it is not positive; the key pass may replace negative codes only.
TEST_P(OccupantGeneratedCodeTest, SeededCodeZeroIsReadAndSavedWithoutDrawingACode) {
  const GeneratedCodeCase& c = GetParam();
  const std::string table(c.table->name), key(c.table->columns[0].name);
  TStorage& store = OpenStore();

  TableModel* zero = CachedPK(*c.table, ColumnValue(std::int32_t{0}));
  ASSERT_NE(zero, nullptr) << "the DDL seeds the row with code 0";
  // The edit gives ApplyUpdates a change to write for this row.
  zero->SetColumn(1, ColumnValue(std::string("None")));
  store.ApplyUpdates();

  EXPECT_EQ(Committed("select " + key + " from " + table), Lines{"0"});
  EXPECT_EQ(
      Committed("select gen_id(" + std::string(c.table->generator) + ", 0) from rdb$database"),
      Lines{"0"});
  EXPECT_TRUE(Committed("select " + key + " from " + table + " where " + key + " > 0").empty());
}

// A table added here needs a generator, a seeded row 0 and a text in column 1, and the column
// beside it must be the one its key pass cascades into.
const GeneratedCodeCase kGeneratedCodeCases[] = {
    {&kCembrltpTable, "BURIALTYPECODE"}, {&kCemcvtpTable, "CVTYPECODE"},
    {&kCemethbgTable, "ETHNICBGCODE"},   {&kCemsbrchTable, "SERVICEBRANCHCODE"},
    {&kCemfaithTable, "FAITHESTCODE"},   {&kCemfnrlTable, "FUNERALHOMECODE"},
};

INSTANTIATE_TEST_SUITE_P(Tables, OccupantGeneratedCodeTest,
                         ::testing::ValuesIn(kGeneratedCodeCases));

// ---------------------------------------------------------------------------
// The last-edit filters the web copy reads

struct EditedSinceCase {
  const TableDescriptor* table;
  // The name under which NamedFilter finds the query.
  std::string_view filter;
};

void PrintTo(const EditedSinceCase& c, std::ostream* os) { *os << c.table->name; }

class OccupantEditedSinceTest : public OccupantCodeTablesTest,
                                public ::testing::WithParamInterface<EditedSinceCase> {};

// The test sets no last-edit date itself, so finding the row by today's date also shows that a
// saved row carries one.
TEST_P(OccupantEditedSinceTest, FilterFindsRowsEditedOnOrAfterTheDay) {
  const EditedSinceCase& c = GetParam();
  TStorage& store = OpenStore();
  TableModel* row = store.Working(*c.table)->Add();
  // A table without a key pass gets no temporary key, so the caller has to supply the text key.
  if (c.table->key_pass == KeyPass::kNone) row->SetColumn(0, ColumnValue(std::string("WWII")));
  row->SetColumn(1, ColumnValue(std::string("Edited")));
  store.ApplyUpdates();

  const TableFinders finders(store, store, *c.table, store.EntryClass(*c.table));
  // A date is a day count, so adding 1 gives the next day. An edit made at any time today lies at
  // or after the first bound and before the second.
  const ColumnValue today[] = {ColumnValue(static_cast<double>(rtl::Date()))};
  const ColumnValue tomorrow[] = {ColumnValue(static_cast<double>(rtl::Date()) + 1)};
  TableModels* edited = finders.NamedFilter(c.filter, today);
  // The result may hold seeded rows as well, so the row is looked for by its text and not by the
  // count.
  bool found = false;
  for (int i = 0; i < edited->Count(); ++i)
    if (edited->GetItem(i)->GetColumn(1) == ColumnValue(std::string("Edited"))) found = true;
  EXPECT_TRUE(found);
  EXPECT_EQ(finders.NamedFilter(c.filter, tomorrow)->Count(), 0);
}

// The eras table has a text key and the others draw theirs, so both ways of keying the new row are
// run.
const EditedSinceCase kEditedSinceCases[] = {
    {&kCemethbgTable, "CemEthbgFilterByLastEditDate"},
    {&kCemsbrchTable, "CemSBrchFilterByLastEditDate"},
    {&kCemfaithTable, "CemFaithFilterByLastEditDate"},
    {&kCemfnrlTable, "CemFnrlFilterByLastEditDate"},
    {&kQvServiceErasTable, "erasFilterByLastEditDate"},
};

INSTANTIATE_TEST_SUITE_P(Tables, OccupantEditedSinceTest, ::testing::ValuesIn(kEditedSinceCases));

// ---------------------------------------------------------------------------
// Text-keyed tables

class OccupantTextKeyTest : public OccupantCodeTablesTest,
                            public ::testing::WithParamInterface<const TableDescriptor*> {};

// One row goes through insert, exact lookup, change of key and delete, with a commit after each
// write, so every stage depends on the one before it.
TEST_P(OccupantTextKeyTest, KeyTextIsWrittenAsGivenAndAChangeOfKeyIsAnUpdate) {
  const TableDescriptor& table = *GetParam();
  const std::string name(table.name), key(table.columns[0].name);
  // The upper-case column is found by name because its position may differ between the tables.
  const int upper = table.IndexOf(key + "_UPPER");
  ASSERT_GE(upper, 0);
  TStorage& store = OpenStore();

  TableModel* row = store.Working(table)->Add();
  // The apostrophe must be escaped on its way into SQL, for the insert and for the lookups by key.
  row->SetColumn(0, ColumnValue(std::string("Heart's failure")));
  row->SetColumn(upper, ColumnValue(std::string("HEART'S FAILURE")));
  store.ApplyUpdates();
  EXPECT_EQ(Committed("select " + key + " || '/' || " + key + "_UPPER from " + name),
            Lines{"Heart's failure/HEART'S FAILURE"});

  // Keys are exact: another letter case finds nothing.
  EXPECT_EQ(CachedPK(table, ColumnValue(std::string("heart's failure"))), nullptr);
  TableModel* read = CachedPK(table, ColumnValue(std::string("Heart's failure")));
  ASSERT_NE(read, nullptr);
  // The row is still stored under the old key, so the save must find it by that key. A single row
  // afterwards shows that no second one was inserted.
  read->SetColumn(0, ColumnValue(std::string("WW2")));
  store.ApplyUpdates();
  // The update sets the key alone; the database keeps the upper-case copy.
  EXPECT_EQ(Committed("select " + key + " || '/' || " + key + "_UPPER from " + name),
            Lines{"WW2/WW2"});

  // The lookup now succeeds under the new key, and the delete has to use that key too.
  TableModel* renamed = CachedPK(table, ColumnValue(std::string("WW2")));
  ASSERT_NE(renamed, nullptr);
  store.Working(table)->DeletePK(renamed);
  store.ApplyUpdates();
  EXPECT_TRUE(Committed("select " + key + " from " + name).empty());
}

// The stem becomes the test name suffix in place of an index; gtest accepts only letters, digits
// and underscores there.
INSTANTIATE_TEST_SUITE_P(Tables, OccupantTextKeyTest,
                         ::testing::Values(&kQvCauseOfDeathCodesTable, &kQvServiceErasTable,
                                           &kQvSextonsTable),
                         [](const auto& info) { return std::string(info.param->stem); });

}  // namespace
}  // namespace cem
