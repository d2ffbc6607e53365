/*
 * Shows a template's text beside a live preview and writes the text back on request. An edit
 * restarts a single-shot timer; when it fires, UpdatePreview turns the text into a Report, lays it
 * out through FLayout and swaps in the new pages only if both steps succeed. A failure goes to
 * ShowError, with the line that LineOfError finds in the message. FFileName is the template being
 * edited and FSaveFileName is where Save writes, so the two can differ until a save succeeds. The
 * document's modified flag drives both the title mark and the question asked on closing.
 */
#include "commons/reports/ZinReportEditorFrm.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTimer>
#include <string_view>

#include "commons/reports/ReportModel.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/TemplateFiles.h"
#include "commons/reports/TemplateReader.h"
#include "commons/reports/ZinReportPreviewFrm.h"
#include "commons/ui/ZinDialogs.h"
#include "rtl/Exceptions.h"
#include "ui_ZinReportEditorFrm.h"

namespace zin::reports {

namespace {

// The reader and the model name the line of what they refuse as
// "Template line N: ..."; 0 when the message names none.
int LineOfError(const std::string& message) {
  static constexpr std::string_view kPrefix = "Template line ";
  const std::size_t at = message.find(kPrefix);
  if (at == std::string::npos) return 0;
  int line = 0;
  for (std::size_t i = at + kPrefix.size(); i < message.size(); ++i) {
    const char c = message[i];
    if (c == ':') return line;
    // The size is tested before the next digit is added, so line never passes 100,000,009 and
    // cannot overflow an int.
    if (c < '0' || c > '9' || line > 10'000'000) return 0;
    line = line * 10 + (c - '0');
  }
  return 0;
}

std::string ReadTemplateText(const std::string& file_name) {
  QFile file(QString::fromStdString(file_name));
  if (!file.open(QIODevice::ReadOnly))
    throw rtl::EFOpenError("Cannot open file \"" + file_name + "\".");
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

LaidOutReport LayOutOverNoData(const Report& report) {
  LayoutOptions options;
  options.measure = &PainterTextMeasure();
  return LayoutReport(report, {}, options);
}

}  // namespace

TZinReportEditorForm::TZinReportEditorForm(const std::string& file_name, ReportPreviewLayout layout,
                                           QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint),
      FFileName(file_name),
      FSaveFileName(file_name),
      FLayout(layout ? std::move(layout) : ReportPreviewLayout(&LayOutOverNoData)),
      FUi(std::make_unique<Ui::ZinReportEditorForm>()) {
  FUi->setupUi(this);
  const std::string bytes = ReadTemplateText(file_name);
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // The decoder reports malformed input only through its error state, so this test has to follow
  // the decoding.
  if (utf8.hasError()) {
    // Not UTF-8: each byte is shown as its Latin-1 character and written back
    // as that byte, so that saving changes only what was edited.
    FLatin1 = true;
    text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  // Filling the editor and clearing the modified flag come before the connections below, so
  // loading neither starts the timer nor marks the window as changed.
  FUi->edtTemplate->setPlainText(text);
  FUi->edtTemplate->document()->setModified(false);
  FUi->lblTemplateError->setStyleSheet("color: #b00000;");
  // The preview borrows the FPages member itself, which is why UpdatePreview refills that member
  // instead of building a new preview.
  FPreview = new TZinReportPreviewForm(FPages, FUi->pnlPreview);
  FPreview->SetEmbedded();
  FUi->layPreview->addWidget(FPreview);
  // The text takes two fifths of the room, the preview the rest.
  FUi->splEditor->setStretchFactor(0, 2);
  FUi->splEditor->setStretchFactor(1, 3);
  // QSplitter shares out its real width in the ratio of these sizes: 1000 pixels become about 400
  // and 600.
  FUi->splEditor->setSizes({2000, 3000});
  FPreviewTimer = new QTimer(this);
  FPreviewTimer->setSingleShot(true);
  FPreviewTimer->setInterval(kPreviewDelayMs);
  connect(FPreviewTimer, &QTimer::timeout, this, [this] { UpdatePreview(); });
  // Starting a running timer begins its interval again, so a burst of typing leads to one layout,
  // 400 ms after its last change.
  connect(FUi->edtTemplate, &QPlainTextEdit::textChanged, FPreviewTimer,
          qOverload<>(&QTimer::start));
  connect(FUi->edtTemplate->document(), &QTextDocument::modificationChanged, this,
          [this](bool changed) { setWindowModified(changed); });
  connect(FUi->btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(FUi->btnClose, &QPushButton::clicked, this, &QWidget::close);
  UpdateTitle();
  // The first layout runs at once. A template that does not read as a report still opens, with its
  // error shown, because UpdatePreview catches the exception.
  UpdatePreview();
}

// Defined here, where the Ui class is complete, because the unique_ptr must be able to delete it.
TZinReportEditorForm::~TZinReportEditorForm() = default;

void TZinReportEditorForm::SetSaveFileName(const std::string& file_name, const std::string& note) {
  FSaveFileName = file_name;
  FUi->lblStandard->setText(QString::fromStdString(note));
  FUi->lblStandard->setVisible(!note.empty());
  UpdateTitle();
}

void TZinReportEditorForm::UpdateTitle() {
  FUi->lblFileName->setText(QString::fromStdString(FSaveFileName));
  // Qt shows [*] as a modified mark while windowModified is set and hides it otherwise. The title
  // names the template being edited, the label above the file that Save writes.
  setWindowTitle(QString("Report Template - %1[*]")
                     .arg(QFileInfo(QString::fromStdString(FFileName)).fileName()));
}

void TZinReportEditorForm::ShowError(int line, const std::string& message) {
  FUi->edtTemplate->SetErrorLine(line);
  FUi->lblTemplateError->setText(QString::fromStdString(message));
}

void TZinReportEditorForm::UpdatePreview() {
  // Drops a pending timeout, so a direct call is not followed by a second layout of the same text.
  FPreviewTimer->stop();
  const std::string text = FUi->edtTemplate->toPlainText().toStdString();
  try {
    // The report lives on the heap, so handing its pointer to FReport later does not move it and
    // the addresses held by the new pages stay valid.
    auto report = std::make_unique<Report>(BuildReport(ReadTemplate(text)));
    // Nothing in the form has changed up to here; an exception from reading, building or layout
    // leaves FPages and FReport as a matching pair.
    LaidOutReport pages = FLayout(*report);
    // The old pages point into the old report: both go at once.
    FPages = std::move(pages);
    // This destroys the old report, so it must come after the old pages are replaced, and the
    // preview is told only once both are new.
    FReport = std::move(report);
    FPreview->ReportChanged();
    ShowError(0, {});
  } catch (const std::exception& e) {
    // The preview keeps the last pages that were laid out.
    ShowError(LineOfError(e.what()), e.what());
  }
}

bool TZinReportEditorForm::Save() {
  const QString shown = FUi->edtTemplate->toPlainText();
  const std::string text = FLatin1 ? shown.toLatin1().toStdString() : shown.toStdString();
  try {
    SaveTemplateText(FSaveFileName, text);
  } catch (const EReportError& e) {
    ShowMessageDialog(e.what(), TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
    return false;
  }
  if (FSaveFileName != FFileName) {
    // From now on the copy is what is being edited.
    FFileName = FSaveFileName;
    // FFileName is set first because SetSaveFileName calls UpdateTitle, which takes the window
    // title from it.
    SetSaveFileName(FSaveFileName, "Saved as " + FSaveFileName + ".");
  }
  // Reached only after a successful write; a failed one leaves the text marked as changed, so
  // closing asks again.
  FUi->edtTemplate->document()->setModified(false);
  return true;
}

void TZinReportEditorForm::closeEvent(QCloseEvent* event) {
  if (FUi->edtTemplate->document()->isModified()) {
    const int answer = ShowMessageDialog(
        "The template " + FSaveFileName + " has changed.  Do you want to save the changes?",
        TMsgDlgType::mtConfirmation,
        TMsgDlgButtons{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbCancel});
    // Yes closes only if Save succeeded, so a failed write keeps the window and its text. No falls
    // through and closes without writing.
    if (answer == mrCancel || (answer == mrYes && !Save())) {
      event->ignore();
      return;
    }
  }
  event->accept();
  // Ends the modal loop of exec() as Esc would.
  QDialog::reject();
}

// Sends Esc through closeEvent and its question. closeEvent in turn names QDialog::reject
// explicitly, since a plain reject() would come back here and call close() again.
void TZinReportEditorForm::reject() { close(); }

void EditReportTemplate(const std::string& file_name, ReportPreviewLayout layout,
                        const std::string& save_file_name, const std::string& note,
                        QWidget* owner) {
  TZinReportEditorForm form(file_name, std::move(layout), owner);
  // With an empty name, or the template's own name, Save writes over the template and the note is
  // not shown.
  if (!save_file_name.empty() && save_file_name != file_name)
    form.SetSaveFileName(save_file_name, note);
  form.setWindowState(form.windowState() | Qt::WindowMaximized);
  form.exec();
}

}  // namespace zin::reports
