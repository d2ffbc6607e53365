// The system event entries report: the administrator chooses which entries
// of SY_EVT_ENTRIES to print (by type, date range and, in one variant,
// category) and sees how many the choice covers. The choice, its where text
// and the data module that counts and reads the entries are the connection
// layer's (commons/ibexpress/ZinEventEntries.h). Printing
// goes through the report template "SysEvent.RTM" of the reports folder,
// which the program's printer (`SetEventEntriesPrinter`) lays out; without
// the template the Print and Edit buttons are disabled. UI thread only.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "commons/ibexpress/ZinEventEntries.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zin {

class TIncCombo;
class TZINCalendarEdit;
class TZinIbxDataModule;

class TZINEventEntriesReportForm : public QDialog {
  Q_OBJECT

 public:
  TZINEventEntriesReportForm(TZinIbxDataModule& connection, QWidget* parent = nullptr);
  ~TZINEventEntriesReportForm() override;

  // Hides the category panel, or fills the category list.
  void ShowCategoryPanel(bool show);
  void SetEntryProcess(std::string process) { FEntryProcess = std::move(process); }
  std::string ReportTitle = "System Event Entries Report";
  // The choice the controls show now.
  EventEntriesChoice CurrentChoice() const;
  // Counts the entries of the current choice and shows the number.
  std::int64_t CountEntries();
  // "Print": more than 10000 entries ask whether to skip the preview.
  void btnPrintClick();
  void btnEditClick();
  const std::string& EntryProcess() const { return FEntryProcess; }
  TZINEventEntriesReportDataModule& DataModule() { return *FDataModule; }

  QCheckBox* ckbErrors;
  QCheckBox* ckbWarnings;
  QCheckBox* ckbInformation;
  QCheckBox* ckbCriticalWarnings;
  TZINCalendarEdit* edtBeginDate;
  TZINCalendarEdit* edtEndDate;
  QWidget* pnlCategory;
  TIncCombo* cbCategory;
  QLineEdit* edtNumberOfEntries;
  QPushButton* btnPrint;
  QPushButton* btnClose;
  QPushButton* btnEdit;

 private:
  void KindClicked(QCheckBox* box);
  void Recount();

  std::unique_ptr<TZINEventEntriesReportDataModule> FDataModule;
  std::string FEntryProcess;
};

// How the entries are printed.
enum class TEventEntriesPrintMode { Preview, Printer, Edit };
// Prints the form's current choice with its title; the reports install it.
using TEventEntriesPrinter =
    std::function<void(TZINEventEntriesReportForm& form, TEventEntriesPrintMode mode)>;
// Replaces the printer; returns the one replaced.
// Installed by the cemetery reports (cem::reports::InstallReportHooks) when
// the desktop registers its forms at start-up; tests install their own.
TEventEntriesPrinter SetEventEntriesPrinter(TEventEntriesPrinter printer);
// The file of the template: the reports folder (application INI "Paths",
// "Reports", else beside the program) and "SysEvent.RTM".
std::string EventEntriesTemplateFile();

// Shows the dialog modally for the process (empty: every process), with or
// without the category panel.
void ShowEventEntriesReport(TZinIbxDataModule& connection, const std::string& entry_process,
                            bool with_category);

}  // namespace zin
