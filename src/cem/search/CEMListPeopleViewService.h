// The view services of the two people lists (CEMListPeopleSearch.h).
//
// The list services give each list row plain rules over the row. The
// from-list services open the record behind the selected row for the bound
// detail views: the contact (QV_CONTACTS) of a contact row, the occupant
// (CEMOCC) of an occupant row, working cache first and read-only until the
// form edits it; they raise EZinViewServiceException when that record was
// deleted. A contact service may start a new contact in the store's working
// cache, with a key from the contact generator, so that the store's save
// writes it and its cancel drops it. Rows are compared by their keys. One
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cem/search/CEMListCemPlotViewService.h"

namespace cem {

class TStorage;

// The rules of a list row, or of a new row of the list's class that they
// own when there is none.
class PeopleListViewService : public TCEMViewService {
 public:
  // Borrows the search; `row_class` is the class of a new list row.
  PeopleListViewService(TZINSearch* search, const rtl::ClassInfo& row_class);

  std::unique_ptr<zin::TZINBusinessRules> CreateBusinessRules(zin::TCustomModel* row) override;
  bool Find(const zin::TCustomModel& data) override;

 private:
  const rtl::ClassInfo& row_class_;
};

class TQVContactFromListViewService : public TZinViewListViewService {
 public:
  // Borrows the store (the global store when null).
  explicit TQVContactFromListViewService(TZINSearch* search, TStorage* store = nullptr);

  // Rules over a new contact while inserting, else over the row's contact.
  std::unique_ptr<zin::TZINBusinessRules> CreateBusinessRules(zin::TCustomModel* row) override;
  bool Find(const zin::TCustomModel& data) override;
  bool SamePK(const zin::TCustomModel* item) const override;
  // New rules over a new contact, registered with the binder; the page
  // keeps its list rows.
  void Insert() override;

 private:
  TStorage& Store() const;
  TStorage* store_;
};

class TQVOccupantFromListViewService : public TZinViewListViewService {
 public:
  // Borrows the store (the global store when null).
  explicit TQVOccupantFromListViewService(TZINSearch* search, TStorage* store = nullptr);

  // Rules over the row's occupant. Occupants are added from their grave, so
  // there are no rules without a row: EZinViewServiceException.
  std::unique_ptr<zin::TZINBusinessRules> CreateBusinessRules(zin::TCustomModel* row) override;
  bool Find(const zin::TCustomModel& data) override;
  bool SamePK(const zin::TCustomModel* item) const override;

 private:
  TStorage& Store() const;
  TStorage* store_;
};

// Whether two models (list rows or records) have the same contact id, or
// the same occupant key; false when either has none.
bool SameContact(const zin::TCustomModel& a, const zin::TCustomModel& b);
bool SameOccupant(const zin::TCustomModel& a, const zin::TCustomModel& b);

// The locations of the graves the contact is linked to, by deed or by
// reservation, as the lists show them, in location order; read from the
// database (saved rows only).
std::vector<std::string> ContactGraveLocations(TStorage& store, std::int32_t contact_id);

}  // namespace cem
