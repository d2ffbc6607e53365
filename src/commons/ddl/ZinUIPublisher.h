// The observer between business objects and the user interface.
//
// A business object (a rules object, a business model) tells its
// `TZINUIPublisher` what changed: numbered change flags, the names of changed
// properties, that the properties' metadata changed, errors, and requests to
// focus the control of a property. User-interface code subscribes through
// `IZINUISubscriber` and redraws, re-reads or focuses its controls when the
// publisher delivers (`UpdateUI`). The publisher collects between deliveries;
// while suspended, deliveries collapse into at most one at `ResumeUpdates`.
//
// The publisher holds shared references to its subscribers, so a subscriber
// lives at least as long as it is subscribed. `TZINUIUpdater` is the base
// subscriber attached to one control; the control is an opaque handle the
// framework never looks into. Used on the user-interface thread only; the
// re-entry guard of `UpdateUI` protects against subscribers that call back
// during a delivery, not against threads.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rtl/StringList.h"

namespace zin {

// One change flag (0..255); its meaning belongs to the publishing object.
using TUpdateUIFlag = std::uint8_t;
// A set of change flags. The full set means that everything changed.
using TUpdateUIFlags = std::bitset<256>;

// The full set of change flags.
inline TUpdateUIFlags AllUpdateUIFlags() { return TUpdateUIFlags().set(); }

// A user-interface control as the framework sees it: an opaque, borrowed
// handle that only the user-interface layer interprets; nullptr is none.
using TUIControl = void*;

// What the publisher calls on its subscribers.
class IZINUISubscriber {
 public:
  virtual ~IZINUISubscriber() = default;
  // A delivery with a non-empty flag set.
  virtual void DoUpdates(const TUpdateUIFlags& changes) = 0;
  // A delivery with changed property names (lower case) and not the full flag set.
  virtual void DoUpdates(const rtl::TStringList& changes) = 0;
  // A delivery with metadata changes.
  virtual void DoMetadataUpdates() = 0;
  // An error; returns the error text that remains. Sets `handled` to stop
  // the publisher asking further subscribers.
  virtual std::string ReceiveError(const std::string& err_msg, bool& handled) = 0;
  // A request to focus a property's control; `prop_name` is the name followed
  // by "=". Sets `handled` when it focused a control.
  virtual void RequestFocus(const std::string& prop_name, bool& handled) = 0;
  // Forget the control.
  virtual void DetachUI() = 0;
};

// The base subscriber, attached to one control.
class TZINUIUpdater : public IZINUISubscriber {
 public:
  // Makes a `T` from `args` and attaches it to `ui`.
  template <class T, class... Args>
  static std::shared_ptr<T> Create(TUIControl ui, Args&&... args) {
    auto updater = std::make_shared<T>(std::forward<Args>(args)...);
    updater->AttachUI(ui);
    return updater;
  }

  TZINUIUpdater(const TZINUIUpdater&) = delete;
  TZINUIUpdater& operator=(const TZINUIUpdater&) = delete;

  void DoMetadataUpdates() override {}
  // Remembers the control, or with nullptr forgets it.
  virtual void AttachUI(TUIControl ui) = 0;
  // Returns the text unchanged and leaves `handled` as it was.
  std::string ReceiveError(const std::string& err_msg, bool& handled) override;
  void RequestFocus(const std::string& prop_name, bool& handled) override;
  // Calls AttachUI(nullptr).
  void DetachUI() override { AttachUI(nullptr); }

 protected:
  TZINUIUpdater() = default;
};

class TZINUIPublisher {
 public:
  TZINUIPublisher();
  TZINUIPublisher(const TZINUIPublisher&) = delete;
  TZINUIPublisher& operator=(const TZINUIPublisher&) = delete;
  virtual ~TZINUIPublisher();

  int SubscriberCount() const { return static_cast<int>(FSubscribers.size()); }

  // Adds the subscriber unless it is already subscribed; nullptr is ignored.
  void Subscribe(std::shared_ptr<IZINUISubscriber> handler);
  // Removes the subscriber when it is subscribed.
  void UnSubscribe(const IZINUISubscriber* handler);

  // Adds one flag, or a set of flags, to the collected changes.
  void Notify(TUpdateUIFlag element);
  void Notify(const TUpdateUIFlags& elements);
  // Marks every metadata element changed.
  void NotifyMetadata();
  // Records the lower-cased property name unless it is recorded already.
  void NotifyPubProp(const std::string& prop);
  // Records each name as NotifyPubProp does, from the last to the first.
  void NotifyPubProps(const std::vector<std::string>& props);

  // The focus flags become exactly this flag; the next delivery adds it to
  // the change flags.
  void RequestFocus(TUpdateUIFlag element);
  // Asks the subscribers in subscription order to focus the property's
  // control, each with `prop_name` + "=", until one sets handled. Nothing is
  // recorded or delivered.
  void RequestFocus(const std::string& prop_name);

  // Passes the error to the subscribers from the last subscribed to the first,
  // each with the text the previous one returned, and stops after the one that
  // sets `handled`. Returns the text that remains (`err_msg` with no subscribers).
  virtual std::string NotifyError(const std::string& err_msg, bool& handled);

  // Delivers the collected changes (see the source for the steps). While
  // suspended, only remembers that a delivery was asked for; inside a
  // delivery, does nothing.
  void UpdateUI();
  // Marks metadata and every flag changed, then delivers.
  void UpdateAll();
  // Suspends deliveries and forgets an earlier request; no nesting.
  void SuspendUpdates();
  // Ends a suspension and delivers once when a delivery was asked for meanwhile.
  void ResumeUpdates();

  bool UpdatesSuspended() const { return FUIUpdateSuspended; }

 protected:
  // Called at the start of every delivery, before any subscriber.
  virtual void BeforeUpdateUI() {}

 private:
  std::vector<std::shared_ptr<IZINUISubscriber>> FSubscribers;
  TUpdateUIFlags FMetadataChanges;
  TUpdateUIFlags FFocusFlags;
  rtl::TStringList FPropsChanges;
  bool FUIUpdateInProgress = false;
  bool FUIUpdateSuspended = false;
  bool FUIUpdateRequested = false;
  TUpdateUIFlags FChanges;
};

}  // namespace zin
