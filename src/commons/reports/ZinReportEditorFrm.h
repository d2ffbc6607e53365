// The report template editor: the template's text with its line numbers on
// the left, and on the right a live preview of the report laid out from that
// text over the data of the run that opened it. The preview follows the
// text a moment after the last keystroke; while the text does not read as a
// report, the preview keeps the last pages that did and the error is shown
// under the text, its line marked. Save writes the text safely and keeps the
// template's previous text as "<file>.bak" (TemplateFiles.h). Closing with
// unsaved changes asks whether to save them.
//
// A shipped template is never written: the caller names a copy to save to
// instead (`SetSaveFileName`), and after the first save the editor works on
// that copy. The form owns its preview and the laid-out pages; the layout
// function is copied and must stay valid while the form lives. UI thread only.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "commons/reports/ReportLayout.h"

class QCloseEvent;
class QTimer;

namespace Ui {
class ZinReportEditorForm;
}

namespace zin::reports {

class TZinReportPreviewForm;

// Lays a report out for the preview; throws what LayoutReport throws.
using ReportPreviewLayout = std::function<LaidOutReport(const Report& report)>;

class TZinReportEditorForm : public QDialog {
  Q_OBJECT

 public:
  // How long the preview waits after the last change of the text.
  static constexpr int kPreviewDelayMs = 400;

  // Reads the template; throws rtl::EFOpenError when it cannot be read. A
  // null layout lays the report out over no data.
  TZinReportEditorForm(const std::string& file_name, ReportPreviewLayout layout,
                       QWidget* owner = nullptr);
  ~TZinReportEditorForm() override;
  TZinReportEditorForm(const TZinReportEditorForm&) = delete;
  TZinReportEditorForm& operator=(const TZinReportEditorForm&) = delete;

  // Save writes `file_name` rather than the template opened, and `note`
  // tells the person so.
  void SetSaveFileName(const std::string& file_name, const std::string& note);
  // Where Save writes.
  const std::string& SaveFileName() const { return FSaveFileName; }

  // Writes the text; false (after telling the person) when it could not be
  // written, the file then as it was.
  bool Save();
  // Lays the text out now instead of after the delay.
  void UpdatePreview();

 protected:
  // Asks about unsaved changes; Cancel keeps the window open.
  void closeEvent(QCloseEvent* event) override;
  // Esc and the Close button go the way of the window's close box.
  void reject() override;

 private:
  void ShowError(int line, const std::string& message);
  void UpdateTitle();

  std::string FFileName;
  std::string FSaveFileName;
  ReportPreviewLayout FLayout;
  // The pages the preview borrows, and the report they point into; replaced
  // together after a layout that succeeded.
  std::unique_ptr<Report> FReport;
  LaidOutReport FPages;
  std::unique_ptr<Ui::ZinReportEditorForm> FUi;
  TZinReportPreviewForm* FPreview = nullptr;  // owned by its panel
  QTimer* FPreviewTimer = nullptr;            // owned by the form
  bool FLatin1 = false;                       // the file is not UTF-8
};

// Opens the editor maximised and returns when it closes. `save_file_name`
// empty saves over the template itself; otherwise see SetSaveFileName.
void EditReportTemplate(const std::string& file_name, ReportPreviewLayout layout,
                        const std::string& save_file_name = {}, const std::string& note = {},
                        QWidget* owner = nullptr);

}  // namespace zin::reports
