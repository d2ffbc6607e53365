// Generated from schema/store-order.def by tools/schemagen.py; do not edit.
//
// The typed operations of the cemetery data store, per table and per view
// (one share of them; each table's <Stem>Store.h declares its own).
#include "cem/ddl/CemstatStore.h"

namespace cem {

// CEMSTAT
TCemstat* CemstatCache(const TStorage& store) {
  return static_cast<TCemstat*>(store.Working(kCemstatTable));
}
TCemstat* CemstatOldCache(const TStorage& store) {
  return static_cast<TCemstat*>(store.Pristine(kCemstatTable));
}
bool CacheCemstat(const TStorage& store) {
  return store.KeepCache(kCemstatTable);
}
void SetCacheCemstat(TStorage& store, bool value) {
  store.SetKeepCache(kCemstatTable, value);
}
const rtl::ClassInfo& CemstatEntryClass(const TStorage& store) {
  return store.EntryClass(kCemstatTable);
}
void SetCemstatEntryClass(TStorage& store, const rtl::ClassInfo& value) {
  store.SetEntryClass(kCemstatTable, value);
}
std::int32_t Gen_Cemstat_ID(TStorage& store) {
  return store.NextTemporaryKey(kCemstatTable);
}
int NextValueFor_cemstat_ids(TStorage& store) {
  return store.GenID("cemstat_ids", 1);
}
void Cascade_Cemstat_ID(TStorage& store, TableModel* old_item, TableModel* new_item) {
  store.CascadeKey(kCemstatTable, old_item, new_item);
}
TCemstat* TCemstat_All(TStorage& store) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstat_All();
}
std::unique_ptr<TableEnumerator> TCemstatEnumerator_All(TStorage& store) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstatEnumerator_All();
}
TCustomCemstat* TCustomCemstat_ByPK(TStorage& store, std::int32_t statuscode) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCustomCemstat_ByPK(statuscode);
}
TCemstat* TCemstat_ByPK(TStorage& store, std::int32_t statuscode) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstat_ByPK(statuscode);
}
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByPK(TStorage& store, std::int32_t statuscode) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstatEnumerator_ByPK(statuscode);
}
TCemstat* TCemstat_ByStatusnameFK(TStorage& store, const TQvAllNamesDomain& statusname) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstat_ByStatusnameFK(statusname);
}
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByStatusnameFK(TStorage& store, const TQvAllNamesDomain& statusname) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstatEnumerator_ByStatusnameFK(statusname);
}
TCemstat* TCemstat_ByCreateFilter(TStorage& store, const std::string& filter_text) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstat_ByCreateFilter(filter_text);
}
std::unique_ptr<TableEnumerator> TCemstatEnumerator_CreateFilter(TStorage& store, const std::string& filter_text) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstatEnumerator_CreateFilter(filter_text);
}
TCemstat* TCemstat_ByCreateSQL(TStorage& store, const std::string& sql_text) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstat_ByCreateSQL(sql_text);
}
std::unique_ptr<TableEnumerator> TCemstatEnumerator_CreateSQL(TStorage& store, const std::string& sql_text) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstatEnumerator_CreateSQL(sql_text);
}
TCemstat* TCemstat_ByCreateFirstPage(TStorage& store, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstat_ByCreateFirstPage(page_size, where_clause, order_clause);
}
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreateFirstPage(TStorage& store, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstatEnumerator_ByCreateFirstPage(page_size, where_clause, order_clause);
}
TCemstat* TCemstat_ByCreatePriorPage(TStorage& store, std::int32_t statuscode, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstat_ByCreatePriorPage(statuscode, page_size, where_clause, order_clause);
}
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreatePriorPage(TStorage& store, std::int32_t statuscode, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstatEnumerator_ByCreatePriorPage(statuscode, page_size, where_clause, order_clause);
}
TCemstat* TCemstat_ByCreateNextPage(TStorage& store, std::int32_t statuscode, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstat_ByCreateNextPage(statuscode, page_size, where_clause, order_clause);
}
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreateNextPage(TStorage& store, std::int32_t statuscode, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstatEnumerator_ByCreateNextPage(statuscode, page_size, where_clause, order_clause);
}
TCemstat* TCemstat_ByCreateLastPage(TStorage& store, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstat_ByCreateLastPage(page_size, where_clause, order_clause);
}
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreateLastPage(TStorage& store, std::int32_t page_size, const std::string& where_clause, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstatEnumerator_ByCreateLastPage(page_size, where_clause, order_clause);
}
TCemstat* TCemstat_ByCreateFirstPageSQL(TStorage& store, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstat_ByCreateFirstPageSQL(sql_text, page_size, order_clause);
}
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreateFirstPageSQL(TStorage& store, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstatEnumerator_ByCreateFirstPageSQL(sql_text, page_size, order_clause);
}
TCemstat* TCemstat_ByCreatePriorPageSQL(TStorage& store, std::int32_t statuscode, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstat_ByCreatePriorPageSQL(statuscode, sql_text, page_size, order_clause);
}
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreatePriorPageSQL(TStorage& store, std::int32_t statuscode, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstatEnumerator_ByCreatePriorPageSQL(statuscode, sql_text, page_size, order_clause);
}
TCemstat* TCemstat_ByCreateNextPageSQL(TStorage& store, std::int32_t statuscode, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstat_ByCreateNextPageSQL(statuscode, sql_text, page_size, order_clause);
}
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreateNextPageSQL(TStorage& store, std::int32_t statuscode, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstatEnumerator_ByCreateNextPageSQL(statuscode, sql_text, page_size, order_clause);
}
TCemstat* TCemstat_ByCreateLastPageSQL(TStorage& store, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstat_ByCreateLastPageSQL(sql_text, page_size, order_clause);
}
std::unique_ptr<TableEnumerator> TCemstatEnumerator_ByCreateLastPageSQL(TStorage& store, const std::string& sql_text, std::int32_t page_size, const std::string& order_clause) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstatEnumerator_ByCreateLastPageSQL(sql_text, page_size, order_clause);
}
TCemstat* TCemstat_CemstatFilterByLastEditDate(TStorage& store, rtl::TDateTime last_edit_date) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstat_CemstatFilterByLastEditDate(last_edit_date);
}
std::unique_ptr<TableEnumerator> TCemstatEnumerator_CemstatFilterByLastEditDate(TStorage& store, rtl::TDateTime last_edit_date) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).TCemstatEnumerator_CemstatFilterByLastEditDate(last_edit_date);
}
void CemstatCacheReset(TStorage& store, const zin::TCustomModelTestObj& test) {
  TCemstatFinders(store, store, CemstatEntryClass(store)).CemstatCacheReset(test);
}
bool HasChanged(TStorage& store, const TCustomCemstat* new_item) {
  return TCemstatFinders(store, store, CemstatEntryClass(store)).HasChanged(new_item);
}

}  // namespace cem
