#include "commons/ui/ZinAboutFrm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinForms.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinMail.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinSysUtils.h"
#include "commons/utils/ZinWindows.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

QString ProductName() {
  QString name = QApplication::applicationDisplayName();
  return name.isEmpty() ? QApplication::applicationName() : name;
}

TZinAboutForm::VersionValues& VersionValuesHook() {
  static TZinAboutForm::VersionValues values;
  return values;
}

std::string VersionValue(const std::string& name) {
  if (VersionValuesHook()) return VersionValuesHook()(name);
  return GetFileVersionValue(PlatformEnvironment::ProgramPath(), name);
}

TZinLogForm::Printer& PrinterHook() {
  static TZinLogForm::Printer printer;
  return printer;
}

void PrintWithDialog(const std::string& text, const std::string& title) {
  QPrinter printer;
  printer.setDocName(QString::fromStdString(title));
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted) return;
  QTextDocument document;
  document.setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  document.setPlainText(QString::fromStdString(text));
  document.print(&printer);
}

}  // namespace

int GetFreeSystemResources(int) { return 90; }

void TZinAboutForm::SetVersionValues(VersionValues values) {
  VersionValuesHook() = std::move(values);
}

TZinAboutForm::TZinAboutForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TZinAboutForm");
  setWindowTitle("About " + ProductName());
  const std::string program = PlatformEnvironment::ProgramPath();
  auto* icon = new QLabel(this);
  icon->setObjectName("AppImageBox");
  icon->setPixmap(QApplication::windowIcon().isNull()
                      ? style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48)
                      : QApplication::windowIcon().pixmap(48, 48));
  auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(name);
    return l;
  };
  AppProductNameLabel = label("AppProductNameLabel", ProductName());
  QFont bold = AppProductNameLabel->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  AppProductNameLabel->setFont(bold);
  AppBuildLabel =
      label("AppBuildLabel", QString::fromStdString("Build " + GetFileVersionStr(program, '.', 4)));
  AppLegalCopyrightLabel = label("AppLegalCopyrightLabel", QString::fromStdString(CopyrightText()));
  AppLegalWarningLabel =
      label("AppLegalWarningLabel",
            "Warning: this program is protected by copyright law. Unauthorised copying or "
            "distribution of it, or of any part of it, is not permitted.");
  AppLegalWarningLabel->setWordWrap(true);
  auto company = [&label](const char* name, const char* value) {
    return label(name, QString::fromStdString(VersionValue(value)));
  };
  CompanyNameLabel = company("CompanyNameLabel", "CompanyName");
  CompanyAddressLabel = company("CompanyAddressLabel", "CompanyAddress");
  CompanyCityStateZipLabel = company("CompanyCityStateZipLabel", "CompanyCityStateZip");
  CompanyPhoneLabel = company("CompanyPhoneLabel", "CompanyPhone");
  CompanyFaxLabel = company("CompanyFaxLabel", "CompanyFax");
  CompanyMailtoLabel = company("CompanyMailtoLabel", "CompanyMailto");
  CompanyWebSiteLabel = company("CompanyWebSiteLabel", "CompanyWebsite");
  for (QLabel* link : {CompanyMailtoLabel, CompanyWebSiteLabel}) {
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);
  }
  // The phone and fax numbers follow their markers on one line.
  auto* numbers = new QHBoxLayout;
  for (auto [marker, value] :
       {std::pair{"(P)", CompanyPhoneLabel}, std::pair{"(F)", CompanyFaxLabel}}) {
    if (value->text().isEmpty()) continue;
    numbers->addWidget(new QLabel(marker, this));
    numbers->addWidget(value);
    numbers->addSpacing(12);
  }
  numbers->addStretch(1);
  UserResourceLabel = label("UserResourceLabel", {});
  GDIResourceLabel = label("GDIResourceLabel", {});
  Systeminfobutton = new QPushButton("&System Info", this);
  Systeminfobutton->setObjectName("Systeminfobutton");
  CloseCommand = new QPushButton("Close", this);
  CloseCommand->setObjectName("CloseCommand");
  CloseCommand->setDefault(true);

  auto* text = new QVBoxLayout;
  for (QLabel* l : {AppProductNameLabel, AppBuildLabel, AppLegalCopyrightLabel}) text->addWidget(l);
  text->addSpacing(8);
  for (QLabel* l : {CompanyNameLabel, CompanyAddressLabel, CompanyCityStateZipLabel})
    text->addWidget(l);
  text->addLayout(numbers);
  for (QLabel* l : {CompanyMailtoLabel, CompanyWebSiteLabel}) text->addWidget(l);
  // A value the program does not carry leaves no empty line behind.
  for (QLabel* l : {CompanyNameLabel, CompanyAddressLabel, CompanyCityStateZipLabel,
                    CompanyPhoneLabel, CompanyFaxLabel, CompanyMailtoLabel, CompanyWebSiteLabel})
    l->setVisible(!l->text().isEmpty());
  text->addSpacing(8);
  text->addWidget(UserResourceLabel);
  text->addWidget(GDIResourceLabel);
  text->addSpacing(8);
  text->addWidget(AppLegalWarningLabel);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(text, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Systeminfobutton);
  buttons->addStretch(1);
  buttons->addWidget(CloseCommand);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addStretch(1);
  layout->addLayout(buttons);
  // Tall enough for every line shown, the wrapped warning included.
  resize(460, std::max(280, layout->hasHeightForWidth() ? layout->heightForWidth(460)
                                                        : layout->sizeHint().height()));

  ResourceTimer = new QTimer(this);
  ResourceTimer->setObjectName("ResourceTimer");
  ResourceTimer->setInterval(1000);
  connect(ResourceTimer, &QTimer::timeout, this, [this] { FormUpdateUIActionExecute(); });
  ResourceTimer->start();
  connect(CloseCommand, &QPushButton::clicked, this, &QDialog::accept);
  connect(Systeminfobutton, &QPushButton::clicked, this, [this] { SysteminfobuttonClick(); });
  FormUpdateUIActionExecute();
}

bool TZinAboutForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      (watched == CompanyMailtoLabel || watched == CompanyWebSiteLabel)) {
    try {
      OpenCompanyLink(static_cast<QLabel*>(watched));
    } catch (const std::exception& e) {
      ShowMessageDialog(e.what(), TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TZinAboutForm::OpenCompanyLink(const QLabel* label) {
  HourglassCursor hourglass;
  OpenInBrowser(label->text().toStdString());
}

void TZinAboutForm::FormUpdateUIActionExecute() {
  UserResourceLabel->setText(QString("Free User Resources: %1%").arg(GetFreeSystemResources(2)));
  GDIResourceLabel->setText(QString("Free GDI Resources: %1%").arg(GetFreeSystemResources(1)));
}

void TZinAboutForm::SysteminfobuttonClick() {
  ShowMessageDialog("System Information Is Unavailable At This Time", TMsgDlgType::mtInformation,
                    TMsgDlgButtons{TMsgDlgBtn::mbOK});
}

void ShowAboutBox() {
  TZinAboutForm form;
  form.exec();
}

void TZinLogForm::SetPrinter(Printer printer) { PrinterHook() = std::move(printer); }

TZinLogForm::TZinLogForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TZinLogForm");
  setWindowTitle("Log");
  SectionLabel = new QLabel("Log Messages", this);
  SectionLabel->setObjectName("SectionLabel");
  LogMemo = new QPlainTextEdit(this);
  LogMemo->setObjectName("LogMemo");
  LogMemo->setReadOnly(true);
  LogMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  LogMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  LogMemo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(LogMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu menu(this);
    QAction* selected =
        menu.addAction("Copy Selected to Clipboard", LogMemo, &QPlainTextEdit::copy);
    selected->setEnabled(LogMemo->textCursor().hasSelection());
    menu.addAction("Copy All to Clipboard", this, [this] {
      LogMemo->selectAll();
      LogMemo->copy();
    });
    menu.exec(LogMemo->mapToGlobal(at));
  });
  CloseButton = new QPushButton("&Close", this);
  CloseButton->setObjectName("CloseButton");
  EmptyButton = new QPushButton("&Empty", this);
  EmptyButton->setObjectName("EmptyButton");
  PrintButton = new QPushButton("&Print", this);
  PrintButton->setObjectName("PrintButton");
  MailButton = MakeSourceButton("MailButton", "E&Mail", Source::LogFile);
  AppIniButton = MakeSourceButton("AppIniButton", "&App.ini", Source::AppIni);
  UserIniButton = MakeSourceButton("UserIniButton", "&User.ini", Source::UserIni);
  auto* buttons = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{MailButton, AppIniButton, UserIniButton})
    buttons->addWidget(w);
  buttons->addStretch(1);
  for (QWidget* w : std::initializer_list<QWidget*>{PrintButton, EmptyButton, CloseButton})
    buttons->addWidget(w);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SectionLabel);
  layout->addWidget(LogMemo, 1);
  layout->addLayout(buttons);
  resize(720, 420);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(EmptyButton, &QPushButton::clicked, this, [this] { EmptyButtonClick(); });
  connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });

  std::ifstream in(LogFileName(), std::ios::binary);
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    LogMemo->setPlainText(QString::fromUtf8(text.str()));
  }
  LogMemo->moveCursor(QTextCursor::Start);
}

QToolButton* TZinLogForm::MakeSourceButton(const char* name, const char* caption, Source source) {
  auto* button = new QToolButton(this);
  button->setObjectName(name);
  button->setText(caption);
  button->setPopupMode(QToolButton::MenuButtonPopup);
  auto* menu = new QMenu(button);
  menu->addAction("&Include File in Email", this, [this, source] {
    FSource = source;
    IncludeFileinEmail1Click();
  });
  menu->addAction("&Attach File to Email", this, [this, source] {
    FSource = source;
    AttachFiletoEmail1Click();
  });
  button->setMenu(menu);
  connect(button, &QToolButton::clicked, this, [this, source] {
    FSource = source;
    try {
      IncludeFileinEmail1Click();
    } catch (const std::exception& e) {
      ShowMessageDialog(e.what(), TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
    }
  });
  return button;
}

std::string TZinLogForm::SourceFileName() const {
  switch (FSource) {
    case Source::AppIni:
      return AppIniOpen() ? AppIni().FileName() : AppIniFileName();
    case Source::UserIni:
      return UsrIniOpen() ? UsrIni().FileName() : UserIniFileName();
    case Source::LogFile:
      break;
  }
  return LogFileName();
}

void TZinLogForm::EmptyButtonClick() {
  LogMemo->clear();
  std::error_code ignored;  // a log that is already gone is empty enough
  std::filesystem::remove(LogFileName(), ignored);
}

std::string TZinLogForm::TextToPrint() const {
  const QString selected =
      LogMemo->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n');
  if (!selected.trimmed().isEmpty()) return selected.toStdString();
  return LogMemo->toPlainText().toStdString();
}

void TZinLogForm::PrintButtonClick() {
  HourglassCursor hourglass;
  const std::string title = windowTitle().trimmed().toStdString();
  if (PrinterHook())
    PrinterHook()(TextToPrint(), title);
  else
    PrintWithDialog(TextToPrint(), title);
}

void TZinLogForm::IncludeFileinEmail1Click() {
  std::string subject;
  const std::string name = rtl::ExtractFileName(SourceFileName());
  if (FSource == Source::AppIni) subject = "Application - " + name;
  if (FSource == Source::UserIni) subject = "User - " + name;
  WriteEmlDraft("", SourceFileName(), subject);
}

void TZinLogForm::AttachFiletoEmail1Click() {
  const std::string file = SourceFileName();
  std::string subject;
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (!error)
    subject = "SUPPORT: Client Data Packet (" +
              rtl::FormatFloat("#,##0", static_cast<double>(size)) + " Bytes)";
  rtl::TStringList values;
  values.Add("to=");
  values.Add("subject=" + subject);
  values.Add("body=Attached (" + file + ") to this message.");
  values.Add("attachment0=" + file);
  if (!SendMapiMail(nullptr, values, true)) MailSupportPacket("", file);
}

void ShowLogViewer() {
  TZinLogForm form(QApplication::activeWindow());
  form.exec();
}

}  // namespace zin
