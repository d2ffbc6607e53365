#include "cem/web/QVWebExpOutput.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemstatModels.h"
#include "cem/ddl/StoreDatabaseTest.h"
#include "cem/web/ExportStop.h"
#include "cem/web/WebModels.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/BuildVersion.h"
#include "rtl/ClassInfo.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "support/TestRows.h"

namespace cem {
namespace {

namespace fs = std::filesystem;
using testsupport::Lines;

// Rows every export test starts from: two graves of status 1 sharing deed
// D1, a grave of status 0 on deed D2, an occupant whose names need both
// quoting rules, and deletions already recorded in the `_Del` tables.
constexpr std::string_view kRows = R"sql(
insert into CEMCF (CODE, NAME) values ('A', 'Main');
insert into CEMSTAT (STATUSCODE, STATUSNAME) values (1, 'Occupied');
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('A', 'D1', 'C1');
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('A', 'D2', 'C2');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, DEEDNBR, STATUSCODE)
  values ('A', 'North', '0000000000001', '0000000000000', '0000000000000', '0000000000000', 'D1', 1);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, DEEDNBR, STATUSCODE)
  values ('A', 'North', '0000000000002', '0000000000000', '0000000000000', '0000000000000', 'D1', 1);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, DEEDNBR, STATUSCODE)
  values ('A', 'North', '0000000000003', '0000000000000', '0000000000000', '0000000000000', 'D2', 0);
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OPENING_COST, OCCUPANT_ID,
                    OSTRELURL)
  values ('A', 1, 1, 'a\b''c', 'O''Brien', 125.50, null, 'http://m/1');
insert into QV_OCCUPANT_LINKS (LINK_ID, OCCCEMCODE, OCCIDNBR, OCCLEVEL) values (900, 'A', 1, 1);
delete from QV_OCCUPANT_LINKS where LINK_ID = 900;
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL) values ('A', 2, 1);
delete from CEMOCC where OCCIDNBR = 2;
insert into CEMCF (CODE, NAME) values ('A\B', 'Gone');
delete from CEMCF where CODE = 'A\B';
insert into CEMSTAT (STATUSCODE, STATUSNAME) values (7, 'Back again');
delete from CEMSTAT where STATUSCODE = 7;
insert into CEMSTAT (STATUSCODE, STATUSNAME) values (7, 'Back again');
)sql";

// A status row class whose StatusCode is a Boolean over the number, as a
// business rule might publish it: its value cannot come from the field.
class TPlannedValuesStat : public TCustomCemstat {
  RTL_DECLARE_CLASS(TPlannedValuesStat)

  bool GetHasStatus() const { return GetStatuscode() != 0; }
};

const rtl::ClassInfo& TPlannedValuesStat::StaticClassInfo() {
  static const rtl::ClassInfo info("TPlannedValuesStat", &TCustomCemstat::StaticClassInfo(),
                                   rtl::FactoryOf<TPlannedValuesStat>(), [] {
                                     std::vector<rtl::PropInfo> properties = CemstatWebProperties();
                                     for (rtl::PropInfo& prop : properties) {
                                       if (prop.Name() == "StatusCode") {
                                         prop = rtl::ReadOnlyProp(
                                             "StatusCode", &TPlannedValuesStat::GetHasStatus);
                                       }
                                     }
                                     return properties;
                                   }());
  return info;
}

class QVWebExpOutputTest : public StoreDatabaseTest {
 protected:
  void SetUp() override {
    StoreDatabaseTest::SetUp();
    out_ = Database().Folder() + "/out";
    fs::create_directory(out_);
  }

  // Sets the export folder, runs `sql`, then opens a store with the web
  // model classes installed.
  TStorage& OpenWebStore(const std::string& path, std::string_view sql = {}) {
    store_.reset();
    Database().RunSql("update QV_OPTIONS set WEBEXPORTPATH = '" + path + "';\n" + std::string(sql));
    store_ = std::make_unique<TStorage>();
    SetWebEntryClasses(*store_);
    store_->Database().SetDatabaseName(DatabasePath());
    store_->Database().Params().Add("user_name=SYSDBA");
    store_->Open();
    return *store_;
  }

  // The program's steps before the last, SaveConfig.
  static void WriteScript(TQVWebExport& exporter) {
    exporter.LoadConfig();
    exporter.OutputBuildNumber();
    exporter.TruncateDatabase();
    exporter.OutputFiles();
    exporter.UpdateCemCfLastEditDate();
  }

  // The program's six steps.
  void RunExport() {
    TQVWebExport exporter(*store_);
    WriteScript(exporter);
    exporter.SaveConfig();
  }

  std::string Script() const { return out_ + "/QVUPDATE.WEB"; }

  // A full export's insert lines (the occupant links aside: their numbers
  // come from a generator), with values through the getters or planned.
  // The insert lines of a full export, written the plain way (every column
  // the passes select read into a row object, each value through its getter)
  // or the fast way (only the columns the lines carry, values straight from
  // the fetched fields).
  Lines FullExportInserts(bool plain) {
    Database().RunSql("update QV_OPTIONS set EXPORTSINCEDATE = '0100-01-01';");
    TQVWebExport exporter(*store_);
    exporter.SetValuesThroughGetters(plain);
    exporter.SetReadEveryColumn(plain);
    WriteScript(exporter);
    EXPECT_TRUE(exporter.IsFullExport());
    exporter.SaveConfig();
    Lines inserts;
    for (const std::string& line : ScriptLines()) {
      if (line.rfind("insert into ", 0) == 0 &&
          line.rfind("insert into qv_occupant_links", 0) != 0) {
        inserts.push_back(line);
      }
    }
    return inserts;
  }

  // Writes `sql` through the store's UTF-8 connection (texts beyond ASCII
  // land in the ISO 8859-1 database).
  void RunOnStore(const std::string& sql) {
    auto transaction = store_->GetNewTransaction();
    auto query = store_->GetNewQuery(transaction.get());
    query->SetSQLText(sql);
    query->ExecSQL();
    transaction->Commit();
  }

  Lines ScriptLines() const {
    std::ifstream in(Script(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Lines lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
  }

  static int CountPrefix(const Lines& lines, std::string_view prefix) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.compare(0, prefix.size(), prefix) == 0;
    }));
  }

  static bool Has(const Lines& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  Lines FolderEntries() const {
    Lines names;
    for (const auto& entry : fs::directory_iterator(out_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::string out_;
};

TEST_F(QVWebExpOutputTest, FullExportWritesEverySectionInOrder) {
  OpenWebStore(out_, kRows);
  RunExport();
  const Lines lines = ScriptLines();
  ASSERT_GT(lines.size(), 23u);

  EXPECT_EQ(lines[0], fmt::format("--QVWebExp Build: {}.{}.{}.{}", rtl::build::kVersionMajor,
                                  rtl::build::kVersionMinor, rtl::build::kVersionRelease,
                                  rtl::build::kVersionBuild));
  const Lines truncates = {"truncate table cemcf;",
                           "truncate table cemdeed;",
                           "truncate table cemethbg;",
                           "truncate table cemfaith;",
                           "truncate table cemfnrl;",
                           "truncate table cemmemco;",
                           "truncate table cemmtype;",
                           "truncate table cemocc;",
                           "truncate table cemplot;",
                           "truncate table cemsbrch;",
                           "truncate table cemstat;",
                           "truncate table cemstype;",
                           "truncate table qv_contacts;",
                           "truncate table qv_contacts_deeds;",
                           "truncate table qv_owners_denormalized;",
                           "truncate table qv_relationships;",
                           "truncate table qv_service_eras;",
                           "truncate table cemmap;",
                           "truncate table qv_occupant_links;"};
  EXPECT_EQ(Lines(lines.begin() + 1, lines.begin() + 20), truncates);

  const std::size_t n = lines.size();
  EXPECT_EQ(lines[n - 3], "Truncate Options;");
  EXPECT_EQ(lines[n - 2], fmt::format("Insert into Options (versionNumber) values ('{}.{}');",
                                      rtl::build::kVersionMajor, rtl::build::kVersionMinor));
  EXPECT_EQ(lines[n - 1].substr(0, 32), "Update CemCf set LastEditDate = ");
  EXPECT_EQ(lines[n - 1].size(), 32u + 21u + 1u) << lines[n - 1];

  // Graves and their deeds only with a status above 0; a shared deed once per grave.
  const std::string deed =
      "insert into CemDeed (DeedCemCode,DeedNbr,CertificateNbr,LastEditDate,LastEditUser) values ";
  EXPECT_EQ(CountPrefix(lines, deed + "('A','D1','C1','"), 2);
  EXPECT_EQ(CountPrefix(lines, deed + "('A','D2'"), 0);
  const std::string grave =
      "insert into CEMPLOT (Sitetypecode,Memcompanycode,Memtypecode,Code,Level2,Level3,Level4,"
      "Level5,OccIDNbr,DeedNbr,StatusCode,Level1,LastEditDate,LastEditUser,";
  EXPECT_EQ(CountPrefix(lines, grave), 2);
  EXPECT_EQ(CountPrefix(lines, grave + "Uda1,Uda2,Uda3,Uda4,Udn1,Udn2,Udn3,Udn4,Udd1,Udd2,Udd3,"
                                       "Udd4,Udd1Est,Udd2Est,Udd3Est,Udd4Est,GeoId,"
                                       "CertificatenbrDn,Mapcode,Xcoordinate,Ycoordinate,"
                                       "Longitude,Latitude,PlotId) values (0,0,0,'A',"
                                       "'0000000000001',"),
            1);
  EXPECT_EQ(CountPrefix(lines, "insert into CemStat "), 2);  // statuses 1 and 7, not 0
  EXPECT_EQ(CountPrefix(lines,
                        "insert into CemStat (GISExportColor,SelectedForExportYn,"
                        "StatusCode,StatusName,LastEditDate,LastEditUser) values ("),
            2);

  // Literal rules: escape string, doubled quote, NULL id, general number form.
  const std::string occupant_prefix = "insert into cemocc (OccupantId,OccCemCode,OccIDNbr,";
  ASSERT_EQ(CountPrefix(lines, occupant_prefix), 1);
  const std::string occupant = *std::find_if(lines.begin(), lines.end(), [&](const auto& line) {
    return line.compare(0, occupant_prefix.size(), occupant_prefix) == 0;
  });
  EXPECT_NE(occupant.find(" values (NULL,'A',1,1,E'a\\\\b''c','O''Brien',"), std::string::npos)
      << occupant;
  EXPECT_NE(occupant.find(",125.5,0,"), std::string::npos) << occupant;

  // Occupant links: a delete and an insert per occupant with a number.
  const auto link = std::find(lines.begin(), lines.end(),
                              "delete from qv_occupant_links where OccCemCode = 'A' and "
                              "OccIDNbr = 1 and OccLevel = 1;");
  ASSERT_NE(link, lines.end());
  const std::string insert =
      "insert into qv_occupant_links (link_id, link_url, occCemCode, occIdNbr, OccLevel) values( ";
  EXPECT_EQ(link[1].substr(0, insert.size()), insert);
  EXPECT_EQ(link[1].substr(link[1].find(", ", insert.size())), ", 'http://m/1', 'A', 1, 1);");

  // Deletions: a key with a backslash keeps it, without E; re-created rows
  // and links of living occupants give no line.
  EXPECT_TRUE(Has(lines, "delete from cemcf where code = 'A\\B';"));
  EXPECT_TRUE(Has(lines,
                  "delete from cemocc where OccCemCode = 'A' and OccIDNbr = 2 and "
                  "OccLevel = 1;"));
  EXPECT_EQ(CountPrefix(lines, "delete from cemstat "), 0);
  EXPECT_EQ(CountPrefix(lines,
                        "delete from qv_occupant_links where OccCemCode = 'A' and "
                        "OccIDNbr = 1"),
            1);  // only the link pass's own line
}

TEST_F(QVWebExpOutputTest, TextsReachTheScriptAsUtf8) {
  OpenWebStore(out_, "insert into CEMSTAT (STATUSCODE, STATUSNAME) values (5, 'x');");
  {
    // Written through the store's UTF-8 connection into the ISO 8859-1 database.
    auto transaction = store_->GetNewTransaction();
    auto update = store_->GetNewQuery(transaction.get());
    update->SetSQLText(
        "update CEMSTAT set STATUSNAME = 'Zo\xC3\xAB \xC3\x85s' where STATUSCODE = 5");
    update->ExecSQL();
    transaction->Commit();
  }
  RunExport();
  EXPECT_TRUE(Has(ScriptLines(),
                  "insert into CemStat (GISExportColor,SelectedForExportYn,"
                  "StatusCode,StatusName,LastEditDate,LastEditUser) values "
                  "('','',5,'Zo\xC3\xAB \xC3\x85s','" +
                      rtl::DateToStr(rtl::DateOf(store_->CurrentDate())) + "','SYSDBA');"));
}

TEST_F(QVWebExpOutputTest, SuccessfulRunStoresServerDateAndEmptiesHandledDeletions) {
  OpenWebStore(out_, kRows);
  ASSERT_NE(Committed("select count(*) from CemCf_Del"), Lines{"0"});
  RunExport();

  EXPECT_EQ(Committed("select count(*) from CemCf_Del"), Lines{"0"});
  EXPECT_EQ(Committed("select count(*) from CemStat_Del"), Lines{"0"});
  EXPECT_EQ(Committed("select count(*) from qv_occupant_links_Del"), Lines{"0"});
  EXPECT_EQ(Committed("select exportsincedate from QV_OPTIONS"),
            Committed("select dateadd(-1 day to current_date) from rdb$database"))
      << "a day's margin for rows stamped before their save began";
  EXPECT_EQ(FolderEntries(), Lines{"QVUPDATE.WEB"});

  // The second run is incremental: no truncates, the rows edited today again.
  RunExport();
  const Lines lines = ScriptLines();
  EXPECT_EQ(CountPrefix(lines, "truncate table"), 0);
  EXPECT_EQ(CountPrefix(lines, "insert into CemDeed "), 2);
  EXPECT_EQ(CountPrefix(lines, "delete from cemcf "), 0);
}

// A row made before midnight and saved in a transaction that commits after
// a run the next day took its snapshot: the run cannot see it, so the next
// run must still reach back to the row's day.
TEST_F(QVWebExpOutputTest, RowCommittedAfterTheSnapshotOfARunOnTheNextDayIsExportedNextTime) {
  OpenWebStore(out_, "insert into CEMSTAT (STATUSCODE, STATUSNAME) values (1, 'Occupied');");
  const rtl::TDateTime today = rtl::DateOf(store_->CurrentDate());
  int year = 0, month = 0, day = 0;
  rtl::DecodeDate(today - 1, year, month, day);
  const std::string yesterday_late = fmt::format("{:04}-{:02}-{:02} 23:59:00", year, month, day);

  // Another user's save, still open while the runs below take their
  // snapshots; its new row carries the time it was made, before midnight.
  ibx::TIBDatabase other;
  other.SetDatabaseName(DatabasePath());
  other.Params().Add("user_name=SYSDBA");
  other.Open();
  ibx::TIBTransaction save(&other);
  save.StartTransaction();
  ibx::TIBQuery insert(&other);
  insert.SetTransaction(&save);
  insert.SetSQLText(
      "insert into CEMSTAT (STATUSCODE, STATUSNAME, LASTEDITDATE) values "
      "(8, 'Late', timestamp '" +
      yesterday_late + "')");
  insert.ExecSQL();

  // The runs happen on the next day, by the store's clock.
  store_->SetTestDate(today + 1);
  RunExport();
  RunExport();
  EXPECT_EQ(CountPrefix(ScriptLines(), "insert into CemStat "), 1) << "only the committed row";
  save.Commit();

  // The next run, a new program with a store of its own.
  OpenWebStore(out_);
  store_->SetTestDate(today + 1);
  RunExport();
  const Lines lines = ScriptLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("'Late'") != std::string::npos;
  })) << "the late row is exported by the run after its commit";
}

TEST_F(QVWebExpOutputTest, IncrementalExportTakesRowsEditedSinceTheDate) {
  OpenWebStore(out_, R"sql(
update QV_OPTIONS set EXPORTSINCEDATE = '2024-06-01';
insert into CEMSTAT (STATUSCODE, STATUSNAME, LASTEDITDATE) values (3, 'Old', '2024-05-31 23:00:00');
insert into CEMSTAT (STATUSCODE, STATUSNAME, LASTEDITDATE) values (4, 'Same day', '2024-06-01 08:00:00');
)sql");
  RunExport();
  const Lines lines = ScriptLines();
  EXPECT_EQ(CountPrefix(lines, "truncate table"), 0);
  EXPECT_EQ(CountPrefix(lines, "insert into CemStat "), 1);
  EXPECT_TRUE(Has(lines,
                  "insert into CemStat (GISExportColor,SelectedForExportYn,StatusCode,"
                  "StatusName,LastEditDate,LastEditUser) values ('','',4,"
                  "'Same day','6/1/2024','SYSDBA');"));
}

// The web copy's memorial links are made by the export from the occupants,
// so an occupant that leaves (deleted, or its key changed) must take its
// links along; one deleted and made again keeps them.
TEST_F(QVWebExpOutputTest, IncrementalExportDeletesLinksOfDeletedOccupants) {
  OpenWebStore(out_, R"sql(
update QV_OPTIONS set EXPORTSINCEDATE = '2024-06-01';
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OSTRELURL) values ('A', 5, 1, 'http://m/5');
delete from CEMOCC where OCCIDNBR = 5;
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL) values ('A', 6, 1);
update CEMOCC set OCCIDNBR = 7 where OCCIDNBR = 6;
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL) values ('A\B', 8, 1);
delete from CEMOCC where OCCIDNBR = 8;
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL) values ('A\B', 8, 1);
)sql");
  RunExport();
  const Lines lines = ScriptLines();
  const auto link_delete = [](std::string_view code, int number) {
    return fmt::format(
        "delete from qv_occupant_links where OccCemCode = {} and OccIDNbr = {} and OccLevel = 1;",
        code, number);
  };
  const auto occupant_delete =
      std::find(lines.begin(), lines.end(),
                "delete from cemocc where OccCemCode = 'A' and OccIDNbr = 5 and OccLevel = 1;");
  ASSERT_NE(occupant_delete, lines.end());
  EXPECT_EQ(occupant_delete[1], link_delete("'A'", 5));
  EXPECT_TRUE(Has(lines, link_delete("'A'", 6)));
  // The link pass's own delete-and-insert of the living occupants only.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), link_delete("'A'", 7)), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), link_delete("'A\\B'", 8)), 1);
}

// Only graves with a status above 0 and the deeds they hold reach the web,
// so an edit that hides a grave deletes it there, and its deed once no shown
// grave holds it; a hidden grave left alone since the last run and a full
// export (which truncates) write no such line.
TEST_F(QVWebExpOutputTest, GraveWhoseStatusDropsToZeroLeavesTheWebCopy) {
  OpenWebStore(out_, std::string(kRows) + R"sql(
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('A', 'D3', 'C3');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, DEEDNBR, STATUSCODE, LASTEDITDATE)
  values ('A', 'North', '0000000000004', '0000000000000', '0000000000000', '0000000000000', 'D3', 0,
          '2024-05-01');
)sql");
  const auto grave_delete = [](int number) {
    return fmt::format(
        "delete from cemplot where Level1 = 'North' and Level2 = '{:013}' and Level3 = "
        "'0000000000000' and Level4 = '0000000000000' and Level5 = '0000000000000';",
        number);
  };
  RunExport();
  EXPECT_EQ(CountPrefix(ScriptLines(), "delete from cemplot "), 0);
  EXPECT_EQ(CountPrefix(ScriptLines(), "delete from cemdeed "), 0);

  OpenWebStore(out_, R"sql(
update CEMPLOT set STATUSCODE = 0 where LEVEL2 = '0000000000001';
update CEMPLOT set STATUSCODE = null where LEVEL2 = '0000000000003';
update QV_OPTIONS set EXPORTSINCEDATE = '2024-06-01';
)sql");
  RunExport();
  const Lines lines = ScriptLines();
  EXPECT_TRUE(Has(lines, grave_delete(1)));
  EXPECT_TRUE(Has(lines, grave_delete(3)));
  EXPECT_EQ(CountPrefix(lines, "delete from cemplot "), 2);
  // D1 stays shown by grave 2; D2 is held by hidden graves only.
  EXPECT_TRUE(Has(lines, "delete from cemdeed where deedcemcode = 'A' and deednbr = 'D2';"));
  EXPECT_EQ(CountPrefix(lines, "delete from cemdeed "), 1);
}

TEST_F(QVWebExpOutputTest, ExportKeepsDeletionsAndScriptWhenTheRunFailsAtTheEnd) {
  // The since date cannot be stored: the run fails after every delete pass.
  OpenWebStore(out_, std::string(kRows) + R"sql(
create exception E_NO_SAVE 'options are locked';
set term ^ ;
create trigger QV_OPTIONS_NO_SAVE for QV_OPTIONS before update as
begin
  exception E_NO_SAVE;
end^
set term ; ^
)sql");
  {
    std::ofstream previous(Script(), std::ios::binary);
    previous << "previous script";
  }
  const Lines deletions = Committed("select count(*) from CemCf_Del");

  TQVWebExport exporter(*store_);
  WriteScript(exporter);
  EXPECT_THROW(exporter.SaveConfig(), rtl::Exception);

  EXPECT_EQ(Committed("select count(*) from CemCf_Del"), deletions);
  EXPECT_EQ(Committed("select count(*) from CemOcc_Del"), Lines{"1"});
  EXPECT_EQ(Committed("select count(*) from QV_OPTIONS where EXPORTSINCEDATE = '0100-01-01'"),
            Lines{"1"});
  std::ifstream in(Script(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "previous script");
}

// Texts that could break a statement out of its literal or its line: a zero
// byte (dropped), line breaks and other control characters (escaped), in
// insert values and in key literals alike; amounts written exactly.
TEST_F(QVWebExpOutputTest, TextsStayInsideTheirLiteralAndLine) {
  OpenWebStore(out_, R"sql(
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, RELATIVES, OPENING_COST,
                    CLOSING_COST, OSTRELURL)
  values ('A', 1, 1, 'x' || ascii_char(0) || ''''' ); drop table cemstat; --', 'ab' ||
          ascii_char(0) || 'cd', 'x' || ascii_char(13) || ascii_char(10) || 'y',
          12345678901234.5678, -0.0001, 'http://m/' || ascii_char(10) || '1');
insert into CEMCF (CODE, NAME) values ('K' || ascii_char(13) || ascii_char(10) || '\', 'Gone');
delete from CEMCF where CODE starting with 'K';
insert into CEMCF (CODE, NAME) values ('Z' || ascii_char(0) || 'Z', 'Gone');
delete from CEMCF where CODE starting with 'Z';
)sql");
  RunExport();
  std::ifstream in(Script(), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find('\0'), std::string::npos);
  // Every CR and LF of the file belongs to a line end.
  for (std::size_t at = 0; (at = text.find_first_of("\r\n", at)) != std::string::npos; at += 2) {
    ASSERT_EQ(text.compare(at, 2, "\r\n"), 0) << "a raw line break at byte " << at;
  }
  const Lines lines = ScriptLines();
  const auto occupant = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("insert into cemocc ", 0) == 0;
  });
  ASSERT_NE(occupant, lines.end());
  EXPECT_NE(occupant->find(",'x'''' ); drop table cemstat; --','abcd',"), std::string::npos)
      << *occupant;
  EXPECT_NE(occupant->find(",E'x\\r\\ny',"), std::string::npos) << *occupant;
  EXPECT_NE(occupant->find(",12345678901234.5678,-0.0001,"), std::string::npos) << *occupant;
  EXPECT_TRUE(Has(lines, "delete from cemcf where code = E'K\\r\\n\\\\';"));
  EXPECT_TRUE(Has(lines, "delete from cemcf where code = 'ZZ';"));
  const auto link = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("insert into qv_occupant_links ", 0) == 0;
  });
  ASSERT_NE(link, lines.end());
  EXPECT_NE(link->find(", E'http://m/\\n1', 'A', 1, 1);"), std::string::npos) << *link;
  EXPECT_EQ(Committed("select count(*) from CemCf_Del"), Lines{"0"});
}

// Values written from the fetched fields are those the getters give on a
// loaded row: NULLs of nullable and other columns, dates at the ends of the
// calendar and the blank date, Latin-1 texts, quotes and backslashes, amounts.
constexpr std::string_view kPlannedRows = R"sql(
insert into CEMCF (CODE, NAME, ADDRESS1, ADDRESS2) values ('A', 'Main', null, '');
insert into CEMSTAT (STATUSCODE, STATUSNAME) values (7, 'It''s \ here');
insert into CEMSTAT (STATUSCODE, STATUSNAME) values (8, null);
insert into CEMDEED (DEEDCEMCODE, DEEDNBR, CERTIFICATENBR) values ('A', 'D1', null);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, DEEDNBR, STATUSCODE,
                     DATEOFSTATUS, UDD1, UDD2, LONGITUDE, LATITUDE, MAPCODE)
  values ('A', 'North', '0000000000001', '0000000000000', '0000000000000', '0000000000000', 'D1', 7,
          '0001-01-01', '9999-12-31', '0100-01-01', '-71.0588801', null, null);
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, DEEDNBR, STATUSCODE,
                     DATEOFSTATUS, UDD1, LONGITUDE, LATITUDE)
  values ('A', 'North', '0000000000002', '0000000000000', '0000000000000', '0000000000000', null, 8,
          null, '1899-12-30', '', 'x''y');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCDOB, OCCDOD, UDD1,
                    OPENING_COST, CLOSING_COST, OCCUPANT_ID, BURIALTYPECODE, CREMATION_DATE)
  values ('A', 1, 1, 'O''Brien \ Jr', null, '0001-01-01', '9999-12-31', null, 0.0001,
          -98765.4321, null, null, '2024-02-29');
insert into CEMOCC (OCCCEMCODE, OCCIDNBR, OCCLEVEL, OCCLNAME, OCCFNAME, OCCDOB, OCCDOD, UDD1,
                    OPENING_COST, CLOSING_COST, OCCUPANT_ID, BURIALTYPECODE)
  values ('A', 1, 2, '', '', '0100-01-01', null, '1899-12-30', 12345678901234.5678, 0, 42, -3);
)sql";

TEST_F(QVWebExpOutputTest, ValuesFromFetchedFieldsMatchTheGetters) {
  OpenWebStore(out_, kPlannedRows);
  RunOnStore("update CEMOCC set OCCFNAME = 'Zo\xC3\xAB \xC3\x85s \xC3\xBF' where OCCLEVEL = 2");
  RunOnStore("update CEMCF set NAME = 'M\xC3\xBChle' where CODE = 'A'");

  struct Case {
    const char* name;
    const rtl::ClassInfo* stat_class;  // the status rows' class, or the web class
    const char* status_line;           // a line of the status pass
  };
  const Case cases[] = {
      {"web classes", nullptr, ",7,E'It''s \\\\ here'"},
      // A pass with a value only the getter gives loads its rows as well.
      {"a getter among the values", &TPlannedValuesStat::StaticClassInfo(),
       ",1,E'It''s \\\\ here'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stat_class != nullptr) store_->SetEntryClass(kCemstatTable, *c.stat_class);
    const Lines getters = FullExportInserts(true);
    const Lines planned = FullExportInserts(false);
    EXPECT_EQ(planned, getters);
    ASSERT_FALSE(getters.empty());
    const auto holds = [&](std::string_view part) {
      return std::any_of(getters.begin(), getters.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
      });
    };
    EXPECT_TRUE(holds("'Zo\xC3\xAB \xC3\x85s \xC3\xBF'"));
    EXPECT_TRUE(holds("'M\xC3\xBChle'"));
    EXPECT_TRUE(holds(",0.0001,-98765.4321,"));
    EXPECT_TRUE(holds(" values (NULL,'A',1,1,E'O''Brien \\\\ Jr','',"));
    EXPECT_TRUE(holds(c.status_line)) << c.status_line;
  }
}

// The rename fails after every pass (a folder took the script's name): the
// deletions and the since date stay for the next run, and no file is left.
TEST_F(QVWebExpOutputTest, FailedRenameKeepsDeletionsAndSinceDate) {
  OpenWebStore(out_, kRows);
  const Lines deletions = Committed("select count(*) from CemCf_Del");
  {
    TQVWebExport exporter(*store_);
    WriteScript(exporter);
    fs::create_directory(Script());
    EXPECT_THROW(exporter.SaveConfig(), rtl::EInOutError);
  }
  EXPECT_EQ(Committed("select count(*) from CemCf_Del"), deletions);
  EXPECT_EQ(Committed("select count(*) from QV_OPTIONS where EXPORTSINCEDATE = '0100-01-01'"),
            Lines{"1"});
  EXPECT_EQ(FolderEntries(), Lines{"QVUPDATE.WEB"});
  EXPECT_TRUE(fs::is_directory(Script()));
}

// The commit fails once the script is published: the script stays, and so do
// the deletions and the since date, so the next run exports them again.
TEST_F(QVWebExpOutputTest, FailedCommitAfterPublishingKeepsDeletionsForTheNextRun) {
  OpenWebStore(out_, std::string(kRows) + R"sql(
create exception E_NO_COMMIT 'commit refused';
set term ^ ;
create trigger REFUSE_EXPORT_COMMIT on transaction commit as
begin
  if (exists(select 1 from QV_OPTIONS where EXPORTSINCEDATE <> '0100-01-01')) then
    exception E_NO_COMMIT;
end^
set term ; ^
)sql");
  const Lines deletions = Committed("select count(*) from CemCf_Del");
  {
    TQVWebExport exporter(*store_);
    WriteScript(exporter);
    try {
      exporter.SaveConfig();
      ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& error) {
      EXPECT_NE(error.Message().find("the next run exports the same changes again"),
                std::string::npos)
          << error.Message();
      EXPECT_NE(error.Message().find("commit refused"), std::string::npos) << error.Message();
    }
  }
  const Lines lines = ScriptLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("Update CemCf set LastEditDate = ", 0), 0u);
  EXPECT_TRUE(Has(lines, "delete from cemcf where code = 'A\\B';"));
  EXPECT_EQ(FolderEntries(), Lines{"QVUPDATE.WEB"});
  EXPECT_EQ(Committed("select count(*) from CemCf_Del"), deletions);
  EXPECT_EQ(Committed("select count(*) from QV_OPTIONS where EXPORTSINCEDATE = '0100-01-01'"),
            Lines{"1"});
}

TEST_F(QVWebExpOutputTest, ScriptNameThatCannotBeReplacedFailsBeforeAnyPass) {
  OpenWebStore(out_, kRows);
  fs::create_directory(Script());
  TQVWebExport exporter(*store_);
  try {
    exporter.LoadConfig();
    ADD_FAILURE() << "no error";
  } catch (const rtl::Exception& error) {
    EXPECT_STREQ(error.ClassName(), "EInOutError");
    EXPECT_EQ(error.Message(), "Unable to replace \"" + Script() + "\": it is a folder");
  }
  EXPECT_EQ(FolderEntries(), Lines{"QVUPDATE.WEB"});
}

// A run killed before it ended left its temporary script; the next run
// removes it, and nothing else.
TEST_F(QVWebExpOutputTest, NextRunRemovesTheTemporaryScriptOfAKilledRun) {
  OpenWebStore(out_, kRows);
  std::ofstream(out_ + "/QVUPDATE.WEB.k1Ll3d") << "--QVWebExp Build: partial";
  std::ofstream(out_ + "/QVUPDATE.WEB.notes") << "kept";
  RunExport();
  Lines entries = FolderEntries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (Lines{"QVUPDATE.WEB", "QVUPDATE.WEB.notes"}));
}

// A stop signal ends the run the way an error does.
TEST_F(QVWebExpOutputTest, StopRequestEndsTheRunLikeAnError) {
  OpenWebStore(out_, kRows);
  const Lines deletions = Committed("select count(*) from CemCf_Del");
  {
    TQVWebExport exporter(*store_);
    exporter.LoadConfig();
    exporter.OutputBuildNumber();
    exporter.TruncateDatabase();
    RequestExportStop(SIGHUP);
    try {
      exporter.OutputFiles();
      ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& error) {
      EXPECT_EQ(error.Describe(), "Exception: The export was stopped by SIGHUP.");
    }
    ClearExportStopRequest();
  }
  EXPECT_TRUE(FolderEntries().empty());
  EXPECT_EQ(Committed("select count(*) from CemCf_Del"), deletions);
}

TEST_F(QVWebExpOutputTest, UnpublishedScriptIsRemovedWhenTheExportIsFreed) {
  OpenWebStore(out_, kRows);
  {
    TQVWebExport exporter(*store_);
    exporter.LoadConfig();
    exporter.OutputBuildNumber();
    exporter.OutputFiles();
    EXPECT_EQ(FolderEntries().size(), 1u);  // the temporary file
  }
  EXPECT_TRUE(FolderEntries().empty());
  EXPECT_NE(Committed("select count(*) from CemCf_Del"), Lines{"0"});
}

TEST_F(QVWebExpOutputTest, BlankOrMissingFolderFailsBeforeAnyFile) {
  struct Case {
    std::string path, message;
  };
  const std::vector<Case> cases = {
      {"n/a", "Web Export Directory is blank."},
      {"  ", "Web Export Directory is blank."},
      {out_ + "/missing", "Unable to find directory \"" + out_ + "/missing\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    OpenWebStore(c.path);
    TQVWebExport exporter(*store_);
    try {
      exporter.LoadConfig();
      ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& error) {
      EXPECT_STREQ(error.ClassName(), "Exception");
      EXPECT_EQ(error.Message(), c.message);
    }
    EXPECT_TRUE(FolderEntries().empty());
  }
}

TEST_F(QVWebExpOutputTest, FolderWithoutTrailingDelimiterGetsOne) {
  OpenWebStore(out_);
  TQVWebExport exporter(*store_);
  exporter.LoadConfig();
  EXPECT_EQ(exporter.WebExportPath(), out_ + "/");
  EXPECT_TRUE(exporter.IsFullExport());
}

}  // namespace
}  // namespace cem
