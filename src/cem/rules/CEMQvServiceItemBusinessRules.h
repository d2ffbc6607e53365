// The priced services the cemetery sells and the services sold to contacts.
//
// `TQvServiceItem` is one QV_SERVICE_ITEMS row (a service with its price and
// whether it needs a grave address) with finders by id and by name.
// `TQvContactServiceItem` is one QV_CONTACT_SERVICE_ITEMS row (a service sold
// to a contact, optionally for a grave); choosing a service by name fills in
// its price, and its own validation replaces the generated one. Both are the
// desktop's entry classes of their tables. Rows belong to the store. One
// thread, the store's.
#pragma once

#include <cstdint>
#include <string>

#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QvContactServiceItemColumns.h"
#include "cem/rules/QvServiceItemColumns.h"
#include "rtl/ClassInfo.h"

namespace cem {

class TStorage;

class TQvServiceItem : public QvServiceItemColumns {
  RTL_DECLARE_CLASS(TQvServiceItem)

  TQvServiceItem() = default;

  // Working cache first, then the database; nullptr when none.
  static TQvServiceItem* FindByPK(TStorage& store, std::int32_t service_item_id);
  // By name, trimmed and in any case; nullptr for a blank name or none.
  static TQvServiceItem* FindByName(TStorage& store, const std::string& service_name);
};

class TQvContactServiceItem : public QvContactServiceItemColumns {
  RTL_DECLARE_CLASS(TQvContactServiceItem)

  static constexpr const char* kServiceNameMsg =
      "You must enter a service name before you may save this record.";
  static constexpr const char* kGraveLocationMsg =
      "You must enter a grave location before you may save this record.";

  TQvContactServiceItem() = default;

  // Empties `results`, then adds a line for a missing service name and for a
  // missing grave when the service needs one; true when nothing was added.
  bool Validate(rtl::TStringList* results) override;

  // The grave, unpacked; empty without levels or with blank levels 2 to 5.
  std::string GetGraveSpace() const;
  // Stores the five levels of a typed grave address.
  void SetGraveSpace(const std::string& value);
  std::string GetServiceName() const;
  // Chooses the service of that name; a price still 0 takes the service's.
  // A name no service has changes nothing.
  void SetServiceName(const std::string& value);
  std::string GetServiceDesc() const;
};

}  // namespace cem
