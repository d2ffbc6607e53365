// The main window's pictures for the desktop's screenshot program.
#pragma once

#include <QString>

namespace zin::screens {

// Saves the main window as a user with every right sees it before a task is
// chosen: the primary tasks with their shortcuts and the graves workspace's
// view steps ("main-window"). False when a picture cannot be written.
bool SaveMainWindowScreens(const QString& folder);

}  // namespace zin::screens
