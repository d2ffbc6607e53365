// Opens the global store over a copy of the demo database for the screens
// programs (scripts/screens), as the desktop does after a log-in, and gives
// it to the lookup lists.
#pragma once

#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMDesktopEntryClasses.h"
#include "cem/ui/lookup/QVComboObservers.h"
#include "commons/ibexpress/ZinOwnerStore.h"

namespace cem {

inline void OpenGalleryStore(const std::string& database) {
  TStorage& store = *CemStorage();
  SetDesktopEntryClasses(store);
  zin::OpenStoreAsOwner(store, database);
  // The pictured forms' lookup lists read it, as after a log-in.
  TQVComboObservers::GiveStore(&store);
}

}  // namespace cem
