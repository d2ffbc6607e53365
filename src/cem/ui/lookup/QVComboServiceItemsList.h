// The filler of long service-item combos: the first 100 service items,
// active or not, whose name starts with the first three letters typed; the
// key of each entry is the item's id. It reads the store it was last given:
// the session's, or that of the configuration that installs it. UI thread
// only.
#pragma once

#include "cem/ui/lookup/LookupStore.h"
#include "commons/ui/ZinComboList.h"

namespace cem {

class TQvComboListServiceItems : public zin::TZinComboList, public LookupStore {
 public:
  void FillList(zin::TCustomIncCombo* combo, rtl::TStringList& list,
                const std::string& search_text) override;
};

TQvComboListServiceItems& ComboListServiceItems();

}  // namespace cem
