/*
 * Collects marks for changed elements, metadata and named properties, and delivers them to
 * subscribers together. Marking only records; UpdateUI delivers, last subscriber first, and then
 * clears the marks. While updates are suspended, requests to deliver shrink to one flag, which
 * resuming turns into a single delivery. Errors and focus requests by property name skip the marks
 * and go straight to subscribers until one handles them.
 */
#include "commons/ddl/ZinUIPublisher.h"

#include <algorithm>

#include "rtl/SysUtils.h"

namespace zin {

std::string TZINUIUpdater::ReceiveError(const std::string& err_msg, bool& /*handled*/) {
  return err_msg;
}

void TZINUIUpdater::RequestFocus(const std::string& /*prop_name*/, bool& /*handled*/) {}

TZINUIPublisher::TZINUIPublisher() { FPropsChanges.SetCaseSensitive(false); }

TZINUIPublisher::~TZINUIPublisher() = default;

void TZINUIPublisher::Subscribe(std::shared_ptr<IZINUISubscriber> handler) {
  if (!handler) return;
  // A handler is held at most once, so a single UnSubscribe removes it.
  auto found = std::find(FSubscribers.begin(), FSubscribers.end(), handler);
  if (found == FSubscribers.end()) FSubscribers.push_back(std::move(handler));
}

void TZINUIPublisher::UnSubscribe(const IZINUISubscriber* handler) {
  auto found = std::find_if(FSubscribers.begin(), FSubscribers.end(),
                            [handler](const auto& s) { return s.get() == handler; });
  if (found != FSubscribers.end()) FSubscribers.erase(found);
}

void TZINUIPublisher::Notify(TUpdateUIFlag element) { FChanges.set(element); }

void TZINUIPublisher::Notify(const TUpdateUIFlags& elements) { FChanges |= elements; }

void TZINUIPublisher::NotifyMetadata() { FMetadataChanges.set(); }

void TZINUIPublisher::NotifyPubProp(const std::string& prop) {
  std::string name = rtl::LowerCase(prop);
  if (FPropsChanges.IndexOf(name) < 0) FPropsChanges.Add(std::move(name));
}

void TZINUIPublisher::NotifyPubProps(const std::vector<std::string>& props) {
  // Walks from the back, so {a, b, c} is recorded as c, b, a.
  for (auto it = props.rbegin(); it != props.rend(); ++it) NotifyPubProp(*it);
}

void TZINUIPublisher::RequestFocus(TUpdateUIFlag element) {
  // Only the latest requested element keeps the focus mark.
  FFocusFlags.reset();
  FFocusFlags.set(element);
}

void TZINUIPublisher::RequestFocus(const std::string& prop_name) {
  const std::string request = prop_name + "=";
  // Index-based, re-checked each round: a subscriber may unsubscribe while asked.
  for (std::size_t i = 0; i < FSubscribers.size(); ++i) {
    std::shared_ptr<IZINUISubscriber> subscriber = FSubscribers[i];
    bool handled = false;
    subscriber->RequestFocus(request, handled);
    if (handled) break;
  }
}

std::string TZINUIPublisher::NotifyError(const std::string& err_msg, bool& handled) {
  std::string result = err_msg;
  for (std::size_t i = FSubscribers.size(); i-- > 0;) {
    // Subscribers may leave during a call. With three, if the one at index 2 removes two, the size
    // is 1: index 1 is skipped and index 0 is still asked.
    if (i >= FSubscribers.size()) continue;
    std::shared_ptr<IZINUISubscriber> subscriber = FSubscribers[i];
    // Each subscriber receives the text as the previous one returned it.
    result = subscriber->ReceiveError(result, handled);
    if (handled) break;
  }
  return result;
}

void TZINUIPublisher::UpdateUI() {
  if (FUIUpdateSuspended) {
    FUIUpdateRequested = true;
    return;
  }
  // A subscriber that calls back into the publisher gets no nested delivery.
  if (FUIUpdateInProgress) return;

  // Clears what was collected and ends the running mark however the delivery
  // ends; changes recorded by subscribers meanwhile are dropped with the rest.
  struct DeliveryGuard {
    TZINUIPublisher& publisher;
    ~DeliveryGuard() {
      publisher.FChanges.reset();
      publisher.FMetadataChanges.reset();
      publisher.FPropsChanges.Clear();
      publisher.FFocusFlags.reset();
      publisher.FUIUpdateInProgress = false;
    }
  };
  FUIUpdateInProgress = true;
  DeliveryGuard guard{*this};

  // Merged before the hook below runs, so an element due for focus already counts as changed
  // there.
  FChanges |= FFocusFlags;
  BeforeUpdateUI();

  for (std::size_t i = FSubscribers.size(); i-- > 0;) {
    if (i >= FSubscribers.size()) continue;
    std::shared_ptr<IZINUISubscriber> subscriber = FSubscribers[i];
    if (FMetadataChanges.any()) subscriber->DoMetadataUpdates();
    // When every element is marked, the full update below makes the property names redundant, so
    // they are not sent.
    if (!FChanges.all() && FPropsChanges.Count() > 0) subscriber->DoUpdates(FPropsChanges);
    if (FChanges.any()) subscriber->DoUpdates(FChanges);
  }
}

void TZINUIPublisher::UpdateAll() {
  NotifyMetadata();
  FChanges.set();
  UpdateUI();
}

void TZINUIPublisher::SuspendUpdates() {
  // Suspension is not counted: a repeated call keeps a pending request, and the first resume ends
  // it.
  if (FUIUpdateSuspended) return;
  FUIUpdateSuspended = true;
  FUIUpdateRequested = false;
}

void TZINUIPublisher::ResumeUpdates() {
  if (!FUIUpdateSuspended) return;
  FUIUpdateSuspended = false;
  if (FUIUpdateRequested) {
    FUIUpdateRequested = false;
    UpdateUI();
  }
}

}  // namespace zin
