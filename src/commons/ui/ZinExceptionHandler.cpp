/*
 * Turns an exception that reached the program's edge into log entries and a dialog.
 * HandleApplicationException drops aborts and passes the rest to the installed handler, or to a
 * plain message box if there is none. The handler's Prepare gathers the user text, the technical
 * text and the flags from the exception's type and message; ShowDialog then runs the form, and the
 * exception is logged after it closes. In Prepare later steps overwrite earlier ones, so their
 * order decides which text is shown.
 */
#include "commons/ui/ZinExceptionHandler.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "commons/ui/ZINTypes.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinExceptionDlg.h"
#include "commons/ui/ZinLockWindow.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinStringsLists.h"
#include "commons/utils/ZinSysUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

// Not owned: whoever installs a handler keeps it alive and installs null before destroying it.
TZINExceptionHandler* g_handler = nullptr;

bool EndsWith(std::string_view text, std::string_view tail) {
  // The size test comes first, as the unsigned subtraction would wrap around for a text shorter
  // than the tail.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string MessageOf(const std::exception& e) { return e.what(); }

}  // namespace

// The first matching word wins, and case matters. In "violation of constraint ORDERS_PK on table
// ORDERS" the fourth word ends in "_PK" and is returned; with no match the result is empty.
std::string FindConstraintName(const std::string& message) {
  static constexpr std::array<std::string_view, 7> kEndings = {"_KEY_2", "_KEY_3", "_PK", "_FK",
                                                               "_CHK",   "_U",     "_UK"};
  rtl::TStringList words;
  SplitQuoted(message, " ", words);
  for (int i = 0; i < words.Count(); ++i) {
    const std::string& word = words[i];
    if (word.rfind("FK_", 0) == 0) return word;
    for (auto ending : kEndings)
      if (EndsWith(word, ending)) return word;
  }
  return {};
}

// This and the two methods below do nothing here, so the texts and flags stay as Prepare set them.
void TZINExceptionHandler::LookupConstraintMessage(const std::string&, const std::string&,
                                                   std::string&) {}
void TZINExceptionHandler::TranslateDatabaseException(bool&, bool&, const std::exception&,
                                                      std::string&, std::string&) {}
void TZINExceptionHandler::PrepareMessages(bool&, bool&, const std::exception&, std::string&,
                                           std::string&) {}

bool TZINExceptionHandler::Prepare(const std::exception& e, ExceptionDialogInput& input) {
  // Starts from a fresh input, so nothing of an earlier error remains.
  input = ExceptionDialogInput{};
  input.detail_form_height = DetailFormHeight;
  input.no_detail_form_height = NoDetailFormHeight;
  // Comes before the lookup, so it has been done even when Prepare answers false.
  ZinLockWindow().ForceUnlock();
  std::string message = MessageOf(e);
  try {
    const std::string constraint = FindConstraintName(message);
    // "D" marks an error raised by a delete; for other exceptions the action is empty.
    const std::string action = dynamic_cast<const EDeleteException*>(&e) ? "D" : "";
    LookupConstraintMessage(constraint, action, input.friendly_text);
  } catch (...) {
    // A failing lookup ends the handling quietly: nothing is shown or logged.
    return false;
  }
  // Both fragments must occur, in upper or lower case. The text then replaces what the lookup
  // found.
  const std::string lower = rtl::LowerCase(message);
  if (lower.find("i/o error for file") != std::string::npos &&
      lower.find("fb_sort") != std::string::npos)
    input.friendly_text = "Your hard disk may be out of space.";

  // The exception's own pair of texts takes over: the detailed one becomes the technical text, the
  // simple one the user text. With an empty detailed text both stay as they are.
  if (auto* detailed = dynamic_cast<const EZinDetailedException*>(&e);
      detailed && !detailed->DetailedMessage().empty()) {
    message = detailed->DetailedMessage();
    input.friendly_text = detailed->SimpleMessage();
    LogMessage(detailed->DetailedMessage());
  }
  if (auto* validation = dynamic_cast<const EZinSimpleOrDetailException*>(&e)) {
    // Set even without a detailed text, so the dialog can offer the first error alone as long as
    // that one is not empty.
    input.show_multiple = true;
    input.first_error_message_only = validation->FirstErrorMessageOnly();
    if (!validation->DetailedMessage().empty()) {
      input.show_detail = true;
      message = validation->DetailedMessage();
      input.friendly_text = validation->SimpleMessage();
      LogMessage(message);
    }
  }
  if (auto* memory = dynamic_cast<const EZinRTMOutofMemoryError*>(&e)) {
    input.show_multiple = true;
    input.show_detail = true;
    input.friendly_text = memory->SimpleMessage();
    LogMessage(message);
  }
  PrepareMessages(input.show_detail, input.show_multiple, e, input.first_error_message_only,
                  input.friendly_text);
  // Logs the user text as it stands before TranslateDatabaseException and the cleaning below can
  // change it.
  if (!input.friendly_text.empty()) LogMessage(input.friendly_text);
  TranslateDatabaseException(input.show_detail, input.show_multiple, e,
                             input.first_error_message_only, input.friendly_text);
  // The details keep the full text; the person is shown it without class
  // names and repeats. Without a user text, the dialog shows the details'
  // text itself, so a cleaned one becomes the user text.
  input.system_error = message;
  // With no user text and the message "EIBInterBaseError: Disk full", `shown` is "Disk full" and
  // becomes the user text, while the details keep the whole. A plain "Disk full" leaves the user
  // text empty, and the dialog then shows the technical text without a Details button.
  const std::string shown =
      PersonMessage(input.friendly_text.empty() ? message : input.friendly_text);
  if (!input.friendly_text.empty() || shown != message) input.friendly_text = shown;
  return true;
}

void TZINExceptionHandler::ApplicationEventsException(const std::exception& e) noexcept {
  try {
    ExceptionDialogInput input;
    // This return leaves the whole method, so the LogException at the end is skipped as well.
    if (!Prepare(e, input)) return;
    ShowDialog(input);
  } catch (const std::exception& inner) {
    // A failure while preparing or showing is logged by itself, and the original exception follows
    // below.
    LogException(inner, "While showing an error");
  } catch (...) {
    // Nothing more can be done at the program's edge; the original error is logged below.
  }
  LogException(e);
}

void TZINExceptionHandler::ShowDialog(const ExceptionDialogInput& input) {
  TZINExceptionDialogForm form;
  form.Fill(input);
  // Blocks until the person closes the dialog; Fill has to come first, as the form settles its
  // layout when it is shown.
  form.exec();
}

TZINExceptionHandler* ApplicationExceptionHandler() { return g_handler; }
void SetApplicationExceptionHandler(TZINExceptionHandler* handler) { g_handler = handler; }

void HandleApplicationException(const std::exception& e) noexcept {
  // An abort is the silent way out of an operation the person declined.
  if (dynamic_cast<const rtl::EAbort*>(&e)) return;
  if (g_handler) {
    g_handler->ApplicationEventsException(e);
    return;
  }
  // Logged before the box opens, so the error is on record even if showing it fails.
  LogException(e);
  try {
    ShowMessageDialog(e.what(), TMsgDlgType::mtError, TMsgDlgButtons{TMsgDlgBtn::mbOK}, 0);
  } catch (...) {
    // The error is logged; a failing message box cannot be reported further.
  }
}

}  // namespace zin
