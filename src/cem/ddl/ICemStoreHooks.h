// What the table models need of the cemetery data store.
//
// The engine (commons/ddl) asks its store through zin::IStoreHooks; the
// cemetery store adds one thing, the store itself (`Storage()`), which rule
// classes reach through their row (`Hooks().Storage()`). `TStorage`
// implements `ICemStoreHooks` and installs itself (`SetStoreHooks`) as the
// hooks of the lists made without a store. Without an installed store the
// models use the process's `NoStoreHooks` (see commons/ddl/IStoreHooks.h):
// no user, temporary keys -1, -2, ... per table, no caches, no store.
//
// The installed hooks are borrowed; the store uninstalls itself (passes
// nullptr) before it goes. One thread at a time, like the models.
#pragma once

#include "cem/ddl/CemTableEngine.h"
#include "commons/ddl/IStoreHooks.h"

namespace cem {

class TStorage;

class ICemStoreHooks : public zin::IStoreHooks {
 public:
  // The data store behind these hooks, or nullptr when there is none.
  virtual TStorage* Storage() { return nullptr; }
};

using NoStoreHooks = zin::BasicNoStoreHooks<ICemStoreHooks>;

// The process's NoStoreHooks, which StoreHooks() gives while no store is installed.
NoStoreHooks& ProcessNoStoreHooks();
// The installed hooks, or the process's NoStoreHooks when none is installed.
ICemStoreHooks& StoreHooks();
// Installs `hooks` (borrowed; nullptr goes back to the process's NoStoreHooks)
// as the hooks of the lists made without a store.
void SetStoreHooks(ICemStoreHooks* hooks);
// `hooks` as cemetery hooks: a cemetery list's hooks are always those of a
// cemetery store, or the process's NoStoreHooks while none was installed.
ICemStoreHooks& CemStoreHooks(zin::IStoreHooks& hooks);

}  // namespace cem
