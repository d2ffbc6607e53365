/*
 * Reads pages of the contact and occupant lists by key and sort value. KeyedListSearch builds the
 * condition and the order for each kind of page, stores the condition, clears the old models and
 * sets the result; the two subclasses supply the finders, the view name and the key condition of
 * their view. Paging backwards and reading the last page use the reversed sort order. A page
 * condition may hold a "(%s)" placeholder for the key condition, so text inserted into it must
 * have its percent signs doubled.
 */
#include "cem/search/CEMListPeopleSearch.h"

#include <cstdint>
#include <limits>
#include <string>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMTableNames.h"
#include "cem/ddl/QvListCemoccModels.h"
#include "cem/ddl/QvListCemoccStore.h"
#include "cem/ddl/QvListQvContactsModels.h"
#include "cem/ddl/QvListQvContactsStore.h"
#include "commons/ddl/ZinCustomModels.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"

namespace cem {

namespace {

// Used as the key when a page starts from a sort value and there is no row to take a key from. No
// 32-bit integer is smaller, so no key sorts before it.
constexpr std::int32_t kBeforeEveryKey = std::numeric_limits<std::int32_t>::min();

// The finders need the typed key, while the base class passes plain models; a row of another view
// raises here instead of giving a wrong key.
const TCustomQvListQvContact& ContactRow(const zin::TCustomModel& row) {
  const auto* contact = dynamic_cast<const TCustomQvListQvContact*>(&row);
  if (contact == nullptr) throw rtl::EAssertionFailed("not a row of qv_list_qv_contacts");
  return *contact;
}

const TCustomQvListCemocc& OccupantRow(const zin::TCustomModel& row) {
  const auto* occupant = dynamic_cast<const TCustomQvListCemocc*>(&row);
  if (occupant == nullptr) throw rtl::EAssertionFailed("not a row of qv_list_cemocc");
  return *occupant;
}

// Sets a flag for the scope, cleared also on an error.
class RepositioningScope {
 public:
  // The flag is a reference to the search's own member, so the scope must not outlive the search.
  // The destructor sets false rather than the earlier value, so scopes on the same flag must not
  // be nested.
  explicit RepositioningScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~RepositioningScope() { flag_ = false; }
  RepositioningScope(const RepositioningScope&) = delete;
  RepositioningScope& operator=(const RepositioningScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

KeyedListSearch::KeyedListSearch(TStorage* store) : TCEMListSearch(store) {
  SetNumRecordsOnPage(0);
}

// The brackets keep an "or" in the filter from escaping the added condition: filter "a = 1 or b =
// 2" with " and c = 3" added gives "(a = 1 or b = 2) and c = 3". The added text is appended as it
// stands, so it has to bring its own leading "and".
std::string KeyedListSearch::FirstPageWhere() const {
  if (AddedToWhereClause().empty()) return FilterCondition();
  return "(" + FilterCondition() + ")" + AddedToWhereClause();
}

// FirstPageWhere takes the filter from the object and not from the argument, so the base call has
// to come before it.
void KeyedListSearch::Filter(std::string_view filter_condition,
                             std::string_view order_by_field_name) {
  TCEMListSearch::Filter(filter_condition, order_by_field_name);
  ClearTheModels();
  SetItem(FindFirst(NumRecordsOnPage(), FirstPageWhere(), std::string(order_by_field_name)));
}

void KeyedListSearch::FirstPage(std::string_view order_by_field_name) {
  TCEMListSearch::FirstPage(order_by_field_name);
  ClearTheModels();
  SetItem(FindFirst(NumRecordsOnPage(), FirstPageWhere(), std::string(order_by_field_name)));
}

// With the order reversed, the end of the list comes first, and a limit of one page then keeps the
// last rows.
void KeyedListSearch::LastPage(std::string_view order_by_field_name) {
  TCEMListSearch::LastPage(order_by_field_name);
  ClearTheModels();
  SetItem(FindLast(NumRecordsOnPage(), FirstPageWhere(), ReverseSortOrder(order_by_field_name)));
}

// The condition is built from the last row shown, whose key also goes to the finder, so rows
// sharing its sort value are told apart by key and are neither repeated nor skipped.
void KeyedListSearch::NextPage(const zin::TCustomModel& last_item_on_page,
                               std::string_view order_by_property_name,
                               std::string_view order_by_field_name) {
  std::string where;
  BuildItemPageWhere(false, last_item_on_page, order_by_property_name, order_by_field_name, where);
  SetSQLClause(where);
  ClearTheModels();
  SetItem(
      FindNext(&last_item_on_page, NumRecordsOnPage(), where, std::string(order_by_field_name)));
}

// Starts a page at a sort value instead of a row. The first argument is ignored: no key is known,
// so the condition is built with an unassigned key and the finder gets a null row.
void KeyedListSearch::NextPage(const rtl::Variant&, const rtl::Variant& key_for_sorted_column,
                               std::string_view order_by_property_name,
                               std::string_view order_by_field_name) {
  std::string where;
  {
    // The rows holding the value itself belong to the page.
    RepositioningScope repositioning(FRepositioning);
    // The flag is needed only while the condition is built; the inner block clears it before the
    // query, and also when building raises, so later pages are not built as repositioning ones.
    BuildValuePageWhere(false, rtl::Unassigned, key_for_sorted_column, order_by_property_name,
                        order_by_field_name, where);
  }
  SetSQLClause(where);
  ClearTheModels();
  SetItem(FindNext(nullptr, NumRecordsOnPage(), where, std::string(order_by_field_name)));
}

// The first argument of BuildItemPageWhere, true here and in PriorExists, asks for the rows before
// the given one; the forward pages pass false.
void KeyedListSearch::PriorPage(const zin::TCustomModel& first_item_on_page,
                                std::string_view order_by_property_name,
                                std::string_view order_by_field_name) {
  std::string where;
  BuildItemPageWhere(true, first_item_on_page, order_by_property_name, order_by_field_name, where);
  SetSQLClause(where);
  // The prior finder reads in the reversed order and gives the rows back ascending.
  const std::string reversed = ReverseSortOrder(order_by_field_name);
  ClearTheModels();
  SetItem(FindPrior(first_item_on_page, NumRecordsOnPage(), where, reversed));
  // Receives the reversed order, the one the rows were read in, not the order the caller asked
  // for.
  AfterPriorPage(reversed);
}

// Reads a page that begins with the given row itself, where NextPage would begin after it.
void KeyedListSearch::KeyedPage(const zin::TCustomModel& first_item_on_page,
                                std::string_view order_by_property_name,
                                std::string_view order_by_field_name) {
  std::string where;
  BuildItemPageWhere(false, first_item_on_page, order_by_property_name, order_by_field_name, where);
  // Among the rows of the row's own sort value the key condition takes those
  // after the row; the row itself is added so that the page starts there.
  const std::size_t placeholder = where.find("(%s)");
  // With a row condition of "k = 7", "x = 5 and (%s)" becomes "x = 5 and ((%s) or (k = 7))". The
  // placeholder survives for the finder, and 4 is the length of "(%s)". Only the first placeholder
  // is widened; a condition without one is left as it is.
  if (placeholder != std::string::npos) {
    where = where.substr(0, placeholder) + "((%s) or (" + RowCondition(first_item_on_page) + "))" +
            where.substr(placeholder + 4);
  }
  SetSQLClause(where);
  ClearTheModels();
  SetItem(
      FindNext(&first_item_on_page, NumRecordsOnPage(), where, std::string(order_by_field_name)));
}

// Leaves the current page in place, as SetItem is not called, but does replace the stored SQL
// clause with the condition for the rows before.
bool KeyedListSearch::PriorExists(const zin::TCustomModel& first_item_on_page,
                                  std::string_view order_by_property_name,
                                  std::string_view order_by_field_name) {
  std::string where;
  BuildItemPageWhere(true, first_item_on_page, order_by_property_name, order_by_field_name, where);
  SetSQLClause(where);
  // One row tells; the caller still holds the page, so nothing is released.
  const zin::TCustomModels* before =
      FindPrior(first_item_on_page, 1, where, ReverseSortOrder(order_by_field_name));
  return before != nullptr && before->Count() > 0;
}

// Asks the database rather than the model whether the row's sort column is null. Only the first
// word of the order is kept, so "NAME desc" tests NAME. The row is pinned by its full key, so any
// row returned means the value is null.
bool KeyedListSearch::SortValueIsNull(const zin::TCustomModel& row,
                                      std::string_view order_by_field_name) {
  std::string field = FirstWord(order_by_field_name);
  AdjustSortField(field);
  SplitFilter();
  // A from clause taken from the filter is preferred, because the sort field may belong to a table
  // that only that clause joins; otherwise the view alone is read.
  const std::string source = FromClause().empty() ? "From " + ViewName() + " " : FromClause();
  const zin::TCustomModels* rows =
      FindBySQL(source + " Where " + KeyCondition(row) + " and " + field + " is null");
  return rows != nullptr && rows->Count() > 0;
}

// Page conditions are format texts, so a percent sign inside a key must be doubled: a code "A%1"
// goes in as "A%%1" and comes out of the formatting as "A%1" again.
std::string KeyedListSearch::RowCondition(const zin::TCustomModel& row) const {
  return DoublePercent(KeyCondition(row));
}

// The finders below only choose the view's own query; condition and order arrive ready made from
// KeyedListSearch.
zin::TCustomModels* TCEMListQvContactSearch::FindFirst(int page_size, const std::string& where,
                                                       const std::string& order) {
  return TQvListQvContacts_ByCreateFirstPage(ReadingPages(), page_size, where, order);
}

zin::TCustomModels* TCEMListQvContactSearch::FindLast(int page_size, const std::string& where,
                                                      const std::string& order) {
  return TQvListQvContacts_ByCreateLastPage(ReadingPages(), page_size, where, order);
}

// A null row comes from the page that starts at a sort value; the lowest integer then stands for
// the missing contact key.
zin::TCustomModels* TCEMListQvContactSearch::FindNext(const zin::TCustomModel* row, int page_size,
                                                      const std::string& where,
                                                      const std::string& order) {
  const std::int32_t id = row != nullptr ? ContactRow(*row).GetContactId() : kBeforeEveryKey;
  return TQvListQvContacts_ByCreateNextPage(ReadingPages(), id, page_size, where, order);
}

zin::TCustomModels* TCEMListQvContactSearch::FindPrior(const zin::TCustomModel& row, int page_size,
                                                       const std::string& where,
                                                       const std::string& order) {
  return TQvListQvContacts_ByCreatePriorPage(ReadingPages(), ContactRow(row).GetContactId(),
                                             page_size, where, order);
}

zin::TCustomModels* TCEMListQvContactSearch::FindBySQL(const std::string& sql) {
  return TQvListQvContacts_ByCreateSQL(ReadingPages(), sql);
}

std::string TCEMListQvContactSearch::ViewName() const {
  return table_names::lower::kQvListQvContacts;
}

// The column carries the view's name so that it stays unambiguous when the filter's from clause
// joins other tables.
std::string TCEMListQvContactSearch::KeyCondition(const zin::TCustomModel& row) const {
  return "qv_list_qv_contacts.CONTACT_ID = " + std::to_string(ContactRow(row).GetContactId());
}

zin::TCustomModels* TCEMListCemOccSearch::FindFirst(int page_size, const std::string& where,
                                                    const std::string& order) {
  return TQvListCemocc_ByCreateFirstPage(ReadingPages(), page_size, where, order);
}

zin::TCustomModels* TCEMListCemOccSearch::FindLast(int page_size, const std::string& where,
                                                   const std::string& order) {
  return TQvListCemocc_ByCreateLastPage(ReadingPages(), page_size, where, order);
}

// An occupant's key has three parts: cemetery code, number and level. Without a row, all three get
// starting values, the two numbers the lowest integer.
zin::TCustomModels* TCEMListCemOccSearch::FindNext(const zin::TCustomModel* row, int page_size,
                                                   const std::string& where,
                                                   const std::string& order) {
  if (row == nullptr) {
    return TQvListCemocc_ByCreateNextPage(ReadingPages(), std::string(), kBeforeEveryKey,
                                          kBeforeEveryKey, page_size, where, order);
  }
  const TCustomQvListCemocc& occupant = OccupantRow(*row);
  return TQvListCemocc_ByCreateNextPage(ReadingPages(), occupant.GetOcccemcode(),
                                        occupant.GetOccidnbr(), occupant.GetOcclevel(), page_size,
                                        where, order);
}

// Unlike FindNext, this always has a row, so there is no case for a missing key.
zin::TCustomModels* TCEMListCemOccSearch::FindPrior(const zin::TCustomModel& row, int page_size,
                                                    const std::string& where,
                                                    const std::string& order) {
  const TCustomQvListCemocc& occupant = OccupantRow(row);
  return TQvListCemocc_ByCreatePriorPage(ReadingPages(), occupant.GetOcccemcode(),
                                         occupant.GetOccidnbr(), occupant.GetOcclevel(), page_size,
                                         where, order);
}

zin::TCustomModels* TCEMListCemOccSearch::FindBySQL(const std::string& sql) {
  return TQvListCemocc_ByCreateSQL(ReadingPages(), sql);
}

std::string TCEMListCemOccSearch::ViewName() const { return table_names::lower::kQvListCemocc; }

// All three parts are needed, since rows may agree on two of them. The cemetery code is text and
// is quoted; number 12 at level 1 ends the condition with "OCCIDNBR = 12 and
// qv_list_cemocc.OCCLEVEL = 1".
std::string TCEMListCemOccSearch::KeyCondition(const zin::TCustomModel& row) const {
  const TCustomQvListCemocc& occupant = OccupantRow(row);
  return "qv_list_cemocc.OCCCEMCODE = " + zin::SqlQuote(occupant.GetOcccemcode()) +
         " and qv_list_cemocc.OCCIDNBR = " + std::to_string(occupant.GetOccidnbr()) +
         " and qv_list_cemocc.OCCLEVEL = " + std::to_string(occupant.GetOcclevel());
}

}  // namespace cem
