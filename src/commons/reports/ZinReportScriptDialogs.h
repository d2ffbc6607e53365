// The desktop's answers to the questions report scripts ask: the input box,
// the starting-label dialog and the letter editor. Runs that are given no
// dialogs (the exporter, tests) take the script engine's defaults instead.
#pragma once

#include "commons/reports/ScriptEngine.h"

namespace zin::reports {

class TZinFormScriptDialogs final : public ScriptDialogs {
 public:
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& default_text) override;
  void StartingLabel(int total_rows, int total_columns, int& row, int& column) override;
  void EditLetter(const std::string& report_name) override;
};

// The program's one instance of the form dialogs.
ScriptDialogs& FormScriptDialogs();

// The dialogs report runs hand their script engine; null (the start) for
// none. The desktop installs `FormScriptDialogs()`. Returns the one replaced.
// Installed by the cemetery reports (cem::reports::InstallReportHooks) when
// the desktop registers its forms at start-up.
ScriptDialogs* InstallScriptDialogs(ScriptDialogs* dialogs);
ScriptDialogs* InstalledScriptDialogs();

}  // namespace zin::reports
