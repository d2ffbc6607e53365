// A stand-in for the cemetery data store in the finder tests: a database
// storage with the two caches of CEMOCC and QV_OCCUPANT_LINKS, installed as
// the store hooks while it lives, opened on the fixture's fresh database.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/ICemStoreHooks.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/ddl/ScopedStoreHooks.h"
#include "commons/ddl/ZinIbxModels.h"
#include "commons/ibx/IBDatabase.h"
#include "rtl/StringList.h"

namespace cem {

class FinderTestStore : public zin::TZinIbxModelsStorage, public ICemStoreHooks {
 public:
  explicit FinderTestStore(const std::string& database_path) {
    Database().SetDatabaseName(database_path);
    Database().Params().Add("user_name=SYSDBA");
    Open();
    occ_working = std::make_unique<TCemocc>(nullptr, TDefaultCemocc::StaticClassInfo());
    occ_pristine = std::make_unique<TCemocc>(nullptr, TDefaultCemocc::StaticClassInfo());
    link_working =
        std::make_unique<TQvOccupantLinks>(nullptr, TDefaultQvOccupantLink::StaticClassInfo());
    link_pristine =
        std::make_unique<TQvOccupantLinks>(nullptr, TDefaultQvOccupantLink::StaticClassInfo());
    installed_.emplace(this);
  }
  ~FinderTestStore() override {
    installed_.reset();
    Close();
  }

  std::string CurrentUser() override { return zin::TZinIbxModelsStorage::CurrentUser(); }
  std::int32_t NextTemporaryKey(const TableDescriptor& table) override {
    return keys_.NextTemporaryKey(table);
  }
  // Tables are told by name, so that a test's altered copy of a descriptor
  // reaches the caches of its table.
  TableModels* WorkingCache(const TableDescriptor& table) override {
    if (table.name == kCemoccTable.name) return occ_working.get();
    if (table.name == kQvOccupantLinksTable.name) return link_working.get();
    return nullptr;
  }
  TableModels* PristineCache(const TableDescriptor& table) override {
    if (table.name == kCemoccTable.name) return occ_pristine.get();
    if (table.name == kQvOccupantLinksTable.name) return link_pristine.get();
    return nullptr;
  }

  std::unique_ptr<TCemocc> occ_working;
  std::unique_ptr<TCemocc> occ_pristine;
  std::unique_ptr<TQvOccupantLinks> link_working;
  std::unique_ptr<TQvOccupantLinks> link_pristine;

 private:
  NoStoreHooks keys_;
  std::optional<ScopedStoreHooks> installed_;
};

}  // namespace cem
