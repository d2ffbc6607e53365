// Runs report templates over a database to PDF files, the way the desktop
// runs them without their filter dialogs (scripts/screens, checking shipped
// templates by eye). The report options keep their defaults; the reports
// that need their dialog get a fixed answer: the graves by owner the
// dialog's default order, the journals the years 2000 to 2030.
//
//   cem_reports_render <database.fdb> <output folder> <template.rtm>...
//
// Each template's PDF is written to the output folder under the template's
// file name with ".pdf"; a template that finds no rows writes nothing and
// says "(no rows)". Nothing waits for a person: the tool runs unattended.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <exception>
#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/reports/CEMSyRptMsgReportBusinessRules.h"
#include "cem/reports/QVRptReportUtils.h"
#include "cem/reports/QVUnattendedReports.h"
#include "cem/rules/CEMDesktopEntryClasses.h"
#include "commons/ibexpress/ZinOwnerStore.h"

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
    zin::OpenStoreAsOwner(store, argv[1]);
    cem::reports::InstallUnattendedReportRuns("cem_reports_render");
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QString target;
    bool no_rows = false;
    // A template whose options ask for a PDF to open gets it copied instead.
    cem::reports::SetReportPdfOpener([&](const std::string& file_name) {
      QFile::remove(target);
      QFile::copy(QString::fromStdString(file_name), target);
    });
    cem::reports::SetReportNoRowsNotice([&](const std::string&) { no_rows = true; });
    for (int i = 3; i < argc; ++i) {
      const QFileInfo source(QString::fromLocal8Bit(argv[i]));
      target = out.filePath(source.completeBaseName() + ".pdf");
      // The pages stream into the file as they are laid out.
      cem::reports::SetReportPdfTarget({target.toStdString(), {}});
      const bool needs_dialog = cem::reports::ReportNeedsItsDialog(argv[i]);
      // A file of an earlier render would pass for this one's.
      QFile::remove(target);
      no_rows = false;
      cem::reports::RunReport(argv[i], "VIEW", nullptr, false, !needs_dialog);
      if (no_rows)
        std::printf("(no rows)\n");
      else
        std::printf("%s\n", QFile::exists(target) ? qPrintable(target) : "(nothing written)");
    }
    store.Close();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cem_reports_render: %s\n", e.what());
    return 1;
  }
  return 0;
}
