// The mass data entry tool window: the entry frame, Create and Cancel, the
// progress of a run, and afterwards the list of addresses that existed
// already. It refuses to open while the main window is not in view mode.
// After a run it points the graves workspace at the first new grave, has
// the main window reload its task forms and closes.
//
// The exception list is kept as a tab-delimited text file (Location,
// CemeteryName, ErrorMsg) that the report "other/MassEntryReport.rtm" of
// the reports folder prints; the reports are a layer above, so the form
// hands the file to `SetExceptionReportPrinter`'s printer, and Edit hands the
// template to `SetExceptionReportEditor`'s editor, which the desktop installs.
// The form owns the frame; the host and the store are borrowed. UI thread
// only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cem/ui/base/QVChildFrm.h"

namespace Ui {
class QVMassDataEntryForm;
}  // namespace Ui

namespace cem {

class IQVToolWindowHost;
class TMassDataEntryFrame;
class TStorage;

// Prints the exception list of a run: the tab-delimited file and the
// template file name.
using TMassEntryReportPrinter =
    std::function<void(const std::string& exception_file, const std::string& template_file)>;
// Replaces the printer of the exception list; returns the one it replaces.
// Installed by the cemetery reports (cem::reports::InstallReportHooks) when
// the desktop registers its forms at start-up.
TMassEntryReportPrinter SetExceptionReportPrinter(TMassEntryReportPrinter printer);
// Opens the exception list's template (its file name relative to the reports
// folder) in the report designer. Edit is enabled only while one is
// installed; the desktop installs it beside the printer.
using TMassEntryReportEditor = std::function<void(const std::string& template_file)>;
// Replaces the editor; returns the one it replaces.
// Installed by the cemetery reports (cem::reports::InstallReportHooks) when
// the desktop registers its forms at start-up.
TMassEntryReportEditor SetExceptionReportEditor(TMassEntryReportEditor editor);

class TQVMassDataEntryForm : public TQVChildForm {
  Q_OBJECT

 public:
  static constexpr const char* kClassName = "TQVMassDataEntryForm";

  // Takes its host, and the host's store, from `owner` or the owner's
  // parents; raises EAssertionFailed when none is a host.
  explicit TQVMassDataEntryForm(QWidget* owner);
  // Without a host: adds the graves to `store`.
  explicit TQVMassDataEntryForm(TStorage& store, QWidget* owner = nullptr);
  ~TQVMassDataEntryForm() override;
  TQVMassDataEntryForm(const TQVMassDataEntryForm&) = delete;
  TQVMassDataEntryForm& operator=(const TQVMassDataEntryForm&) = delete;

  // The form refused to open (main window in edit mode) and closes itself.
  bool Refused() const { return FRefused; }
  TMassDataEntryFrame& Frame() const;

  void FormShow() override;
  void btnCreateClick();
  void btnCancelClick();
  void btnEditClick();

 private:
  TQVMassDataEntryForm(QWidget* owner, IQVToolWindowHost* host, TStorage& store);
  void ShowRecordAdded();

  std::unique_ptr<Ui::QVMassDataEntryForm> FUi;
  IQVToolWindowHost* FToolHost;
  bool FRefused = false;
};

}  // namespace cem
