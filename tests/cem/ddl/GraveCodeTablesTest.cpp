// The grave code tables (statuses, memorial companies and types, site types,
// sales agents, perpetual care and purchase plans) on a fresh database: a
// status's own flags, the seeded code-0 rows, and the key pass that gives a
// new code row its generated code and carries it into the grave or deed rows
// that named its temporary code. A new row's defaults are in
// NewRowDefaultsTest.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CemdeedModels.h"
#include "cem/ddl/CemmemcoModels.h"
#include "cem/ddl/CemmtypeModels.h"
#include "cem/ddl/CempcareModels.h"
#include "cem/ddl/CempcareStore.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CempplanModels.h"
#include "cem/ddl/CempplanStore.h"
#include "cem/ddl/CemsalesModels.h"
#include "cem/ddl/CemstatModels.h"
#include "cem/ddl/CemstatStore.h"
#include "cem/ddl/CemstypeModels.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/StoreDatabaseTest.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

// One grave code table: its descriptor and the child table and column its
// key pass rewrites.
struct CodeTableCase {
  std::string_view name;
  const TableDescriptor* table;
  // The table whose rows name this code; the key pass must replace the temporary code there too.
  const TableDescriptor* child;
  std::string_view child_column;
};

void PrintTo(const CodeTableCase& c, std::ostream* os) { *os << c.name; }

// Sales agents are named by deeds, the other six code tables by graves. The entries hold the
// addresses of the global descriptors, which the test relies on when it tells the child tables
// apart.
const CodeTableCase kCodeTables[] = {
    {"CEMSTAT", &kCemstatTable, &kCemplotTable, "STATUSCODE"},
    {"CEMMEMCO", &kCemmemcoTable, &kCemplotTable, "MEMCOMPANYCODE"},
    {"CEMMTYPE", &kCemmtypeTable, &kCemplotTable, "MEMTYPECODE"},
    {"CEMSTYPE", &kCemstypeTable, &kCemplotTable, "SITETYPECODE"},
    {"CEMSALES", &kCemsalesTable, &kCemdeedTable, "SALESAGENTCODE"},
    {"CEMPCARE", &kCempcareTable, &kCemplotTable, "PERPETUALCARECODE"},
    {"CEMPPLAN", &kCempplanTable, &kCemplotTable, "PURCHASEPLANCODE"},
};

// Finds the position that SetColumn expects; the name must match the descriptor's spelling
// exactly, letter case included. An unknown name returns -1 and records a failure, which marks the
// test as failed without ending it.
int ColumnIndex(const TableDescriptor& table, std::string_view name) {
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (table.columns[i].name == name) return static_cast<int>(i);
  }
  ADD_FAILURE() << "no column " << name << " in " << table.name;
  return -1;
}

using GraveCodeTablesTest = StoreDatabaseTest;

class GraveCodeTableCasesTest : public GraveCodeTablesTest,
                                public ::testing::WithParamInterface<CodeTableCase> {};

// A code row and a child row are added under a temporary code and saved in one apply. Then three
// values read back from the database must agree: the generator's, the code row's key and the
// child's column.
TEST_P(GraveCodeTableCasesTest, KeyPassGivesNewCodeAndChildTheGeneratedValue) {
  const CodeTableCase& c = GetParam();
  TStorage& store = OpenStore();
  TableModel* code_row = store.Working(*c.table)->Add();
  // The first new row of a table gets the temporary key -1. The child below names its parent by
  // that literal, so the test cannot go on with another value.
  ASSERT_EQ(std::get<std::int32_t>(code_row->GetColumn(0)), -1);

  TableModel* child = store.Working(*c.child)->Add();
  if (c.child == &kCemplotTable) {
    child->SetColumn(ColumnIndex(kCemplotTable, "LEVEL1"), std::string("R1"));
  } else {
    child->SetColumn(ColumnIndex(kCemdeedTable, "DEEDCEMCODE"), std::string("A"));
    child->SetColumn(ColumnIndex(kCemdeedTable, "DEEDNBR"), std::string("D1"));
  }
  // This is the reference that the key pass has to find. It holds the same -1 as the new code row,
  // and after the save it must hold the drawn code.
  const int child_column = ColumnIndex(*c.child, c.child_column);
  child->SetColumn(child_column, std::int32_t{-1});

  store.ApplyUpdates();  // commits and empties the caches

  // Column 0 is the code itself in each of these tables, the same column whose temporary value was
  // checked above.
  const std::string key(c.table->columns[0].name);
  // A step of 0 reads the generator without advancing it. With one new row saved, its present
  // value is the code that row received.
  const std::string drawn =
      Committed("select gen_id(" + std::string(c.table->generator) + ", 0) from rdb$database")
          .at(0);
  // A value of 0 would mean that no code was drawn, and the new row could not be told from the
  // seeded one.
  ASSERT_NE(drawn, "0");
  // The code-0 row comes with the database; the new row holds the drawn code.
  EXPECT_EQ(Committed("select " + key + " from " + std::string(c.table->name) + " order by 1"),
            (Lines{"0", drawn}));
  // The child table holds just the row added here, so a single line is expected; a leftover -1
  // would show up in it.
  EXPECT_EQ(
      Committed("select " + std::string(c.child_column) + " from " + std::string(c.child->name)),
      Lines{drawn});
}

INSTANTIATE_TEST_SUITE_P(CodeTables, GraveCodeTableCasesTest, ::testing::ValuesIn(kCodeTables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraveCodeTablesTest, NewStatusHasItsOwnDefaultsAndChecksFlagsExactly) {
  OpenStore();
  TCemstat list(nullptr);
  TCustomCemstat* status = list.Add();
  EXPECT_EQ(status->GetSelectedForExportYn(), "n");
  EXPECT_EQ(status->GetGisExportColor(), "FF0000");
  EXPECT_EQ(status->GetQvOstrelStatusCodesId(), NullInteger);
  EXPECT_EQ(status->GetGravesMustHaveOwneryn(), "n");
  EXPECT_EQ(status->GetGravesCannotHaveOwneryn(), "n");

  status->SetStatusname("Sold");
  status->SetStatusdesc("Sold, not used");
  status->SetStatusnameUpper("SOLD");
  // The three names set above are enough for a status to pass, so each line in the next check
  // comes from the two values changed after this.
  EXPECT_EQ(ValidateLines(*status), Lines{});
  status->SetGravesMustHaveOwneryn("Y");
  status->SetGisExportColor(" ");
  // The flag was spoiled first and the colour second, yet the colour's line comes first: the order
  // is that of Validate, not of the setter calls. A single space counts as blank.
  EXPECT_EQ(ValidateLines(*status),
            (Lines{"GisExportColor may not be blank. Please enter a GisExportColor.",
                   "'Y' is not in the list of allowed GravesMustHaveOwneryn values."}));
}

TEST_F(GraveCodeTablesTest, StatusHostedCodeRoundTripsNullAndFilterSkipsCodeZero) {
  TStorage& store = OpenStore();
  TCustomCemstat* status = CemstatCache(store)->Add();
  status->SetStatusname("Sold");
  TCustomCemstat* linked = CemstatCache(store)->Add();
  linked->SetStatusname("Reserved");
  linked->SetQvOstrelStatusCodesId(3);
  store.ApplyUpdates();

  // NULL is shown as -1 to make it visible as text. In code order the rows are the seeded one,
  // Sold with no hosted code, and Reserved with 3.
  EXPECT_EQ(Committed("select coalesce(QV_OSTREL_STATUS_CODES_ID, -1) from CEMSTAT "
                      "order by STATUSCODE"),
            (Lines{"-1", "-1", "3"}));
  // The save empties the caches: the rows are read back from the database.
  const std::int32_t sold =
      std::stoi(Committed("select STATUSCODE from CEMSTAT where STATUSNAME = 'Sold'").at(0));
  // Ends the first store, and with it the use of status and linked, so that the lookup below can
  // only be answered from the database.
  store_.reset();

  TStorage& fresh = OpenStore();
  TCustomCemstat* read = TCustomCemstat_ByPK(fresh, sold);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetQvOstrelStatusCodesId(), NullInteger);
  // Dates count in days, so this asks for rows edited since this time yesterday. Both statuses
  // were saved moments ago and fall within it.
  TCemstat* edited = TCemstat_CemstatFilterByLastEditDate(fresh, rtl::Now() - 1.0);
  ASSERT_EQ(edited->Count(), 2) << "the code-0 row is left out";
  for (int i = 0; i < edited->Count(); ++i) EXPECT_GT(edited->GetItem(i)->GetStatuscode(), 0);
}

TEST_F(GraveCodeTablesTest, PlanAmountsAreSavedAndReadBackToTheHundredth) {
  TStorage& store = OpenStore();
  // The other columns keep their defaults; a new plan needs nothing more to be saved.
  CempcareCache(store)->Add()->SetPerpetualcareafee(rtl::Currency(12.5));
  CempplanCache(store)->Add()->SetPurchaseplanprice(rtl::Currency(1234.75));
  store.ApplyUpdates();

  // Scaling to whole hundredths avoids depending on how the server writes decimals: 12.5 becomes
  // 1250. The condition leaves out the seeded code-0 row.
  EXPECT_EQ(Committed("select cast(PERPETUALCAREAFEE * 100 as integer) from CEMPCARE "
                      "where PERPETUALCARECODE > 0"),
            Lines{"1250"});
  // The save emptied the caches, so the plan found here comes from the database, and its price has
  // made the full way out and back.
  TCempplan* plans = TCempplan_ByCreateFilter(store, "PURCHASEPLANCODE > 0");
  ASSERT_EQ(plans->Count(), 1);
  EXPECT_EQ(plans->GetItem(0)->GetPurchaseplanprice(), rtl::Currency(1234.75));
}

}  // namespace
}  // namespace cem
