// Opens the global store over a copy of the demo database for the screens
// programs (scripts/screens), as the desktop does after a log-in.
#pragma once

#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMDesktopEntryClasses.h"
#include "commons/ibexpress/ZinOwnerStore.h"

namespace cem {

inline void OpenGalleryStore(const std::string& database) {
  TStorage& store = *CemStorage();
  SetDesktopEntryClasses(store);
  zin::OpenStoreAsOwner(store, database);
}

}  // namespace cem
