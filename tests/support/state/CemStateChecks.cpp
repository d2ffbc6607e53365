// The process-wide state of the cemetery data layer that tests change: the
// installed store hooks, the temporary keys drawn without a store, the
// mutator factory and the global store (connection, item classes, keep-cache
// flags, apply handlers and the temporary keys it gave).
#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDaoTables.h"
#include "cem/ddl/ICemStoreHooks.h"
#include "commons/ibx/IBDatabase.h"
#include "support/state/StateChecks.h"
#include "support/state/StateDescriptions.h"

namespace testsupport {
namespace {

// Gives one entry per table with its last key, all on one line: a table T whose last key is 5
// reads "{T 5; }", and a counter with no keys reads "{}".
std::string DescribeKeys(const cem::TemporaryKeyCounter& keys) {
  std::string text = "{";
  for (const auto& [table, last] : keys.LastKeys()) {
    text += table + " " + std::to_string(last) + "; ";
  }
  return text + "}";
}

// Hooks are told apart by address, so two hook objects of the same type still give different
// texts. The two known owners are tried first to give a readable name.
std::string DescribeInstalledHooks() {
  const cem::ICemStoreHooks* hooks = &cem::StoreHooks();
  const cem::TStorage* global_store = cem::CemStorage();
  if (global_store != nullptr && hooks == global_store) return "the global store";
  if (hooks == &cem::ProcessNoStoreHooks()) return "none (the process's no-store hooks)";
  return "other hooks at " + DescribeAddress(hooks);
}

// After the open or closed state and the database name, only departures from the defaults are
// added, so an untouched store gives a short text. The store's own address is not part of it.
std::string DescribeGlobalStore() {
  const cem::TStorage* store = cem::CemStorage();
  if (store == nullptr) return "none";
  std::string text = store->GetActive() ? "open" : "closed";
  text += " on '" + store->Database().DatabaseName() + "'";
  for (const cem::StoreTableDef& def : store->Schema().tables) {
    const rtl::ClassInfo& entry_class = store->EntryClass(*def.table);
    // Class descriptions are compared by address, as identities; the name serves only for the
    // text.
    if (&entry_class != &def.default_entry_class()) {
      text += ", " + std::string(def.entry_class_property) + " " + entry_class.Name();
    }
    if (store->KeepCache(*def.table)) text += ", keeps " + std::string(def.table->name);
  }
  for (const cem::StoreViewDef& def : store->Schema().views) {
    // A view may have no entry class, and its definition may have no default. Null on both sides
    // counts as unchanged, while a missing class where a default exists is written as "none".
    const rtl::ClassInfo* entry_class = store->ViewEntryClass(def.entry_class_property);
    const rtl::ClassInfo* default_class =
        def.default_entry_class != nullptr ? &def.default_entry_class() : nullptr;
    if (entry_class != default_class) {
      text += ", " + std::string(def.entry_class_property) + " " +
              (entry_class != nullptr ? entry_class->Name() : "none");
    }
  }
  // Handlers are told by presence only, so exchanging one for another leaves the text the same.
  if (store->OnBeforeApplyUpdates()) text += ", a before-apply handler";
  if (store->OnAfterApplyUpdates()) text += ", an after-apply handler";
  if (store->OnApplyUpdatesFailed()) text += ", an apply-failed handler";
  return text;
}

// Only the describers are stored during static initialisation; the store and hooks are first asked
// for when a check is described.
const StateCheckRegistration kChecks[] = {
    {"cem installed store hooks", DescribeInstalledHooks},
    {"cem temporary keys without a store",
     [] { return DescribeKeys(cem::ProcessNoStoreHooks().TemporaryKeys()); }},
    {"cem global store", DescribeGlobalStore},
    {"cem global store temporary keys",
     [] {
       // The store is looked up at every call, because a test may create or remove it between two
       // snapshots.
       const cem::TStorage* store = cem::CemStorage();
       return store != nullptr ? DescribeKeys(store->TemporaryKeys()) : "none";
     }},
    {"cem mutator factory",
     [] { return DescribeInstalledCallback<cem::MutatorFactory>(&cem::SetMutatorFactory); }},
};

}  // namespace
}  // namespace testsupport
