// The table-change registration of every lookup list that reloads on its
// table's event: after a log-in the main window registers their observers
// with the cemetery data module's table alerter, and unregisters them at
// log-out, always in one fixed order of the global instances.
//
// Each global instance joins under its name when its unit creates it (a
// unit that is not linked into the program has no instance, and is
// skipped). Lists that must not reload on events (the user names, the note
// categories) never join. The configurations are borrowed: they live for
// the whole run. UI thread only.
#pragma once

#include <span>
#include <string_view>

namespace cem {

class TCEMComboConfigure;

class TQVComboObservers {
 public:
  TQVComboObservers() = delete;

  // Registers (enables, and adds to the alerter when one exists) every
  // joined instance, in Order().
  static void RegisterObservers();
  // Unregisters (takes out of the alerter when one exists, then disables)
  // every joined instance, in Order().
  static void UnregisterObservers();

  // The names of the instances, in registration order.
  static std::span<const std::string_view> Order();
  // Makes `configuration` the instance of that name. False, and nothing
  // joins, for a name that is not in Order().
  static bool Join(std::string_view instance_name, TCEMComboConfigure* configuration);
  // The instance of that name; nullptr when none joined.
  static TCEMComboConfigure* Instance(std::string_view instance_name);
};

}  // namespace cem
