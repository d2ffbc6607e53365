// The report windows outside the desktop shell: the report selection over a
// small tree of sample templates in a temporary folder, the two report option
// dialogs, the preview window over a sample grouped report and that report's
// first page as printed (also searched, with its outline, and the e-mail
// dialog it opens), the progress form counting and with its moving bar, and
// the dialogs report scripts open (starting label, letter text).
//
//   cem_reports_gallery <output folder>   renders them to PNG files
//                                         (scripts/screens)
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <cstring>

#include "cem/reports/QVReportDetailSummaryFrm.h"
#include "cem/reports/QVReportOptionsFrm.h"
#include "cem/reports/QVReportSelectionFrm.h"
#include "cem/reports/QvProgressFrm.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/ScriptEngine.h"
#include "commons/reports/TemplateReader.h"
#include "commons/reports/ZinReportEditorFrm.h"
#include "commons/reports/ZinReportEmailFrm.h"
#include "commons/reports/ZinReportLetterFrm.h"
#include "commons/reports/ZinReportPreviewFrm.h"
#include "commons/reports/ZinStartingLabelFrm.h"
#include "commons/ui/gallery/ScreenshotFile.h"

namespace {

// Offers the preview's e-mail action; the gallery sends nothing.
class GalleryMailer : public zin::reports::ReportMailer {
 public:
  // Leaves the recipients empty, so code that shows a draft on its own has to add them, as the
  // e-mail dialog at the end of RenderReportPreview does.
  zin::MailMessage Draft(const std::string& title) override {
    zin::MailMessage draft;
    draft.from = "office@elmwood.example";
    draft.cc = {"office@elmwood.example"};
    draft.subject = title;
    draft.body = title + "\r\n";
    return draft;
  }
  void Send(const zin::MailMessage&) override {}
};

// Writes the smallest template that has a caption: a report object whose ArchiveFileName is the
// caption. QFile does not create folders, so the path's folders are made first. The caption goes
// between quotes unescaped, so it must not contain an apostrophe. A file that cannot be opened
// gives false.
bool WriteSampleTemplate(const QString& root, const QString& relative, const QString& caption) {
  const QString path = QDir(root).filePath(relative);
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(("object Report: TRptReport\n  ArchiveFileName = '" + caption + "'\nend\n").toUtf8());
  return true;
}

// Builds the two template folders on disk and lets the form read them. The temporary folder is
// declared before the form, so it is removed only after the form is gone.
bool RenderReportSelection(const QString& folder) {
  QTemporaryDir dir;
  const QString standard = dir.filePath("REPORTS/standard");
  const QString custom = dir.filePath("custom/QVDesktop");
  // The roots are held by reference, so `standard` and `custom` must outlive this table. Seven
  // samples go under the standard root and one under the custom root, in nested folders, so the
  // tree has several branches.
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
  // filePath() returns no trailing slash, so one is added to each root here.
  form.SetStandardReportsDirectory((standard + "/").toStdString());
  form.SetCustomReportsDirectory((custom + "/").toStdString());
  // The folder is named in lower case with backslashes, although it was created on disk as
  // Graves/GrvReport. It is set before the form is shown.
  form.SetDefaultExpandedNodeName("graves\\grvreport");
  form.SetExpandDefault(true);
  form.resize(560, 460);
  form.show();
  QApplication::processEvents();
  // The path ends in the report's caption, not its file name: the sample written as bysection.rtm
  // is selected as "Graves by Section". The form is shown and its pending events handled first.
  form.SelectReport("Graves\\GrvReport\\Graves by Section");
  return zin::screens::SaveWidget(form, folder, "QVReportSelectionForm",
                                  zin::screens::Showing::AsItIs);
}

// Neither form is shown here before it is saved, unlike the forms saved with Showing::AsItIs. If
// the first picture fails, the && skips the second.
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

// Graves grouped by cemetery, each group counted, page numbers below.
constexpr const char* kSampleReport = R"(object Report: TRptReport
  PaperName = 'Letter'
  DataPipelineName = 'DBREPORT'
  object Header: TRptHeaderBand
    Height = 16
    object ReportTitle: TRptLabel
      Caption = 'Graves by Cemetery'
      Font.Size = 16
      Font.Style = [fsBold]
      Width = 120
      Height = 9
    end
    object PlotCaption: TRptLabel
      Caption = 'Plot'
      Font.Style = [fsBold]
      Left = 15
      Top = 10
      Width = 40
      Height = 5
    end
    object OwnerCaption: TRptLabel
      Caption = 'Owner'
      Font.Style = [fsBold]
      Left = 60
      Top = 10
      Width = 60
      Height = 5
    end
    object PriceCaption: TRptLabel
      Caption = 'Price'
      Font.Style = [fsBold]
      Alignment = taRightJustify
      Left = 150
      Top = 10
      Width = 40
      Height = 5
    end
    object HeaderLine: TRptLine
      Position = lpBottom
      Top = 10
      Width = 190
      Height = 6
    end
  end
  object Group1: TRptGroup
    BreakName = 'CEMETERY'
    object GroupHeader1: TRptGroupHeaderBand
      Height = 9
      object CemeteryName: TRptDBText
        DataField = 'CEMETERY'
        Font.Size = 12
        Font.Style = [fsBold]
        Top = 2
        Width = 100
        Height = 6
      end
    end
    object GroupFooter1: TRptGroupFooterBand
      Height = 10
      object GroupCount: TRptVariable
        OnCalc.Strings = (
          'Value = ''Graves in '' + Field(''CEMETERY'') + '': '' + inGroup;'
          'inGroup = 0;')
        Font.Style = [fsItalic]
        Left = 15
        Top = 1
        Width = 120
        Height = 6
      end
    end
  end
  object Detail: TRptDetailBand
    Height = 6
    object LineNo: TRptVariable
      OnCalc.Strings = (
        'inGroup = (typeof inGroup === ''number'' ? inGroup : 0) + 1;'
        'Value = inGroup;')
      Alignment = taRightJustify
      Width = 10
      Height = 5
    end
    object PlotText: TRptDBText
      DataField = 'PLOT'
      Left = 15
      Width = 40
      Height = 5
    end
    object OwnerText: TRptDBText
      DataField = 'OWNER'
      Left = 60
      Width = 80
      Height = 5
    end
    object PriceText: TRptDBText
      DataField = 'PRICE'
      DisplayFormat = '#,0.00'
      Alignment = taRightJustify
      Left = 150
      Width = 40
      Height = 5
    end
  end
  object Footer: TRptFooterBand
    Height = 8
    object PrintedOn: TRptSystemVariable
      VarType = vtDate
      Width = 50
      Height = 5
    end
    object PageText: TRptSystemVariable
      VarType = vtPageSetDesc
      Alignment = taRightJustify
      Left = 140
      Width = 50
      Height = 5
    end
  end
end
)";

// The sample report's rows: graves of three cemeteries.
void FillSampleRows(zin::reports::MemoryPipeline& rows) {
  // The eight owners are dealt out in turn by the running row number, so one owner turns up in
  // several cemeteries.
  const char* owners[] = {"Ada Lindqvist", "Bram Okafor",  "Carmen Ruiz", "Dmitri Vale",
                          "Elin Marsh",    "Femi Adeyemi", "Greta Holm",  "Hugo Brandt"};
  const struct {
    const char* name;
    int graves;
  } cemeteries[] = {{"Elmwood", 23}, {"Oakwood", 31}, {"Pinecrest", 12}};
  // `n` runs on over all 66 rows (23 + 31 + 12) while `i` starts again at 1 in each cemetery. The
  // rows of a cemetery are added together because the report starts a new group whenever CEMETERY
  // changes.
  int n = 0;
  for (const auto& cemetery : cemeteries) {
    for (int i = 1; i <= cemetery.graves; ++i, ++n) {
      // Four plots make a row: plots 1 to 4 give (i + 3) / 4 = 1 and plot 5 gives 2. Owners repeat
      // every 8 rows and prices every 7; for n = 9 that is Bram Okafor at 850 + 125 * 2 = 1100.
      // The values follow the column order given to MemoryPipeline.
      rows.Append({cemetery.name,
                   "Row " + std::to_string((i + 3) / 4) + ", plot " + std::to_string(i),
                   owners[n % 8], 850.0 + 125.0 * (n % 7)});
    }
  }
}

// Lays the sample report out once and uses that result three times: for the picture of the first
// page, the plain preview and the preview with a search. The e-mail dialog comes last. The first
// picture that cannot be saved ends the run with false.
bool RenderReportPreview(const QString& folder) {
  using namespace zin::reports;
  const Report report = BuildReport(ReadTemplate(kSampleReport));
  MemoryPipeline rows("DBREPORT", {"CEMETERY", "PLOT", "OWNER", "PRICE"});
  FillSampleRows(rows);
  PipelineSet pipelines;
  pipelines.Add(rows);
  // The engine runs the template's OnCalc scripts during layout. The detail line counts `inGroup`
  // up, and the group footer prints it and sets it back to 0 for the next cemetery. The options
  // hold only a pointer to the engine, so it must live until LayoutReport returns.
  ScriptEngine scripts(report, pipelines);
  LayoutOptions options;
  options.hook = &scripts;
  options.measure = &PainterTextMeasure();
  const LaidOutReport laid_out = LayoutReport(report, pipelines, options);
  if (!zin::screens::SavePicture(QPixmap::fromImage(RenderPage(laid_out, 0, 96)), folder,
                                 "ReportPage1")) {
    return false;
  }
  TZinReportPreviewForm preview(laid_out);
  preview.resize(960, 720);
  preview.show();
  QApplication::processEvents();
  // The zoom comes after the window has its size and its pending events are handled, so it is
  // applied to the window as the picture will show it.
  preview.ZoomPageWidth();
  if (!zin::screens::SaveWidget(preview, folder, "TZinReportPreviewForm",
                                zin::screens::Showing::AsItIs)) {
    return false;
  }
  // With all a run offers: the outline open and a search under way.
  PreviewOptions choices;
  choices.title = "Graves by Cemetery";
  choices.outline = true;
  choices.mailer = std::make_shared<GalleryMailer>();
  // An empty optional means no redone report, so the preview is offered the action without a
  // second layout to supply.
  choices.new_criteria = [] { return std::optional<RedoneReport>(); };
  TZinReportPreviewForm searched(laid_out, choices);
  searched.resize(1200, 760);
  searched.show();
  QApplication::processEvents();
  // Bram Okafor owns the rows where n % 8 is 1, the first being plot 2 of Elmwood, so the searched
  // text occurs near the start of the report and again further on.
  searched.findChild<QLineEdit*>("edtFindText")->setText("Okafor");
  searched.FindNext();
  QApplication::processEvents();
  if (!zin::screens::SaveWidget(searched, folder, "TZinReportPreviewForm-Search",
                                zin::screens::Showing::AsItIs)) {
    return false;
  }
  // The dialog gets a draft made here instead of one from the preview window. The attachment is
  // just a name; no PDF is written for it.
  zin::MailMessage draft = choices.mailer->Draft(choices.title);
  draft.to = {"ann@example.org"};
  draft.attachment_name = "Graves by Cemetery.pdf";
  TZinReportEmailForm email(draft);
  return zin::screens::SaveWidget(email, folder, "TZinReportEmailForm");
}

// The template editor on the sample report, with a line that does not read.
bool RenderReportEditor(const QString& folder) {
  using namespace zin::reports;
  QTemporaryDir dir;
  const QString file_name = dir.filePath("Graves by Cemetery.rtm");
  QFile file(file_name);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(kSampleReport, static_cast<qint64>(std::strlen(kSampleReport)));
  // Closing flushes the text to disk, which has to happen before the editor is given the file's
  // name.
  file.close();
  MemoryPipeline rows("DBREPORT", {"CEMETERY", "PLOT", "OWNER", "PRICE"});
  FillSampleRows(rows);
  PipelineSet pipelines;
  pipelines.Add(rows);
  // The editor calls this for its layouts. A new ScriptEngine each time makes script variables
  // such as `inGroup` start afresh, so counts from an earlier layout cannot leak into the next.
  // `pipelines` is captured by reference and therefore declared before the editor.
  TZinReportEditorForm editor(file_name.toStdString(), [&pipelines](const Report& report) {
    ScriptEngine scripts(report, pipelines);
    LayoutOptions options;
    options.hook = &scripts;
    options.measure = &PainterTextMeasure();
    return LayoutReport(report, pipelines, options);
  });
  editor.resize(1200, 760);
  editor.show();
  QApplication::processEvents();
  // A line typed without its "=": the error at its line beside the last
  // pages that were laid out.
  auto* text = editor.findChild<QPlainTextEdit*>("edtTemplate");
  if (text == nullptr) return false;
  // Blocks count from 0, so block 1 is the PaperName line. The cursor stands at its start, and the
  // inserted text becomes the template's second line, pushing PaperName down to the third.
  QTextCursor cursor(text->document()->findBlockByNumber(1));
  cursor.insertText("  Tag 7\n");
  editor.UpdatePreview();
  QApplication::processEvents();
  return zin::screens::SaveWidget(editor, folder, "TZinReportEditorForm",
                                  zin::screens::Showing::AsItIs);
}

bool RenderProgressForm(const QString& folder) {
  cem::reports::TQvProgressForm form;
  form.resize(420, 150);
  form.show();
  // The maximum is set before the first status, so 4750 is shown against 12000, a bar about 40
  // percent full.
  form.SetProgressMax(12000);
  form.UpdateStatus("Reading graves", 4750);
  if (!zin::screens::SaveWidget(form, folder, "TQvProgressForm", zin::screens::Showing::AsItIs)) {
    return false;
  }
  form.StartAniThread("Counting graves...");
  QElapsedTimer clock;
  // Events are handled for 400 milliseconds so that the moving bar has time to get under way and
  // be painted before the picture is taken.
  clock.start();
  while (clock.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 5);
  // The result is kept instead of returned at once, because the animation has to be ended whether
  // or not the picture was saved.
  const bool saved = zin::screens::SaveWidget(form, folder, "TQvProgressForm-Moving",
                                              zin::screens::Showing::AsItIs);
  form.TerminateAniThread();
  return saved;
}

bool RenderStartingLabel(const QString& folder) {
  zin::reports::TZinStartingLabelForm form;
  // The sheet's size is set before the form is shown: 10 rows by 3 columns, 30 labels to choose
  // from.
  form.TotalRowNbr = 10;
  form.TotalColumnNbr = 3;
  form.show();
  QApplication::processEvents();
  return zin::screens::SaveWidget(form, folder, "TZinStartingLabelForm",
                                  zin::screens::Showing::AsItIs);
}

bool RenderLetter(const QString& folder) {
  QTemporaryDir dir;
  // The form is given the report's name, owners.rtm, though only the letter owners.rtf exists in
  // the folder. The two share a base name, so rename them together.
  const std::string report = dir.filePath("owners.rtm").toStdString();
  QFile letter(dir.filePath("owners.rtf"));
  if (!letter.open(QIODevice::WriteOnly)) return false;
  // The RTF covers bold, italic, two bulleted paragraphs and a centred closing line, so the
  // picture shows each of these formats.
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
  // Fusion is drawn by Qt itself, so the pictures depend less on the platform's own look.
  QApplication::setStyle("Fusion");
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("screens");
  // Each result is stored before they are combined. Chaining the calls with && would skip the
  // remaining windows after the first failure; this way all are tried and the exit code still
  // reports it.
  const bool selection = RenderReportSelection(folder);
  const bool options = RenderReportOptions(folder);
  const bool preview = RenderReportPreview(folder);
  const bool editor = RenderReportEditor(folder);
  const bool progress = RenderProgressForm(folder);
  const bool label = RenderStartingLabel(folder);
  const bool letter = RenderLetter(folder);
  return selection && options && preview && editor && progress && label && letter ? 0 : 1;
}
