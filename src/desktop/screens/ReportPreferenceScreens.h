// The report panels of the preferences dialog, for the screens gallery.
#pragma once

#include <QString>

namespace zin::screens {

// Saves the report choice, report e-mail and report copy panels, filled
// with sample data; the user options live in memory.
bool SaveReportPreferenceScreens(const QString& folder);

}  // namespace zin::screens
