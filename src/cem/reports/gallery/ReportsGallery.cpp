// The report selection dialog outside the desktop shell, over a small tree of
// sample templates in a temporary folder, and the dialogs report scripts open
// (starting label, letter text).
//
//   cem_reports_gallery <output folder>   renders the dialog to a PNG file
//                                         (scripts/screens)
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cem/reports/QVReportSelectionFrm.h"
#include "commons/reports/ZinReportLetterFrm.h"
#include "commons/reports/ZinStartingLabelFrm.h"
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

bool RenderStartingLabel(const QString& folder) {
  zin::reports::TZinStartingLabelForm form;
  form.TotalRowNbr = 10;
  form.TotalColumnNbr = 3;
  form.show();
  QApplication::processEvents();
  return zin::screens::SaveWidget(form, folder, "TZinStartingLabelForm",
                                  zin::screens::Showing::AsItIs);
}

bool RenderLetter(const QString& folder) {
  QTemporaryDir dir;
  const std::string report = dir.filePath("owners.rtm").toStdString();
  QFile letter(dir.filePath("owners.rtf"));
  if (!letter.open(QIODevice::WriteOnly)) return false;
  letter.write(
      "{\\rtf1\\ansi\\pard\\ql Dear lot owner,\\par\\par We are writing to let you know "
      "that the {\\b spring clean-up} of the grounds begins on the {\\i first Monday} of "
      "April.\\par\\pard{\\*\\pn\\pnlvlblt}\\ql Please remove winter decorations.\\par"
      "\\pard{\\*\\pn\\pnlvlblt}\\ql Flowers in urns may stay.\\par\\pard\\qc "
      "The Cemetery Office}");
  letter.close();
  zin::reports::TZinReportLetterForm form;
  form.LoadLetter(report);
  form.resize(520, 400);
  form.show();
  QApplication::processEvents();
  return zin::screens::SaveWidget(form, folder, "TZinReportLetterForm",
                                  zin::screens::Showing::AsItIs);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("screens");
  const bool selection = RenderReportSelection(folder);
  const bool label = RenderStartingLabel(folder);
  const bool letter = RenderLetter(folder);
  return selection && label && letter ? 0 : 1;
}
