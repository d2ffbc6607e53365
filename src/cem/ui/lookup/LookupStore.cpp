/*
 * Hands out the borrowed store after asserting that one was given.
 */
#include "cem/ui/lookup/LookupStore.h"

#include "rtl/Exceptions.h"

namespace cem {

TStorage& LookupStore::Store() const {
  ZIN_ASSERT(store_ != nullptr, "The lookup list was given no cemetery data store");
  return *store_;
}

}  // namespace cem
