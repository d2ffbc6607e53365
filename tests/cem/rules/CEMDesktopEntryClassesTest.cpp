// The desktop's entry classes make every row of the contact side's tables
// and of the code tables the rules look up its business object.
#include "cem/rules/CEMDesktopEntryClasses.h"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMQvCareTakerBusinessRules.h"
#include "cem/rules/CEMQvMapBusinessRules.h"
#include "cem/rules/CEMQvMapLayerConfiguration.h"
#include "cem/rules/CEMQvOccupantLinkBusinessRules.h"
#include "cem/rules/CEMimageBusinessRules.h"
#include "cem/rules/CEMimgspBusinessRules.h"
#include "cem/rules/CEMstatBusinessRules.h"
#include "cem/rules/CEMstypeBusinessRules.h"
#include "cem/rules/RulesTestSupport.h"

namespace cem {
namespace {

// Checks that SetDesktopEntryClasses registers the expected class for the listed tables and two
// views. The storage comes from CemStorage() and is not owned by the fixture, so a registration
// made in a test would outlast it. SetUp therefore records the class of every table and view, the
// test changes them through the call and compares them, and TearDown writes the recorded ones
// back. Classes are compared by the address of their class info.
class CEMDesktopEntryClassesTest : public ::testing::Test {
 protected:
  // Every table's and every view's class, restored after the test.
  void SetUp() override {
    // The pairs keep addresses of the store's own descriptors and class infos, not copies, so they
    // hold as long as the store does.
    for (int i = 0; i < store_.TableCount(); ++i) {
      tables_.emplace_back(&store_.TableAt(i), &store_.EntryClass(store_.TableAt(i)));
    }
    // Views have no descriptor to point at here, so the name of their entry class property is the
    // key. The string_view does not copy that text, so the schema must outlive the fixture.
    for (const StoreViewDef& view : store_.Schema().views) {
      views_.emplace_back(view.entry_class_property,
                          store_.ViewEntryClass(view.entry_class_property));
    }
  }
  // GoogleTest runs this after a failed assertion too, so a failing test does not pass its
  // registrations on to the next one.
  void TearDown() override {
    for (const auto& [table, item_class] : tables_) store_.SetEntryClass(*table, *item_class);
    for (const auto& [view, item_class] : views_) store_.SetViewEntryClass(view, item_class);
  }

  TStorage& store_ = *CemStorage();
  std::vector<std::pair<const TableDescriptor*, const rtl::ClassInfo*>> tables_;
  std::vector<std::pair<std::string_view, const rtl::ClassInfo*>> views_;
};

TEST_F(CEMDesktopEntryClassesTest, ContactSideTablesGetTheirBusinessObjects) {
  SetDesktopEntryClasses(store_);
  // A table missing from this list is not checked, so a new registration needs its own row here.
  const std::pair<const TableDescriptor*, const rtl::ClassInfo*> kTables[] = {
      {&kCemimageTable, &TCEMimg::StaticClassInfo()},
      {&kQvContactsTable, &TCEMContact::StaticClassInfo()},
      {&kQvContactsContactsTable, &TQVContactContact::StaticClassInfo()},
      {&kQvRolesTable, &TQvRole::StaticClassInfo()},
      {&kQvCaretakersTable, &TQvCareTaker::StaticClassInfo()},
      {&kQvPlotReservedContactsTable, &TQVPlotReservedContact::StaticClassInfo()},
      {&kQvContactServiceItemsTable, &TQvContactServiceItem::StaticClassInfo()},
      {&kQvServiceItemsTable, &TQvServiceItem::StaticClassInfo()},
      {&kQvContactRolesTable, &TQvContactRole::StaticClassInfo()},
      {&kQvCemplotLevelDescrsTable, &TQvCemplotLevelDescr::StaticClassInfo()},
      {&kQvNotesTable, &TQvNote::StaticClassInfo()},
      {&kQvOccupantLinksTable, &TQVOccupantLink::StaticClassInfo()},
      {&kCemstatTable, &TCEMStt::StaticClassInfo()},
      {&kCemstypeTable, &TCEMstyp::StaticClassInfo()},
      {&kCempplanTable, &TCEMPlan::StaticClassInfo()},
      {&kCempcareTable, &TCEMcare::StaticClassInfo()},
      {&kCemmtypeTable, &TCEMmtyp::StaticClassInfo()},
      {&kCemsbrchTable, &TCEMSBrh::StaticClassInfo()},
      {&kQvServiceErasTable, &TCEMServiceEra::StaticClassInfo()},
      {&kSysfieldTable, &TSysFld::StaticClassInfo()},
      {&kCemimgspTable, &TCemImageSP::StaticClassInfo()},
      {&kQvEsriShapeFilesTable, &TQvEsriShapeFile::StaticClassInfo()},
      {&kQvMapsTable, &TQVEsriMap::StaticClassInfo()},
      {&kQvMapLayersTable, &TQVMapLayer::StaticClassInfo()},
      {&kQvMapCemeteryLayersTable, &TQVMapCemeteryLayer::StaticClassInfo()},
  };
  for (const auto& [table, item_class] : kTables) {
    SCOPED_TRACE(table->name);
    // Equal addresses mean the very same class: a base or a descendant of the expected one fails.
    EXPECT_EQ(&store_.EntryClass(*table), item_class);
  }
  EXPECT_EQ(store_.ViewEntryClass("QvListQvContactClass"), &TQvListQvContact::StaticClassInfo());
  EXPECT_EQ(store_.ViewEntryClass("QvContactCaretakerClass"),
            &TQvContactCaretaker::StaticClassInfo());
}

}  // namespace
}  // namespace cem
