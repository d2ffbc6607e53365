// A small publish/subscribe broker.
//
// A `TEventBrokerList` hands out registrations (`IEventBrokerRegistration`
// handles, shared pointers) for notification handlers and calls them, the
// last registered first, when its `CallBack` runs. The list does not own its
// items: a registration lasts as long as someone holds its handle; when the
// last handle goes, the item leaves its list (firing its unsubscribe handler)
// and is freed. When the list goes first, it detaches every item (each firing
// its unsubscribe handler); the items then live on, unattached, until their
// handles are released. Used from one thread at a time; nothing is locked.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "rtl/ClassInfo.h"

namespace zin {

// A notification handler: told which object sent the notification.
using TNotifyEvent = std::function<void(rtl::TObject* sender)>;

class TEventBrokerList;

// The handle of one registration. Releasing the last copy ends the registration.
class IEventBrokerRegistration {
 public:
  virtual ~IEventBrokerRegistration() = default;
  // Replaces the handler called by the list's CallBack.
  virtual void RegisterCallback(TNotifyEvent handler) = 0;
  // Replaces the handler called with the item when it leaves its list.
  virtual void RegisterUnsubscribeCallback(TNotifyEvent handler) = 0;
};

class TEventBrokerItem : public rtl::TObject,
                         public IEventBrokerRegistration,
                         public std::enable_shared_from_this<TEventBrokerItem> {
  RTL_DECLARE_CLASS(TEventBrokerItem)

  TEventBrokerItem() = default;
  // Leaves the list it is in, firing the unsubscribe handler.
  ~TEventBrokerItem() override;

  void RegisterCallback(TNotifyEvent handler) override { FCallBack = std::move(handler); }
  void RegisterUnsubscribeCallback(TNotifyEvent handler) override {
    FUnsubscribeCallBack = std::move(handler);
  }

  // Calls the callback with `sender` when one is set.
  void DoCallback(rtl::TObject* sender);
  // Moves the item to `broker_list` (nullptr: out of every list). Leaving a
  // list fires the unsubscribe handler with the item as sender.
  void SetParent(TEventBrokerList* broker_list);
  TEventBrokerList* OwnerList() const { return FOwnerList; }

 private:
  TNotifyEvent FCallBack;
  TNotifyEvent FUnsubscribeCallBack;
  TEventBrokerList* FOwnerList = nullptr;
};

class TEventBrokerList {
 public:
  TEventBrokerList() = default;
  TEventBrokerList(const TEventBrokerList&) = delete;
  TEventBrokerList& operator=(const TEventBrokerList&) = delete;
  // Detaches every item, from the last to the first.
  ~TEventBrokerList();

  // Registers `handler`; the registration lasts while the returned handle
  // (or a copy) is held.
  std::shared_ptr<IEventBrokerRegistration> AddBroker(TNotifyEvent handler);

  // Calls every registration, the last added first. Each item is kept alive
  // during its own call, so a handler may release its registration (or
  // others'): a released registration whose turn has not come is skipped,
  // and one added during the walk is not called.
  void CallBack(rtl::TObject* sender);

  int Count() const { return static_cast<int>(items_.size()); }

 private:
  friend class TEventBrokerItem;

  std::vector<TEventBrokerItem*> items_;  // borrowed; items remove themselves
};

}  // namespace zin
