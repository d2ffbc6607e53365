// The report dialogs outside the desktop shell: the report selection over a
// small tree of sample templates in a temporary folder, and the two report
// option dialogs.
//
//   cem_reports_gallery <output folder>   renders the dialogs to PNG files
//                                         (scripts/screens)
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cem/reports/QVReportDetailSummaryFrm.h"
#include "cem/reports/QVReportOptionsFrm.h"
#include "cem/reports/QVReportSelectionFrm.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace {

bool WriteSampleTemplate(const QString& root, const QString& relative, const QString& caption) {
  const QString path = QDir(root).filePath(relative);
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(("object Report: TRptReport\n  ArchiveFileName = '" + caption + "'\nend\n").toUtf8());
  return true;
}

bool RenderReportSelection(const QString& folder) {
  QTemporaryDir dir;
  const QString standard = dir.filePath("REPORTS/Standard");
  const QString custom = dir.filePath("custom/QVDesktop");
  const struct {
    const QString& root;
    const char* file;
    const char* caption;
  } samples[] = {
      {standard, "Graves/GrvReport/available.rtm", "Available Graves"},
      {standard, "Graves/GrvReport/bysection.rtm", "Graves by Section"},
      {standard, "Graves/GrvReport/owners.rtm", "Grave Owners"},
      {standard, "Graves/deedcert.rtm", "Deed Certificate"},
      {standard, "Occupant/OccReport/interments.rtm", "Interments by Date"},
      {standard, "Contacts/labels.rtm", "Mailing Labels"},
      {standard, "Cemetery/census.rtm", "Cemetery Census"},
      {custom, "Graves/GrvReport/ours.rtm", "Copy of Grave Owners"},
  };
  for (const auto& sample : samples)
    if (!WriteSampleTemplate(sample.root, sample.file, sample.caption)) return false;
  cem::reports::TQVReportSelectionForm form;
  form.SetStandardReportsDirectory((standard + "/").toStdString());
  form.SetCustomReportsDirectory((custom + "/").toStdString());
  form.SetDefaultExpandedNodeName("graves\\grvreport");
  form.SetExpandDefault(true);
  form.resize(560, 460);
  form.show();
  QApplication::processEvents();
  form.SelectReport("Graves\\GrvReport\\Graves by Section");
  return zin::screens::SaveWidget(form, folder, "QVReportSelectionForm",
                                  zin::screens::Showing::AsItIs);
}

bool RenderReportOptions(const QString& folder) {
  cem::reports::TQVReportOptionsForm options;
  cem::reports::report_options::TReportOptions values;
  values.ReportNotation = "Prepared for the board meeting";
  options.LoadData(values);
  cem::reports::TQVReportDetailSummaryForm detail_summary;
  detail_summary.LoadData({});
  return zin::screens::SaveWidget(options, folder, "QVReportOptionsForm") &&
         zin::screens::SaveWidget(detail_summary, folder, "QVReportDetailSummaryForm");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("screens");
  const bool selection = RenderReportSelection(folder);
  const bool options = RenderReportOptions(folder);
  return selection && options ? 0 : 1;
}
