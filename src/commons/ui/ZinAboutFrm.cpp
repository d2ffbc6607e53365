/*
 * Builds two dialogs on generated Ui layouts: one shows product and maker details with resource
 * figures renewed by a timer, the other shows the log file as read once when the dialog is built.
 * Version values, printing and the opening of mail drafts each pass through a replaceable
 * function, and an empty function selects the built-in way. In the log dialog the source buttons
 * store their choice in FSource before they start a mail action, because the actions take no
 * argument and find their file through that field.
 */
#include "commons/ui/ZinAboutFrm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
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
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinWindowGeometry.h"
#include "commons/utils/PlatformEnvironment.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinFiles.h"
#include "commons/utils/ZinMail.h"
#include "commons/utils/ZinOptions.h"
#include "commons/utils/ZinSysUtils.h"
#include "commons/utils/ZinWindows.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "ui_ZinAboutFrm.h"
#include "ui_ZinLogFrm.h"

namespace zin {

namespace {

QString ProductName() {
  QString name = QApplication::applicationDisplayName();
  return name.isEmpty() ? QApplication::applicationName() : name;
}

// The static is created on the first call, so a replacement can be installed before a dialog
// exists. Returning a reference lets the setter and the reader share one object.
TZinAboutForm::VersionValues& VersionValuesHook() {
  static TZinAboutForm::VersionValues values;
  return values;
}

// The function is looked up on each call, but the about box asks only while it is being
// constructed, so a replacement changes later boxes and not one already open.
std::string VersionValue(const std::string& name) {
  if (VersionValuesHook()) return VersionValuesHook()(name);
  return GetFileVersionValue(PlatformEnvironment::ProgramPath(), name);
}

TZinLogForm::Printer& PrinterHook() {
  static TZinLogForm::Printer printer;
  return printer;
}

TZinLogForm::DraftOpener& DraftOpenerHook() {
  static TZinLogForm::DraftOpener opener;
  return opener;
}

// Cancelling the print dialog returns quietly, with nothing printed and no error. The fixed-pitch
// font matches the memo's, so columns of the log line up on paper as on screen.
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

TZinAboutForm::TZinAboutForm(QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::ZinAboutForm>()) {
  FUi->setupUi(this);
  setWindowTitle("About " + ProductName());
  const std::string program = PlatformEnvironment::ProgramPath();
  FUi->AppImageBox->setPixmap(QApplication::windowIcon().isNull()
                                  ? style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48)
                                  : QApplication::windowIcon().pixmap(48, 48));
  FUi->AppProductNameLabel->setText(ProductName());
  QFont bold = FUi->AppProductNameLabel->font();
  bold.setBold(true);
  // The size is scaled from the label's own font, so a 10 point label becomes 13 points and a
  // larger desktop font keeps the same proportion.
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  FUi->AppProductNameLabel->setFont(bold);
  FUi->AppBuildLabel->setText(
      QString::fromStdString("Build " + GetFileVersionStr(program, '.', 4)));
  FUi->AppLegalCopyrightLabel->setText(QString::fromStdString(CopyrightText()));
  // Each label is paired with the name of its version value, so a further contact line needs a
  // pair here as well as a label in the form.
  const std::pair<QLabel*, const char*> company[] = {
      {FUi->CompanyNameLabel, "CompanyName"},
      {FUi->CompanyAddressLabel, "CompanyAddress"},
      {FUi->CompanyCityStateZipLabel, "CompanyCityStateZip"},
      {FUi->CompanyPhoneLabel, "CompanyPhone"},
      {FUi->CompanyFaxLabel, "CompanyFax"},
      {FUi->CompanyMailtoLabel, "CompanyMailto"},
      {FUi->CompanyWebSiteLabel, "CompanyWebsite"}};
  // A value the program does not carry leaves no empty line behind, and a
  // missing phone or fax number takes its marker along.
  for (auto [label, value] : company) {
    label->setText(QString::fromStdString(VersionValue(value)));
    label->setVisible(!label->text().isEmpty());
  }
  // The test is isHidden and not isVisible because the dialog is not on screen yet: isVisible
  // would be false for each child, and both markers would vanish even beside a filled number.
  FUi->lblPhoneMarker->setVisible(!FUi->CompanyPhoneLabel->isHidden());
  FUi->lblFaxMarker->setVisible(!FUi->CompanyFaxLabel->isHidden());
  // A QLabel has no clicked signal, so the two links are watched through eventFilter instead.
  for (QLabel* link : {FUi->CompanyMailtoLabel, FUi->CompanyWebSiteLabel})
    link->installEventFilter(this);
  // Tall enough for every line shown, the wrapped warning included.
  QLayout* main = layout();
  // The width is fixed first because wrapped text needs more height the narrower it is. 280 is the
  // least height: a layout that needs 250 gets 280, and one that needs 340 gets 340.
  resize(460, std::max(280, main->hasHeightForWidth() ? main->heightForWidth(460)
                                                      : main->sizeHint().height()));

  ResourceTimer = new QTimer(this);
  ResourceTimer->setObjectName("ResourceTimer");
  ResourceTimer->setInterval(1000);
  connect(ResourceTimer, &QTimer::timeout, this, [this] { FormUpdateUIActionExecute(); });
  ResourceTimer->start();
  connect(FUi->CloseCommand, &QPushButton::clicked, this, &QDialog::accept);
  connect(FUi->Systeminfobutton, &QPushButton::clicked, this, [this] { SysteminfobuttonClick(); });
  // Fills the figures at once; the first timer tick comes only after a second, and until then the
  // labels would show the form's own text.
  FormUpdateUIActionExecute();
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it. The log form's destructor stands in this file for the same reason.
TZinAboutForm::~TZinAboutForm() = default;

// Acts on the release of a mouse button over one of the two link labels and passes other events on
// to QDialog. Returning true ends the handling, so the label itself does not see that release.
bool TZinAboutForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      (watched == FUi->CompanyMailtoLabel || watched == FUi->CompanyWebSiteLabel)) {
    // The cast holds because the condition above admits only the two labels. An exception must not
    // travel out into Qt's event delivery, so it ends here as an error box.
    try {
      OpenCompanyLink(static_cast<QLabel*>(watched));
    } catch (const std::exception& e) {
      ShowMessageDialog(e.what(), TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK});
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// The text on the label is itself what gets opened, so any change to how the label displays its
// value also changes the target.
void TZinAboutForm::OpenCompanyLink(const QLabel* label) {
  HourglassCursor hourglass;
  OpenInBrowser(label->text().toStdString());
}

void TZinAboutForm::FormUpdateUIActionExecute() {
  // Only "%1" is a placeholder; the last percent sign has no digit after it and stays, which gives
  // "Free User Resources: 90%".
  FUi->UserResourceLabel->setText(
      QString("Free User Resources: %1%").arg(GetFreeSystemResources(2)));
  FUi->GDIResourceLabel->setText(QString("Free GDI Resources: %1%").arg(GetFreeSystemResources(1)));
}

void TZinAboutForm::SysteminfobuttonClick() {
  ShowMessageDialog("System Information Is Unavailable At This Time", TMsgDlgType::mtInformation,
                    TMsgDlgButtons{TMsgDlgBtn::mbOK});
}

// The form lives only for the length of exec, and its timer, being its child, goes with it.
void ShowAboutBox() {
  TZinAboutForm form;
  form.exec();
}

void TZinLogForm::SetPrinter(Printer printer) { PrinterHook() = std::move(printer); }

void TZinLogForm::SetDraftOpener(DraftOpener opener) { DraftOpenerHook() = std::move(opener); }

TZinLogForm::TZinLogForm(QWidget* parent)
    : QDialog(parent), FUi(std::make_unique<Ui::ZinLogForm>()) {
  FUi->setupUi(this);
  new TZinWindowGeometryKeeper(this);
  QPlainTextEdit* memo = FUi->LogMemo;
  memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Qt emits this signal only under the CustomContextMenu policy, so the memo must keep that
  // policy in the form. The menu is built anew for each request, which lets the first entry
  // reflect the selection of that moment.
  connect(memo, &QWidget::customContextMenuRequested, this, [this, memo](const QPoint& at) {
    QMenu menu(this);
    QAction* selected = menu.addAction("Copy Selected to Clipboard", memo, &QPlainTextEdit::copy);
    selected->setEnabled(memo->textCursor().hasSelection());
    menu.addAction("Copy All to Clipboard", this, [memo] {
      // Copying works on the selection, so everything is selected first. The selection remains
      // afterwards and replaces the one the person had made.
      memo->selectAll();
      memo->copy();
    });
    menu.exec(memo->mapToGlobal(at));
  });
  ConnectSourceButton(FUi->MailButton, Source::LogFile);
  ConnectSourceButton(FUi->AppIniButton, Source::AppIni);
  ConnectSourceButton(FUi->UserIniButton, Source::UserIni);
  connect(FUi->CloseButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(FUi->EmptyButton, &QPushButton::clicked, this, [this] { EmptyButtonClick(); });
  connect(FUi->PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });

  // A log that cannot be opened leaves the memo empty without an error. Binary mode hands over the
  // bytes unchanged, and they are then decoded as UTF-8.
  std::ifstream in(LogFileName(), std::ios::binary);
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    memo->setPlainText(QString::fromUtf8(text.str()));
  }
  memo->moveCursor(QTextCursor::Start);
}

TZinLogForm::~TZinLogForm() = default;

// Gives a button two ways to mail its file: the menu offers including or attaching, and a plain
// click includes. The menu is a child of the button because setMenu does not take ownership.
void TZinLogForm::ConnectSourceButton(QToolButton* button, Source source) {
  auto* menu = new QMenu(button);
  // FSource must be set before the call, since the action reads it for both the file name and the
  // subject.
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
}

// An INI file that is already open answers with its own name; otherwise the default name is used.
// The log breaks out to the last return. With no default case, a compiler can warn when a new
// Source is not handled.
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
  FUi->LogMemo->clear();
  std::error_code ignored;  // a log that is already gone is empty enough
  // The file is deleted, not truncated, and the error_code overload keeps a failed removal from
  // throwing.
  std::filesystem::remove(LogFileName(), ignored);
}

std::string TZinLogForm::TextToPrint() const {
  // Qt separates the lines of a selection with U+2029 instead of a line feed, so two selected
  // lines "a" and "b" would otherwise reach the printer without a normal line break between them.
  const QString selected =
      FUi->LogMemo->textCursor().selectedText().replace(QChar::ParagraphSeparator, '\n');
  // Trimming serves the test only; a selection that is printed keeps its outer spaces.
  if (!selected.trimmed().isEmpty()) return selected.toStdString();
  return FUi->LogMemo->toPlainText().toStdString();
}

void TZinLogForm::PrintButtonClick() {
  HourglassCursor hourglass;
  const std::string title = windowTitle().trimmed().toStdString();
  if (PrinterHook())
    PrinterHook()(TextToPrint(), title);
  else
    PrintWithDialog(TextToPrint(), title);
}

// The subject is built from the bare file name: an application INI called app.ini gives
// "Application - app.ini". The log file passes an empty subject.
void TZinLogForm::IncludeFileinEmail1Click() {
  std::string subject;
  const std::string name = rtl::ExtractFileName(SourceFileName());
  if (FSource == Source::AppIni) subject = "Application - " + name;
  if (FSource == Source::UserIni) subject = "User - " + name;
  WriteEmlDraft("", SourceFileName(), subject);
}

void TZinLogForm::AttachFiletoEmail1Click() {
  HourglassCursor hourglass;
  // The draft is on disk before any program is asked to open it, which is why the error can name
  // its path for opening by hand.
  const std::string draft = WriteSupportPacketDraft("", SourceFileName());
  const bool opened =
      DraftOpenerHook()
          ? DraftOpenerHook()(draft)
          : QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(draft)));
  if (!opened)
    throw rtl::Exception("No mail program could open the message \"" + draft +
                         "\". Open it from your mail program to send it.");
}

void ShowLogViewer() {
  TZinLogForm form(QApplication::activeWindow());
  form.exec();
}

}  // namespace zin
