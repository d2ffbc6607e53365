// The report panels of the preferences dialog, registered by class name so
// that the dialog's category lines can name them.
#pragma once

namespace zin {

// Registers "TZinReportPreferencesPanelForm", "TZinPrefsReportEmailForm" and
// "TZinSysPrefReportCopyForm".
void RegisterReportPreferencePanels();
// Sets who may have the panels from the logged-in user's rights: the report
// choice and e-mail panels need "qv_edit_prefs" without "sy_admin_auth", the
// copy panel "qv_copyrpt_setup". Called after each log-in.
void SetReportPreferenceRights();

}  // namespace zin
