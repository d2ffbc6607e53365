#include "cem/rules/CEMDesktopEntryClasses.h"

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMGraveBusinessObject.h"
#include "cem/rules/CEMListCemOccBusinessRules.h"
#include "cem/rules/CEMListCemPlotBusinessRules.h"
#include "cem/rules/CEMListQvContactBusinessRules.h"
#include "cem/rules/CEMListViewRows.h"
#include "cem/rules/CEMQvCareTakerBusinessRules.h"
#include "cem/rules/CEMQvCemPlotLevelDescrBusinessRules.h"
#include "cem/rules/CEMQvContactCaretakerBusinessRules.h"
#include "cem/rules/CEMQvContactsContactBusinessRules.h"
#include "cem/rules/CEMQvNoteBusinessRules.h"
#include "cem/rules/CEMQvOccupantLinkBusinessRules.h"
#include "cem/rules/CEMQvRoleBusinessRules.h"
#include "cem/rules/CEMQvServiceItemBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/CEMemplyBusinessRules.h"
#include "cem/rules/CEMimageBusinessRules.h"
#include "cem/rules/CEMmapBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/QVPlotReservedContactBusinessRules.h"
#include "cem/rules/QVRequiredAlerts.h"

namespace cem {

void SetDesktopEntryClasses() { SetDesktopEntryClasses(DefaultStore()); }

void SetDesktopEntryClasses(TStorage& store) {
  store.SetCemdeedEntryClass(TCEMded::StaticClassInfo());
  store.SetEntryClass(kQvContactsDeedsTable, TCEMContactDeed::StaticClassInfo());
  store.SetEntryClass(kCemimageTable, TCEMimg::StaticClassInfo());
  store.SetCemmapEntryClass(TCEMmap::StaticClassInfo());
  store.SetCemcfEntryClass(TCEMSetup::StaticClassInfo());
  store.SetEntryClass(kQvOptionsTable, TCEMOption::StaticClassInfo());
  store.SetCemplotEntryClass(TCEMGrave::StaticClassInfo());
  store.SetEntryClass(kQvContactsTable, TCEMContact::StaticClassInfo());
  store.SetEntryClass(kQvContactsContactsTable, TQVContactContact::StaticClassInfo());
  store.SetCememplyEntryClass(TCEMempl::StaticClassInfo());
  store.SetCemoccEntryClass(TCEMoc::StaticClassInfo());
  store.SetEntryClass(kQvRolesTable, TQvRole::StaticClassInfo());
  store.SetEntryClass(kQvCaretakersTable, TQvCareTaker::StaticClassInfo());
  store.SetEntryClass(kQvPlotReservedContactsTable, TQVPlotReservedContact::StaticClassInfo());
  store.SetEntryClass(kQvContactServiceItemsTable, TQvContactServiceItem::StaticClassInfo());
  store.SetEntryClass(kQvServiceItemsTable, TQvServiceItem::StaticClassInfo());
  store.SetQvListQvContactClass(&TQvListQvContact::StaticClassInfo());
  store.SetEntryClass(kQvContactRolesTable, TQvContactRole::StaticClassInfo());
  store.SetQvContactCaretakerClass(&TQvContactCaretaker::StaticClassInfo());
  store.SetEntryClass(kQvOccupantLinksTable, TQVOccupantLink::StaticClassInfo());
  store.SetEntryClass(kSyRequiredPropertiesTable, TSyRequiredProperty::StaticClassInfo());
  store.SetEntryClass(kQvCemplotLevelDescrsTable, TQvCemplotLevelDescr::StaticClassInfo());
  store.SetEntryClass(kQvNotesTable, TQvNote::StaticClassInfo());
  store.SetEntryClass(kQvNoteCategoriesTable, TQvNoteCategory::StaticClassInfo());
  store.SetEntryClass(kQvCauseOfDeathCodesTable, TQvCauseOfDeathCode::StaticClassInfo());
  store.SetViewEntryClass("QvListCemplotEntryClass", &TQVListQvPlot::StaticClassInfo());
  store.SetViewEntryClass("QvListCemoccEntryClass", &TCEMListCemocc::StaticClassInfo());
  store.SetViewEntryClass("QvListCemcfEntryClass", &TQvListCemSetup::StaticClassInfo());
  store.SetViewEntryClass("QvListCememplyEntryClass", &TCEMListCememply::StaticClassInfo());
  store.SetViewEntryClass("QvListQvRoleClass", &TQvListQvRole::StaticClassInfo());
  store.SetViewEntryClass("QvListQvServiceItemClass", &TQvListQvServiceItem::StaticClassInfo());
  store.SetViewEntryClass("QvListQvContactPlotClass", &TQvListQvContactPlot::StaticClassInfo());
  store.SetViewEntryClass("QvListCemplotLevelDescrClass",
                          &TQVListCemPlotLevelDescr::StaticClassInfo());
}

}  // namespace cem
