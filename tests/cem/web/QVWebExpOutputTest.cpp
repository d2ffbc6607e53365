#include "cem/web/QVWebExpOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/StoreDatabaseTest.h"
#include "cem/web/WebModels.h"
#include "commons/ibx/IBDatabase.h"
#include "rtl/BuildVersion.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

namespace cem {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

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

  // The program's six steps.
  void RunExport() {
    TQVWebExport exporter(*store_);
    exporter.LoadConfig();
    exporter.OutputBuildNumber();
    exporter.TruncateDatabase();
    exporter.OutputFiles();
    exporter.UpdateCemCfLastEditDate();
    exporter.SaveConfig();
  }

  std::string Script() const { return out_ + "/QVUPDATE.WEB"; }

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
            Committed("select current_date from rdb$database"));
  EXPECT_EQ(FolderEntries(), Lines{"QVUPDATE.WEB"});

  // The second run is incremental: no truncates, the rows edited today again.
  RunExport();
  const Lines lines = ScriptLines();
  EXPECT_EQ(CountPrefix(lines, "truncate table"), 0);
  EXPECT_EQ(CountPrefix(lines, "insert into CemDeed "), 2);
  EXPECT_EQ(CountPrefix(lines, "delete from cemcf "), 0);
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
  exporter.LoadConfig();
  exporter.OutputBuildNumber();
  exporter.TruncateDatabase();
  exporter.OutputFiles();
  exporter.UpdateCemCfLastEditDate();
  EXPECT_THROW(exporter.SaveConfig(), rtl::Exception);

  EXPECT_EQ(Committed("select count(*) from CemCf_Del"), deletions);
  EXPECT_EQ(Committed("select count(*) from CemOcc_Del"), Lines{"1"});
  EXPECT_EQ(Committed("select count(*) from QV_OPTIONS where EXPORTSINCEDATE = '0100-01-01'"),
            Lines{"1"});
  std::ifstream in(Script(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "previous script");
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
      EXPECT_EQ(error.ClassName(), "Exception");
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
