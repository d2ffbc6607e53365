#include "cem/ui/graves/QVMGWRulesSubscriber.h"

#include "commons/ddl/ZinBusinessRules.h"

namespace cem {

void QVMGWRulesSubscriber::Follow(zin::TZINCustomBindableBusinessRules* previous,
                                  zin::TZINCustomBindableBusinessRules* rules) {
  if (previous == rules) return;
  if (previous != nullptr) previous->Publisher().UnSubscribe(this);
  if (rules != nullptr) rules->Publisher().Subscribe(shared_from_this());
}

}  // namespace cem
