/*
 * Passes the questions a report script asks on to the dialog functions and hands their answers
 * back, and keeps one pointer to the dialogs installed for report runs. The form dialogs add no
 * fields of their own, so a single static instance serves every caller. The installed pointer
 * starts null and is never deleted here.
 */
#include "commons/reports/ZinReportScriptDialogs.h"

#include "commons/reports/ZinReportLetterFrm.h"
#include "commons/reports/ZinStartingLabelFrm.h"
#include "commons/ui/ZinDialogs.h"

namespace zin::reports {

std::optional<std::string> TZinFormScriptDialogs::InputBox(const std::string& caption,
                                                           const std::string& prompt,
                                                           const std::string& default_text) {
  std::string value = default_text;
  // False from the dialog becomes nullopt, which a caller can tell apart from an accepted empty
  // text.
  if (!InputQueryDialog(caption, prompt, value)) return std::nullopt;
  return value;
}

void TZinFormScriptDialogs::StartingLabel(int total_rows, int total_columns, int& row,
                                          int& column) {
  ShowStartingLabelDialog(total_rows, total_columns, row, column);
}

void TZinFormScriptDialogs::EditLetter(const std::string& report_name) {
  ShowLetterDialog(report_name);
}

ScriptDialogs& FormScriptDialogs() {
  static TZinFormScriptDialogs dialogs;
  return dialogs;
}

namespace {

ScriptDialogs*& InstalledDialogs() {
  static ScriptDialogs* dialogs = nullptr;
  return dialogs;
}

}  // namespace

// The returned pointer lets a caller put the earlier dialogs back.
ScriptDialogs* InstallScriptDialogs(ScriptDialogs* dialogs) {
  ScriptDialogs* previous = InstalledDialogs();
  InstalledDialogs() = dialogs;
  return previous;
}

ScriptDialogs* InstalledScriptDialogs() { return InstalledDialogs(); }

}  // namespace zin::reports
