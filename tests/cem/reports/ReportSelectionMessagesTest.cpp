// The report messages follow the templates the selection dialog clones and
// deletes, on a fresh database.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cem/reports/QVReportSelectionFrm.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ui/ZinRecordingDialogService.h"
#include "commons/utils/PlatformSandbox.h"
#include "commons/utils/ZinOptions.h"

namespace cem::reports {
namespace {

// Each test gets a fresh store, a sandboxed reports folder holding one standard template, and
// recorded dialogs that answer without a person.
class ReportSelectionMessagesTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    zin::InitializeOptionFiles();
    // The reports path has to be written after the option files are initialised and before a form
    // is made that looks for templates under it.
    zin::AppIni().WriteString("Paths", "Reports", sandbox_.Root() / "REPORTS");
    // The folder name and the ArchiveFileName together make the name the test selects,
    // "Graves\Grave List".
    sandbox_.Root().Write("REPORTS/standard/Graves/list.rtm",
                          "object Report: TRptReport\n  ArchiveFileName = 'Grave List'\nend\n");
  }
  void TearDown() override {
    // The form goes first, while the option files and the database it works with still exist.
    form_.reset();
    zin::FinalizeOptionFiles();
    LookupStoreTest::TearDown();
  }

  zin::testing::PlatformSandbox sandbox_;
  zin::ScopedRecordingDialogs dialogs_;
  std::unique_ptr<TQVReportSelectionForm> form_;
};

TEST_F(ReportSelectionMessagesTest, AClonedStandardReportTakesACopyOfItsMessages) {
  OpenStore();
  // The stored name is in lower case although the folder on disk is "Graves", so the messages are
  // found only if case is ignored. Setting both generators to 1 keeps the clone's new ids clear of
  // the seeded rows.
  Database().RunSql(
      "insert into SY_RPT_MSG_REPORTS (REPORT_ID, REPORT_FILENAME) "
      "values (1, 'standard/graves/list.rtm');"
      "insert into SY_RPT_MSG_DETAILS values (1, 1, 'Header', 'Hello');"
      "set generator sy_rpt_msg_reports_ids to 1;"
      "set generator sy_rpt_msg_details_ids to 1;");
  form_ = std::make_unique<TQVReportSelectionForm>();
  form_->SetCustomReportsDirectory(sandbox_.Root() / "custom/QVWebExp/");
  form_->FormStartupAction()->trigger();
  ASSERT_TRUE(form_->SelectReport("Graves\\Grave List"));
  form_->CloneReport();
  const std::string clone = form_->ReportName();
  ASSERT_EQ(clone, sandbox_.Root() / "custom/QVWebExp/Graves/LIST1.rtm");
  EXPECT_EQ(
      Committed("select D.MESSAGE_DESC || ' ' || R.REPORT_FILENAME from SY_RPT_MSG_DETAILS D "
                "join SY_RPT_MSG_REPORTS R on R.REPORT_ID = D.REPORT_ID order by D.MESSAGE_ID"),
      (std::vector<std::string>{"Hello standard/graves/list.rtm", "Hello " + clone}));

  // The answer has to be in place before the call, because the deletion asks for confirmation
  // while it runs.
  dialogs_->Answer(zin::mrOk);
  form_->DeleteReport();
  EXPECT_FALSE(std::filesystem::exists(clone));
  EXPECT_EQ(Committed("select REPORT_FILENAME from SY_RPT_MSG_REPORTS"),
            (std::vector<std::string>{"standard/graves/list.rtm"}))
      << "the source keeps its messages";
}

}  // namespace
}  // namespace cem::reports
