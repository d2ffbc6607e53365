/*
 * Puts modal questions to the person through Qt and turns the answers into modal results, text or
 * file names. Callers reach it through InstalledDialogService, which hands out the installed
 * replacement or else a built-in Qt service. Message boxes run through RunMessageBox and input
 * dialogs through BuildInputDialog, and both take their modal results from DialogButtonTable. A
 * DialogScreenUnlock is held around the modal loops, so a locked screen is unlocked before a
 * dialog opens and locked again once it closes. The installed service is process-wide state.
 */
#include "commons/ui/ZinDialogService.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "commons/ui/ZinLockWindow.h"

namespace zin {

namespace {

// The one process-wide slot, null until something is installed. Being a local static, it is
// created on first use, so code running during static initialisation can install a service too.
std::shared_ptr<DialogService>& Installed() {
  static std::shared_ptr<DialogService> service;
  return service;
}

// A modal dialog shown while the screen is locked unlocks it for its time.
class DialogScreenUnlock {
 public:
  // The lock state is sampled once, here, so the destructor relocks only a screen that this object
  // unlocked. Create it just before the modal call: its scope is the time the screen stays
  // unlocked, and an early return or exception relocks too.
  DialogScreenUnlock() : locked_(ZinLockWindow().Locked()) {
    if (locked_) ZinLockWindow().UnlockForDialog();
  }
  ~DialogScreenUnlock() {
    if (locked_) ZinLockWindow().RelockAfterDialog();
  }
  // A copy would run the destructor a second time and relock twice for one unlock.
  DialogScreenUnlock(const DialogScreenUnlock&) = delete;
  DialogScreenUnlock& operator=(const DialogScreenUnlock&) = delete;

 private:
  bool locked_;
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning:
      return QMessageBox::Warning;
    case TMsgDlgType::mtError:
      return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
      return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
      return QMessageBox::Question;
    case TMsgDlgType::mtCustom:
      break;
  }
  return QMessageBox::NoIcon;
}

const char* TitleOf(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning:
      return "Warning";
    case TMsgDlgType::mtError:
      return "Error";
    case TMsgDlgType::mtInformation:
      return "Information";
    case TMsgDlgType::mtConfirmation:
      return "Confirm";
    case TMsgDlgType::mtCustom:
      break;
  }
  return "";
}

QMessageBox::StandardButton StandardOf(TMsgDlgBtn button) {
  switch (button) {
    case TMsgDlgBtn::mbYes:
      return QMessageBox::Yes;
    case TMsgDlgBtn::mbNo:
      return QMessageBox::No;
    case TMsgDlgBtn::mbOK:
      return QMessageBox::Ok;
    case TMsgDlgBtn::mbCancel:
      return QMessageBox::Cancel;
    case TMsgDlgBtn::mbAbort:
      return QMessageBox::Abort;
    case TMsgDlgBtn::mbRetry:
      return QMessageBox::Retry;
    case TMsgDlgBtn::mbIgnore:
      return QMessageBox::Ignore;
    // Qt has no plain "All" standard button, so this shares a value with mbYesToAll. RunMessageBox
    // adds its own "All" button instead of coming through here, which keeps the two captions
    // distinct.
    case TMsgDlgBtn::mbAll:
      return QMessageBox::YesToAll;
    case TMsgDlgBtn::mbNoToAll:
      return QMessageBox::NoToAll;
    case TMsgDlgBtn::mbYesToAll:
      return QMessageBox::YesToAll;
    case TMsgDlgBtn::mbHelp:
      return QMessageBox::Help;
    case TMsgDlgBtn::mbClose:
      return QMessageBox::Close;
  }
  return QMessageBox::NoButton;
}

int ModalResultOf(TMsgDlgBtn button) {
  for (const auto& info : DialogButtonTable()) {
    if (info.button == button) return info.modal_result;
  }
  // Reached only for a value outside the table; mbHelp also gives mrNone, but from its own row.
  return mrNone;
}

// Builds the message box; the answer maps back through the buttons it holds.
int RunMessageBox(const MessageDialogRequest& request, QCheckBox* check_box) {
  const QString title = request.caption.empty() ? TitleOf(request.dlg_type) : Q(request.caption);
  QMessageBox box(IconOf(request.dlg_type), title, Q(request.text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  // Qt would otherwise guess the format, and message text that looks like markup would be rendered
  // rather than shown as written.
  box.setTextFormat(Qt::PlainText);
  std::vector<std::pair<QAbstractButton*, TMsgDlgBtn>> buttons;
  for (TMsgDlgBtn b : request.buttons) {
    QAbstractButton* added = b == TMsgDlgBtn::mbAll ? box.addButton("All", QMessageBox::AcceptRole)
                                                    : box.addButton(StandardOf(b));
    buttons.emplace_back(added, b);
    // An empty default_button equals no button, so the choice is then left to Qt. The cast holds
    // because both addButton overloads used above return a QPushButton.
    if (request.default_button == b) box.setDefaultButton(static_cast<QPushButton*>(added));
  }
  if (check_box) box.setCheckBox(check_box);
  // One coordinate may be given alone: x = 200 with y = -1 moves the box to 200 and keeps its
  // current y.
  if (request.x >= 0 || request.y >= 0) {
    box.adjustSize();
    box.move(request.x >= 0 ? request.x : box.x(), request.y >= 0 ? request.y : box.y());
  }
  DialogScreenUnlock unlock;
  box.exec();
  // The value of exec() is no use here, as the "All" button has no standard code, so the clicked
  // button is looked up by pointer. Esc counts as a click on Qt's escape button: a box with OK
  // alone gives mrOk.
  for (const auto& [button, kind] : buttons) {
    if (box.clickedButton() == button) return ModalResultOf(kind);
  }
  // No listed button was clicked. This also covers an empty button set, where Qt adds an OK of its
  // own that is not in the list.
  return mrCancel;
}

std::optional<std::string> Chosen(const QString& name) {
  // QFileDialog returns an empty name when the person cancels.
  if (name.isEmpty()) return std::nullopt;
  return name.toStdString();
}

}  // namespace

const DialogButtonInfo (&DialogButtonTable())[12] {
  static const DialogButtonInfo table[12] = {{TMsgDlgBtn::mbYes, "Yes", mrYes},
                                             {TMsgDlgBtn::mbNo, "No", mrNo},
                                             {TMsgDlgBtn::mbOK, "OK", mrOk},
                                             {TMsgDlgBtn::mbCancel, "Cancel", mrCancel},
                                             {TMsgDlgBtn::mbAbort, "Abort", mrAbort},
                                             {TMsgDlgBtn::mbRetry, "Retry", mrRetry},
                                             {TMsgDlgBtn::mbIgnore, "Ignore", mrIgnore},
                                             {TMsgDlgBtn::mbAll, "All", mrAll},
                                             {TMsgDlgBtn::mbNoToAll, "NoToAll", mrNoToAll},
                                             {TMsgDlgBtn::mbYesToAll, "YesToAll", mrYesToAll},
                                             {TMsgDlgBtn::mbHelp, "Help", mrNone},
                                             {TMsgDlgBtn::mbClose, "Close", mrClose}};
  return table;
}

// The reference to an installed service lasts only while something still owns that service, so
// fetch it again for each question rather than keeping it across an install.
DialogService& InstalledDialogService() {
  static QtDialogService qt_service;
  auto& installed = Installed();
  if (installed) return *installed;
  return qt_service;
}

void InstallDialogService(std::shared_ptr<DialogService> service) {
  Installed() = std::move(service);
}

int QtDialogService::MessageDialog(const MessageDialogRequest& request) {
  return RunMessageBox(request, nullptr);
}

int QtDialogService::OptionalMessageDialog(const MessageDialogRequest& request,
                                           bool& do_not_show_again) {
  auto* box = new QCheckBox("Do not show this message again");
  box->setObjectName("chkDoNotShowAgain");
  const int result = RunMessageBox(request, box);
  do_not_show_again = box->isChecked();
  return result;
}

std::unique_ptr<QDialog> BuildInputDialog(const InputDialogRequest& request, QWidget* parent) {
  auto dialog = std::make_unique<QDialog>(parent);
  dialog->setWindowTitle(Q(request.caption));
  auto* layout = new QVBoxLayout(dialog.get());
  auto* label = new QLabel(Q(request.prompt), dialog.get());
  label->setObjectName("Message");
  auto* edit = new QLineEdit(dialog.get());
  edit->setObjectName("Edit");
  // A longer initial text is cut to this length as well.
  edit->setMaxLength(255);
  edit->setText(Q(request.initial_text));
  edit->selectAll();
  edit->setMinimumWidth(QFontMetrics(edit->font()).averageCharWidth() * 41);
  layout->addWidget(label);
  layout->addWidget(edit);
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto in = [&](TMsgDlgBtn b) { return request.buttons.count(b) != 0; };
  // The first of OK, Yes and Retry that fits becomes the button Enter presses. With Yes and No the
  // default is Yes, the cancel button is No, and Esc answers mrNo.
  const TMsgDlgBtn default_button = in(TMsgDlgBtn::mbOK)    ? TMsgDlgBtn::mbOK
                                    : in(TMsgDlgBtn::mbYes) ? TMsgDlgBtn::mbYes
                                                            : TMsgDlgBtn::mbRetry;
  const TMsgDlgBtn cancel_button =
      in(TMsgDlgBtn::mbCancel) ? TMsgDlgBtn::mbCancel : TMsgDlgBtn::mbNo;
  // Escape closes the dialog as its cancel button would (no such button: no answer).
  const int escape_result = in(cancel_button) ? ModalResultOf(cancel_button) : mrNone;
  QDialog* d = dialog.get();
  // Walking the table rather than the requested set fixes the order of the buttons from left to
  // right.
  for (const auto& info : DialogButtonTable()) {
    if (!in(info.button)) continue;
    auto* button = new QPushButton(info.name, d);
    button->setObjectName(info.name);
    button->setDefault(info.button == default_button);
    const int result = info.modal_result;
    QObject::connect(button, &QPushButton::clicked, d, [d, result] { d->done(result); });
    row->addWidget(button);
  }
  // Esc makes QDialog store its own Rejected code before it emits this signal, so the value
  // written here is the one that remains for InputDialog to read.
  QObject::connect(d, &QDialog::rejected, d, [d, escape_result] { d->setResult(escape_result); });
  row->addStretch();
  layout->addLayout(row);
  return dialog;
}

int QtDialogService::InputDialog(const InputDialogRequest& request, std::string& text) {
  std::unique_ptr<QDialog> dialog = BuildInputDialog(request, QApplication::activeWindow());
  DialogScreenUnlock unlock;
  dialog->exec();
  // The edit is found by the object name BuildInputDialog gives it, so the two must change
  // together. The text is handed back whatever button closed the dialog; callers must check the
  // modal result before using it.
  text = dialog->findChild<QLineEdit*>("Edit")->text().toStdString();
  return dialog->result();
}

std::optional<std::string> QtDialogService::OpenFileName(const FileDialogRequest& request) {
  DialogScreenUnlock unlock;
  return Chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), Q(request.caption),
                                             Q(request.folder), Q(request.filter)));
}

std::optional<std::string> QtDialogService::SaveFileName(const FileDialogRequest& request) {
  DialogScreenUnlock unlock;
  return Chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), Q(request.caption),
                                             Q(request.folder), Q(request.filter)));
}

}  // namespace zin
