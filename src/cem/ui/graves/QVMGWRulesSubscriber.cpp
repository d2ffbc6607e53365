/*
 * Moves a frame's subscriber from the rules it showed to the next ones, either keeping one
 * subscriber (Follow) or making a fresh one for each binding (Leave, then Join).
 */
#include "cem/ui/graves/QVMGWRulesSubscriber.h"

#include "commons/ddl/ZinBusinessRules.h"

namespace cem {

void QVMGWRulesSubscriber::Follow(zin::TZINCustomBindableBusinessRules* previous,
                                  zin::TZINCustomBindableBusinessRules* rules) {
  // The same rules again keep the subscription and its place in the publisher's order.
  if (previous == rules) return;
  if (previous != nullptr) previous->Publisher().UnSubscribe(this);
  if (rules != nullptr) rules->Publisher().Subscribe(shared_from_this());
}

QVMGWRulesSubscription::~QVMGWRulesSubscription() {
  if (subscriber_ != nullptr) subscriber_->DetachUI();
}

void QVMGWRulesSubscription::Leave() {
  if (rules_ != nullptr && subscriber_ != nullptr)
    rules_->Publisher().UnSubscribe(subscriber_.get());
  // Runs even without joined rules, so the dropped subscriber holds no handlers.
  if (subscriber_ != nullptr) subscriber_->DetachUI();
  subscriber_.reset();
  rules_ = nullptr;
}

void QVMGWRulesSubscription::Join(zin::TZINCustomBindableBusinessRules& rules) {
  subscriber_ = std::make_shared<QVMGWRulesSubscriber>(on_changes_, on_metadata_);
  rules.Publisher().Subscribe(subscriber_);
  rules_ = &rules;
}

}  // namespace cem
