// The passes read only the columns their lines carry; the script
// must not change by a byte for it, and a trace must still show the pass's
// own statement.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/StoreDatabaseTest.h"
#include "cem/web/NarrowedSelect.h"
#include "cem/web/QVWebExpOutput.h"
#include "cem/web/WebModels.h"
#include "commons/ddl/TableSql.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"

namespace cem {
namespace {

namespace fs = std::filesystem;

// Occupants out of key order, keys and addresses that need quoting, one
// without a number (no link), one without an address, an old one an
// incremental export leaves out, and memos the pass has no use for.
constexpr std::string_view kLinkOccupants = R"sql(
insert into CEMCF (CODE, NAME) values ('A', 'Main');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, RELATIVES, OSTRELURL)
  values ('B', 3, 1, 'Third', 'a long memo of relatives', 'http://m/b''3');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OSTRELURL) values ('A', 1, 2, null);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OSTRELURL) values ('A', 1, 1, '');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCFNAME, OSTRELURL)
  values ('A\C', 2, 1, 'O''Hara', 'http://x/\y?a=1&b=''2''');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OSTRELURL) values ('A', 0, 1, 'http://zero');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OSTRELURL, LASTEDITDATE)
  values ('C', 9, 1, 'http://old', '2024-05-01 10:00:00');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OSTRELURL) values ('A', 7, 1, 'http://m/7');
)sql";

// Gives each test an export folder inside the test database's folder and an open store with the
// web row classes installed.
class OccupantLinksReadTest : public StoreDatabaseTest {
 protected:
  void SetUp() override {
    StoreDatabaseTest::SetUp();
    out_ = Database().Folder() + "/links-out";
    fs::create_directory(out_);
    Database().RunSql("update QV_OPTIONS set WEBEXPORTPATH = '" + out_ + "';\n" +
                      std::string(kLinkOccupants));
    store_ = std::make_unique<TStorage>();
    SetWebEntryClasses(*store_);
    store_->Database().SetDatabaseName(DatabasePath());
    store_->Database().Params().Add("user_name=SYSDBA");
    store_->Open();
    // An accented address, written through the store's UTF-8 connection.
    auto transaction = store_->GetNewTransaction();
    auto update = store_->GetNewQuery(transaction.get());
    // The two bytes C3 AB are the UTF-8 form of one accented letter; the script is later searched
    // for the same bytes.
    update->SetSQLText(
        "update CEMOCC set OSTRELURL = 'http://m/Zo\xC3\xAB' where OCCCEMCODE = 'A' and "
        "OCCIDNBR = 7");
    update->ExecSQL();
    transaction->Commit();
  }

  // One whole run from `since`, reading every occupant column or not; the
  // link numbers start at the same value each time. Returns the script
  // without its last line, which carries the clock.
  std::string LinksRunScript(std::string_view since, bool every_column) {
    // Both values are set again for every run because a run changes them: saving moves the since
    // date forward and the links draw numbers from the generator. Without this the second script
    // would differ from the first for reasons unrelated to the columns read.
    Database().RunSql("update QV_OPTIONS set EXPORTSINCEDATE = date '" + std::string(since) +
                      "';\nset generator qv_occupant_link_ids to 100;\n");
    {
      TQVWebExport exporter(*store_);
      // Has to be chosen before OutputFiles, where the passes read their rows.
      exporter.SetReadEveryColumn(every_column);
      exporter.LoadConfig();
      exporter.OutputBuildNumber();
      exporter.TruncateDatabase();
      exporter.OutputFiles();
      exporter.UpdateCemCfLastEditDate();
      // The script gets its final name only here, so the file is read after this step. The scope
      // also ends the exporter before the read.
      exporter.SaveConfig();
    }
    std::ifstream in(out_ + "/QVUPDATE.WEB", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search runs from the end, and everything from that line on is cut. EXPECT_NE does not
    // stop the function, so the condition below keeps erase from throwing when the line is not
    // found.
    const std::size_t last = text.rfind("Update CemCf set LastEditDate = ");
    EXPECT_NE(last, std::string::npos);
    if (last != std::string::npos) text.erase(last);
    return text;
  }

  std::string out_;
};

TEST_F(OccupantLinksReadTest, ScriptIsByteIdenticalToReadingEveryColumn) {
  // The first date makes a full export, the second an incremental one that skips the occupant last
  // edited on 2024-05-01.
  for (const std::string_view since : {"0100-01-01", "2024-06-01"}) {
    SCOPED_TRACE(since);
    const std::string every_column = LinksRunScript(since, true);
    const std::string narrowed = LinksRunScript(since, false);
    EXPECT_EQ(narrowed, every_column);
    // The fixture reaches the pass: links of the numbered occupants only.
    EXPECT_NE(narrowed.find("'http://x/\\y?a=1&b=''2''', 'A\\C', 2, 1);"), std::string::npos);
    EXPECT_NE(narrowed.find("'http://m/Zo\xC3\xAB', 'A', 7, 1);"), std::string::npos);
    EXPECT_EQ(narrowed.find("http://zero"), std::string::npos);
    // Compares two truth values: the old link must be present in the full export and absent from
    // the incremental one.
    EXPECT_EQ(narrowed.find("'http://old'") != std::string::npos, since == "0100-01-01");
  }
}

TEST_F(OccupantLinksReadTest, TraceShowsThePassStatement) {
  std::vector<std::string> traced;
  store_->Database().SetTraceFlags(ibx::tfQPrepare | ibx::tfQExecute | ibx::tfStmt);
  store_->Database().SetOnTrace(
      [&traced](ibx::TTraceFlag, const std::string& text) { traced.push_back(text); });
  LinksRunScript("0100-01-01", false);
  // The callback refers to the local vector, so it is removed before that vector goes out of
  // scope.
  store_->Database().SetOnTrace(nullptr);

  const auto pass_statements = std::count_if(traced.begin(), traced.end(), [](const auto& text) {
    return text.find("select *") != std::string::npos &&
           text.find("from CEMOCC") != std::string::npos &&
           text.find("where OccIDNbr <> 0 and LASTEDITDATE >= ") != std::string::npos;
  });
  // The same text is expected twice, once for the prepare and once for the execution. It still
  // reads "select *" although the run was narrowed.
  EXPECT_EQ(pass_statements, 2) << "prepared and run";
  for (const std::string& text : traced) {
    // A narrowed column list would begin with the first key column, so this text must not appear
    // in the trace.
    EXPECT_EQ(text.find("select OCCCEMCODE"), std::string::npos) << text;
  }
}

// Tests the rewriting of a select on its own, without a database. The flags hold one entry per
// table column and mark those wanted: here the key columns and OSTRELURL. A result comes back only
// when the column list can be replaced without changing what the statement means; otherwise it is
// empty and the caller still has its original lines.
TEST(NarrowedSelectTest, OnlyASelectOfEveryColumnOfTheTableIsNarrowed) {
  const TableDescriptor& table = kCemoccTable;
  std::vector<bool> read(static_cast<std::size_t>(table.ColumnCount()), false);
  for (const int column : table.key) read[static_cast<std::size_t>(column)] = true;
  read[static_cast<std::size_t>(table.IndexOf("OSTRELURL"))] = true;

  const std::vector<std::string> filter = TableSql::Filter(table, "OccIDNbr <> 0");
  const std::optional<std::vector<std::string>> narrowed = NarrowedSelect(filter, table, read);
  ASSERT_TRUE(narrowed.has_value());
  // Three key columns and the one extra give four names. Only the first line is rewritten; the
  // remaining lines must come back unchanged.
  EXPECT_EQ(narrowed->front(), "       select OCCCEMCODE, OCCIDNBR, OCCLEVEL, OSTRELURL");
  EXPECT_EQ(std::vector<std::string>(narrowed->begin() + 1, narrowed->end()),
            std::vector<std::string>(filter.begin() + 1, filter.end()));

  // The table's own columns over a join keep their table's name.
  const std::vector<std::string> joined = TableSql::Sql(
      table,
      "from CEMPLOT join CEMOCC on CEMOCC.OCCCEMCODE = CEMPLOT.CODE where CEMPLOT.CODE = 'A'");
  const std::optional<std::vector<std::string>> narrowed_join = NarrowedSelect(joined, table, read);
  ASSERT_TRUE(narrowed_join.has_value());
  // Each name is qualified because a joined table may have a column of the same name.
  EXPECT_EQ(narrowed_join->front(),
            "       select CEMOCC.OCCCEMCODE, CEMOCC.OCCIDNBR, CEMOCC.OCCLEVEL, CEMOCC.OSTRELURL");
  EXPECT_EQ((*narrowed_join)[1], joined[1]);

  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<bool> read;
  };
  const std::vector<bool> none(read.size(), false);
  // Statements that must be refused. Fewer columns would make more rows equal under distinct, give
  // the two sides of a union different column counts, and let "order by 2" point at another
  // column. Flags that do not match the table's column count, or that mark nothing, leave no
  // usable column list.
  const Case kept[] = {
      {"distinct rows", {"select distinct *", filter[1], filter[2]}, read},
      {"first rows", {"select first 5 *", filter[1], filter[2]}, read},
      {"another table", {filter[0], "  from CEMPLOT", filter[2]}, read},
      {"a union", {filter[0], filter[1], filter[2] + " union select * from CEMOCC"}, read},
      {"an order by place", {filter[0], filter[1], filter[2] + " order by 2"}, read},
      {"another table's columns", {"select CEMPLOT.*", "from CEMOCC join CEMPLOT on 1 = 1"}, read},
      {"no column asked for", filter, none},
      {"flags of another table", filter, std::vector<bool>(3, true)},
      {"no lines", {}, read},
  };
  for (const Case& c : kept) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(NarrowedSelect(c.lines, table, c.read).has_value());
  }
}

}  // namespace
}  // namespace cem
