#include "cem/rules/CEMDatabaseNames.h"

#include "commons/ibx/IBDatabase.h"

namespace cem {

bool NamesLocalDatabaseFile(const std::string& database_name) {
  try {
    return ibx::DatabaseRoute(database_name) == ibx::TDatabaseRoute::Embedded;
  } catch (const std::exception&) {
    // A refused name names no file; the log-in says why it cannot be used.
    return false;
  }
}

}  // namespace cem
