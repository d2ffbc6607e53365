// The one road by which the desktop asks the person anything: message boxes,
// optional messages with their "Do not show this message again" box, input
// dialogs and file dialogs. Forms never build a modal dialog themselves; they
// call the installed service, so tests install a recording double
// (ZinRecordingDialogService.h) that answers without a modal loop.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "commons/ddl/ZinBusinessRules.h"

class QDialog;
class QWidget;

namespace zin {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// A message box: its text as it is to be read, kind, buttons, help context and
// place (x, y below 0: centred on its owner).
struct MessageDialogRequest {
  std::string text;
  TMsgDlgType dlg_type = TMsgDlgType::mtInformation;
  TMsgDlgButtons buttons;
  int help_ctx = 0;
  int x = -1;
  int y = -1;
  std::string help_file_name;
  // The optional message's key; empty for a plain message box.
  std::string key;
  // The box's title; empty gives the title of its kind ("Warning", "Error" ...).
  std::string caption;
  // The button Enter presses; none gives the first button.
  std::optional<TMsgDlgBtn> default_button;
};

// A one-line text entry with a free set of buttons.
struct InputDialogRequest {
  std::string caption;
  std::string prompt;
  TMsgDlgButtons buttons;
  bool center_on_owner = false;
  // Text the edit starts with.
  std::string initial_text;
};

// What a file dialog asks.
struct FileDialogRequest {
  std::string caption;
  std::string folder;
  // Qt filter text, e.g. "Scripts (*.sqlpatch)".
  std::string filter;
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // Shows a message box; answers the modal result (mrOk, mrYes ...).
  virtual int MessageDialog(const MessageDialogRequest& request) = 0;
  // Shows an optional message with its check box; `do_not_show_again`
  // receives the box's state when the dialog closes.
  virtual int OptionalMessageDialog(const MessageDialogRequest& request,
                                    bool& do_not_show_again) = 0;
  // Shows an input dialog; `text` receives the edit's text; answers the modal result.
  virtual int InputDialog(const InputDialogRequest& request, std::string& text) = 0;
  // The chosen file, or nothing when the person cancelled.
  virtual std::optional<std::string> OpenFileName(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFileName(const FileDialogRequest& request) = 0;
};

// The installed service; the Qt dialogs when nothing else was installed.
DialogService& InstalledDialogService();
// Installs a service (tests install the recording double); null restores the Qt dialogs.
// Installed by tests and by the unattended report runs when they start.
void InstallDialogService(std::shared_ptr<DialogService> service);

// The service that shows real Qt dialogs, parented to the active window.
class QtDialogService : public DialogService {
 public:
  int MessageDialog(const MessageDialogRequest& request) override;
  int OptionalMessageDialog(const MessageDialogRequest& request, bool& do_not_show_again) override;
  int InputDialog(const InputDialogRequest& request, std::string& text) override;
  std::optional<std::string> OpenFileName(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFileName(const FileDialogRequest& request) override;
};

// The input dialog as QtDialogService shows it: the prompt (label "Message"),
// the edit ("Edit", at most 255 characters) and one button per member of the
// set in table order; a button closes the dialog with its modal result.
std::unique_ptr<QDialog> BuildInputDialog(const InputDialogRequest& request, QWidget* parent);

// The button captions and modal results in the order the input dialog lays
// them out: Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll,
// YesToAll, Help, Close.
struct DialogButtonInfo {
  TMsgDlgBtn button;
  const char* name;
  int modal_result;
};
const DialogButtonInfo (&DialogButtonTable())[12];

}  // namespace zin
