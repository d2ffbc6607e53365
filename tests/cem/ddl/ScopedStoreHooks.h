// Store hooks installed for a scope. The hooks the models reach without a
// store of their own are process-wide (the global store, or the process's
// no-store hooks), so a test that installs a stand-in puts back what it
// found; otherwise later tests would reach a destroyed stand-in, or draw
// temporary keys from counters an earlier test moved on.
#pragma once

#include "cem/ddl/ICemStoreHooks.h"

namespace cem {

// Installs `hooks` (borrowed; they must outlive the object) and installs the
// hooks it found again when it goes.
class ScopedStoreHooks {
 public:
  explicit ScopedStoreHooks(ICemStoreHooks* hooks) : previous_(&StoreHooks()) {
    SetStoreHooks(hooks);
  }
  ~ScopedStoreHooks() { SetStoreHooks(previous_); }
  ScopedStoreHooks(const ScopedStoreHooks&) = delete;
  ScopedStoreHooks& operator=(const ScopedStoreHooks&) = delete;

 private:
  ICemStoreHooks* previous_;
};

// Hooks of its own that answer as when no store exists (no user, no caches),
// with temporary keys counted from -1, installed for the object's lifetime.
class ScopedNoStoreHooks {
 public:
  ScopedNoStoreHooks() = default;
  ScopedNoStoreHooks(const ScopedNoStoreHooks&) = delete;
  ScopedNoStoreHooks& operator=(const ScopedNoStoreHooks&) = delete;

 private:
  NoStoreHooks hooks_;
  ScopedStoreHooks installed_{&hooks_};
};

}  // namespace cem
