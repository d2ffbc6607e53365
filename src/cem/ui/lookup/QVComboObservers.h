// The table-change registration of every lookup list that reloads on its
// table's event: after a log-in the main window gives them the session's
// store and registers their observers with the cemetery data module's table
// alerter, and unregisters them and takes the store back at log-out, always
// in one fixed order of the global instances.
//
// Each global instance joins under its name when its unit creates it (a
// unit that is not linked into the program has no instance, and is
// skipped). Lists that must not reload on events (the user names, the note
// categories) never join; they join as readers, which are given the store
// and nothing else. The configurations are borrowed: they live for
// the whole run; the store is borrowed while given. UI thread only.
#pragma once

#include <span>
#include <string_view>

namespace cem {

class LookupComboConfigure;
class LookupStore;
class TStorage;

class TQVComboObservers {
 public:
  TQVComboObservers() = delete;

  // Gives every joined instance `store` and registers it (enables, and adds
  // to the alerter when one exists), in Order().
  static void RegisterObservers(TStorage& store);
  // Unregisters (takes out of the alerter when one exists, then disables)
  // every joined instance and takes its store back, in Order().
  static void UnregisterObservers();
  // Gives every joined instance and every reader `store` (nullptr: takes it
  // back) without registering anything; RegisterObservers and
  // UnregisterObservers do the same, and tests call it for lists read with
  // no session.
  static void GiveStore(TStorage* store);

  // The names of the instances, in registration order.
  static std::span<const std::string_view> Order();
  // Makes `configuration` the instance of that name. False, and nothing
  // joins, for a name that is not in Order().
  static bool Join(std::string_view instance_name, LookupComboConfigure* configuration);
  // The instance of that name; nullptr when none joined.
  static LookupComboConfigure* Instance(std::string_view instance_name);
  // Makes `reader` (borrowed for the whole run) one of the lists that read
  // the session's store without reloading on events. Always true.
  static bool JoinReader(LookupStore* reader);
};

}  // namespace cem
