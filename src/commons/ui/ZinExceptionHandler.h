// The application's last stop for an exception: `TZINExceptionHandler` turns
// it into a text a person can act on (a constraint's stored message, a full
// disk, the short and long forms of detailed and validation errors; no class
// names and no repeats, PersonMessage in ZinDialogs.h), logs it and shows the
// exception dialog (ZinExceptionDlg.h), whose details keep the full text. Descendants supply the
// constraint messages and the translation of database user exceptions.
// UI thread only.
#pragma once

#include <exception>
#include <string>

namespace zin {

// What the exception dialog is filled with.
struct ExceptionDialogInput {
  std::string friendly_text;
  std::string system_error;
  std::string first_error_message_only;
  bool show_detail = false;
  bool show_multiple = false;
  bool show_restart = false;
  int detail_form_height = 290;
  int no_detail_form_height = 182;
};

class TZINExceptionHandler {
 public:
  TZINExceptionHandler() = default;
  virtual ~TZINExceptionHandler() = default;
  TZINExceptionHandler(const TZINExceptionHandler&) = delete;
  TZINExceptionHandler& operator=(const TZINExceptionHandler&) = delete;

  int DetailFormHeight = 290;
  int NoDetailFormHeight = 182;

  // The user text for a database constraint; empty in the base.
  virtual void LookupConstraintMessage(const std::string& constraint_name,
                                       const std::string& action_code, std::string& friendly_text);
  // Last chance to replace the user text, after it was logged; empty in the base.
  virtual void TranslateDatabaseException(bool& show_detail, bool& show_multiple,
                                          const std::exception& e,
                                          std::string& first_error_message_only,
                                          std::string& friendly_text);
  // Called before the user text is logged; empty in the base.
  virtual void PrepareMessages(bool& show_detail, bool& show_multiple, const std::exception& e,
                               std::string& first_error_message_only, std::string& friendly_text);

  // Handles one exception: prepares the texts, shows the dialog, logs the
  // exception. Never throws.
  void ApplicationEventsException(const std::exception& e) noexcept;
  // The texts the dialog gets; nothing when the constraint lookup raised (the
  // handler then shows and logs nothing).
  bool Prepare(const std::exception& e, ExceptionDialogInput& input);

 protected:
  // Shows the dialog modally; tests replace it.
  virtual void ShowDialog(const ExceptionDialogInput& input);
};

// The constraint name in an error message: the first word (blanks split,
// quoted parts kept whole) that ends with "_KEY_2", "_KEY_3", "_PK", "_FK",
// "_CHK", "_U" or "_UK", or begins with "FK_"; empty when none.
std::string FindConstraintName(const std::string& message);

// The handler the desktop program installed (null before).
TZINExceptionHandler* ApplicationExceptionHandler();
// Installed by the desktop's start-up (DesktopStartup) and put back as it ends.
void SetApplicationExceptionHandler(TZINExceptionHandler* handler);
// Passes the exception to the installed handler; without one it is logged
// and shown as an error box.
void HandleApplicationException(const std::exception& e) noexcept;

// A slot that runs `step` and hands any exception it raises to the
// application's handler (Qt slots must not let exceptions escape).
template <class Step>
auto GuardedSlot(Step step) {
  return [step] {
    try {
      step();
    } catch (const std::exception& e) {
      HandleApplicationException(e);
    }
  };
}

}  // namespace zin
