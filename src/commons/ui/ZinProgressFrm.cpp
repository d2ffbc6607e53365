/*
 * Drives two progress dialogs from code that runs on the UI thread, redrawing at once and then
 * processing events so that a Cancel click gets through in mid-work. The step dialog is either
 * advanced by its caller or follows a source: an observer registered there calls back, and the
 * form reads the source's current figures into bar and label. Cancel goes to the source when there
 * is one and otherwise sets a flag for the caller to poll. The record dialog keeps its outcome in
 * `FCloseResult`.
 */
#include "commons/ui/ZinProgressFrm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "commons/ddl/ZinBusinessRules.h"
#include "ui_ZinProgressFrm.h"
#include "ui_ZinReportProgressFrm.h"

namespace zin {

namespace {

// `CustomizeWindowHint` drops the default title bar buttons, so just the title is left.
Qt::WindowFlags DialogWithoutIcons() {
  return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

}  // namespace

TZinProgressForm::TZinProgressForm(QWidget* owner)
    : QDialog(owner, DialogWithoutIcons()), FUi(std::make_unique<Ui::ZinProgressForm>()) {
  FUi->setupUi(this);
  connect(FUi->CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
}

// The source was given a raw pointer to the observer, which must be unregistered before
// `FObserver` dies. The source has to outlive this form or be cleared first.
TZinProgressForm::~TZinProgressForm() { ClearProgressSource(); }

void TZinProgressForm::InitStatus(int start, int total) {
  FUi->ProgressBar->setMinimum(0);
  FUi->ProgressBar->setMaximum(total - start);
  // The closing `UpdateStatus` counts the first step: `InitStatus(2, 12)` sets the range 0..10 and
  // shows "Step 1 of 10".
  FUi->ProgressBar->setValue(0);
  FCancelRequested = false;
  UpdateStatus();
}

void TZinProgressForm::UpdateStatus() {
  // `QProgressBar` ignores values past a maximum above zero, so extra calls leave the count at the
  // last step.
  FUi->ProgressBar->setValue(FUi->ProgressBar->value() + 1);
  FUi->ProgressLabel->setText(
      QString("Step %1 of %2").arg(FUi->ProgressBar->value()).arg(FUi->ProgressBar->maximum()));
  Repaint();
}

void TZinProgressForm::SetSubMsg(const std::string& value) {
  QString text =
      QString("Step %1 of %2").arg(FUi->ProgressBar->value()).arg(FUi->ProgressBar->maximum());
  if (!value.empty()) text += " (" + QString::fromStdString(value) + ")";
  FUi->ProgressLabel->setText(text);
  Repaint();
}

void TZinProgressForm::Repaint() {
  FUi->ProgressLabel->repaint();
  FUi->ProgressBar->repaint();
  // Pending handlers run in here, so callers may be re-entered between two steps.
  QApplication::processEvents();
}

void TZinProgressForm::SetProgressSource(IZINProgressAlerts* source) {
  FProgressSource = source;
  if (!source) return;
  if (!FObserver) {
    FObserver = std::make_unique<TZINObserver>();
    FObserver->SetEventName("prog");
    FObserver->SetEnabled(true);
    FObserver->SetOnChange([this](TZINObserver&) { RefreshFromSource(); });
  }
  source->RegisterObserver(FObserver.get());
  FUi->CancelButton->setEnabled(true);
}

void TZinProgressForm::ClearProgressSource() {
  if (FProgressSource && FObserver) FProgressSource->UnRegisterObserver(FObserver.get());
  FProgressSource = nullptr;
}

void TZinProgressForm::RefreshFromSource() {
  if (!FProgressSource) return;
  auto info = FProgressSource->GetProgress();
  if (!info) return;
  FUi->ProgressBar->setMinimum(info->MinValue());
  FUi->ProgressBar->setMaximum(info->MaxValue());
  FUi->ProgressBar->setValue(info->CurrentValue());
  FUi->ProgressLabel->setText(QString::fromStdString(info->StatusMsg()));
  Repaint();
}

void TZinProgressForm::CancelButtonClick() {
  if (!FProgressSource) {
    FCancelRequested = true;
    return;
  }
  if (auto info = FProgressSource->GetProgress()) info->RequestCancel();
}

TZinReportProgressForm::TZinReportProgressForm(QWidget* owner)
    : QDialog(owner, DialogWithoutIcons()),
      FCloseResult(mrOk),
      FUi(std::make_unique<Ui::ZinReportProgressForm>()) {
  FUi->setupUi(this);
  connect(FUi->CancelButton, &QPushButton::clicked, this, [this] {
    FCloseResult = mrCancel;
    reject();
  });
}

TZinReportProgressForm::~TZinReportProgressForm() = default;

void TZinReportProgressForm::SetLabelCaption(const std::string& text) {
  FUi->pnlHeader->setText(QString::fromStdString(text));
}

void TZinReportProgressForm::SetDisableCancel(bool value) {
  FDisableCancel = value;
  FUi->CancelButton->setEnabled(!value);
  QApplication::processEvents();
  repaint();
}

void TZinReportProgressForm::SetNbrofRecords(int value) {
  FUi->lblRecord->setVisible(true);
  FUi->lblCount->setVisible(true);
  FNbrofRecords = value;
  if (value == -1) {
    FUi->lblRecord->setVisible(false);
    FUi->lblCount->setVisible(false);
    FNbrofRecords = 100;
  } else if (value == -2 || value == -3) {
    FUi->lblRecord->setText(value == -2 ? "Calculating number of records..."
                                        : "Preparing report, please wait...");
    FUi->lblCount->clear();
    repaint();
    // With a minimum of 0, a maximum of 0 turns the bar into a busy indicator, and `IncrementBar`
    // then skips counting.
    FNbrofRecords = 0;
  } else {
    FUi->lblRecord->setText("Record:");
  }
  FUi->ProgressBar->setMaximum(FNbrofRecords);
  FUi->ProgressBar->setValue(0);
  // Writes "1 of n" into the label; the bar then goes back to 0, so the caller's first step reads
  // "1 of n" again and later ones count on.
  IncrementBar();
  FUi->ProgressBar->setValue(0);
}

void TZinReportProgressForm::IncrementBar() {
  if (FNbrofRecords > 0) {
    FUi->ProgressBar->setValue(FUi->ProgressBar->value() + 1);
    FUi->lblCount->setText(
        QString("%1 of %2").arg(FUi->ProgressBar->value()).arg(FUi->ProgressBar->maximum()));
  }
  QApplication::processEvents();
  raise();
  repaint();
}

}  // namespace zin
