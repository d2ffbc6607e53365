// The report message tables SY_RPT_MSG_REPORTS and SY_RPT_MSG_DETAILS on a
// fresh database: the key pass that carries a new report's key into its
// messages, finding a report by its file name, copying a report with its
// messages (both reports keep theirs), and deleting a report.
#include "cem/ddl/ReportMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/SyRptMsgDetailsModels.h"
#include "cem/ddl/SyRptMsgDetailsStore.h"
#include "cem/ddl/SyRptMsgReportsModels.h"
#include "cem/ddl/SyRptMsgReportsStore.h"
#include "cem/ddl/TracingStoreTest.h"
#include "commons/ddl/TableSql.h"

namespace cem {
namespace {

class ReportMessagesTest : public TracingStoreTest {
 protected:
  // Report 1, "Graves.rpt", with a header and a footer message; the
  // generators continue after these keys.
  void SeedGravesReport() {
    // Rows inserted with explicit keys don't advance the generators, so both are set by hand. The
    // next report then gets key 2 and the next message key 3, numbers the tests below rely on.
    Database().RunSql(
        "insert into SY_RPT_MSG_REPORTS (REPORT_ID, REPORT_FILENAME) values (1, 'Graves.rpt');"
        "insert into SY_RPT_MSG_DETAILS values (1, 1, 'Header', 'Hello');"
        "insert into SY_RPT_MSG_DETAILS values (2, 1, 'Footer', 'Bye');"
        "set generator sy_rpt_msg_reports_ids to 1;"
        "set generator sy_rpt_msg_details_ids to 2;");
  }

  // Renders each message as "type=text" in list order, so a comparison checks the sorting as well
  // as the content: Footer comes before Header although Header has the lower key.
  static Lines Messages(TSyRptMsgDetails* details) {
    Lines lines;
    for (int i = 0; i < details->Count(); ++i) {
      lines.push_back(details->GetItem(i)->GetMessageType() + "=" +
                      details->GetItem(i)->GetMessageDesc());
    }
    return lines;
  }
};

TEST(ReportMessagesSqlTest, MessagesOfAReportAreOrderedByTypeThenByKey) {
  // The request names only Message_Type as its order; the key at the end of the expected text is
  // added by TableSql::Page, which gives messages of equal type a fixed order.
  const PageRequest request{PageKind::kFirst, false,          2147483647,
                            "Report_id = 7",  "Message_Type", {}};
  EXPECT_EQ(TableSql::Page(kSyRptMsgDetailsTable, request),
            (std::vector<std::string>{
                "       select first 2147483647 *", "         from SY_RPT_MSG_DETAILS",
                "      where (Report_id = 7)", "        order by ", "        Message_Type",
                "        , SY_RPT_MSG_DETAILS.MESSAGE_ID  "}));
}

TEST_F(ReportMessagesTest, KeyPassGivesNewReportsAndTheirMessagesTheGeneratedKeys) {
  TStorage& store = OpenStore();
  TCustomSyRptMsgReport* first = SyRptMsgReportsCache(store)->Add();
  first->SetReportFilename("First.rpt");
  TCustomSyRptMsgReport* second = SyRptMsgReportsCache(store)->Add();
  second->SetReportFilename("Second.rpt");
  // An unsaved report holds a negative placeholder key, and the messages below refer to it by that
  // number.
  ASSERT_EQ(second->GetReportId(), -2);
  for (const char* type : {"Header", "Footer", "Note"}) {
    TCustomSyRptMsgDetail* message = SyRptMsgDetailsCache(store)->Add();
    // The messages hang on the second report, not the first, so a save that mapped every
    // placeholder to the same report, or left -2 in place, would show.
    message->SetReportId(-2);
    message->SetMessageType(type);
    message->SetMessageDesc(std::string("text of ") + type);
  }
  // One save turns -2 into the generated key 2 in the report row and in the REPORT_ID of its three
  // messages, which get keys 1 to 3 in the order they were added.
  store.ApplyUpdates();

  EXPECT_EQ(Committed("select REPORT_ID || ' ' || REPORT_FILENAME from SY_RPT_MSG_REPORTS "
                      "order by REPORT_ID"),
            (Lines{"1 First.rpt", "2 Second.rpt"}));
  EXPECT_EQ(Committed("select MESSAGE_ID || ' ' || REPORT_ID || ' ' || MESSAGE_TYPE "
                      "from SY_RPT_MSG_DETAILS order by MESSAGE_ID"),
            (Lines{"1 2 Header", "2 2 Footer", "3 2 Note"}));
}

TEST_F(ReportMessagesTest, ReportIsFoundByItsNameInAnyLetterCase) {
  SeedGravesReport();
  TStorage& store = OpenStore();
  // The letter case differs from the stored 'Graves.rpt' on purpose, so only a comparison that
  // ignores case can find the row.
  TCustomSyRptMsgReport* report = ReportMessages::FindByReportName(store, "graves.RPT");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetReportFilenameUpper(), "GRAVES.RPT") << "kept by the database";
  // Read once, the row is in the working cache, where the next look-up finds it.
  EXPECT_EQ(ReportMessages::FindByReportName(store, "Graves.rpt"),
            SyRptMsgReportsCache(store)->FindItemPK(1));
  EXPECT_EQ(Messages(ReportMessages::GetSyRptMsgDetails(store, *report)),
            (Lines{"Footer=Bye", "Header=Hello"}));
  // An unknown name gives null, so callers must check the result before using it.
  EXPECT_EQ(ReportMessages::FindByReportName(store, "Deeds.rpt"), nullptr);
}

TEST_F(ReportMessagesTest, TwoDatabaseRowsUnderOneUpperCaseNameFindNeither) {
  // Both names become 'A.RPT' in upper case. The look-up can't tell which one is meant and returns
  // null, as for a missing report, rather than picking the first.
  Database().RunSql(
      "insert into SY_RPT_MSG_REPORTS (REPORT_ID, REPORT_FILENAME) values (1, 'a.rpt');"
      "insert into SY_RPT_MSG_REPORTS (REPORT_ID, REPORT_FILENAME) values (2, 'A.RPT');");
  TStorage& store = OpenStore();
  EXPECT_EQ(ReportMessages::FindByReportName(store, "a.rpt"), nullptr);
}

TEST_F(ReportMessagesTest, CopiedReportIsFoundByItsOwnNameAndBothKeepTheirMessages) {
  SeedGravesReport();
  TStorage& store = OpenStore();
  const TCustomSyRptMsgReport* source = ReportMessages::FindByReportName(store, "Graves.rpt");
  ASSERT_NE(source, nullptr);
  // The return value is the copy's generated key, 2 because the seed left the generator at 1. The
  // copy is read as committed right below without a call to ApplyUpdates, so CloneReport saves on
  // its own.
  EXPECT_EQ(ReportMessages::CloneReport(store, *source, "Graves copy.rpt"), 2);

  EXPECT_EQ(Committed("select REPORT_ID || ' ' || REPORT_FILENAME || ' ' || "
                      "REPORT_FILENAME_UPPER from SY_RPT_MSG_REPORTS order by REPORT_ID"),
            (Lines{"1 Graves.rpt GRAVES.RPT", "2 Graves copy.rpt GRAVES COPY.RPT"}));
  for (const char* name : {"Graves.rpt", "GRAVES COPY.RPT"}) {
    SCOPED_TRACE(name);
    TCustomSyRptMsgReport* report = ReportMessages::FindByReportName(store, name);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(Messages(ReportMessages::GetSyRptMsgDetails(store, *report)),
              (Lines{"Footer=Bye", "Header=Hello"}));
  }
  // Two originals and two copies make four distinct keys: the copied messages get new keys instead
  // of taking over those of the source.
  EXPECT_EQ(Committed("select count(distinct MESSAGE_ID) from SY_RPT_MSG_DETAILS"), Lines{"4"});
}

TEST_F(ReportMessagesTest, RenamedReportKeepsItsUpperCaseNameInStep) {
  SeedGravesReport();
  TStorage& store = OpenStore();
  TCustomSyRptMsgReport* report = TCustomSyRptMsgReport_ByPK(store, 1);
  ASSERT_NE(report, nullptr);
  // The store writes the name alone: the database derives the upper case.
  report->SetReportFilename("Plots.rpt");
  store.ApplyUpdates();
  EXPECT_EQ(Committed("select REPORT_FILENAME_UPPER from SY_RPT_MSG_REPORTS"), Lines{"PLOTS.RPT"});
  // The look-up under the new name works in the same store after the save, without reopening it.
  EXPECT_NE(ReportMessages::FindByReportName(store, "plots.rpt"), nullptr);
}

TEST_F(ReportMessagesTest, DeletedReportTakesItsMessagesWithIt) {
  SeedGravesReport();
  // Report 5 and its message 9 are the control: a delete that reached beyond report 1 would remove
  // them too.
  Database().RunSql(
      "insert into SY_RPT_MSG_REPORTS (REPORT_ID, REPORT_FILENAME) values (5, 'Deeds.rpt');"
      "insert into SY_RPT_MSG_DETAILS values (9, 5, 'Header', 'Deeds');");
  TStorage& store = OpenStore();
  const TCustomSyRptMsgReport* report = ReportMessages::FindByReportName(store, "Graves.rpt");
  ASSERT_NE(report, nullptr);
  // Empties the statement log, so that the check below sees only what DeleteReport sends.
  TakeStatements();
  ReportMessages::DeleteReport(store, *report);

  // The store deletes the report row alone. Messages 1 and 2 disappear without a statement of
  // their own, so their removal rests on the database.
  EXPECT_EQ(TakeStatements(), Lines{"delete   from SY_RPT_MSG_REPORTS  where  REPORT_ID = 1"});
  EXPECT_EQ(Committed("select MESSAGE_ID from SY_RPT_MSG_DETAILS"), Lines{"9"});
}

TEST_F(ReportMessagesTest, ItemAddedToAReportsMessageListIsSavedUnderThatReport) {
  SeedGravesReport();
  TStorage& store = OpenStore();
  const TCustomSyRptMsgReport* report = ReportMessages::FindByReportName(store, "Graves.rpt");
  ASSERT_NE(report, nullptr);
  TSyRptMsgDetails* messages = ReportMessages::GetSyRptMsgDetails(store, *report);
  // No report key is set on the new message; the list it is added to supplies report 1. Its own
  // key becomes 3 on saving, the next after the two seeded messages.
  TCustomSyRptMsgDetail* added = messages->Add();
  added->SetMessageType("Note");
  added->SetMessageDesc("New");
  store.ApplyUpdates();
  EXPECT_EQ(Committed("select MESSAGE_ID || ' ' || REPORT_ID from SY_RPT_MSG_DETAILS "
                      "where MESSAGE_TYPE = 'Note'"),
            Lines{"3 1"});
}

}  // namespace
}  // namespace cem
