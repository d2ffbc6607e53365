// End to end: the web exporter's scripts applied to a PostgreSQL web copy.
//
// The full test makes a database from schema/ (scripts/make-database) with
// the small organisation of fixtures/web-copy.sql in it, runs QVWebExp on it, applies the full
// export with psql to two fresh web copies made from the web DDL (one reads the file as a whole,
// the other takes it line by line, each line one statement), compares each web copy with the local
// data table by table, then changes, adds and deletes local rows (among them texts with a zero
// byte, line breaks and a statement of their own, and an amount with eighteen digits), runs
// QVWebExp again (an incremental export, since the full one stored today's date), applies that
// script too and compares again, also with a fresh web copy of a full export of the changed data.
// The web copy of a table is what the export carries of it: every row, except that graves and their
// deeds go only with a status above 0 and status codes only above 0.
//
// The tests need a PostgreSQL server (ZIN_WEB_PG_CONNINFO, which scripts/test
// sets) and skip without one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "e2e/WebCopy.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using e2e::PgConnection;
using e2e::PgRow;
using e2e::WebColumn;
using e2e::WebCopyDatabase;

constexpr char kNoServer[] =
    "no PostgreSQL server for the web copy: set ZIN_WEB_PG_CONNINFO (scripts/test starts one; "
    "by hand: eval \"$(scripts/web-server start /tmp/web-server)\")";

using testsupport::ReadFile;

// A text as an SQL string literal.
std::string SqlText(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

// The local database in a temporary folder of its own, holding the test's
// organisation, with the web export folder "export" beside it; the
// destructor removes the folder. Its records are the test's own (the demo
// organisation is free to change).
class LocalDatabase {
 public:
  LocalDatabase() {
    std::string pattern = (fs::temp_directory_path() / "web-copy-e2e.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temp folder");
    folder_ = pattern;
    path_ = (folder_ / "cemetery.fdb").string();
    const testsupport::ProcessResult made =
        testsupport::RunProcess({testsupport::MakeDatabasePath(), path_, ZIN_TEST_BUILD_DIR});
    if (made.exit_code != 0) throw std::runtime_error("make-database failed:\n" + made.output);
    // Loaded as the demo is: UTF-8 text through a UTF8 connection.
    fs::create_directories(folder_ / "export");
    const fs::path load = folder_ / "load.sql";
    std::ofstream(load) << "SET BAIL ON;\ninput " << SqlText(ZIN_E2E_FIXTURES_DIR "/web-copy.sql")
                        << ";\nupdate QV_OPTIONS set WEBEXPORTPATH = "
                        << SqlText((folder_ / "export").string() + "/")
                        << ", EXPORTSINCEDATE = date '0100-01-01';\ncommit;\n";
    const testsupport::ProcessResult loaded =
        testsupport::RunProcess({testsupport::IsqlPath(), "-q", "-b", "-user", "SYSDBA", "-ch",
                                 "UTF8", "-i", load.string(), path_});
    if (loaded.exit_code != 0 || loaded.output.find("Statement failed") != std::string::npos)
      throw std::runtime_error("the fixture failed to load:\n" + loaded.output);
  }
  ~LocalDatabase() {
    std::error_code ignored;  // a temporary folder; nothing to report
    fs::remove_all(folder_, ignored);
  }
  LocalDatabase(const LocalDatabase&) = delete;
  LocalDatabase& operator=(const LocalDatabase&) = delete;

  const std::string& Path() const { return path_; }
  fs::path ScriptPath() const { return folder_ / "export" / "QVUPDATE.WEB"; }

  // Runs QVWebExp on the database; the arguments go through an argument file.
  testsupport::ProcessResult Export() const {
    const fs::path arguments = folder_ / "arguments.txt";
    std::ofstream(arguments) << "user=SYSDBA\npassword=masterkey\ndatabase=" << path_ << "\n";
    return testsupport::RunProcess({ZIN_E2E_WEBEXP, "@" + arguments.string()});
  }

  // Runs each statement in a transaction of its own, committed; the
  // connection is closed again, so that the exporter finds the file free.
  void Exec(const std::vector<std::string>& statements) const {
    ibx::TIBDatabase database;
    Connect(database);
    for (const std::string& statement : statements) {
      ibx::TIBTransaction transaction(&database);
      transaction.StartTransaction();
      ibx::TIBSQL sql(&database);
      sql.SetTransaction(&transaction);
      sql.SetSQLText(statement);
      sql.ExecQuery();
      transaction.Commit();
    }
  }

 private:
  friend class LocalReader;
  void Connect(ibx::TIBDatabase& database) const {
    database.SetDatabaseName(path_);
    database.Params().Add("user_name=SYSDBA");
    database.Open();
  }

  fs::path folder_;
  std::string path_;
};

// One connection to the local database for a round of reads, closed by the
// destructor (before the exporter runs again).
class LocalReader {
 public:
  explicit LocalReader(const LocalDatabase& local) : transaction_(&database_) {
    local.Connect(database_);
    database_.SetDefaultTransaction(&transaction_);
  }
  LocalReader(const LocalReader&) = delete;
  LocalReader& operator=(const LocalReader&) = delete;

  // Every row of a query, each value as text (NULL as nothing).
  std::vector<PgRow> Query(const std::string& select) {
    ibx::TIBQuery query(&database_);
    query.SetSQLText(select);
    query.Open();
    std::vector<PgRow> rows;
    while (!query.Eof()) {
      PgRow row;
      for (int i = 0; i < query.FieldCount(); ++i) {
        ibx::TIBField& field = query.Fields(i);
        if (field.IsNull()) {
          row.emplace_back(std::nullopt);
        } else {
          row.emplace_back(field.AsString());
        }
      }
      rows.push_back(std::move(row));
      query.Next();
    }
    query.Close();
    return rows;
  }

 private:
  ibx::TIBDatabase database_;
  ibx::TIBTransaction transaction_;
};

// What the web copy of a table holds: the local table or view it comes
// from and the rows the export carries.
struct TableCopy {
  const char* web;
  const char* local;
  const char* where;  // empty: every row
  // The grave view reads a NULL number as 0, so the script carries 0.
  bool null_number_is_zero = false;
};

constexpr TableCopy kTableCopies[] = {
    {"cemcf", "CEMCF", ""},
    {"cemdeed", "CEMDEED",
     "exists (select 1 from CEMPLOT p where p.CODE = CEMDEED.DEEDCEMCODE and "
     "p.DEEDNBR = CEMDEED.DEEDNBR and p.STATUSCODE > 0)"},
    {"cemethbg", "CEMETHBG", ""},
    {"cemfaith", "CEMFAITH", ""},
    {"cemfnrl", "CEMFNRL", ""},
    {"cemsbrch", "CEMSBRCH", ""},
    {"cemstat", "CEMSTAT", "STATUSCODE > 0"},
    {"qv_relationships", "QV_RELATIONSHIPS", ""},
    {"qv_service_eras", "QV_SERVICE_ERAS", ""},
    {"qv_contacts", "QV_CONTACTS", ""},
    {"qv_contacts_deeds", "QV_CONTACTS_DEEDS", ""},
    {"cemocc", "CEMOCC", ""},
    {"cemplot", "CEMPLOT_WITH_MAPJOINS", "STATUSCODE > 0", true},
    {"cemmtype", "CEMMTYPE", ""},
    {"cemstype", "CEMSTYPE", ""},
    {"cemmemco", "CEMMEMCO", ""},
    {"cemmap", "CEMMAP", ""},
};

// Column names compared without letter case and underscores: the web column
// Contact_ID comes from CONTACT_ID, OccupantId from OCCUPANT_ID.
std::string Squash(const std::string& name) {
  std::string squashed;
  for (char c : name) {
    if (c != '_' && c != ' ')
      squashed += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return squashed;
}

// A value in the form both sides are compared in.
std::string Normalise(const std::string& kind, const std::optional<std::string>& value) {
  if (kind == "text") {
    // The web copy cannot hold a zero byte; the export drops it.
    std::string text = value.value_or("");
    std::erase(text, '\0');
    return text;
  }
  if (!value) return kind == "date" ? "(no date)" : "NULL";
  std::string text = *value;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (kind == "date") {
    // A NULL date reads as day zero, which the script writes as 12/30/1899.
    return text == "1899-12-30" ? "(no date)" : text;
  }
  if (kind == "numeric" && text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
  }
  return text;
}

using Rows = std::vector<std::string>;

Rows Normalised(const std::vector<PgRow>& rows, const std::vector<WebColumn>& columns) {
  Rows result;
  for (const PgRow& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) line += " | ";
      line += columns[i].name + "=" + Normalise(columns[i].kind, row[i]);
    }
    result.push_back(std::move(line));
  }
  std::sort(result.begin(), result.end());
  return result;
}

// Fails with the rows that only one side has.
void ExpectSameRows(const std::string& what, const Rows& local, const Rows& web) {
  if (local == web) return;
  std::string report;
  std::multiset<std::string> web_rows(web.begin(), web.end());
  std::multiset<std::string> local_rows(local.begin(), local.end());
  for (const std::string& row : local) {
    auto found = web_rows.find(row);
    if (found == web_rows.end()) {
      report += "  only local: " + row + "\n";
    } else {
      web_rows.erase(found);
    }
  }
  for (const std::string& row : web) {
    auto found = local_rows.find(row);
    if (found == local_rows.end()) {
      report += "  only on the web: " + row + "\n";
    } else {
      local_rows.erase(found);
    }
  }
  ADD_FAILURE() << what << ": " << local.size() << " local rows, " << web.size() << " web rows\n"
                << report;
}

void ExpectTableCopied(LocalReader& local, PgConnection& web, const TableCopy& table) {
  SCOPED_TRACE(table.web);
  std::vector<WebColumn> columns = e2e::WebColumns(web, table.web);
  // Every cemetery's last-edit stamp is the export's timestamp (checked apart).
  if (std::string(table.web) == "cemcf") {
    std::erase_if(columns, [](const WebColumn& c) { return c.name == "lasteditdate"; });
  }
  std::vector<std::string> local_columns;
  for (const PgRow& row :
       local.Query(std::string("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where "
                               "RDB$RELATION_NAME = '") +
                   table.local + "'")) {
    local_columns.push_back(*row[0]);
  }
  ASSERT_FALSE(local_columns.empty()) << "no local table or view " << table.local;

  std::string local_select;
  std::string web_select;
  for (const WebColumn& column : columns) {
    auto found =
        std::find_if(local_columns.begin(), local_columns.end(),
                     [&](const std::string& name) { return Squash(name) == Squash(column.name); });
    ASSERT_NE(found, local_columns.end())
        << "web column " << column.name << " has no column in " << table.local;
    const std::string& name = *found;
    std::string local_value = name;
    std::string web_value = column.name;
    if (column.kind == "integer") {
      local_value = table.null_number_is_zero ? "cast(coalesce(" + name + ", 0) as varchar(20))"
                                              : "cast(" + name + " as varchar(20))";
      web_value = column.name + "::text";
    } else if (column.kind == "numeric") {
      local_value = "cast(" + name + " as varchar(40))";
      web_value = column.name + "::text";
    } else if (column.kind == "date") {
      local_value = "cast(cast(" + name + " as date) as varchar(10))";
      web_value = "to_char(" + column.name + ", 'YYYY-MM-DD')";
    }
    local_select += (local_select.empty() ? "select " : ", ") + local_value;
    web_select += (web_select.empty() ? "select " : ", ") + web_value;
  }
  local_select += std::string(" from ") + table.local;
  if (*table.where != '\0') local_select += std::string(" where ") + table.where;
  web_select += std::string(" from ") + table.web;

  ExpectSameRows(table.web, Normalised(local.Query(local_select), columns),
                 Normalised(web.Query(web_select), columns));
}

// The web copy holds what the export carries of the local data.
void ExpectWebCopyMatches(const LocalDatabase& database, WebCopyDatabase& web,
                          const std::string& script) {
  LocalReader local(database);
  for (const TableCopy& table : kTableCopies) ExpectTableCopied(local, web.Connection(), table);

  // One memorial link per occupant with a number, with its page address,
  // and none of occupants deleted locally.
  const std::vector<WebColumn> link_columns = {{"occcemcode", "text"},
                                               {"occidnbr", "integer"},
                                               {"occlevel", "integer"},
                                               {"link_url", "text"}};
  ExpectSameRows(
      "qv_occupant_links",
      Normalised(
          local.Query("select OCCCEMCODE, cast(OCCIDNBR as varchar(20)), "
                      "cast(OCCLEVEL as varchar(20)), OSTRELURL from CEMOCC where OCCIDNBR <> 0"),
          link_columns),
      Normalised(web.Connection().Query(
                     "select l.occcemcode, l.occidnbr::text, l.occlevel::text, l.link_url "
                     "from qv_occupant_links l"),
                 link_columns));

  // The options row carries the major and minor version of the build line.
  const std::string build_tag = "--QVWebExp Build: ";
  ASSERT_EQ(script.rfind(build_tag, 0), 0u) << "the script does not start with its build line";
  const std::string version =
      script.substr(build_tag.size(), script.find_first_of("\r\n") - build_tag.size());
  const std::string major_minor = version.substr(0, version.find('.', version.find('.') + 1));
  const std::vector<PgRow> options = web.Connection().Query("select versionnumber from options");
  ASSERT_EQ(options.size(), 1u);
  EXPECT_EQ(options[0][0].value_or(""), major_minor);

  // Every cemetery carries the timestamp of the script's last line.
  const std::string stamp_tag = "Update CemCf set LastEditDate = '";
  const std::size_t stamp = script.rfind(stamp_tag);
  ASSERT_NE(stamp, std::string::npos) << "the script has no timestamp line";
  const std::string timestamp = script.substr(stamp + stamp_tag.size(), 19);
  EXPECT_EQ(web.Connection().Query("select code from cemcf where lasteditdate is distinct from '" +
                                   timestamp + "'"),
            std::vector<PgRow>{});
}

std::size_t CountLinesStartingWith(const std::string& script, const std::string& start) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < script.size();) {
    if (script.compare(at, start.size(), start) == 0) ++count;
    const std::size_t end = script.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return count;
}

void ApplyOrFail(WebCopyDatabase& web, const std::string& script, WebCopyDatabase::Apply how) {
  try {
    web.ApplyScript(script, how);
  } catch (const std::exception& error) {
    FAIL() << error.what();
  }
}

// The two ways of applying a script, each on a web copy of its own.
struct ApplyWay {
  WebCopyDatabase::Apply how;
  const char* name;
};
constexpr ApplyWay kApplyWays[] = {{WebCopyDatabase::Apply::kWholeFile, "whole file"},
                                   {WebCopyDatabase::Apply::kLineByLine, "line by line"}};

std::vector<PgRow> WebTables(PgConnection& web) {
  return web.Query(
      "select table_name from information_schema.tables where table_schema = 'public' "
      "order by 1");
}

// Every table of two web copies holds the same rows, except the numbers the
// export gives the memorial links and the cemeteries' export timestamp,
// which differ from run to run.
void ExpectSameWebCopies(PgConnection& expected, PgConnection& actual) {
  for (const PgRow& table : WebTables(expected)) {
    const std::string name = *table[0];
    SCOPED_TRACE(name);
    std::vector<WebColumn> columns = e2e::WebColumns(expected, name);
    std::erase_if(columns, [&](const WebColumn& c) {
      return (name == "qv_occupant_links" && c.name == "link_id") ||
             (name == "cemcf" && c.name == "lasteditdate");
    });
    std::string select;
    for (const WebColumn& column : columns) {
      select += (select.empty() ? "select " : ", ") + column.name + "::text";
    }
    select += " from " + name;
    ExpectSameRows(name, Normalised(expected.Query(select), columns),
                   Normalised(actual.Query(select), columns));
  }
}

// The local changes between the two exports: updated rows (one with a quote,
// a backslash and a line break), a new grave with its deed, occupant, owner
// and ownership, deleted rows of several tables (occupants with memorial
// links among them), graves whose status drops to 0, and a relationship
// deleted and made again (its deletion record must not remove it from the
// web).
const std::vector<std::string> kLocalChanges = {
    "update CEMOCC set OCCLNAME = 'O''Brien-Doyle', OCCLNAME_UPPER = 'O''BRIEN-DOYLE', "
    "RELATIVES = 'Née Doyle.' || ascii_char(13) || ascii_char(10) || 'Photos at "
    "C:\\Albums\\Doyle.' "
    "where OCCCEMCODE = 'STM' and OCCIDNBR = 202 and OCCLEVEL = 0",
    "update CEMSTAT set STATUSNAME = 'Occupied (full)', STATUSNAME_UPPER = 'OCCUPIED (FULL)' "
    "where STATUSCODE = 1",
    "update CEMPLOT set STATUSCODE = 2, STATUSNAME_DN = 'Sold' where LEVEL1 = 'STMARY' and "
    "LEVEL2 = '0000000000001' and LEVEL3 = '0000000000002' and LEVEL4 = '0000000000001' and "
    "LEVEL5 = '0000000000000'",
    "insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR, CERTIFICATENBR_UPPER, CEMDEED_ID) "
    "values ('STM', '0000000000002004', 'S-2004', 'S-2004', 8)",
    "insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, MAPCODE, XCOORDINATE, "
    "YCOORDINATE, SITETYPECODE, OCCIDNBR, DEEDNBR, IMGCODE, STATUSCODE, MEMCOMPANYCODE, "
    "MEMTYPECODE, PLOT_ID, LONGITUDE, LATITUDE, UDA1, UDD1) values ('STM', 'STMARY', "
    "'0000000000001', '0000000000003', '0000000000001', '0000000000000', 1, 30, 54, 1, 204, "
    "'0000000000002004', 0, 1, 0, 0, 11, '-89.70330', '39.66010', 'Ève''s \\ lot', date "
    "'2024-02-29')",
    "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCLNAME_UPPER, "
    "OCCFNAME_UPPER, OCCDOB, OCCDOD, BURIALTYPECODE, CVTYPECODE, ETHNICBGCODE, SERVICEBRANCHCODE, "
    "FUNERALHOMECODE, FAITHESTCODE, OPENING_COST, CLOSING_COST, OCCUPANT_ID, OSTRELURL) values "
    "('STM', 204, 0, 'Lefèvre', 'Jean-Luc', 'LEFÈVRE', 'JEAN-LUC', date '1944-01-05', "
    "date '2024-02-20', 1, 0, 0, 0, 2, 0, 125.5, 0, 7, 'https://memorials.example.org/stm/204-0')",
    "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, LAST_NAME_UPPER, "
    "FIRST_NAME_UPPER, "
    "UDD2) values (8, 'Lefèvre', 'Ève', 'LEFÈVRE', 'ÈVE', date '2024-03-01')",
    "insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER, QVCONTACTDEEDID) "
    "values (8, 'STM', '0000000000002004', 'Y', 9)",
    "delete from QV_CONTACTS where CONTACT_ID = 7",
    "delete from CEMOCC where OCCCEMCODE = 'OAK' and OCCIDNBR = 103 and OCCLEVEL = 0",
    "delete from CEMOCC where OCCCEMCODE = 'OAK' and OCCIDNBR = 102 and OCCLEVEL = 1",
    // Graves hidden from the web: one sharing its deed with a shown grave,
    // one holding its deed alone.
    "update CEMPLOT set STATUSCODE = 0 where LEVEL1 = 'OAKHILL' and LEVEL2 = '0000000000001' and "
    "LEVEL3 = '0000000000001' and LEVEL4 = '0000000000002' and LEVEL5 = '0000000000000'",
    "update CEMPLOT set STATUSCODE = 0 where LEVEL1 = 'OAKHILL' and LEVEL2 = '0000000000002' and "
    "LEVEL3 = '0000000000001' and LEVEL4 = '0000000000002' and LEVEL5 = '0000000000000'",
    "delete from QV_CONTACTS_DEEDS where CONTACT_ID = 2 and DEEDCEMCODE = 'OAK' and "
    "DEEDNBR = '0000000000001002'",
    "delete from CEMPLOT where LEVEL1 = 'OAKHILL' and LEVEL2 = '0000000000001' and "
    "LEVEL3 = '0000000000002' and LEVEL4 = '0000000000001' and LEVEL5 = '0000000000000'",
    "delete from CEMDEED where DEEDCEMCODE = 'OAK' and DEEDNBR = '0000000000001002'",
    "delete from CEMMTYPE where MEMTYPECODE = 2",
    "delete from CEMMAP where MAPCEMCODE = 'OAK' and MAPCODE = 2",
    "delete from QV_RELATIONSHIPS where RELATIONSHIP_CODE = 'Daughter'",
    "delete from QV_RELATIONSHIPS where RELATIONSHIP_CODE = 'Son'",
    "insert into QV_RELATIONSHIPS (RELATIONSHIP_CODE, RELATIONSHIP_CODE_UPPER) values ('Son', "
    "'SON')",
    // A zero byte ahead of a statement of its own, padded so that a reader
    // cutting its input at the zero byte would pair the quotes the other way;
    // a zero byte in a short text; a line break; eighteen digits.
    "insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, BURIALTYPECODE, CVTYPECODE, ETHNICBGCODE, "
    "SERVICEBRANCHCODE, FUNERALHOMECODE, FAITHESTCODE, OCCLNAME, OCCFNAME, GENEALOGY_NOTES, "
    "RELATIVES, OPENING_COST, CLOSING_COST) values ('STM', 205, 0, 1, 0, 0, 0, 2, 0, "
    "'ab' || ascii_char(0) || 'cd', "
    "'Crafted', 'x' || ascii_char(0) || lpad('', 8190, 'p') || '''' || "
    "'); drop table cemstat; --', 'x' || ascii_char(13) || ascii_char(10) || 'y', "
    "12345678901234.5678, 0.0001)",
};

TEST(WebCopyTest, FullThenIncrementalExportMatchesLocalData) {
  const std::optional<std::string> server = e2e::WebServerConnInfo();
  if (!server) {
    if (e2e::WebServerRequired()) FAIL() << kNoServer;
    GTEST_SKIP() << kNoServer;
  }
  LocalDatabase local;
  WebCopyDatabase whole(*server);
  WebCopyDatabase by_line(*server);
  WebCopyDatabase* const webs[] = {&whole, &by_line};
  const std::vector<PgRow> tables = WebTables(whole.Connection());

  const testsupport::ProcessResult full = local.Export();
  ASSERT_EQ(full.exit_code, 0) << full.output;
  const std::string full_script = ReadFile(local.ScriptPath());
  EXPECT_EQ(CountLinesStartingWith(full_script, "truncate table "), 19u);
  for (std::size_t i = 0; i < std::size(kApplyWays); ++i) {
    SCOPED_TRACE(kApplyWays[i].name);
    ApplyOrFail(*webs[i], full_script, kApplyWays[i].how);
    ExpectWebCopyMatches(local, *webs[i], full_script);
  }
  if (HasFailure()) return;

  local.Exec(kLocalChanges);
  const testsupport::ProcessResult incremental = local.Export();
  ASSERT_EQ(incremental.exit_code, 0) << incremental.output;
  const std::string incremental_script = ReadFile(local.ScriptPath());
  // Only what changed travels: no truncates, and of the occupants only the
  // changed and the two new ones.
  EXPECT_EQ(CountLinesStartingWith(incremental_script, "truncate table "), 0u);
  EXPECT_EQ(CountLinesStartingWith(incremental_script, "insert into cemocc "), 3u)
      << incremental_script;
  const std::string crafted = "x" + std::string(8190, 'p') + "'); drop table cemstat; --";
  for (std::size_t i = 0; i < std::size(kApplyWays); ++i) {
    SCOPED_TRACE(kApplyWays[i].name);
    ApplyOrFail(*webs[i], incremental_script, kApplyWays[i].how);
    ExpectWebCopyMatches(local, *webs[i], incremental_script);
    PgConnection& web = webs[i]->Connection();
    EXPECT_EQ(WebTables(web), tables);
    EXPECT_EQ(web.Query("select occlname, relatives, opening_cost::text, closing_cost::text, "
                        "genealogy_notes from cemocc where occidnbr = 205"),
              (std::vector<PgRow>{{"abcd", "x\r\ny", "12345678901234.5678", "0.0001", crafted}}));
  }
  if (HasFailure()) return;

  // The copies kept up incrementally hold what a full export of the same
  // data gives.
  local.Exec({"update QV_OPTIONS set EXPORTSINCEDATE = '0100-01-01'"});
  const testsupport::ProcessResult refull = local.Export();
  ASSERT_EQ(refull.exit_code, 0) << refull.output;
  WebCopyDatabase fresh(*server);
  ApplyOrFail(fresh, ReadFile(local.ScriptPath()), WebCopyDatabase::Apply::kWholeFile);
  for (std::size_t i = 0; i < std::size(kApplyWays); ++i) {
    SCOPED_TRACE(kApplyWays[i].name);
    ExpectSameWebCopies(fresh.Connection(), webs[i]->Connection());
  }
}

// The rows the hand-written script of every line form leaves.
void ExpectEveryLineFormApplied(PgConnection& copy) {
  EXPECT_EQ(copy.Query("select deednbr, to_char(lasteditdate, 'YYYY-MM-DD') from cemdeed"),
            (std::vector<PgRow>{{"0000000000001001", "2026-12-16"}}));
  EXPECT_EQ(copy.Query("select statusname, to_char(lasteditdate, 'YYYY-MM-DD') from cemstat"),
            (std::vector<PgRow>{{"O'Brien \\ C:\\maps", "0100-01-01"}}));
  EXPECT_EQ(copy.Query("select occupantid, occlname, occdob::text, opening_cost::text, relatives "
                       "from cemocc"),
            (std::vector<PgRow>{
                {std::nullopt, "Zoë Ångström", "1899-12-30", "125.5000", "line one\r\nline two"}}));
  EXPECT_EQ(copy.Query("select link_id::text, link_url from qv_occupant_links"),
            (std::vector<PgRow>{{"1", "https://memorials.example.org/7"}}));
  EXPECT_EQ(copy.Query("select versionnumber from options"), (std::vector<PgRow>{{"4.2"}}));
}

// Every line form of the script, hand-written, on the tables of the web copy:
// escape-string literals, doubled quotes, accented letters and a line break
// written as escapes, short dates (also the blank date and day zero), NULL numbers,
// a repeated insert (the last one wins), deletions, options and the
// timestamp line.
TEST(WebCopyTest, WebTablesTakeEveryLineForm) {
  const std::optional<std::string> server = e2e::WebServerConnInfo();
  if (!server) {
    if (e2e::WebServerRequired()) FAIL() << kNoServer;
    GTEST_SKIP() << kNoServer;
  }
  const std::string script =
      "--QVWebExp Build: 4.2.0.1\r\n"
      "truncate table cemcf;\r\ntruncate table cemdeed;\r\ntruncate table cemethbg;\r\n"
      "truncate table cemfaith;\r\ntruncate table cemfnrl;\r\ntruncate table cemmemco;\r\n"
      "truncate table cemmtype;\r\ntruncate table cemocc;\r\ntruncate table cemplot;\r\n"
      "truncate table cemsbrch;\r\ntruncate table cemstat;\r\ntruncate table cemstype;\r\n"
      "truncate table qv_contacts;\r\ntruncate table qv_contacts_deeds;\r\n"
      "truncate table qv_owners_denormalized;\r\ntruncate table qv_relationships;\r\n"
      "truncate table qv_service_eras;\r\ntruncate table cemmap;\r\ntruncate table "
      "qv_occupant_links;\r\n"
      "insert into CemDeed (DeedCemCode,DeedNbr,CertificateNbr,LastEditDate,LastEditUser) values "
      "('OAK','0000000000001001','C-1','12/16/2026','OFFICE');\r\n"
      "insert into CemDeed (DeedCemCode,DeedNbr,CertificateNbr,LastEditDate,LastEditUser) values "
      "('OAK','0000000000001001','C-1','12/16/2026','OFFICE');\r\n"
      "insert into CemStat (GISExportColor,SelectedForExportYn,StatusCode,StatusName,LastEditDate,"
      "LastEditUser) values ('808080','y',1,'Old name','1/1/0100','OFFICE');\r\n"
      "insert into CemStat (GISExportColor,SelectedForExportYn,StatusCode,StatusName,LastEditDate,"
      "LastEditUser) values ('808080','y',1,E'O''Brien \\\\ C:\\\\maps','1/1/0100','OFFICE');\r\n"
      "insert into cemocc (OccupantId,OccCemCode,OccIDNbr,OccLevel,Occlname,Occdob,Opening_Cost,"
      "Closing_Cost,Relatives,Lasteditdate) values (NULL,'OAK',7,0,'Zoë Ångström','12/30/1899',"
      "125.5,0,E'line one\\r\\nline two','12/16/2026');\r\n"
      "delete from qv_occupant_links where OccCemCode = 'OAK' and OccIDNbr = 7 and OccLevel = "
      "0;\r\n"
      "insert into qv_occupant_links (link_id, link_url, occCemCode, occIdNbr, OccLevel) values( "
      "1, 'https://memorials.example.org/7', 'OAK', 7, 0);\r\n"
      "delete from cemdeed where deedcemcode = 'OAK' and deednbr = 'D\\9';\r\n"
      "Truncate Options;\r\n"
      "Insert into Options (versionNumber) values ('4.2');\r\n"
      "Update CemCf set LastEditDate = '2026-12-16 07:41:05';\r\n";
  for (const ApplyWay& way : kApplyWays) {
    SCOPED_TRACE(way.name);
    WebCopyDatabase web(*server);
    ApplyOrFail(web, script, way.how);
    ExpectEveryLineFormApplied(web.Connection());
  }
}

// A failing statement leaves the web copy as it was: the script runs in one
// transaction.
TEST(WebCopyTest, FailingStatementLeavesWebCopyUnchanged) {
  const std::optional<std::string> server = e2e::WebServerConnInfo();
  if (!server) {
    if (e2e::WebServerRequired()) FAIL() << kNoServer;
    GTEST_SKIP() << kNoServer;
  }
  for (const ApplyWay& way : kApplyWays) {
    SCOPED_TRACE(way.name);
    WebCopyDatabase web(*server);
    ApplyOrFail(web, "Insert into Options (versionNumber) values ('4.1');\r\n", way.how);
    const std::string script =
        "Truncate Options;\r\n"
        "Insert into Options (versionNumber) values ('4.2');\r\n"
        "insert into cemstat (StatusCode) values ('not a number');\r\n";
    try {
      web.ApplyScript(script, way.how);
      ADD_FAILURE() << "the script was applied";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find("not a number"), std::string::npos) << error.what();
    }
    EXPECT_EQ(web.Connection().Query("select versionnumber from options"),
              (std::vector<PgRow>{{"4.1"}}));
  }
}

}  // namespace
