// The report panels of the preferences dialog, registered by class name so
// that the dialog's category lines can name them.
#pragma once

namespace zin {

// Registers "TZinReportPreferencesPanelForm", "TZinPrefsReportEmailForm" and
// "TZinSysPrefReportCopyForm".
void RegisterReportPreferencePanels();

}  // namespace zin
