/*
 * Keeps one subscription per lookup list and passes its reloads on to the registered refill
 * closures. Add stores the closure and subscribes the shared forwarder, which calls ReloadCombos
 * when a list fires. The destructor detaches the forwarder before unsubscribing, so a list that
 * still holds it cannot reach the destroyed object.
 */
#include "cem/ui/graves/QVMGWFrameLookups.h"

#include <algorithm>

#include "cem/ui/lookup/LookupComboConfigure.h"
#include "commons/ui/ZinComboList.h"

namespace cem {

namespace {

// The lists hold their subscribers shared; this one forwards to its owner
// only while the owner lives.
class ReloadForwarder : public zin::IZinReload {
 public:
  explicit ReloadForwarder(QVMGWFrameLookups* owner) : owner_(owner) {}
  void ReloadCombos(rtl::TObject* sender) override {
    if (owner_ != nullptr) owner_->ReloadCombos(sender);
  }
  void Detach() { owner_ = nullptr; }

 private:
  QVMGWFrameLookups* owner_;
};

}  // namespace

QVMGWFrameLookups::QVMGWFrameLookups() : subscriber_(std::make_shared<ReloadForwarder>(this)) {}

QVMGWFrameLookups::~QVMGWFrameLookups() {
  static_cast<ReloadForwarder&>(*subscriber_).Detach();
  for (const Entry& entry : entries_) entry.list->UnSubscribeToReload(subscriber_);
}

void QVMGWFrameLookups::Add(LookupComboConfigure& list, std::function<void()> reload) {
  // Looked up before the push, since the new entry would otherwise match itself and the list would
  // not be subscribed.
  const bool subscribed = std::any_of(entries_.begin(), entries_.end(),
                                      [&](const Entry& entry) { return entry.list == &list; });
  entries_.push_back({&list, std::move(reload)});
  // Two controls over one list share one subscription.
  if (!subscribed) list.SubscribeToReload(subscriber_);
}

// Matches by event name and not by the list's address, so two lists over one table are both
// refilled.
void QVMGWFrameLookups::ReloadCombos(rtl::TObject* sender) {
  const std::string event_name = LookupComboConfigure::EventNameOf(sender);
  if (event_name.empty()) return;
  for (const Entry& entry : entries_) {
    if (entry.list->EventName() == event_name) entry.reload();
  }
}

std::vector<std::string> QVMGWFrameLookups::EventNames() const {
  std::vector<std::string> names;
  for (const Entry& entry : entries_) names.push_back(entry.list->EventName());
  return names;
}

}  // namespace cem
