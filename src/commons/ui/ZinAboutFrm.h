// The about box (product, build, copyright, maker's contact details, free
// resources refreshed every second) and the log viewer (the program's log
// file: print, empty, copy, or hand it or one of the two INI files to the
// mail program). UI thread only.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QTimer;
class QToolButton;

namespace Ui {
class ZinAboutForm;
class ZinLogForm;
}  // namespace Ui

namespace zin {

// Percent of free resources of the kind (1 GDI, 2 user); no such figure
// exists here, so it is 90 as for a system without the resource library.
int GetFreeSystemResources(int kind);

// The maker's contact details come from the program's version information
// (CompanyName, CompanyAddress, CompanyCityStateZip, CompanyPhone, CompanyFax,
// CompanyMailto, CompanyWebsite); a value the program does not carry leaves
// its line out.
class TZinAboutForm : public QDialog {
  Q_OBJECT

 public:
  explicit TZinAboutForm(QWidget* parent = nullptr);
  ~TZinAboutForm() override;

  // A value of the version information by name; tests replace the source.
  // The default reads the running program's (`GetFileVersionValue`).
  using VersionValues = std::function<std::string(const std::string& name)>;
  static void SetVersionValues(VersionValues values);
  // Opens the web-site or mail-to label's text with the desktop's program,
  // under the hourglass; raises what `OpenInBrowser` raises.
  void OpenCompanyLink(const QLabel* label);
  // Refreshes the resource figures (also on every timer tick).
  void FormUpdateUIActionExecute();
  // The system information tool: none is known here, so the person is told.
  void SysteminfobuttonClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::ZinAboutForm> FUi;
  QTimer* ResourceTimer;
};

void ShowAboutBox();

class TZinLogForm : public QDialog {
  Q_OBJECT

 public:
  enum class Source { LogFile, AppIni, UserIni };
  explicit TZinLogForm(QWidget* parent = nullptr);
  ~TZinLogForm() override;

  void EmptyButtonClick();
  void PrintButtonClick();
  // The text that Print sends: the selection, or the whole log when it is blank.
  std::string TextToPrint() const;
  void SetSource(Source source) { FSource = source; }
  Source CurrentSource() const { return FSource; }
  std::string SourceFileName() const;
  void IncludeFileinEmail1Click();
  // Writes a mail draft with the source file attached (WriteSupportPacketDraft)
  // and hands it to the desktop's mail program. Raises rtl::Exception when no
  // program takes it, and what writing the draft raises.
  void AttachFiletoEmail1Click();

  // Opens a written draft; false when nothing could open it. Tests replace it.
  // The default hands the file to the desktop (QDesktopServices).
  using DraftOpener = std::function<bool(const std::string& draft_path)>;
  // Installed only by tests, around the test that opens a draft.
  static void SetDraftOpener(DraftOpener opener);

  // Prints a text under a job title; tests replace it. The default asks for
  // a printer with the print dialog.
  using Printer = std::function<void(const std::string& text, const std::string& title)>;
  // Installed only by tests, around the test that prints.
  static void SetPrinter(Printer printer);

 private:
  void ConnectSourceButton(QToolButton* button, Source source);

  std::unique_ptr<Ui::ZinLogForm> FUi;

  Source FSource = Source::LogFile;
};

void ShowLogViewer();

}  // namespace zin
