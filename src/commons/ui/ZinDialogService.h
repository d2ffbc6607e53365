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

class QWidget;

namespace zin {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// A message box: its text as it is to be read, kind, buttons, help context and
// place (x, y below 0: centred on its owner).
struct TMessageDialogRequest {
  std::string Text;
  TMsgDlgType DlgType = TMsgDlgType::mtInformation;
  TMsgDlgButtons Buttons;
  int HelpCtx = 0;
  int X = -1;
  int Y = -1;
  std::string HelpFileName;
  // The optional message's key; empty for a plain message box.
  std::string Key;
};

// A one-line text entry with a free set of buttons.
struct TInputDialogRequest {
  std::string Caption;
  std::string Prompt;
  TMsgDlgButtons Buttons;
  bool CenterOnOwner = false;
  // Text the edit starts with.
  std::string InitialText;
};

// What a file dialog asks.
struct TFileDialogRequest {
  std::string Caption;
  std::string Folder;
  // Qt filter text, e.g. "Scripts (*.sqlpatch)".
  std::string Filter;
};

class IZinDialogService {
 public:
  virtual ~IZinDialogService() = default;
  // Shows a message box; answers the modal result (mrOk, mrYes ...).
  virtual int MessageDialog(const TMessageDialogRequest& request) = 0;
  // Shows an optional message with its check box; `do_not_show_again`
  // receives the box's state when the dialog closes.
  virtual int OptionalMessageDialog(const TMessageDialogRequest& request,
                                    bool& do_not_show_again) = 0;
  // Shows an input dialog; `text` receives the edit's text; answers the modal result.
  virtual int InputDialog(const TInputDialogRequest& request, std::string& text) = 0;
  // The chosen file, or nothing when the person cancelled.
  virtual std::optional<std::string> OpenFileName(const TFileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFileName(const TFileDialogRequest& request) = 0;
};

// The installed service; the Qt dialogs when nothing else was installed.
IZinDialogService& DialogService();
// Installs a service (tests install the recording double); null restores the Qt dialogs.
void SetDialogService(std::shared_ptr<IZinDialogService> service);

// The service that shows real Qt dialogs, parented to the active window.
class TQtDialogService : public IZinDialogService {
 public:
  int MessageDialog(const TMessageDialogRequest& request) override;
  int OptionalMessageDialog(const TMessageDialogRequest& request,
                            bool& do_not_show_again) override;
  int InputDialog(const TInputDialogRequest& request, std::string& text) override;
  std::optional<std::string> OpenFileName(const TFileDialogRequest& request) override;
  std::optional<std::string> SaveFileName(const TFileDialogRequest& request) override;
};

// The button captions and modal results in the order the input dialog lays
// them out: Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll,
// YesToAll, Help, Close.
struct TDialogButtonInfo {
  TMsgDlgBtn Button;
  const char* Name;
  int ModalResult;
};
const TDialogButtonInfo (&DialogButtonTable())[12];

}  // namespace zin
