/*
 * Turns a selected people-list row into the record that detail views bind to, and finds rows again
 * by key. The from-list services read the key off the row, look in the store's working cache, then
 * in the database, and wrap the model they get in business rules. Key comparison goes by property
 * name and text, so a list row can be matched with a full record of another class. A new contact
 * needs an open contact cache, where its row is added. Grave locations come from a query in its
 * own transaction.
 */
#include "cem/search/CEMListPeopleViewService.h"

#include <string>
#include <utility>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CemoccStore.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvContactsStore.h"
#include "cem/ddl/QvListCemoccModels.h"
#include "cem/rules/CEMBusinessRules.h"
#include "cem/search/SearchRules.h"
#include "commons/ddl/ZinCustomModels.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"

namespace cem {

namespace {

// Rules over a new row that they own.
class OwnedRowRules : public zin::TCEMBusinessRules {
 public:
  // The base is initialised before holder_, so Add runs while the parameter still has the list,
  // and the move comes after. The row belongs to that list, so the list has to be kept with the
  // rules.
  explicit OwnedRowRules(std::unique_ptr<zin::TCustomModels> holder)
      : TCEMBusinessRules(holder->Add()), holder_(std::move(holder)) {}

 private:
  std::unique_ptr<zin::TCustomModels> holder_;
};

// The text of a property; false when the model has none of that name.
bool ReadProp(const zin::TCustomModel& model, const char* name, std::string& value) {
  const rtl::PropInfo* prop = model.ClassType().FindProp(name);
  if (prop == nullptr) return false;
  value = rtl::VarToStr(prop->Get(model));
  return true;
}

// Values are compared as text, and a name that either model lacks gives false. Two models that
// both lack the key therefore do not match each other.
bool SameProps(const zin::TCustomModel& a, const zin::TCustomModel& b,
               std::initializer_list<const char*> names) {
  for (const char* name : names) {
    std::string x;
    std::string y;
    if (!ReadProp(a, name, x) || !ReadProp(b, name, y) || x != y) return false;
  }
  return true;
}

// A row without ContactId raises EAssertionFailed; text that is no number makes std::stoi throw
// its own exception.
std::int32_t ContactIdOf(const zin::TCustomModel& row) {
  std::string id;
  if (!ReadProp(row, "ContactId", id)) throw rtl::EAssertionFailed("not a contact row");
  return std::stoi(id);
}

}  // namespace

bool SameContact(const zin::TCustomModel& a, const zin::TCustomModel& b) {
  return SameProps(a, b, {"ContactId"});
}

bool SameOccupant(const zin::TCustomModel& a, const zin::TCustomModel& b) {
  return SameProps(a, b, {"Occcemcode", "Occidnbr", "Occlevel"});
}

PeopleListViewService::PeopleListViewService(TZINSearch* search, const rtl::ClassInfo& row_class)
    : TCEMViewService(search), row_class_(row_class) {}

std::unique_ptr<zin::TZINBusinessRules> PeopleListViewService::CreateBusinessRules(
    zin::TCustomModel* row) {
  if (row != nullptr) return std::make_unique<zin::TCEMBusinessRules>(row);
  return std::make_unique<OwnedRowRules>(std::make_unique<zin::TCustomModels>(nullptr, row_class_));
}

bool PeopleListViewService::Find(const zin::TCustomModel& data) {
  for (int i = 0; i < PageCount(); ++i) {
    // Both keys are tried because the service does not know which list it serves. The comparison
    // for the other list fails on the missing property, so it cannot give a false match. When no
    // row matches, the position stays where it was.
    if (SameContact(*PageItem(i), data) || SameOccupant(*PageItem(i), data)) {
      SetPosition(i);
      return true;
    }
  }
  return false;
}

TQVContactFromListViewService::TQVContactFromListViewService(TZINSearch* search, TStorage* store)
    : TZinViewListViewService(search), store_(store) {}

TStorage& TQVContactFromListViewService::Store() const {
  // The global store is looked up at each call and not in the constructor, so a service may be
  // built before that store exists.
  TStorage* store = store_ != nullptr ? store_ : CemStorage();
  if (store == nullptr) throw rtl::EAssertionFailed("contact view service: no data store");
  return *store;
}

std::unique_ptr<zin::TZINBusinessRules> TQVContactFromListViewService::CreateBusinessRules(
    zin::TCustomModel* row) {
  TStorage& store = Store();
  // While inserting, a row passed in is ignored and a new contact is made.
  if (Inserting() || row == nullptr) {
    TQvContacts* contacts = QvContactsCache(store);
    if (contacts == nullptr) throw rtl::Exception("The address book is not open.");
    // A new contact lives in the working cache: the store's save writes it
    // and its cancel drops it.
    const std::int32_t id = static_cast<std::int32_t>(store.GenID("qv_contact_ids", 1));
    // The key comes from a generator, which a rollback does not set back, so a cancelled contact
    // leaves a gap in the ids.
    zin::TCustomModel* contact = contacts->Add();
    static_cast<TCustomQvContact*>(contact)->SetContactId(id);
    return std::make_unique<zin::TCEMBusinessRules>(contact);
  }
  const std::int32_t id = ContactIdOf(*row);
  TCustomQvContact* contact = nullptr;
  // The cache is asked first so that unsaved changes to the contact are seen; the database is read
  // on a cache miss or when there is no cache.
  if (TQvContacts* cache = QvContactsCache(store)) contact = cache->FindItemPK(id);
  if (contact == nullptr) contact = TCustomQvContact_ByPK(store, id);
  if (contact == nullptr) {
    throw EZinViewServiceException("Contact with ID " + std::to_string(id) + " has been deleted");
  }
  // The flag is set on the model itself, so a contact taken from the cache becomes read-only there
  // as well.
  contact->SetModelReadonly(true);
  return std::make_unique<zin::TCEMBusinessRules>(contact);
}

bool TQVContactFromListViewService::Find(const zin::TCustomModel& data) {
  for (int i = 0; i < PageCount(); ++i) {
    if (SameContact(*PageItem(i), data)) {
      SetPosition(i);
      return true;
    }
  }
  return false;
}

bool TQVContactFromListViewService::SamePK(const zin::TCustomModel* item) const {
  // Without rules there is no open record, so nothing matches. Otherwise the open contact is
  // compared with a list row through their common ContactId property.
  if (BusinessRules() == nullptr || item == nullptr) return false;
  return SameContact(*BusinessRules()->Data(), *item);
}

void TQVContactFromListViewService::Insert() {
  ClearBR();
  SetInserting(true);
  // The new rules must be in place before the next step, because AfterInsert is called through
  // BusinessRules().
  SetRules(CreateBusinessRules(nullptr));
  BusinessRules()->AfterInsert();
  AddToBinder();
}

TQVOccupantFromListViewService::TQVOccupantFromListViewService(TZINSearch* search, TStorage* store)
    : TZinViewListViewService(search), store_(store) {}

TStorage& TQVOccupantFromListViewService::Store() const {
  TStorage* store = store_ != nullptr ? store_ : CemStorage();
  if (store == nullptr) throw rtl::EAssertionFailed("occupant view service: no data store");
  return *store;
}

std::unique_ptr<zin::TZINBusinessRules> TQVOccupantFromListViewService::CreateBusinessRules(
    zin::TCustomModel* row) {
  if (row == nullptr) {
    throw EZinViewServiceException("An occupant is added from the grave it is interred in");
  }
  // The three key parts are read through typed getters, so the row must be of the occupant list's
  // class; a contact row ends in the assertion.
  const auto* list_row = dynamic_cast<const TCustomQvListCemocc*>(row);
  if (list_row == nullptr) throw rtl::EAssertionFailed("not a row of qv_list_cemocc");
  TStorage& store = Store();
  const std::string code = list_row->GetOcccemcode();
  const std::int32_t number = list_row->GetOccidnbr();
  const std::int32_t level = list_row->GetOcclevel();
  TCustomCemocc* occupant = nullptr;
  // Same order as for contacts: cached occupant first, then the database by the full three-part
  // key.
  if (TCemocc* cache = CemoccCache(store)) occupant = cache->FindItemPK(code, number, level);
  if (occupant == nullptr) occupant = TCustomCemocc_ByPK(store, code, number, level);
  if (occupant == nullptr) {
    throw EZinViewServiceException("Occupant " + code + " " + std::to_string(number) + " level " +
                                   std::to_string(level) + " has been deleted");
  }
  occupant->SetModelReadonly(true);
  return std::make_unique<zin::TCEMBusinessRules>(occupant);
}

bool TQVOccupantFromListViewService::Find(const zin::TCustomModel& data) {
  for (int i = 0; i < PageCount(); ++i) {
    if (SameOccupant(*PageItem(i), data)) {
      SetPosition(i);
      return true;
    }
  }
  return false;
}

bool TQVOccupantFromListViewService::SamePK(const zin::TCustomModel* item) const {
  if (BusinessRules() == nullptr || item == nullptr) return false;
  return SameOccupant(*BusinessRules()->Data(), *item);
}

std::vector<std::string> ContactGraveLocations(TStorage& store, std::int32_t contact_id) {
  auto transaction = store.GetNewTransaction();
  auto query = store.GetNewQuery(transaction.get());
  // Sorting uses the stored levels, not the unpacked text that is returned. The column order
  // matters, since the fields are read by index below.
  query->SetSQLText("select LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5 from QV_CONTACTS_GRAVESFORID(" +
                    zin::SqlInt(contact_id) + ") order by LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5");
  query->Open();
  std::vector<std::string> locations;
  for (; !query->Eof(); query->Next()) {
    locations.push_back(search_rules::GetUnPackedLocation(
        query->Fields(0).AsString(), query->Fields(1).AsString(), query->Fields(2).AsString(),
        query->Fields(3).AsString(), query->Fields(4).AsString()));
  }
  query->Close();
  return locations;
}

}  // namespace cem
