// What a database name given to the desktop names: a file opened in this
// process, or a database a server holds. No state; any thread.
#pragma once

#include <string>

namespace cem {

// Whether `database_name` opens a database file in this process (no server
// named); false for a server's name and for a name the access layer refuses.
bool NamesLocalDatabaseFile(const std::string& database_name);

}  // namespace cem
