/*
 * Adapts cemetery searches and view services to the framework's browse and edit interfaces, mostly
 * by forwarding calls. The code here deals with ownership and the order of teardown.
 */
#include "cem/ui/base/CEMBrowseServices.h"

namespace cem {

CEMBrowseViewService::CEMBrowseViewService(std::unique_ptr<TZINSearch> search,
                                           std::unique_ptr<TZINViewService> service)
    : search_(std::move(search)), service_(std::move(service)) {}

// The service's rules are bound to the page's rows: it goes first.
CEMBrowseViewService::~CEMBrowseViewService() { service_.reset(); }

bool CEMBrowseViewService::PriorExists(const zin::TCustomModel& first_item,
                                       std::string_view order_by_property_name,
                                       std::string_view order_by_field_name) {
  return search_->PriorExists(first_item, order_by_property_name, order_by_field_name);
}

CEMBoundViewService::CEMBoundViewService(std::unique_ptr<TZinViewListViewService> service,
                                         InsertingSetter set_inserting,
                                         zin::TZINBindingManager& binder)
    : binder_(binder), service_(std::move(service)), set_inserting_(std::move(set_inserting)) {
  // The service is handed the address of a member, so binder_ must stay declared before service_
  // and outlive it.
  service_->SetRelatedBinder(&binder_);
}

CEMBoundViewService::~CEMBoundViewService() {
  // Rules are cleared while the service and binder_ both exist. The form's binding manager is only
  // referenced, so it must outlive this object.
  service_->ClearBR();
  service_.reset();
}

}  // namespace cem
