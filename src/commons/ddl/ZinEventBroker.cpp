#include "commons/ddl/ZinEventBroker.h"

#include <algorithm>

namespace zin {

RTL_IMPLEMENT_CLASS(TEventBrokerItem, rtl::TObject)

TEventBrokerItem::~TEventBrokerItem() {
  try {
    SetParent(nullptr);
  } catch (...) {
    // A destructor must not throw; an unsubscribe handler that fails while its
    // registration ends has nothing left to act on.
  }
}

void TEventBrokerItem::DoCallback(rtl::TObject* sender) {
  if (FCallBack) FCallBack(sender);
}

void TEventBrokerItem::SetParent(TEventBrokerList* broker_list) {
  if (FOwnerList == broker_list) return;
  if (FOwnerList != nullptr) {
    auto& items = FOwnerList->items_;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
    FOwnerList = nullptr;
    if (FUnsubscribeCallBack) FUnsubscribeCallBack(this);
  }
  FOwnerList = broker_list;
  if (FOwnerList != nullptr) FOwnerList->items_.push_back(this);
}

TEventBrokerList::~TEventBrokerList() {
  while (!items_.empty()) {
    TEventBrokerItem* item = items_.back();
    try {
      item->SetParent(nullptr);
    } catch (...) {
      // The list is going away; a failing unsubscribe handler must not stop
      // the other items from being detached (the item has left already).
    }
  }
}

std::shared_ptr<IEventBrokerRegistration> TEventBrokerList::AddBroker(TNotifyEvent handler) {
  auto item = std::make_shared<TEventBrokerItem>();
  item->SetParent(this);
  item->RegisterCallback(std::move(handler));
  return item;
}

void TEventBrokerList::CallBack(rtl::TObject* sender) {
  // Snapshot first: handlers may add or release registrations during the walk.
  std::vector<std::weak_ptr<TEventBrokerItem>> pending;
  pending.reserve(items_.size());
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    pending.push_back((*it)->weak_from_this());
  for (const auto& weak : pending) {
    std::shared_ptr<TEventBrokerItem> item = weak.lock();  // keeps it alive during its call
    if (item == nullptr || item->OwnerList() != this) continue;
    item->DoCallback(sender);
  }
}

}  // namespace zin
