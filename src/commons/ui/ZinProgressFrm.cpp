#include "commons/ui/ZinProgressFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "commons/ddl/ZinBusinessRules.h"

namespace zin {

namespace {

Qt::WindowFlags DialogWithoutIcons() {
  return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

}  // namespace

TZinProgressForm::TZinProgressForm(QWidget* owner) : QDialog(owner, DialogWithoutIcons()) {
  setObjectName("TZinProgressForm");
  setWindowTitle("Progress");
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setTextVisible(false);
  ProgressLabel = new QLabel(this);
  ProgressLabel->setObjectName("ProgressLabel");
  ProgressLabel->setAlignment(Qt::AlignCenter);
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setDefault(true);
  CancelButton->setEnabled(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(CancelButton);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addStretch(1);
  layout->addWidget(ProgressLabel);
  layout->addWidget(ProgressBar);
  layout->addStretch(1);
  layout->addLayout(buttons);
  resize(474, 199);
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
}

TZinProgressForm::~TZinProgressForm() { ClearProgressSource(); }

void TZinProgressForm::InitStatus(int start, int total) {
  ProgressBar->setMinimum(0);
  ProgressBar->setMaximum(total - start);
  ProgressBar->setValue(0);
  FCancelRequested = false;
  UpdateStatus();
}

void TZinProgressForm::UpdateStatus() {
  ProgressBar->setValue(ProgressBar->value() + 1);
  ProgressLabel->setText(QString("Step %1 of %2").arg(ProgressBar->value()).arg(ProgressBar->maximum()));
  Repaint();
}

void TZinProgressForm::SetSubMsg(const std::string& value) {
  QString text = QString("Step %1 of %2").arg(ProgressBar->value()).arg(ProgressBar->maximum());
  if (!value.empty()) text += " (" + QString::fromStdString(value) + ")";
  ProgressLabel->setText(text);
  Repaint();
}

void TZinProgressForm::Repaint() {
  ProgressLabel->repaint();
  ProgressBar->repaint();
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
  CancelButton->setEnabled(true);
}

void TZinProgressForm::ClearProgressSource() {
  if (FProgressSource && FObserver) FProgressSource->UnRegisterObserver(FObserver.get());
  FProgressSource = nullptr;
}

void TZinProgressForm::RefreshFromSource() {
  if (!FProgressSource) return;
  auto info = FProgressSource->GetProgress();
  if (!info) return;
  ProgressBar->setMinimum(info->MinValue());
  ProgressBar->setMaximum(info->MaxValue());
  ProgressBar->setValue(info->CurrentValue());
  ProgressLabel->setText(QString::fromStdString(info->StatusMsg()));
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
    : QDialog(owner, DialogWithoutIcons()), FCloseResult(mrOk) {
  setObjectName("TZinReportProgressForm");
  setWindowTitle("Report Progress");
  pnlHeader = new QLabel("Preparing Report...Click Cancel to Abort", this);
  pnlHeader->setObjectName("pnlHeader");
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setTextVisible(false);
  ProgressBar->setValue(0);
  lblRecord = new QLabel("Record:", this);
  lblRecord->setObjectName("lblRecord");
  lblCount = new QLabel(this);
  lblCount->setObjectName("lblCount");
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  auto* counts = new QHBoxLayout;
  counts->addWidget(lblRecord);
  counts->addWidget(lblCount, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pnlHeader);
  layout->addWidget(ProgressBar);
  layout->addLayout(counts);
  layout->addLayout(buttons);
  resize(283, 122);
  connect(CancelButton, &QPushButton::clicked, this, [this] {
    FCloseResult = mrCancel;
    reject();
  });
}

void TZinReportProgressForm::SetLabelCaption(const std::string& text) {
  pnlHeader->setText(QString::fromStdString(text));
}

void TZinReportProgressForm::SetDisableCancel(bool value) {
  FDisableCancel = value;
  CancelButton->setEnabled(!value);
  QApplication::processEvents();
  repaint();
}

void TZinReportProgressForm::SetNbrofRecords(int value) {
  lblRecord->setVisible(true);
  lblCount->setVisible(true);
  FNbrofRecords = value;
  if (value == -1) {
    lblRecord->setVisible(false);
    lblCount->setVisible(false);
    FNbrofRecords = 100;
  } else if (value == -2 || value == -3) {
    lblRecord->setText(value == -2 ? "Calculating number of records..."
                                   : "Preparing report, please wait...");
    lblCount->clear();
    repaint();
    FNbrofRecords = 0;
  } else {
    lblRecord->setText("Record:");
  }
  ProgressBar->setMaximum(FNbrofRecords);
  ProgressBar->setValue(0);
  IncrementBar();
  ProgressBar->setValue(0);
}

void TZinReportProgressForm::IncrementBar() {
  if (FNbrofRecords > 0) {
    ProgressBar->setValue(ProgressBar->value() + 1);
    lblCount->setText(QString("%1 of %2").arg(ProgressBar->value()).arg(ProgressBar->maximum()));
  }
  QApplication::processEvents();
  raise();
  repaint();
}

}  // namespace zin
