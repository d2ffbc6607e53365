// The user-defined field tables SYSTABLE, SYSFIELD and SYSFVAL: the key,
// reference and page texts over their one-, two- and three-column text keys,
// the rows the database comes with, Validate of new rows, the partial save of
// the user-defined-field dialog and an update of a value found by its old text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/SysfieldModels.h"
#include "cem/ddl/SysfieldStore.h"
#include "cem/ddl/SysfvalModels.h"
#include "cem/ddl/SysfvalStore.h"
#include "cem/ddl/SystableModels.h"
#include "cem/ddl/SystableStore.h"
#include "cem/ddl/TracingStoreTest.h"
#include "commons/ddl/KeysetPage.h"
#include "commons/ddl/TableSql.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace cem {
namespace {

// Naming the string alternative outright settles which kind of value is built, whatever
// conversions a plain character pointer would allow.
ColumnValue Text(const char* text) { return ColumnValue(std::in_place_type<std::string>, text); }

// One row of expected texts per table. The tables differ in key length (one, two and three
// columns), so together the rows show how each text grows with the key.
struct KeyTextCase {
  const char* name;
  const TableDescriptor* table;
  // A table with a shorter key uses just the leading values: SYSTABLE takes CEMPLOT, SYSFIELD
  // takes CEMPLOT and UDA1.
  Lines key_lines;        // the by-key query for (CEMPLOT, UDA1, Red)
  const char* ascending;  // key order
  // In SQL, desc applies to a single column, so it has to be repeated after each one. A single
  // desc at the end would turn the last column alone.
  const char* descending;
  // The table form has bare column names, the SQL form puts the table name before each of them.
  const char* prior;     // table-form predicate before (CEMPLOT, UDA1, Red)
  const char* next_sql;  // SQL-form predicate after it
};

// A predicate has one term per key column: equal on the columns before it, and beyond the edge on
// the column itself. After (CEMPLOT, UDA1), the row CEMPLOT.UDA2 passes by the second term, and a
// row of a later table passes by the first whatever its field name. Comparing each column on its
// own, joined by "and", would lose such rows.
const KeyTextCase kKeyTexts[] = {
    {"SYSTABLE",
     &kSystableTable,
     {"       select *", "         from SYSTABLE", " where TABLENAME = 'CEMPLOT'"},
     "SYSTABLE.TABLENAME  ",
     "SYSTABLE.TABLENAME desc  ",
     "((TABLENAME < 'CEMPLOT'))",
     "((SYSTABLE.TABLENAME > 'CEMPLOT'))"},
    {"SYSFIELD",
     &kSysfieldTable,
     {"       select *", "         from SYSFIELD", " where TABLENAME = 'CEMPLOT'",
      "   and FIELDNAME = 'UDA1'"},
     "SYSFIELD.TABLENAME , SYSFIELD.FIELDNAME  ",
     "SYSFIELD.TABLENAME desc , SYSFIELD.FIELDNAME desc  ",
     "((TABLENAME < 'CEMPLOT') or (TABLENAME = 'CEMPLOT' and FIELDNAME < 'UDA1'))",
     "((SYSFIELD.TABLENAME > 'CEMPLOT')"
     " or (SYSFIELD.TABLENAME = 'CEMPLOT' and SYSFIELD.FIELDNAME > 'UDA1'))"},
    {"SYSFVAL",
     &kSysfvalTable,
     {"       select *", "         from SYSFVAL", " where TABLENAME = 'CEMPLOT'",
      "   and FIELDNAME = 'UDA1'", "   and FIELDVALUE = 'Red'"},
     "SYSFVAL.TABLENAME , SYSFVAL.FIELDNAME , SYSFVAL.FIELDVALUE  ",
     "SYSFVAL.TABLENAME desc , SYSFVAL.FIELDNAME desc , SYSFVAL.FIELDVALUE desc  ",
     "((TABLENAME < 'CEMPLOT') or (TABLENAME = 'CEMPLOT' and FIELDNAME < 'UDA1')"
     " or (TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1' and FIELDVALUE < 'Red'))",
     "((SYSFVAL.TABLENAME > 'CEMPLOT')"
     " or (SYSFVAL.TABLENAME = 'CEMPLOT' and SYSFVAL.FIELDNAME > 'UDA1')"
     " or (SYSFVAL.TABLENAME = 'CEMPLOT' and SYSFVAL.FIELDNAME = 'UDA1'"
     " and SYSFVAL.FIELDVALUE > 'Red'))"},
};

TEST(SysfieldTablesTest, KeyQueriesOrdersAndPagePredicatesFollowTheKeyColumns) {
  const ColumnValue full_key[] = {Text("CEMPLOT"), Text("UDA1"), Text("Red")};
  for (const KeyTextCase& c : kKeyTexts) {
    SCOPED_TRACE(c.name);
    // The span cuts the three values down to the length of the table's key, so one array serves
    // all the cases.
    const std::span<const ColumnValue> key(full_key, c.table->key.size());
    EXPECT_EQ(TableSql::PK(*c.table, key), c.key_lines);
    EXPECT_EQ(KeysetPage::KeyOrder(*c.table, false), c.ascending);
    EXPECT_EQ(KeysetPage::KeyOrder(*c.table, true), c.descending);
    // With both flags false the predicate selects the rows before the key in table form. With both
    // true, in the next check, it selects the rows after it in SQL form.
    EXPECT_EQ(KeysetPage::Predicate(*c.table, key, false, false), c.prior);
    EXPECT_EQ(KeysetPage::Predicate(*c.table, key, true, true), c.next_sql);
  }
}

TEST(SysfieldTablesTest, ReferenceQueriesHaveNoOrder) {
  // Columns are given by position, counted from 0: 0 is TABLENAME, 1 is FIELDNAME. Each position
  // is paired with the value at the same place in the other array, so the two must have the same
  // length and order.
  const int by_table[] = {0};
  const ColumnValue table_value[] = {Text("CEMOCC")};
  EXPECT_EQ(TableSql::ForeignKey(kSysfieldTable, by_table, table_value),
            (Lines{"       select *", "         from SYSFIELD", " where TABLENAME = 'CEMOCC'"}));
  const int by_field[] = {0, 1};
  const ColumnValue field_values[] = {Text("CEMOCC"), Text("UDA1")};
  EXPECT_EQ(TableSql::ForeignKey(kSysfvalTable, by_field, field_values),
            (Lines{"       select *", "         from SYSFVAL", " where TABLENAME = 'CEMOCC'",
                   "   and FIELDNAME = 'UDA1'"}));
}

using SysfieldTablesStoreTest = TracingStoreTest;

TEST_F(SysfieldTablesStoreTest, DatabaseDescribesTheUserDefinedColumnsOfTheFourTables) {
  TStorage& store = OpenStore();
  TSystable* tables = TSystable_All(store);
  Lines names;
  for (int i = 0; i < tables->Count(); ++i) names.push_back(tables->GetItem(i)->GetTablename());
  // Sorting makes the comparison independent of the order in which the rows were read.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Lines{"CEMDEED", "CEMOCC", "CEMPLOT", "QV_CONTACTS"}));

  struct Count {
    const char* table;
    int columns;
  };
  // CEMIMAGE has no user-defined columns. The finder answers with an empty list, not a null
  // pointer, so its count can be read directly.
  for (const Count& c : {Count{"CEMPLOT", 12}, Count{"CEMDEED", 12}, Count{"QV_CONTACTS", 12},
                         Count{"CEMOCC", 24}, Count{"CEMIMAGE", 0}}) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(TSysfield_ByTablenameFK(store, c.table)->Count(), c.columns);
  }

  const TCustomSysfield* date = TCustomSysfield_ByPK(store, "CEMOCC", "UDD8");
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->GetFieldalias(), "User Date 8");
  EXPECT_EQ(date->GetFieldtype(), "DATE");
  EXPECT_EQ(date->GetFieldentryrule(), "E");
  EXPECT_EQ(date->GetLastedituser(), "SYSDBA");
  const TCustomSysfield* text = TCustomSysfield_ByPK(store, "CEMPLOT", "UDA1");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetFieldtype(), "CHARACTER");
  EXPECT_EQ(text->GetFieldlength(), 60);
  // Column names compare exactly, in the database and in the lists.
  EXPECT_EQ(TCustomSysfield_ByPK(store, "CEMPLOT", "uda1"), nullptr);
  EXPECT_EQ(SysfieldCache(store)->FindItemPK("CEMPLOT", "uda1"), nullptr);
  // The finder left the row it read in the cache, and the cache look-up returns that same object.
  EXPECT_EQ(SysfieldCache(store)->FindItemPK("CEMPLOT", "UDA1"), text);
}

TEST_F(SysfieldTablesStoreTest, PagesWalkTheCompositeKeyInOrder) {
  TStorage& store = OpenStore();
  auto keys = [](TSysfield* page) {
    Lines out;
    for (int i = 0; i < page->Count(); ++i) {
      out.push_back(page->GetItem(i)->GetTablename() + "." + page->GetItem(i)->GetFieldname());
    }
    return out;
  };
  // UDN8 is the last field of CEMOCC, so the page crosses into the next table. The row named as
  // the edge is not part of the page.
  EXPECT_EQ(keys(TSysfield_ByCreateNextPage(store, "CEMOCC", "UDN8", 3, "", "")),
            (Lines{"CEMPLOT.UDA1", "CEMPLOT.UDA2", "CEMPLOT.UDA3"}));
  // Read descending, handed out ascending.
  EXPECT_EQ(keys(TSysfield_ByCreatePriorPage(store, "CEMOCC", "UDA1", 2, "", "")),
            (Lines{"CEMDEED.UDN3", "CEMDEED.UDN4"}));
  // The limit of 10 ends the page at UDN1. The caller's condition holds the walk inside CEMOCC,
  // where just the second term of the predicate can match. The parentheses around the predicate
  // keep all its terms under the caller's "and".
  EXPECT_EQ(keys(TSysfield_ByCreateNextPage(store, "CEMOCC", "UDA7", 10,
                                            "TABLENAME = 'CEMOCC' and %s", "")),
            (Lines{"CEMOCC.UDA8", "CEMOCC.UDD1", "CEMOCC.UDD2", "CEMOCC.UDD3", "CEMOCC.UDD4",
                   "CEMOCC.UDD5", "CEMOCC.UDD6", "CEMOCC.UDD7", "CEMOCC.UDD8", "CEMOCC.UDN1"}));
}

TEST_F(SysfieldTablesStoreTest, NewRowsFailValidateOnEveryBlankTextAndSystableHasNoStamp) {
  TStorage& store = OpenStore();
  TCustomSysfield* field = SysfieldCache(store)->Add();
  EXPECT_EQ(field->GetFieldlength(), 0);
  EXPECT_EQ(field->GetFieldscale(), 0);
  EXPECT_EQ(field->GetLastedituser(), "SYSDBA");
  // The length and scale start at 0 and the user is filled in, so none of them is reported. The
  // blank texts come in column order.
  EXPECT_EQ(ValidateLines(*field),
            BlankLines({"Tablename", "Fieldname", "Fieldalias", "Fieldtype", "Fieldentryrule",
                        "Selectable", "Searchable", "Sortable", "Nullable", "System"}));

  TCustomSystable* table = SystableCache(store)->Add();
  // The two columns are the name and the alias. The other two tables also carry the date and user
  // of the last edit.
  EXPECT_EQ(kSystableTable.columns.size(), 2u);
  EXPECT_EQ(ValidateLines(*table), BlankLines({"Tablename", "Tablealias"}));

  TCustomSysfval* value = SysfvalCache(store)->Add();
  EXPECT_EQ(ValidateLines(*value), BlankLines({"Tablename", "Fieldname", "Fieldvalue"}));
}

TEST_F(SysfieldTablesStoreTest, InsertsListEveryColumnWithItsLiteral) {
  TStorage& store = OpenStore();
  TCustomSystable* table = SystableCache(store)->Add();
  table->SetTablename("CEMMAP");
  table->SetTablealias("Maps");
  TCustomSysfield* field = SysfieldCache(store)->Add();
  field->SetTablename("CEMMAP");
  field->SetFieldname("UDN1");
  field->SetFieldalias("Sheet");
  field->SetFieldtype("NUMERIC");
  field->SetFieldlength(9);
  field->SetFieldscale(2);
  // The six setters have the same signature, which lets one loop call them through member
  // pointers. A setter with another parameter type would not fit into this list.
  for (auto setter : {&TCustomSysfield::SetFieldentryrule, &TCustomSysfield::SetSelectable,
                      &TCustomSysfield::SetSearchable, &TCustomSysfield::SetSortable,
                      &TCustomSysfield::SetNullable, &TCustomSysfield::SetSystem}) {
    (field->*setter)("E");
  }
  // The 400 milliseconds do not appear in the expected literal, which ends at the whole second.
  field->SetLasteditdate(rtl::EncodeDateTime(2024, 5, 1, 10, 0, 0, 400));
  store.ApplyUpdates();

  // The SYSTABLE row is written before the SYSFIELD row that names the same table. LASTEDITUSER
  // was never set here: it comes from the new row's defaults.
  EXPECT_EQ(TakeStatements(),
            (Lines{"insert into SYSTABLE     (TABLENAME,TABLEALIAS)values ('CEMMAP','Maps')",
                   "insert into SYSFIELD     (TABLENAME,FIELDNAME,FIELDALIAS,FIELDTYPE,FIELDLENGTH,"
                   "FIELDSCALE,FIELDENTRYRULE,SELECTABLE,SEARCHABLE,SORTABLE,NULLABLE,SYSTEM,"
                   "LASTEDITDATE,LASTEDITUSER)values ('CEMMAP','UDN1','Sheet','NUMERIC',9,2,'E',"
                   "'E','E','E','E','E','2024-05-01 10:00:00','SYSDBA')"}));
}

TEST_F(SysfieldTablesStoreTest, DialogSaveRewritesTheValueListAndTheDefinitionAlone) {
  Database().RunSql(
      "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA1', 'Red');"
      "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA1', 'Blue');");
  TStorage& store = OpenStore();
  TCustomSysfield* field = TCustomSysfield_ByPK(store, "CEMPLOT", "UDA1");
  ASSERT_NE(field, nullptr);
  field->SetFieldalias("Colour");
  field->SetFieldentryrule("O");
  // An unrelated pending change stays out of the partial save.
  SystableCache(store)->Add()->SetTablename("CEMMAP");

  TSysfval* values = TSysfval_ByTablenameFieldnameFK(store, "CEMPLOT", "UDA1");
  ASSERT_EQ(values->Count(), 2);
  // The loop walks the finder's list and deletes from the cache. These are separate lists, so the
  // count and the indexes stay put while rows go, and both deletes reach the save.
  for (int i = 0; i < values->Count(); ++i) SysfvalCache(store)->DeletePK(values->GetItem(i));
  // Red was just deleted and is added again with the same key. This works because the save sends
  // the deletes first; otherwise the insert would meet the stored Red.
  for (const char* text : {"Red", "Green"}) {
    TCustomSysfval* row = SysfvalCache(store)->Add();
    row->SetTablename("CEMPLOT");
    row->SetFieldname("UDA1");
    row->SetFieldvalue(text);
  }
  TakeStatements();
  // This save sends the value deletes, then the changed definition, then the value inserts, as the
  // five statements below show.
  store.ApplyCemUDFTools();

  const Lines statements = TakeStatements();
  ASSERT_EQ(statements.size(), 5u);
  EXPECT_EQ(statements[0],
            "delete   from SYSFVAL  where  TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1' and "
            "FIELDVALUE = 'Red'");
  EXPECT_EQ(statements[1],
            "delete   from SYSFVAL  where  TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1' and "
            "FIELDVALUE = 'Blue'");
  // The where part holds the key and the old texts of the two changed columns, so the update finds
  // the row only while both still hold what was read. The last-edit columns are not touched.
  EXPECT_EQ(statements[2],
            "update SYSFIELD    set FIELDALIAS = 'Colour',FIELDENTRYRULE = 'O'  where  "
            "TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1' and FIELDALIAS = 'User Text 1' and "
            "FIELDENTRYRULE = 'E'");
  // The common head stops before the value. The checks below add the value and the opening quote
  // of the edit date, and leave out the date itself because it changes with each run.
  const std::string insert_head =
      "insert into SYSFVAL     (TABLENAME,FIELDNAME,FIELDVALUE,LASTEDITDATE,LASTEDITUSER)values "
      "('CEMPLOT','UDA1',";
  EXPECT_EQ(statements[3].rfind(insert_head + "'Red','", 0), 0u) << statements[3];
  EXPECT_EQ(statements[4].rfind(insert_head + "'Green','", 0), 0u) << statements[4];

  // Blue is gone for good, and Red is there through its new row.
  EXPECT_EQ(Committed("select FIELDVALUE from SYSFVAL order by FIELDVALUE"),
            (Lines{"Green", "Red"}));
  EXPECT_EQ(Committed("select FIELDALIAS || FIELDENTRYRULE from SYSFIELD "
                      "where TABLENAME = 'CEMPLOT' and FIELDNAME = 'UDA1'"),
            Lines{"ColourO"});
  EXPECT_EQ(SysfieldCache(store)->Count(), 0);
  EXPECT_EQ(SysfvalCache(store)->Count(), 0);
  // The unrelated row is still cached, so its change stays pending for a later full save.
  EXPECT_EQ(SystableCache(store)->Count(), 1) << "not part of the partial save";
}

TEST_F(SysfieldTablesStoreTest, ChangedValueUpdatesTheRowFoundByItsOldText) {
  Database().RunSql(
      "insert into SYSFVAL (TABLENAME, FIELDNAME, FIELDVALUE) values ('CEMPLOT', 'UDA1', "
      "'O''Hara');");
  TStorage& store = OpenStore();
  // The value is passed as plain text. The quote is doubled where the SQL literal is built, so
  // callers must not double it themselves.
  TCustomSysfval* value = TCustomSysfval_ByPK(store, "CEMPLOT", "UDA1", "O'Hara");
  ASSERT_NE(value, nullptr);
  EXPECT_FALSE(HasChanged(store, value));
  // FIELDVALUE is part of the key, so this edit changes the key of a stored row.
  value->SetFieldvalue("Crimson");
  EXPECT_TRUE(HasChanged(store, value));
  TakeStatements();
  store.ApplyUpdates();

  // The where part must use the old key, because no stored row has the new text yet. FIELDVALUE is
  // both a key column and the changed one, but its old value is listed once.
  EXPECT_EQ(TakeStatements(),
            Lines{"update SYSFVAL    set FIELDVALUE = 'Crimson'  where  TABLENAME = 'CEMPLOT' "
                  "and FIELDNAME = 'UDA1' and FIELDVALUE = 'O''Hara'"});
  EXPECT_EQ(Committed("select FIELDVALUE from SYSFVAL"), Lines{"Crimson"});
}

}  // namespace
}  // namespace cem
