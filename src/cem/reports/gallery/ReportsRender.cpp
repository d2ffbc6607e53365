// Runs report templates over a database to PDF files, the way the desktop
// runs them without their filter dialogs (scripts/screens, checking shipped
// templates by eye). The report options keep their defaults; the reports
// that need their dialog get a fixed answer: the graves by owner the
// dialog's default order, the journals the years 2000 to 2030.
//
//   cem_reports_render <database.fdb> <output folder> <template.rtm>...
//
// Each template's PDF is written to the output folder under the template's
// file name with ".pdf"; a template that finds no rows writes nothing.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <exception>
#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/reports/CEMSyRptMsgReportBusinessRules.h"
#include "cem/reports/QVRptCemCfExecUnit.h"
#include "cem/reports/QVRptCemOccExecUnit.h"
#include "cem/reports/QVRptCemPlotExecUnit.h"
#include "cem/reports/QVRptCodeTableExecUnit.h"
#include "cem/reports/QVRptReportUtils.h"
#include "cem/reports/QVRptSalesFinancialExecUnit.h"
#include "cem/reports/QVRptSalesJournalExecUnit.h"
#include "cem/rules/CEMDesktopEntryClasses.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/reports/ReportPainter.h"
#include "rtl/DateTime.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: cem_reports_render <database.fdb> <output folder> <template>...\n");
    return 2;
  }
  try {
    cem::TStorage& store = *cem::CemStorage();
    cem::SetDesktopEntryClasses(store);
    cem::SetReportEntryClasses(store);
    store.Database().SetDatabaseName(argv[1]);
    store.Database().Params().Add("user_name=SYSDBA");
    store.Open();
    zin::LoadDomainCatalogue(store.Database());
    cem::reports::RegisterGraveReportExecutors();
    cem::reports::RegisterListReportExecutors();
    cem::reports::RegisterOccupantAndSetupReportExecutors();
    // The cemetery setup report runs only through its dialog: answer it with
    // its defaults (every active cemetery).
    cem::reports::TQVRptCemCfExec::SetCemeterySetupDialog(
        [](const cem::TCemCfInputOptions&, cem::TCemCfOutputOptions&) { return true; });
    cem::reports::RegisterJournalReportExecutors();
    cem::reports::TQVRptSalesFinancialExec::SetReportOptionsDialog(
        [](cem::reports::report_options::TReportOptions&) {});
    cem::reports::TQVRptCemPlotExec::SetGravesDialog(
        [](const cem::TGraveInputOptions& input, cem::TGraveOutputOptions& output) {
          if (input.DefaultOrderBy == "OWNER") output.OrderFields = "LAST_NAME, FIRST_NAME,";
          return true;
        });
    cem::reports::SetJournalDateDialog(
        [](rtl::TDateTime& begin_date, rtl::TDateTime& end_date, zin::TQVPrintReportTo&) {
          begin_date = rtl::EncodeDate(2000, 1, 1);
          end_date = rtl::EncodeDate(2030, 12, 31);
          return true;
        });
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QString target;
    cem::reports::SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
      zin::reports::WritePdf(report, target);
    });
    for (int i = 3; i < argc; ++i) {
      const QFileInfo source(QString::fromLocal8Bit(argv[i]));
      target = out.filePath(source.completeBaseName() + ".pdf");
      const std::string key = cem::reports::ReadComponentCaption(argv[i], "RTMDMNAME");
      const bool needs_dialog = key == "QV_RPT_GRAVEBYOWNER_EXEC" || key == "SALESJOURNAL" ||
                                key == "CASHJOURNAL" || key.find("CEMCF") != std::string::npos;
      cem::reports::RunReport(argv[i], "VIEW", nullptr, false, !needs_dialog);
      std::printf("%s\n", QFile::exists(target) ? qPrintable(target) : "(no rows)");
    }
    store.Close();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cem_reports_render: %s\n", e.what());
    return 1;
  }
  return 0;
}
