// The lookup list of the hosted publishing service's record status codes
// (QV_OSTREL_STATUS_CODES) and the two translations between a status code
// and its key that the grave and status rules use.
//
// The list reloads on the cemetery table's event "cemcf". One global
// configuration lives for the whole run (`QvComboOstrelStatusCodes`). One
// thread, the store's.
#pragma once

#include <cstdint>
#include <string>

#include "cem/ddl/CEMTableNames.h"
#include "cem/rules/CEMComboConfigure.h"
#include "rtl/StringList.h"

namespace cem {

class TStorage;

class TQvComboOstrelStatusCodes : public TCEMComboConfigure {
 public:
  TQvComboOstrelStatusCodes();

  static constexpr const char* EventName() { return table_events::kCemcf; }

  // Clears the lists given (either may be nullptr) and fills them with every
  // status code and its key as decimal text, in status-code order.
  static void FillLists(rtl::TStringList* items, rtl::TStringList* key_values);
  // The key of the row whose StatusCode equals `value` exactly (working
  // cache first, then the database); the NULL integer when none.
  static std::int32_t FindOstrelIdByStatusCode(TStorage& store, const std::string& value);
  // The StatusCode of the row with that key (working cache first, then the
  // database); the NULL string when none.
  static std::string FindOstrelStatusCodeById(TStorage& store, std::int32_t value);
};

// The global configuration.
TQvComboOstrelStatusCodes& QvComboOstrelStatusCodes();

}  // namespace cem
