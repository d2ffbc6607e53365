// Runs report templates over a database to PDF files, the way the desktop
// runs them without their filter dialogs (scripts/screens, checking shipped
// templates by eye).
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

#include "cem/ddl/CEMDao.h"
#include "cem/reports/CEMSyRptMsgReportBusinessRules.h"
#include "cem/reports/QVRptCemPlotExecUnit.h"
#include "cem/reports/QVRptCodeTableExecUnit.h"
#include "cem/reports/QVRptContactsExecUnit.h"
#include "cem/reports/QVRptReportUtils.h"
#include "cem/rules/CEMDesktopEntryClasses.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/reports/ReportPainter.h"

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
    cem::reports::RegisterContactReportExecutors();
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QString target;
    cem::reports::SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
      zin::reports::WritePdf(report, target);
    });
    for (int i = 3; i < argc; ++i) {
      const QFileInfo source(QString::fromLocal8Bit(argv[i]));
      target = out.filePath(source.completeBaseName() + ".pdf");
      cem::reports::RunReport(argv[i], "VIEW", nullptr, false, true);
      std::printf("%s\n", QFile::exists(target) ? qPrintable(target) : "(no rows)");
    }
    store.Close();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cem_reports_render: %s\n", e.what());
    return 1;
  }
  return 0;
}
