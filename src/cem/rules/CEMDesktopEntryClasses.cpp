#include "cem/rules/CEMDesktopEntryClasses.h"

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMQvCareTakerBusinessRules.h"
#include "cem/rules/CEMQvOccupantLinkBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/CEMemplyBusinessRules.h"
#include "cem/rules/CEMmapBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/QVRequiredAlerts.h"

namespace cem {

void SetDesktopEntryClasses() {
  TStorage& store = RulesStore();
  store.SetCemdeedEntryClass(TCEMded::StaticClassInfo());
  store.SetEntryClass(kQvContactsDeedsTable, TCEMContactDeed::StaticClassInfo());
  store.SetCemmapEntryClass(TCEMmap::StaticClassInfo());
  store.SetCemcfEntryClass(TCEMSetup::StaticClassInfo());
  store.SetEntryClass(kQvOptionsTable, TCEMOption::StaticClassInfo());
  store.SetCemplotEntryClass(TCEMGrave::StaticClassInfo());
  store.SetCememplyEntryClass(TCEMempl::StaticClassInfo());
  store.SetCemoccEntryClass(TCEMoc::StaticClassInfo());
  store.SetEntryClass(kQvCaretakersTable, TQvCareTaker::StaticClassInfo());
  store.SetEntryClass(kQvOccupantLinksTable, TQVOccupantLink::StaticClassInfo());
  store.SetEntryClass(kSyRequiredPropertiesTable, TSyRequiredProperty::StaticClassInfo());
  store.SetEntryClass(kQvNoteCategoriesTable, TQvNoteCategory::StaticClassInfo());
  store.SetEntryClass(kQvCauseOfDeathCodesTable, TQvCauseOfDeathCode::StaticClassInfo());
}

}  // namespace cem
