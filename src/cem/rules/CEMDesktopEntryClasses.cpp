/*
 * Binds the desktop's business classes to a store, so that the store has one class description for
 * each table or list view named here. The single function works through a flat list of
 * registrations and keeps no state of its own: everything it sets goes into the `TStorage` it is
 * handed. Tables come first, through typed helpers or a table-name constant, and the joined or
 * list views follow under string names. No table constant or view name occurs twice, so no entry
 * depends on an earlier one being replaced.
 */
#include "cem/rules/CEMDesktopEntryClasses.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/ddl/CemdeedStore.h"
#include "cem/ddl/CememplyStore.h"
#include "cem/ddl/CemmapStore.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/CemplotStore.h"
#include "cem/ddl/QvContactCaretakersStore.h"
#include "cem/ddl/QvListQvContactsStore.h"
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
#include "cem/rules/CEMQvMapBusinessRules.h"
#include "cem/rules/CEMQvMapLayerConfiguration.h"
#include "cem/rules/CEMQvNoteBusinessRules.h"
#include "cem/rules/CEMQvOccupantLinkBusinessRules.h"
#include "cem/rules/CEMQvRoleBusinessRules.h"
#include "cem/rules/CEMQvServiceItemBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/CEMemplyBusinessRules.h"
#include "cem/rules/CEMimageBusinessRules.h"
#include "cem/rules/CEMimgspBusinessRules.h"
#include "cem/rules/CEMmapBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/CEMstatBusinessRules.h"
#include "cem/rules/CEMstypeBusinessRules.h"
#include "cem/rules/QVPlotReservedContactBusinessRules.h"
#include "cem/rules/QVRequiredAlerts.h"
#include "cem/rules/SyFilter.h"

namespace cem {

// Works on the caller's store, not on a default one, so each store that needs these classes has to
// be passed in. It returns nothing and catches nothing: if a registration throws, the ones before
// it stay in place and the rest are not made. Only class descriptions are passed; no business
// object is created here.
void SetDesktopEntryClasses(TStorage& store) {
  // `StaticClassInfo` is named through the exact class wanted. A new class that merely inherits
  // the function would still compile here but hand over its base's description, so it needs its
  // own.
  SetCemdeedEntryClass(store, TCEMded::StaticClassInfo());
  store.SetEntryClass(kQvContactsDeedsTable, TCEMContactDeed::StaticClassInfo());
  store.SetEntryClass(kCemimageTable, TCEMimg::StaticClassInfo());
  SetCemmapEntryClass(store, TCEMmap::StaticClassInfo());
  SetCemcfEntryClass(store, TCEMSetup::StaticClassInfo());
  store.SetEntryClass(kQvOptionsTable, TCEMOption::StaticClassInfo());
  SetCemplotEntryClass(store, TCEMGrave::StaticClassInfo());
  store.SetEntryClass(kQvContactsTable, TCEMContact::StaticClassInfo());
  store.SetEntryClass(kQvContactsContactsTable, TQVContactContact::StaticClassInfo());
  SetCememplyEntryClass(store, TCEMempl::StaticClassInfo());
  SetCemoccEntryClass(store, TCEMoc::StaticClassInfo());
  store.SetEntryClass(kQvRolesTable, TQvRole::StaticClassInfo());
  store.SetEntryClass(kQvCaretakersTable, TQvCareTaker::StaticClassInfo());
  store.SetEntryClass(kQvPlotReservedContactsTable, TQVPlotReservedContact::StaticClassInfo());
  // This table and the next differ by one word in their names, as do the contact roles and roles
  // tables. Both calls take the same kinds of argument, so swapped classes would compile without
  // complaint.
  store.SetEntryClass(kQvContactServiceItemsTable, TQvContactServiceItem::StaticClassInfo());
  store.SetEntryClass(kQvServiceItemsTable, TQvServiceItem::StaticClassInfo());
  // This helper takes a pointer, unlike the table calls around it. Taking the address works
  // because `StaticClassInfo` yields an existing object; returned by value, it would not compile.
  SetQvListQvContactClass(store, &TQvListQvContact::StaticClassInfo());
  store.SetEntryClass(kQvContactRolesTable, TQvContactRole::StaticClassInfo());
  SetQvContactCaretakerClass(store, &TQvContactCaretaker::StaticClassInfo());
  store.SetEntryClass(kQvOccupantLinksTable, TQVOccupantLink::StaticClassInfo());
  store.SetEntryClass(kSyRequiredPropertiesTable, TSyRequiredProperty::StaticClassInfo());
  store.SetEntryClass(kQvCemplotLevelDescrsTable, TQvCemplotLevelDescr::StaticClassInfo());
  store.SetEntryClass(kQvNotesTable, TQvNote::StaticClassInfo());
  store.SetEntryClass(kQvNoteCategoriesTable, TQvNoteCategory::StaticClassInfo());
  store.SetEntryClass(kQvCauseOfDeathCodesTable, TQvCauseOfDeathCode::StaticClassInfo());
  store.SetEntryClass(kSyRptFiltersTable, TSyFilter::StaticClassInfo());
  store.SetEntryClass(kQvEsriShapeFilesTable, TQvEsriShapeFile::StaticClassInfo());
  store.SetEntryClass(kQvMapsTable, TQVEsriMap::StaticClassInfo());
  store.SetEntryClass(kQvMapLayersTable, TQVMapLayer::StaticClassInfo());
  store.SetEntryClass(kQvMapCemeteryLayersTable, TQVMapCemeteryLayer::StaticClassInfo());
  // The code tables whose rows the rules find as their business objects.
  store.SetEntryClass(kCemstatTable, TCEMStt::StaticClassInfo());
  store.SetEntryClass(kCemstypeTable, TCEMstyp::StaticClassInfo());
  store.SetEntryClass(kCempplanTable, TCEMPlan::StaticClassInfo());
  store.SetEntryClass(kCempcareTable, TCEMcare::StaticClassInfo());
  store.SetEntryClass(kCemmtypeTable, TCEMmtyp::StaticClassInfo());
  store.SetEntryClass(kCemsbrchTable, TCEMSBrh::StaticClassInfo());
  store.SetEntryClass(kQvServiceErasTable, TCEMServiceEra::StaticClassInfo());
  store.SetEntryClass(kSysfieldTable, TSysFld::StaticClassInfo());
  store.SetEntryClass(kCemimgspTable, TCemImageSP::StaticClassInfo());
  // From here the key is a plain string, so the compiler cannot catch a misspelling as it does for
  // the table constants. The endings vary as well: "QvListCemplotEntryClass" but
  // "QvListQvRoleClass", so a name has to be copied, not built by pattern. A list view has its own
  // class beside the table's: `TQVListQvPlot` here, `TCEMGrave` in the cemplot call above.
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
