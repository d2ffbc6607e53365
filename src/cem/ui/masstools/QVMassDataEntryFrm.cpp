/*
 * Drives a run that adds many graves. The constructor wires the buttons and turns the form away
 * when its host is not in view mode; Create hands the work to the entry frame, whose callback
 * feeds the progress bar and pumps events. After the run the exception list goes to the installed
 * printer, the host's graves filter is moved to the entered location, the host reloads and the
 * form closes. Printer and editor are process-wide hooks that start out empty, so both are tested
 * before a call, and the editor has to be installed before a form is constructed for Edit to be
 * enabled.
 */
#include "cem/ui/masstools/QVMassDataEntryFrm.h"

#include <QApplication>
#include <QTimer>

#include "ui_QVMassDataEntryFrm.h"

#include "cem/rules/CEMPltBusinessRules.h"
#include "cem/ui/graves/QVGravesAdjustFilter.h"
#include "cem/ui/masstools/QVMassDataEntryFrame.h"
#include "cem/ui/masstools/QVToolWindowHost.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"

namespace cem {

namespace {

// Relative to the reports folder.
constexpr const char* kReportTemplate = "other/MassEntryReport.rtm";

// Kept inside a function so that the hook exists from the first call on, whatever the order in
// which static objects are initialised.
TMassEntryReportPrinter& ReportPrinter() {
  static TMassEntryReportPrinter printer;
  return printer;
}

TMassEntryReportEditor& ReportEditor() {
  static TMassEntryReportEditor editor;
  return editor;
}

}  // namespace

// The old editor is moved out before the new one goes in, so a caller can restore it later by
// passing the returned value back. A form that is already open keeps the Edit state its
// constructor chose.
TMassEntryReportEditor SetExceptionReportEditor(TMassEntryReportEditor editor) {
  TMassEntryReportEditor previous = std::move(ReportEditor());
  ReportEditor() = std::move(editor);
  return previous;
}

TMassEntryReportPrinter SetExceptionReportPrinter(TMassEntryReportPrinter printer) {
  TMassEntryReportPrinter previous = std::move(ReportPrinter());
  ReportPrinter() = std::move(printer);
  return previous;
}

TQVMassDataEntryForm::TQVMassDataEntryForm(QWidget* owner)
    : TQVMassDataEntryForm(owner, FindToolWindowHost(owner), ToolHostStoreOf(owner)) {}

TQVMassDataEntryForm::TQVMassDataEntryForm(TStorage& store, QWidget* owner)
    : TQVMassDataEntryForm(owner, FindToolWindowHost(owner), store) {}

TQVMassDataEntryForm::TQVMassDataEntryForm(QWidget* owner, IQVToolWindowHost* host, TStorage& store)
    : TQVChildForm(owner), FUi(std::make_unique<Ui::QVMassDataEntryForm>()), FToolHost(host) {
  setObjectName(kClassName);
  FUi->setupUi(this);
  // Frame() dereferences a pointer that setupUi fills, so it must not be called any earlier.
  Frame().SetStore(store);
  FormCreate();
  FUi->lblRecord->hide();
  FUi->lblRecordNbr->hide();
  FUi->ProgressBar1->hide();
  // Without a designer (a program that installs none) there is nothing to edit in.
  FUi->btnEdit->setEnabled(static_cast<bool>(ReportEditor()));
  connect(FUi->btnCreate, &QPushButton::clicked, this,
          zin::GuardedSlot([this] { btnCreateClick(); }));
  connect(FUi->btnCancel, &QPushButton::clicked, this,
          zin::GuardedSlot([this] { btnCancelClick(); }));
  connect(FUi->btnEdit, &QPushButton::clicked, this, zin::GuardedSlot([this] { btnEditClick(); }));
  if (FToolHost != nullptr && FToolHost->ToolHostMode() != TMode::mViewMode) {
    FRefused = true;
    zin::ShowMessageDialog(
        "You may not use this tool while in edit mode.  Please save or cancel your changes first.",
        zin::TMsgDlgType::mtError, zin::TMsgDlgButtons{zin::TMsgDlgBtn::mbOK});
    // The close waits for the event loop, because a modal result set inside the constructor would
    // come before the caller has shown the form. With `this` as the timer's context, the call is
    // dropped if the form is destroyed first.
    QTimer::singleShot(0, this, [this] {
      SetModalResult(zin::mrCancel);
      close();
    });
  }
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
TQVMassDataEntryForm::~TQVMassDataEntryForm() = default;

TMassDataEntryFrame& TQVMassDataEntryForm::Frame() const { return *FUi->frameMassDataentry; }

void TQVMassDataEntryForm::FormShow() {
  TQVChildForm::FormShow();
  Frame().SetFocustoFirstControl();
}

// The maximum is set before the value because QProgressBar ignores a value beyond its range.
// Record 3 of 10 gives "3 of 10".
void TQVMassDataEntryForm::ShowRecordAdded() {
  FUi->ProgressBar1->setMaximum(Frame().NbrofRecords());
  FUi->ProgressBar1->setValue(Frame().RecordOn());
  FUi->lblRecordNbr->setText(
      QString("%1 of %2").arg(FUi->ProgressBar1->value()).arg(FUi->ProgressBar1->maximum()));
  repaint();
  // Lets the person click Cancel during the run.
  QApplication::processEvents();
}

void TQVMassDataEntryForm::btnCreateClick() {
  TMassDataEntryFrame& frame = Frame();
  if (!frame.CanContinue()) return;
  {
    zin::HourglassCursor hourglass;
    frame.DisableControls();
    // ShowRecordAdded processes events during the run, so a second click must not be able to start
    // another one. The disabled button is also how btnCancelClick knows that a run is under way.
    FUi->btnCreate->setEnabled(false);
    FUi->lblRecord->show();
    FUi->lblRecordNbr->clear();
    FUi->lblRecordNbr->show();
    FUi->ProgressBar1->show();
    frame.SetOnRecordAdded([this] { ShowRecordAdded(); });
    frame.AddGraves();
  }
  if (frame.NbrofExceptions() > 0 && ReportPrinter())
    ReportPrinter()(frame.ExceptionFileName(), kReportTemplate);
  FUi->lblRecordNbr->hide();
  FUi->ProgressBar1->hide();
  FUi->lblRecord->setText("Reloading graves...");
  FUi->btnCancel->setEnabled(false);
  // Paints the reload message now, since the reload below runs before control returns to the event
  // loop.
  repaint();
  if (FToolHost != nullptr) {
    const TCemPlotPKInfo pk(frame.GetCemCode(), frame.GetLevel1(), frame.GetLevel2(),
                            frame.GetLevel3(), frame.GetLevel4(), frame.GetLevel5());
    // The filter is adjusted first, so that it is already in place when the task forms read again.
    TQVGravesAdjustFilter().Execute(FToolHost->ToolHostActiveForm(), pk);
    FToolHost->ToolHostReload(false);
  }
  // Once AddGraves has returned, the result is mrOk whether or not Cancel was clicked during the
  // run.
  SetModalResult(zin::mrOk);
  close();
}

void TQVMassDataEntryForm::btnCancelClick() {
  // During a run this click arrives from inside ShowRecordAdded, with btnCreateClick still on the
  // stack, so it sets just the flag and leaves the closing to btnCreateClick.
  Frame().SetCancel(true);
  // Before a run Cancel simply leaves.
  if (FUi->btnCreate->isEnabled()) {
    SetModalResult(zin::mrCancel);
    close();
  }
}

void TQVMassDataEntryForm::btnEditClick() {
  if (ReportEditor()) ReportEditor()(kReportTemplate);
}

}  // namespace cem
