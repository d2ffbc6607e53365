// The desktop program's check of its own installation ("QVDesktop
// --check-install"): without a window or a database, it opens the option
// files as a start does (their migrations come from the program's data
// folder) and looks for every file the program ships with there: the schema
// script of new databases, the name and address rules and the standard report
// templates. Packagers and the install test run it on an installed tree.
// Process-wide like a start (the option files); on the UI thread.
#pragma once

#include <ostream>

namespace zin {

// Writes one line per file checked to `out`, each "ok" or "missing" with the
// path, and returns 0 when everything was found, 1 otherwise. The option
// files are closed again before it returns.
int CheckInstallation(std::ostream& out);

}  // namespace zin
