// Fixtures of the business-rule tests.
//
// `ScopedDomainSizes` fills the global domain catalogue with given text
// sizes for a test that needs no database, and empties it again.
// `RulesStoreTest` opens the global store on a fresh database with the rule
// classes installed as the tables' entry classes and the domain catalogue
// loaded from the database; rows must be stored (RunSql) before OpenStore.
// Everything is undone in TearDown, the global store's apply handlers and
// temporary-key counters included, so that no test reaches a handler of an
// earlier one and each test's new rows count from where the previous test
// found them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <memory>
#include "cem/ddl/CEMDao.h"

#include "cem/rules/CEMCodeTableBusinessRules.h"
#include "cem/rules/CEMContactBusinessRules.h"
#include "cem/rules/CEMListQvContactBusinessRules.h"
#include "cem/rules/CEMQvCemPlotLevelDescrBusinessRules.h"
#include "cem/rules/CEMQvContactCaretakerBusinessRules.h"
#include "cem/rules/CEMQvContactsContactBusinessRules.h"
#include "cem/rules/CEMQvNoteBusinessRules.h"
#include "cem/rules/CEMQvRoleBusinessRules.h"
#include "cem/rules/CEMQvServiceItemBusinessRules.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/CEMcfBusinessRules.h"
#include "cem/rules/CEMdeedBusinessRules.h"
#include "cem/rules/CEMemplyBusinessRules.h"
#include "cem/rules/CEMimgspBusinessRules.h"
#include "cem/rules/CEMoccBusinessRules.h"
#include "cem/rules/CEMstatBusinessRules.h"
#include "cem/rules/CEMstypeBusinessRules.h"
#include "cem/rules/QVPlotReservedContactBusinessRules.h"
#include "cem/rules/QVUtils.h"
#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "support/TestDatabase.h"

namespace cem {

// Fills every blank text column of `row` as the entry forms do before a
// save: "n/a", or "N" where the column's domain holds one character. The
// schema's domains allow no blank texts.
inline void FillBlankTexts(TableModel& row) {
  for (int i = 0; i < row.Table().ColumnCount(); ++i) {
    const ColumnValue value = row.GetColumn(i);
    const auto* text = std::get_if<std::string>(&value);
    if (text == nullptr || !text->empty()) continue;
    const int size = zin::GlobalZinDaoDomains().GetDomainSize(row.Table().columns[i].type_name);
    row.SetColumn(i, ColumnValue(std::in_place_type<std::string>, size == 1 ? "N" : "n/a"));
  }
}

class ScopedDomainSizes {
 public:
  explicit ScopedDomainSizes(std::initializer_list<std::pair<const char*, int>> sizes);
  ~ScopedDomainSizes();
  ScopedDomainSizes(const ScopedDomainSizes&) = delete;
  ScopedDomainSizes& operator=(const ScopedDomainSizes&) = delete;
};

class RulesStoreTest : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    temporary_keys_ = Store().TemporaryKeys();
    before_apply_ = Store().OnBeforeApplyUpdates();
    after_apply_ = Store().OnAfterApplyUpdates();
    apply_failed_ = Store().OnApplyUpdatesFailed();
  }
  void TearDown() override;

  // Opens the global store with the rule classes as entry classes.
  TStorage& OpenStore();
  // Installs one more entry class before OpenStore; undone in TearDown.
  void UseEntryClass(const TableDescriptor& table, const rtl::ClassInfo& item_class) {
    replaced_.emplace_back(&table, &Store().EntryClass(table));
    Store().SetEntryClass(table, item_class);
  }
  // Installs the item class of a view (by its entry-class property); undone
  // in TearDown.
  void UseViewEntryClass(std::string_view property, const rtl::ClassInfo& item_class) {
    replaced_views_.emplace_back(std::string(property), Store().ViewEntryClass(property));
    Store().SetViewEntryClass(property, &item_class);
  }
  // Installs the rule classes of the contact side (contacts, their deed and
  // contact links, roles, service items, caretaker sites, notes, list and
  // reservation rows) before OpenStore.
  void UseContactEntryClasses();
  TStorage& Store() { return *CemStorage(); }

  // The first column of every committed row of `sql`, as texts.
  std::vector<std::string> Committed(const std::string& sql);
  // Saves the working cache's changes, then forgets the cached rows.
  void SaveAndForget();

 private:
  std::vector<std::pair<const TableDescriptor*, const rtl::ClassInfo*>> replaced_;
  std::vector<std::pair<std::string, const rtl::ClassInfo*>> replaced_views_;
  TemporaryKeyCounter temporary_keys_;
  zin::TNotifyEvent before_apply_;
  zin::TNotifyEvent after_apply_;
  zin::TNotifyEvent apply_failed_;
  bool opened_ = false;
};

inline ScopedDomainSizes::ScopedDomainSizes(
    std::initializer_list<std::pair<const char*, int>> sizes) {
  zin::GlobalZinDaoDomains().Clear();
  for (const auto& [name, size] : sizes) {
    zin::GlobalZinDaoDomains().Add(std::make_unique<zin::TZinDaoDomain>(name, 37, size));
  }
}

inline ScopedDomainSizes::~ScopedDomainSizes() { zin::GlobalZinDaoDomains().Clear(); }

inline TStorage& RulesStoreTest::OpenStore() {
  TStorage& store = *CemStorage();
  const std::pair<const TableDescriptor*, const rtl::ClassInfo*> classes[] = {
      {&kCemcfTable, &TCEMSetup::StaticClassInfo()},
      {&kCememplyTable, &TCEMempl::StaticClassInfo()},
      {&kCemimgspTable, &TCemImageSP::StaticClassInfo()},
      {&kCemstatTable, &TCEMStt::StaticClassInfo()},
      {&kCemstypeTable, &TCEMstyp::StaticClassInfo()},
      {&kCemoccTable, &TCEMoc::StaticClassInfo()},
      {&kCemsbrchTable, &TCEMSBrh::StaticClassInfo()},
      {&kCempplanTable, &TCEMPlan::StaticClassInfo()},
      {&kCempcareTable, &TCEMcare::StaticClassInfo()},
      {&kCemmemcoTable, &TCEMmemc::StaticClassInfo()},
      {&kCemmtypeTable, &TCEMmtyp::StaticClassInfo()},
      {&kQvServiceErasTable, &TCEMServiceEra::StaticClassInfo()},
      {&kQvCauseOfDeathCodesTable, &TQvCauseOfDeathCode::StaticClassInfo()},
      {&kQvNoteCategoriesTable, &TQvNoteCategory::StaticClassInfo()},
      {&kSysfieldTable, &TSysFld::StaticClassInfo()},
      {&kQvOptionsTable, &TCEMOption::StaticClassInfo()},
  };
  for (const auto& [table, item_class] : classes) {
    replaced_.emplace_back(table, &store.EntryClass(*table));
    store.SetEntryClass(*table, *item_class);
  }
  store.Database().SetDatabaseName(DatabasePath());
  store.Database().Params().Add("user_name=SYSDBA");
  store.Open();
  opened_ = true;
  zin::LoadDomainCatalogue(store.Database());
  return store;
}

inline void RulesStoreTest::UseContactEntryClasses() {
  UseEntryClass(kQvContactsTable, TCEMContact::StaticClassInfo());
  UseEntryClass(kQvContactsDeedsTable, TCEMContactDeed::StaticClassInfo());
  UseEntryClass(kCemdeedTable, TCEMded::StaticClassInfo());
  UseEntryClass(kQvContactsContactsTable, TQVContactContact::StaticClassInfo());
  UseEntryClass(kQvRolesTable, TQvRole::StaticClassInfo());
  UseEntryClass(kQvContactRolesTable, TQvContactRole::StaticClassInfo());
  UseEntryClass(kQvServiceItemsTable, TQvServiceItem::StaticClassInfo());
  UseEntryClass(kQvContactServiceItemsTable, TQvContactServiceItem::StaticClassInfo());
  UseViewEntryClass("QvContactCaretakerClass", TQvContactCaretaker::StaticClassInfo());
  UseEntryClass(kQvCemplotLevelDescrsTable, TQvCemplotLevelDescr::StaticClassInfo());
  UseEntryClass(kQvNotesTable, TQvNote::StaticClassInfo());
  UseViewEntryClass("QvListQvContactClass", TQvListQvContact::StaticClassInfo());
  UseEntryClass(kQvPlotReservedContactsTable, TQVPlotReservedContact::StaticClassInfo());
}

inline void RulesStoreTest::TearDown() {
  // The statuses read from this test's database are not the next test's.
  ClearStatusCache();
  if (opened_) {
    TStorage& store = *CemStorage();
    zin::UnloadDomainCatalogue();
    store.Close();
    // Latest first, so that a table replaced twice gets its first class back.
    for (auto it = replaced_.rbegin(); it != replaced_.rend(); ++it) {
      store.SetEntryClass(*it->first, *it->second);
    }
    store.Database().Params().Clear();
    store.Database().SetDatabaseName("");
  }
  for (auto it = replaced_views_.rbegin(); it != replaced_views_.rend(); ++it) {
    Store().SetViewEntryClass(it->first, it->second);
  }
  Store().SetTemporaryKeys(temporary_keys_);
  Store().SetOnBeforeApplyUpdates(before_apply_);
  Store().SetOnAfterApplyUpdates(after_apply_);
  Store().SetOnApplyUpdatesFailed(apply_failed_);
  DatabaseTest::TearDown();
}

inline std::vector<std::string> RulesStoreTest::Committed(const std::string& sql) {
  auto transaction = Store().GetNewTransaction();
  auto query = Store().GetNewQuery(transaction.get());
  query->SetSQLText(sql);
  query->Open();
  std::vector<std::string> values;
  for (; !query->Eof(); query->Next()) values.push_back(query->Fields(0).AsString());
  query->Close();
  return values;
}

inline void RulesStoreTest::SaveAndForget() {
  Store().ApplyUpdates();
  Store().ClearModels();
}

}  // namespace cem
