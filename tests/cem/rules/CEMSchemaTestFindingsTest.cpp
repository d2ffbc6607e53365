// The schema scripts' duplicate-occupant finding, read from the event log.
#include "cem/rules/CEMSchemaTestFindings.h"

#include <gtest/gtest.h>

#include <string>

#include "cem/rules/RulesTestSupport.h"
#include "commons/ibx/IBTransaction.h"

namespace cem {
namespace {

// Puts rows into the event log and asks whether the schema scripts' test has reported duplicate
// occupants. In the first test the rows pile up in one database, so those that must not count go
// in first and the matching one last. The second test writes a matching row but leaves the store
// closed. EventRow pastes its texts between SQL quotes, so they must hold no single quote.
std::string EventRow(int id, const std::string& process, const char* sub_category,
                     const char* description) {
  return "insert into SY_EVT_ENTRIES values (" + std::to_string(id) +
         ", '2024-05-01 10:00:00', 'SYSDBA', '" + process + "', 'W', 'Schema', 'Update', '" +
         sub_category + "', '" + description + "');";
}

using CEMSchemaTestFindingsTest = RulesStoreTest;

TEST_F(CEMSchemaTestFindingsTest, OnlyTheDuplicateTestsOwnFindingCounts) {
  struct Case {
    const char* name;
    std::string row;
    bool found;
  };
  // Each row that must not count differs from the matching one in a single field: description,
  // process or sub-category. Dropping any of the three conditions makes one case fail.
  const Case cases[] = {
      {"empty log", "", false},
      {"nothing found",
       EventRow(1, kSchemaTestProcess, kDuplicateTestSubCategory, "No duplicate occupants found"),
       false},
      {"another process",
       EventRow(2, "{00000000-0000-0000-0000-000000000001}", kDuplicateTestSubCategory,
                kDuplicatesFoundDescription),
       false},
      {"another test", EventRow(3, kSchemaTestProcess, "Index Test", kDuplicatesFoundDescription),
       false},
      {"found",
       EventRow(4, kSchemaTestProcess, kDuplicateTestSubCategory, kDuplicatesFoundDescription),
       true},
  };
  OpenStore();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.row.empty()) Database().RunSql(c.row);
    const bool in_transaction = Store().Transaction().InTransaction();
    EXPECT_EQ(SchemaTestFoundDuplicateOccupants(Store()), c.found);
    EXPECT_EQ(Store().Transaction().InTransaction(), in_transaction)
        << "the store's own transaction is left as it was";
  }
}

TEST_F(CEMSchemaTestFindingsTest, AClosedStoreIsNotRead) {
  // The row would count in an open store, so false can only come from the store being closed.
  Database().RunSql(
      EventRow(1, kSchemaTestProcess, kDuplicateTestSubCategory, kDuplicatesFoundDescription));
  EXPECT_FALSE(SchemaTestFoundDuplicateOccupants(Store()));
}

}  // namespace
}  // namespace cem
