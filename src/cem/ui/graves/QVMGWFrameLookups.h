// The lookup lists a grave workspace frame shows, each with the way to
// refill its control: the frame subscribes to their reloads once, and when
// a list's table changes (its observer fires with the table's event name),
// only the controls of the lists with that event name are refilled.
//
// Borrows the lists (global instances that live for the whole run); the
// subscription ends with this object. UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rtl {
class TObject;
}

namespace zin {
class IZinReload;
}

namespace cem {

class LookupComboConfigure;

class QVMGWFrameLookups {
 public:
  QVMGWFrameLookups();
  ~QVMGWFrameLookups();
  QVMGWFrameLookups(const QVMGWFrameLookups&) = delete;
  QVMGWFrameLookups& operator=(const QVMGWFrameLookups&) = delete;

  // Subscribes to `list`'s reloads; `reload` refills its control.
  void Add(LookupComboConfigure& list, std::function<void()> reload);
  // The reload handler: every list whose event name is the sender's reloads.
  void ReloadCombos(rtl::TObject* sender);
  // The event names of the lists, in the order they were added.
  std::vector<std::string> EventNames() const;

 private:
  struct Entry {
    LookupComboConfigure* list;
    std::function<void()> reload;
  };
  std::vector<Entry> entries_;
  std::shared_ptr<zin::IZinReload> subscriber_;
};

}  // namespace cem
